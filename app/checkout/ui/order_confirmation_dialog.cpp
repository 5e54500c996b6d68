/*
 * Shows a summary of the sale and reports whether it was confirmed. show() is the way in: it gives
 * DialogService::ask() a short text version together with a function that opens the full dialog.
 * Each button ends in NavigationService::pop() with true or false, and done receives the answer as
 * a bool. A ticked checkbox is saved as a preference on confirming only, and the dialog then
 * closes once the save has called back.
 */
#include "checkout/ui/order_confirmation_dialog.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "business_price/business_price.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/prefs_service.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace order_confirmation_dialog {

// The left label takes all spare width, which lines the amounts up at the right edge. The labels
// get their parent from the layout they are added to.
QLabel* row(const QString& left, const QString& right, QVBoxLayout* into, const QString& style = {}) {
    auto line = new QHBoxLayout;
    auto l = new QLabel(left);
    auto r = new QLabel(right);
    l->setStyleSheet(style);
    r->setStyleSheet(style);
    line->addWidget(l, 1);
    line->addWidget(r);
    into->addLayout(line);
    return r;
}

// Slugs are compared exactly, case included. One that is not listed gets grey, so its badge is
// still readable. Some methods share a colour, so the label has to tell them apart.
QString colorOf(const QString& slug) {
    if (slug == "cash") return "#4CAF50";
    if (slug == "entity_wallet" || slug == "main_wallet" || slug == "wallet") return "#2196F3";
    if (slug == "mobile_money") return "#FF9800";
    if (slug == "bank_card" || slug == "external_payment") return "#9C27B0";
    if (slug == "pay_later") return "#FF9800";
    return "#9E9E9E";
}

}  // namespace order_confirmation_dialog

using namespace order_confirmation_dialog;

// The table is built once, on the first call. A slug missing from it is shown in capitals:
// "gift_card" would read "GIFT_CARD".
QString OrderConfirmationDialog::methodLabel(const QString& slug) {
    static const QList<std::pair<QString, QString>> labels{
        {"cash", "Cash"},           {"entity_wallet", "Tab Balance"}, {"main_wallet", "Korvo Wallet"},
        {"wallet", "Wallet"},       {"mobile_money", "Mobile Money"}, {"bank_card", "Bank Card"},
        {"external_payment", "External Payment"}, {"pay_later", "Pay Later"}};
    for (const auto& [s, l] : labels)
        if (s == slug) return l;
    return slug.toUpper();
}

// Lists at most three lines and sums up the rest: five lines give three rows and "... and 2 more".
// Both the dialog and the text version in show() use it, so they name the same products.
QStringList OrderConfirmationDialog::productRows(const Sale& sale) {
    QStringList rows;
    for (int i = 0; i < sale.lines.size() && i < 3; ++i) {
        const CartLine& line = sale.lines[i];
        QString name = line.model ? line.model->productName() : QString();
        if (name.isEmpty()) name = QStringLiteral("Product");
        // The amount is for the whole line: a unit price of 4 and a quantity of 3 show " x3" and
        // 12 in the currency of the sale.
        rows << name + QStringLiteral(" x") + QString::number(line.quantity) + QStringLiteral("  ") +
                    CheckoutState::money(CheckoutState::unitPrice(line) * line.quantity, sale.currencyCode);
    }
    if (sale.lines.size() > 3)
        rows << QStringLiteral("... and ") + QString::number(sale.lines.size() - 3) + QStringLiteral(" more");
    return rows;
}

