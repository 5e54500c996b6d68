/*
 * Shows a sheet with one row per way to sell a listing and turns the tapped row into a
 * BundleChoice. A tapped row pops the sheet with a QVariant: a string for the individual item, or
 * an integer index into the listing's bundles. show() receives that value through DialogService,
 * decodes it against its own copy of the bundles and calls the caller's callback. The constructor
 * and the decoder must therefore agree on these value types.
 */
#include "bundles/ui/shared/bundle_selection_bottom_sheet.h"

#include "bundles/bundle_form.h"
#include "services_and_utils/money_text.h"
#include "widgets/screen_context.h"
#include "business_price/business_price.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/widget_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace app {
namespace bundle_sheet_rows {

// One tappable row: title and subtitle on the left, the prices on the right.
class OptionRow : public QFrame {
public:
    // An empty subtitle or struck price adds no label. A non-empty struck price also turns the
    // selling price from brand green to red, so the caller marks a discount just by passing it.
    OptionRow(const QString& title, const QString& subtitle, const QString& price, const QString& struck,
              std::function<void()> tapped, QWidget* parent)
        : QFrame(parent), tapped_(std::move(tapped)) {
        setObjectName(QStringLiteral("bundleOption"));
        setCursor(Qt::PointingHandCursor);
        auto row = new QHBoxLayout(this);
        row->setContentsMargins(20, 12, 20, 12);
        auto texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto t = new QLabel(title, this);
        t->setObjectName(QStringLiteral("bundleOptionTitle"));
        t->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: 600;"));
        texts->addWidget(t);
        if (!subtitle.isEmpty()) {
            auto s = new QLabel(subtitle, this);
            s->setObjectName(QStringLiteral("bundleOptionSubtitle"));
            s->setStyleSheet(QStringLiteral("font-size: 13pt; color: #808080;"));
            texts->addWidget(s);
        }
        row->addLayout(texts, 1);
        auto prices = new QVBoxLayout;
        prices->setSpacing(0);
        if (!struck.isEmpty()) {
            auto s = new QLabel(struck, this);
            s->setObjectName(QStringLiteral("bundleOptionStruck"));
            s->setAlignment(Qt::AlignRight);
            s->setStyleSheet(QStringLiteral("font-size: 12pt; color: #9E9E9E; text-decoration: line-through;"));
            prices->addWidget(s);
        }
        auto p = new QLabel(price, this);
        p->setObjectName(QStringLiteral("bundleOptionPrice"));
        p->setAlignment(Qt::AlignRight);
        p->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: %1;")
                             .arg(struck.isEmpty() ? widgets::brandGreen().name() : QStringLiteral("#F44336")));
        prices->addWidget(p);
        row->addLayout(prices);
    }

protected:
    // Acts on release, and only inside the row, so dragging off the row before letting go cancels
    // the tap. Presses on the plain text labels arrive here too, because Qt passes mouse events a
    // child ignores on to its parent.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && tapped_) tapped_();
    }

private:
    std::function<void()> tapped_;
};

QFrame* divider(QWidget* parent) {
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

}  // namespace bundle_sheet_rows

// Adds the individual item first and then the bundles in list order, so rows_[0] is the item and
// rows_[i + 1] is bundle i.
BundleSelectionBottomSheet::BundleSelectionBottomSheet(const BusinessPrice& listing, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bundleSelectionSheet"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(0);
    auto handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("QFrame { background: #C8C8C8; border-radius: 2px; }"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto name = new QLabel(listing.productName().isEmpty() ? QStringLiteral("Product") : listing.productName(), this);
    name->setObjectName(QStringLiteral("bundleSheetProduct"));
    name->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    name->setContentsMargins(20, 0, 20, 0);
    column->addWidget(name);
    auto hint = new QLabel(translation().selectBundle(), this);
    hint->setStyleSheet(QStringLiteral("color: #808080;"));
    hint->setContentsMargins(20, 0, 20, 8);
    column->addWidget(hint);

    const QString code = MoneyText::currency(listing.currencyCode(), currencyCode(this));
    // Each row's callback holds its own copy of this lambda, which closes the sheet and carries
    // the answer in one call.
    auto pop = [this](const QVariant& v) { NavigationService::pop(this, v); };
    // With a price of 500 discounted to 450, the row shows 450 in red with 500 struck through;
    // without a discount it shows 500 in green.
    const double single = listing.isDiscounted ? listing.discountedPrice : listing.price;
    auto individual = new bundle_sheet_rows::OptionRow(
        translation().individualItem(), listing.unit ? QStringLiteral("1 ") + *listing.unit : QString(),
        BundleForm::pickerPrice(single, code), listing.isDiscounted ? BundleForm::pickerPrice(listing.price, code) : QString(),
        [pop] { pop(QStringLiteral("individual")); }, this);
    rows_ << individual;
    column->addWidget(individual);
    column->addWidget(bundle_sheet_rows::divider(this));
    if (listing.bundles) {
        for (int i = 0; i < listing.bundles->size(); ++i) {
            const BundleModel& b = listing.bundles->at(i);
            // A discounted price of 0 is still the selling price but strikes nothing. With a
            // regular price of 14000 and a discounted one of 12000, the row shows 12000 with 14000
            // struck.
            const bool struck = b.discountedPrice && *b.discountedPrice > 0;
            // The tap sends the index rather than the bundle; i is captured by value because the
            // loop variable is gone by the time of the tap.
            auto row = new bundle_sheet_rows::OptionRow(
                b.name.value_or(QStringLiteral("Bundle")), BundleForm::pickerSubtitle(b, listing),
                BundleForm::pickerPrice(b.sellingPrice(), code),
                struck ? BundleForm::pickerPrice(b.regularPrice.value_or(0.0), code) : QString(), [pop, i] { pop(i); }, this);
            rows_ << row;
            column->addWidget(row);
            column->addWidget(bundle_sheet_rows::divider(this));
        }
    }
}

// Answers through `done`, which may run before this returns when there is nothing to choose from.
void BundleSelectionBottomSheet::show(QWidget* context, const BusinessPrice& listing, Done done) {
    QPointer<QWidget> guard(context);
    if (!listing.hasBundles()) {
        if (done) done(BundleChoice{BundleChoice::Kind::individualItem, std::nullopt});
        return;
    }
    // The answer comes later, so the list is copied: an index from the sheet then still points at
    // the bundle that was shown.
    const QList<BundleModel> bundles = *listing.bundles;
    auto answer = [guard, done, bundles](const QVariant& result) {
        if (!guard || !done) return;
        BundleChoice choice;
        // The string test comes first because toInt() on "individual" gives 0, which would pick
        // the first bundle. An invalid QVariant gives 0 as well, hence isValid(). Whatever fits
        // neither case keeps the default kind, cancelled.
        if (result.typeId() == QMetaType::QString) choice.kind = BundleChoice::Kind::individualItem;
        else if (result.isValid() && result.toInt() >= 0 && result.toInt() < bundles.size()) {
            choice.kind = BundleChoice::Kind::bundle;
            choice.bundle = bundles.at(result.toInt());
        }
        done(choice);
    };
    DialogService::ask(
        context, {QStringLiteral("bundle"), translation().selectBundle(), listing.productName()},
        [context, listing](DialogService::Completion reply) {
            // If the sheet cannot be shown, the empty reply still completes the question, and the
            // caller hears cancelled.
            if (!UIServices::showFittedSheet(new BundleSelectionBottomSheet(listing), context, reply)) reply({});
        },
        answer);
}

}  // namespace app
