/*
 * Shows one held receipt as a card: a header that is always visible, a details block that folds in
 * and out, and a row of buttons. The constructor builds everything once from its own copy of the
 * receipt, so later changes to the data need a new card. A click on the header runs toggle(),
 * which only flips the visibility of details that already exist. The buttons pass clicks on to the
 * callbacks given at construction and change nothing on the card. Whether deletion is offered is
 * also decided by the caller, through a flag that canDelete() can work out.
 */
#include "checkout/ui/held_receipt_list_item.h"

#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/sale_rules.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

namespace held_receipt_item {
// Plain QWidget has no clicked signal, so this one turns a mouse release into a callback. The icon
// and text labels inside it ignore mouse events, which then travel up to this parent, so a click
// on the total or summary counts too.
class HeaderArea : public QWidget {
public:
    // May stay empty, in which case clicks do nothing.
    std::function<void()> onTap;
protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap) onTap();
    }
};
}  // namespace held_receipt_item

// A manager may delete any receipt, another member only one carrying their own id. Without a
// member id the result rests on isManager alone: member 7 gets true for a receipt of member 7 and
// false for one of member 8.
bool HeldReceiptListItem::canDelete(const HeldReceipt& receipt, std::optional<int64_t> memberId, bool isManager) {
    return isManager || (memberId && receipt.businessUserId == memberId);
}

// Joins the lines in receipt order, for example "2 x Rice, 1 x ?", where "?" stands in for a
// product with no price record or an empty name. A receipt with no products gives "0 items" rather
// than a blank label.
QString HeldReceiptListItem::summary(const HeldReceipt& r) {
    if (r.products.isEmpty()) return QStringLiteral("0 items");
    QStringList parts;
    for (const HeldReceiptProduct& p : r.products) {
        const QString name = p.businessPrice && !p.businessPrice->productName().isEmpty() ? p.businessPrice->productName() : QStringLiteral("?");
        parts << QString::number(p.wholeQuantity()) + QStringLiteral(" x ") + name;
    }
    return parts.join(QStringLiteral(", "));
}

// The receipt parameter is moved into receipt_, so the body must read receipt_ and not the emptied
// parameter.
HeldReceiptListItem::HeldReceiptListItem(HeldReceipt receipt, bool canDeleteIt, std::function<void()> onUse,
                                         std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), receipt_(std::move(receipt)) {
    setObjectName(QStringLiteral("heldReceiptCard"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so. The selector by object name below keeps the border and white fill off the child
    // widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#heldReceiptCard { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    const AppLocalizations& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    // Created without a parent; column->addWidget(header) further down hands it to the card, which
    // then deletes it.
    auto header = new held_receipt_item::HeaderArea;
    header->onTap = [this] { toggle(); };
    auto headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(0, 0, 0, 0);
    auto icon = new QLabel(header);
    icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, brandGreen(), 28));
    headRow->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto total = new QLabel(SaleRules::money(receipt_.grandTotal, receipt_.currencyCode), header);
    total->setObjectName(QStringLiteral("heldReceiptTotal"));
    total->setStyleSheet(QStringLiteral("color: %1; font-size: 15pt; font-weight: bold;").arg(brandGreen().name()));
    texts->addWidget(total);
    auto summaryLabel = new QLabel(summary(receipt_), header);
    summaryLabel->setObjectName(QStringLiteral("heldReceiptSummary"));
    summaryLabel->setWordWrap(true);
    // Caps the wrapped summary at about two lines: with a line spacing of 16 the limit is 16 * 2 +
    // 4 = 36 pixels, and longer text is cut off.
    summaryLabel->setMaximumHeight(summaryLabel->fontMetrics().lineSpacing() * 2 + 4);
    texts->addWidget(summaryLabel);
    headRow->addLayout(texts, 1);
    if (receipt_.createdAt) {
        auto age = new QLabel(DateService().timeAgo(DateService::parseToLocalOrNow(receipt_.createdAt)), header);
        age->setObjectName(QStringLiteral("heldReceiptAge"));
        age->setStyleSheet(QStringLiteral("font-style: italic; color: grey;"));
        headRow->addWidget(age);
    }
    column->addWidget(header);

    details_ = new QWidget(this);
    auto d = new QVBoxLayout(details_);
    d->setContentsMargins(0, 4, 0, 4);
    if (receipt_.businessUser) {
        const BusinessUser& m = *receipt_.businessUser;
        // The member's own name wins, then the linked user's name if there is a user, then a fixed
        // text.
        const QString name = !m.name.isEmpty() ? m.name : (m.user && !m.user->name.isEmpty() ? m.user->name : QStringLiteral("No name"));
        d->addWidget(new QLabel(QStringLiteral("Created by: ") + name, details_));
    }
    if (!receipt_.note.isEmpty()) {
        auto note = new QLabel(receipt_.note, details_);
        note->setStyleSheet(QStringLiteral("font-style: italic;"));
        d->addWidget(note);
    }
    if (!receipt_.products.isEmpty()) {
        d->addWidget(new QLabel(QStringLiteral("Products:"), details_));
        for (const HeldReceiptProduct& p : receipt_.products) {
            auto row = new QHBoxLayout;
            const QString name = p.businessPrice && !p.businessPrice->productName().isEmpty() ? p.businessPrice->productName()
                                                                                              : QStringLiteral("Unknown Product");
            row->addWidget(new QLabel(name, details_), 1);
            // A missing quantity or price counts as 0, so the row still appears with a zero
            // amount. The decimal quantity is used here, not wholeQuantity() as in the summary:
            // 1.5 at a price of 200 gives 300.
            const double q = p.quantity.value_or(0);
            row->addWidget(new QLabel(QStringLiteral("x") + TextService().putCommas(decimalText(q)), details_));
            row->addWidget(new QLabel(SaleRules::money(q * p.price.value_or(0), receipt_.currencyCode), details_));
            d->addLayout(row);
        }
    }
    details_->setVisible(false);
    column->addWidget(details_);

    auto buttons = new QHBoxLayout;
    use_ = new QPushButton(t.useOrder(), this);
    use_->setObjectName(QStringLiteral("useOrderButton"));
    use_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 8px; font-weight: 600; }")
                            .arg(brandGreen().name()));
    // The callback is copied into the lambda, so it outlives the constructor's parameter, and the
    // card as context object ends the connection when it is destroyed.
    connect(use_, &QPushButton::clicked, this, [onUse] { if (onUse) onUse(); });
    buttons->addWidget(use_, 2);
    // delete_ is assigned only in this branch, so code using it elsewhere must allow for there
    // being no button. With both buttons the width is shared 2 to 1; alone, the use button fills
    // the row.
    if (canDeleteIt) {
        delete_ = new QPushButton(QStringLiteral("Delete"), this);
        delete_->setObjectName(QStringLiteral("deleteReceiptButton"));
        delete_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 6px; padding: 8px; background: white; }")
                                   .arg(errorRed().name()));
        connect(delete_, &QPushButton::clicked, this, [onDelete] { if (onDelete) onDelete(); });
        buttons->addWidget(delete_, 1);
    }
    column->addLayout(buttons);
}

// open_ and the visibility of details_ change together here, so showing or hiding details_
// elsewhere would put them out of step.
void HeldReceiptListItem::toggle() {
    open_ = !open_;
    details_->setVisible(open_);
}

}  // namespace app