// The summary goes into a scrolling body while the buttons stay in the outer layout, so Cancel and
// Confirm remain in reach however long the content gets. The totals are shown as the sale gives
// them and are not added up again here.
OrderConfirmationDialog::OrderConfirmationDialog(const Sale& sale, std::function<void()> openBusinessSettings,
                                                 QWidget* parent)
    : QWidget(parent), sale_(sale) {
    setObjectName("OrderConfirmationDialog");
    // Drawn on its own background, not over the page behind the scrim.
    setAutoFillBackground(true);
    setMinimumWidth(380);
    auto outer = new QVBoxLayout(this);
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget;
    auto col = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto title = new QLabel(QStringLiteral("\U0001F9FE  Confirm Order"));
    title->setStyleSheet("font-size:18px;font-weight:bold;");
    col->addWidget(title);
    // For a walk-in sale the customer names are not read, even if there are some.
    if (sale.walkIn)
        col->addWidget(new QLabel(QStringLiteral("\U0001F6B6  Walk-in Customer")));
    else
        for (const QString& n : sale.customerNames) col->addWidget(new QLabel(QStringLiteral("\U0001F464  ") + n));
    auto badge = new QLabel(methodLabel(sale.methodSlug));
    badge->setObjectName("methodBadge");
    // %1 stands twice in the style, and the single arg() fills both, so text and border share one
    // colour.
    badge->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;border:1px solid %1;border-radius:6px;padding:4px;")
                             .arg(colorOf(sale.methodSlug)));
    col->addWidget(badge);
    // A kiosk's customer reads what paying later means for them.
    if (sale.isKiosk && sale.methodSlug == QLatin1String("pay_later")) {
        auto pickup = new QLabel(QStringLiteral("No worries! You can pay when you pick up your order."));
        pickup->setObjectName("payAtPickup");
        pickup->setWordWrap(true);
        pickup->setStyleSheet("color:#FF9800;");
        col->addWidget(pickup);
    }
    // Counts lines, not pieces: one product with a quantity of 6 reads "1 item".
    col->addWidget(new QLabel(QStringLiteral("\U0001F6CD  ") + QString::number(sale.lines.size()) +
                              (sale.lines.size() == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))));
    for (const QString& r : productRows(sale)) {
        auto l = new QLabel(r);
        l->setObjectName("productRow");
        col->addWidget(l);
    }
    row(QStringLiteral("Subtotal"), CheckoutState::money(sale.subtotal, sale.currencyCode), col);
    // The row is left out when there is no discount. The minus sign is part of the text, so the
    // amount itself is a positive number.
    if (sale.discount > 0)
        row(QStringLiteral("Discount"), QStringLiteral("- ") + CheckoutState::money(sale.discount, sale.currencyCode),
            col, "color:#4CAF50;");
    row(QStringLiteral("Grand Total"), CheckoutState::money(sale.grandTotal, sale.currencyCode), col,
        "font-weight:bold;");
    // At a kiosk the customer sees neither the settings hints nor the checkbox. dontShow_ is then
    // not created, which is why confirm() tests it first.
    if (!sale.isKiosk) {
        if (sale.isManager) {
            col->addWidget(new QLabel(QStringLiteral("You can set a default payment method in Business Settings.")));
            auto link = new QPushButton(QStringLiteral("Go to Business Settings"));
            link->setFlat(true);
            link->setStyleSheet("text-decoration:underline;");
            connect(link, &QPushButton::clicked, this, [this, openBusinessSettings] {
                // Going to the settings counts as not confirming: the dialog answers false before
                // they open.
                NavigationService::pop(this, false);
                if (openBusinessSettings) openBusinessSettings();
            });
            col->addWidget(link);
        } else {
            col->addWidget(new QLabel(QStringLiteral("Contact your manager to change the default payment method.")));
        }
        dontShow_ = new QCheckBox(QStringLiteral("Don't show this again"));
        col->addWidget(dontShow_);
    }
    auto buttons = new QHBoxLayout;
    auto cancel = new QPushButton(translation().cancel());
    auto ok = new QPushButton(QStringLiteral("\u2714 Confirm"));
    ok->setObjectName("confirmButton");
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    connect(ok, &QPushButton::clicked, this, &OrderConfirmationDialog::confirm);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    outer->addLayout(buttons);
}

// With the box ticked, closing waits until the preference has been saved; the early return keeps
// the dialog from being popped a second time.
void OrderConfirmationDialog::confirm() {
    QPointer<OrderConfirmationDialog> self(this);
    if (dontShow_ && dontShow_->isChecked()) {
        // The dialog may be gone when the save calls back, hence the QPointer. The callback takes
        // any arguments and ignores them.
        PrefsService::setBool(QStringLiteral("show_order_confirmation_dialog"), false, [self](auto&&...) {
            if (self) NavigationService::pop(self, true);
        });
        return;
    }
    NavigationService::pop(this, true);
}

// The answer comes through done, not as a return value. An empty QVariant turns into false, so an
// answer without a value counts as not confirmed.
void OrderConfirmationDialog::show(QWidget* screen, const Sale& sale, std::function<void(bool)> done,
                                   std::function<void()> openBusinessSettings) {
    DialogService::ask(
        screen, {QStringLiteral("confirm_order"), QStringLiteral("Confirm Order"), productRows(sale).join('\n')},
        [screen, sale, openBusinessSettings](DialogService::Completion answer) {
            // The dialog is built only if ask() calls this function. The sale and the settings
            // callback are captured by value, since that may happen after show() has returned.
            DialogService::showDialog(screen, new OrderConfirmationDialog(sale, openBusinessSettings), answer, true);
        },
        [done](const QVariant& r) { done(r.toBool()); });
}

}  // namespace app
