/*
 * Puts a listing in the cart, first asking for a price when the listing allows a custom one and
 * the caller brought none. The dialog checks what is typed and closes with the text, not a number;
 * addProductToCart then reads that text again by the same rule, so any answer is held to it. Where
 * given, done hears whether the product was added.
 */
#include "checkout/ui/shared/add_to_cart.h"
#include "services_and_utils/money_text.h"
#include "widgets/screen_context.h"
#include "services_and_utils/amount_input.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "bundles/models/bundle_model.h"
#include "business_price/business_price.h"
#include "checkout/models/checkout_items.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/text_service.h"
#include "theming/widget_colors.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {
namespace add_to_cart_dialog {

// One rule for a custom price, for the dialog's button and for any answer.
AmountReading readCustomPrice(const QString& text, const QString& code) {
    // Both messages are the same sentence, so the cashier reads one text whichever check refuses
    // the entry.
    const QString sentence = QStringLiteral("Please enter a valid price");
    return readAmount(text, AmountRules::money(code).positive().saying(sentence, sentence));
}

// "Enter Price": closes with the typed price, or none when cancelled.
class CustomPriceDialog : public QWidget {
public:
    CustomPriceDialog(const BusinessPrice& listing) {
        setObjectName(QStringLiteral("customPriceDialog"));
        setAutoFillBackground(true);
        setMinimumWidth(360);
        const double byDefault = listing.sellingPrice();
        const QString code = MoneyText::currency(listing.currencyCode(), currencyCode(this));
        // Kept for accept, so the text is read under the same currency the label beside the field
        // shows.
        code_ = code;
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(10);
        auto title = new QLabel(QStringLiteral("Enter Price"), this);
        title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 600;"));
        column->addWidget(title);
        auto name = new QLabel(listing.productName().isEmpty() ? QStringLiteral("Product") : listing.productName(), this);
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(name);
        column->addWidget(new QLabel(QStringLiteral("Default: ") + MoneyText::of(byDefault, code, MoneyText::Format{0, false, true}), this));
        column->addWidget(new QLabel(QStringLiteral("Custom Price"), this));
        auto row = new QHBoxLayout;
        row->addWidget(new QLabel(code + QLatin1Char(' '), this));
        field_ = new QLineEdit(this);
        field_->setObjectName(QStringLiteral("customPriceField"));
        field_->setPlaceholderText(QStringLiteral("Enter price"));
        // Fifteen significant digits keep a large price in plain form: 1234567 stays "1234567",
        // where the default of six would give "1.23457e+06". The 'g' format also drops trailing
        // zeros, so 12.5 shows as "12.5".
        field_->setText(QString::number(byDefault, 'g', 15));
        row->addWidget(field_, 1);
        column->addLayout(row);
        error_ = new QLabel(this);
        error_->setObjectName(QStringLiteral("customPriceError"));
        error_->setStyleSheet(QStringLiteral("color: #F44336;"));
        error_->hide();
        column->addWidget(error_);
        // textEdited fires for typing, not for setText, so the message goes as soon as the person
        // corrects the entry.
        connect(field_, &QLineEdit::textEdited, error_, &QWidget::hide);
        auto buttons = new QHBoxLayout;
        auto cancel = new QPushButton(translation().cancel(), this);
        cancel->setFlat(true);
        auto add = new QPushButton(QStringLiteral("Add to Cart"), this);
        add->setObjectName(QStringLiteral("customPriceAdd"));
        add->setProperty("primary", true);
        buttons->addStretch(1);
        buttons->addWidget(cancel);
        buttons->addWidget(add);
        column->addLayout(buttons);
        // Closing without a value is what addProductToCart takes for a cancel.
        connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        connect(add, &QPushButton::clicked, this, [this] { accept(); });
        connect(field_, &QLineEdit::returnPressed, this, [this] { accept(); });
        field_->setFocus();
    }

private:
    void accept() {
        // Read by the one amount field: "1.2.3" or "12abc" never becomes some
        // other price.
        const AmountReading r = readCustomPrice(field_->text(), code_);
        // A refused entry leaves the dialog open with the text in place for correction.
        if (!r.value) {
            const QString why = r.problem;
            error_->setText(why);
            error_->show();
            CommunicationServices::showErrorToast(why);
            return;
        }
        // The text goes back as typed; the answer is read by the same rule.
        NavigationService::pop(this, field_->text());
    }
    QString code_;
    QLineEdit* field_;
    QLabel* error_;
};

}  // namespace add_to_cart_dialog

void addProductToCart(QWidget* context, CheckoutItems* cart, const QString& productKey,
                      std::shared_ptr<const BusinessPrice> listing, std::shared_ptr<const BundleModel> bundle,
                      std::optional<double> customPrice, std::function<void(bool)> done) {
    // Nothing can be added, but a waiting caller must still hear so.
    if (!cart || !listing) {
        if (done) done(false);
        return;
    }
    // A price from the caller skips the question and goes to the cart as it is. With neither such
    // a price nor a listing that allows one, the cart gets an empty customPrice.
    if (!listing->customizablePrice || customPrice) {
        cart->addProduct(productKey, std::move(listing), std::move(bundle), customPrice);
        if (done) done(true);
        return;
    }
    // The cart may be destroyed while the question is open; guard then turns null and done gets
    // false.
    QPointer<CheckoutItems> guard(cart);
    // Worked out now, because the answer may come when context is no longer there to ask.
    const QString code = MoneyText::currency(listing->currencyCode(), currencyCode(context));
    DialogService::ask(
        context, {QStringLiteral("price"), QStringLiteral("Enter Price"), listing->productName()},
        [context, listing](DialogService::Completion answer) {
            // If showDialog returns false, the empty answer ends the question as a cancel, so done
            // still runs.
            if (!DialogService::showDialog(context, new add_to_cart_dialog::CustomPriceDialog(*listing), answer)) answer({});
        },
        [code, guard, productKey, listing, bundle, done](const QVariant& answer) {
            // No answer is a cancel; any answer is read as the dialog's field is.
            std::optional<double> price;
            // isValid separates a cancel, which passes silently, from a refused text, which raises
            // a toast. An answer of "12.5" gives a price of 12.5; "12abc" gives none, so the
            // product stays out.
            if (answer.isValid()) {
                const AmountReading r = add_to_cart_dialog::readCustomPrice(answer.toString(), code);
                if (r.value) price = r.value;
                else CommunicationServices::showErrorToast(r.problem);
            }
            const bool added = guard && price;
            if (added) guard->addProduct(productKey, listing, bundle, *price);
            if (done) done(added);
        });
}

}  // namespace app
