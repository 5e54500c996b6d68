/*
 * Builds a card with one row per staff member, in the order given. The constructor reads the
 * wallet switch once and passes it to _buildStaffItem for each entry, which stacks a line with
 * picture, name and order count above a line of money chips from _buildStatChip. The switch
 * decides whether a row has one chip or three. Figures are fixed at construction, so a change of
 * data or switch shows only in a new card.
 */
#include "end_of_day_report/ui/widgets/eod_top_staff_card.h"

#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

using namespace eodui;

EODTopStaffCard::EODTopStaffCard(const QList<EODTopStaff>& staff, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodTopStaffCard"));
    QVBoxLayout* column = sectionCard(this, translation().staffActivity(), icons::Glyph::People, purple());
    // Read before the loop so that all rows agree on their chips. Only the bool is kept, so no
    // pointer to the business outlives this statement.
    const bool wallets = PaymentSwitches::of(currentBusiness(this).get()).entityWallets;
    for (const EODTopStaff& s : staff) column->addWidget(_buildStaffItem(s, wallets));
}

QWidget* EODTopStaffCard::_buildStaffItem(const EODTopStaff& s, bool wallets) {
    // A guarded pointer, so that a click handled after the card is destroyed finds null and opens
    // nothing.
    QPointer<EODTopStaffCard> self(this);
    std::function<void()> tap;
    // Only an entry with a user id gets a handler, and the arrow further down follows the same
    // condition. Id and name are captured by value, as s is only a reference into the caller's
    // list.
    if (s.userId)
        tap = [self, id = *s.userId, name = s.name] {
            if (self)
                NavigationService::push(self, PageFactory::create(QString::fromLatin1(pages::kNewUserDetailsPage),
                                                                  {{QStringLiteral("userId"), QVariant::fromValue<qlonglong>(id)},
                                                                   {QStringLiteral("title"), name}}));
        };
    auto row = new TapFrame(tap, this);
    row->setObjectName(QStringLiteral("staffRow"));
    // The selector must match the object name set above. A style without a selector would also put
    // the border on the labels inside the row.
    row->setStyleSheet(QStringLiteral("QFrame#staffRow { border:1px solid %1; border-radius:10px; }")
                           .arg(palette::css(palette::withAlpha(purple(), 0.15))));
    auto c = new QVBoxLayout(row);
    c->setContentsMargins(10, 8, 10, 8);
    c->setSpacing(6);
    auto first = new QHBoxLayout;
    first->setSpacing(10);
    auto avatar = new QLabel(row);
    avatar->setObjectName(QStringLiteral("staffAvatar"));
    avatar->setFixedSize(36, 36);
    // A missing picture and an empty address both end in the drawn person icon. The "picture"
    // property records which branch was taken.
    if (s.profilePic && !s.profilePic->isEmpty()) {
        avatar->setProperty("picture", true);
        showAvatar(avatar, {UIServices::getImageProvider(*s.profilePic)}, s.name, 36);
    } else {
        avatar->setProperty("picture", false);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setPixmap(icons::pixmap(icons::Glyph::Person, purple(), 20));
        // The radius is half of the 36 pixel side, which turns the square label into a circle.
        avatar->setStyleSheet(QStringLiteral("background:%1; border-radius:18px;").arg(palette::css(palette::withAlpha(purple(), 0.12))));
    }
    first->addWidget(avatar);
    auto names = new QVBoxLayout;
    names->setSpacing(0);
    auto name = new ElidedLabel(s.name, 1, row);
    name->setObjectName(QStringLiteral("staffName"));
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    names->addWidget(name);
    // A count of 0 adds no line, leaving the name alone beside the picture.
    if (s.orderCount > 0)
        names->addWidget(styledText(QString::number(s.orderCount) + QLatin1Char(' ') + translation().orders().toLower(), 10, 400,
                                    textGrey(), row));
    first->addLayout(names, 1);
    if (s.userId) first->addWidget(chevron(textGrey(), row));
    c->addLayout(first);
    auto chips = new QHBoxLayout;
    chips->setSpacing(6);
    // All chips have stretch 1: the sales chip fills the line when it is alone and shares it
    // evenly with the two wallet chips otherwise.
    chips->addWidget(_buildStatChip(green(), icons::Glyph::Payments, translation().sales(), money(s.totalSales, currency_), row), 1);
    if (wallets) {
        chips->addWidget(_buildStatChip(blue(), icons::Glyph::ArrowUp, translation().walletDeposits(),
                                        money(s.walletDeposits, currency_), row), 1);
        chips->addWidget(_buildStatChip(red(), icons::Glyph::ArrowDown, translation().walletReductions(),
                                        money(s.walletReductions, currency_), row), 1);
    }
    c->addLayout(chips);
    return row;
}

// The labels are children of the box and the box is a child of the given parent, so deleting the
// row deletes them all. The caller still has to place the returned box in a layout.
QWidget* EODTopStaffCard::_buildStatChip(const QColor& color, icons::Glyph icon, const QString& label, const QString& value,
                                         QWidget* parent) {
    QFrame* box = tintBox(color, 0.08, parent);
    // Holds the whole label, even where the visible one is cut short for lack of width.
    box->setProperty("chipLabel", label);
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(8, 6, 8, 6);
    c->setSpacing(2);
    auto top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(iconLabel(icon, color, 12, box));
    auto l = new ElidedLabel(label, 1, box);
    l->setStyleSheet(QStringLiteral("color:%1; font-size:9pt;").arg(color.name()));
    top->addWidget(l, 1);
    c->addLayout(top);
    auto v = new ElidedLabel(value, 1, box);
    v->setObjectName(QStringLiteral("chipValue"));
    v->setStyleSheet(QStringLiteral("font-weight:700;"));
    c->addWidget(v);
    return box;
}

}  // namespace app
