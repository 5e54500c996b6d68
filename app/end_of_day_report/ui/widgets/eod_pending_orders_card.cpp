/*
 * Builds a card listing a day's pending orders, with a count chip in its heading. The constructor
 * makes a limited number of rows and, when there are more orders than that, a button that leads to
 * the orders screen. The order list is not kept: a row copies the id it needs into its tap
 * handler. Both kinds of handler check a QPointer to the card before they open anything.
 */
#include "end_of_day_report/ui/widgets/eod_pending_orders_card.h"

#include "business_user/business_user.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "order/models/order_user.h"
#include "order/ui/shared/open_order_details.h"
#include "users/user_model.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace eodui;

std::optional<QString> EODPendingOrdersCard::customerName(const OrderModel& order) {
    const OrderUser* c = order.primaryCustomer();
    if (!c) return std::nullopt;
    // An empty contact name counts as missing, so the search moves on to the user's name. The
    // links to that user are tested one by one from left to right, because either of them may be
    // null.
    if (c->contactName && !c->contactName->isEmpty()) return c->contactName;
    if (c->businessUser && c->businessUser->user && !c->businessUser->user->name.isEmpty()) return c->businessUser->user->name;
    return std::nullopt;
}

EODPendingOrdersCard::EODPendingOrdersCard(const QList<OrderModel>& orders, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodPendingOrdersCard"));
    const auto& tr = translation();
    // The chip shows the full number of orders, not the number of rows. It is created without a
    // parent and handed to sectionCard for the heading.
    auto count = chip(QString::number(orders.size()), orange800(), palette::withAlpha(orange(), 0.15));
    count->setObjectName(QStringLiteral("pendingCount"));
    QVBoxLayout* column = sectionCard(this, tr.pendingOrders(), icons::Glyph::Hourglass, orange(), count);
    // The title is found by its object name, so this has to follow sectionCard. If no label has
    // that name, the colour is simply left as it was.
    if (auto title = findChild<QLabel*>(QStringLiteral("sectionTitle"))) title->setStyleSheet(QStringLiteral("color:%1;").arg(orange800().name()));
    for (int i = 0; i < std::min<int>(kShown, int(orders.size())); ++i) column->addWidget(_buildOrderItem(orders[i]));
    // Five orders fit without a button. With six, five rows are shown and the button reads its
    // label followed by (6), so the number is the total and not the remainder.
    if (orders.size() > kShown) {
        viewAll_ = new QPushButton(icons::icon(icons::Glyph::Eye, orange800(), 16),
                                   tr.viewAll() + QStringLiteral(" (") + QString::number(orders.size()) + QLatin1Char(')'), this);
        viewAll_->setObjectName(QStringLiteral("viewAllButton"));
        viewAll_->setFlat(true);
        viewAll_->setCursor(Qt::PointingHandCursor);
        viewAll_->setStyleSheet(QStringLiteral("color:%1; font-weight:600;").arg(orange800().name()));
        QPointer<EODPendingOrdersCard> self(this);
        // The same order-history check as the summary card's.
        connect(viewAll_, &QPushButton::clicked, this, [self] {
            if (self) openOrdersPage(self, [] { return makeOrdersScreen(); });
        });
        column->addWidget(viewAll_, 0, Qt::AlignHCenter);
    }
}

QWidget* EODPendingOrdersCard::_buildOrderItem(const OrderModel& order) {
    QPointer<EODPendingOrdersCard> self(this);
    std::function<void()> tap;
    // An order without an id leaves tap as an empty function, since there is nothing to look its
    // details up by. The id is captured by value because the handler outlives the order reference.
    if (order.id)
        tap = [self, id = *order.id] {
            if (self) openOrderDetails(self, id);
        };
    auto row = new TapFrame(tap, this);
    row->setObjectName(QStringLiteral("pendingOrderRow"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 4);
    h->setSpacing(8);
    h->addWidget(iconLabel(icons::Glyph::Receipt, orange(), 16, row));
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Without an id the label is a bare #.
    texts->addWidget(styledText(QStringLiteral("#") + (order.id ? QString::number(*order.id) : QString()), 11, 700, QColor(), row));
    // When no name is found the line is left out, rather than shown blank.
    if (auto name = customerName(order)) {
        auto n = new ElidedLabel(*name, 1, row);
        n->setObjectName(QStringLiteral("pendingCustomer"));
        n->setStyleSheet(QStringLiteral("color:%1;").arg(grey().name()));
        texts->addWidget(n);
    }
    h->addLayout(texts, 1);
    // A missing grand total is shown as zero.
    auto total = styledText(money(order.grandTotal.value_or(0.0), currency_), 11, 700, orange800(), row);
    total->setObjectName(QStringLiteral("pendingTotal"));
    h->addWidget(total);
    h->addWidget(chevron(textGrey(), row));
    return row;
}

}  // namespace app
