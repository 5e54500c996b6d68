/*
 * Builds a card summing up a day's orders: two tappable tiles, an average, and sections for unpaid
 * orders, cleared debts and lost revenue. The constructor decides which parts appear from the
 * counts in the summary and from the current business's payment switches. Breakdown sections turn
 * those switches into one row per enabled payment method, reading their figures through summary_
 * by order group and method. Taps go through two navigation methods, one for the orders screen and
 * one for a list filtered by category and method. The members are set before the body runs because
 * the builders read them.
 */
#include "end_of_day_report/ui/widgets/eod_summary_card.h"

#include "end_of_day_report/ui/shared/eod_filtered_orders_view.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

using namespace eodui;

EODSummaryCard::EODSummaryCard(const EODSummaryStats& summary, const QString& currency, const QDateTime& reportDate,
                               QWidget* parent)
    : Card(parent), summary_(summary), currency_(currency), date_(reportDate) {
    setObjectName(QStringLiteral("eodSummaryCard"));
    const auto& tr = translation();
    QVBoxLayout* column = sectionCard(this, tr.summary(), icons::Glyph::Chart, indigo());

    auto tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    tiles->addWidget(_buildMainStat(green(), icons::Glyph::Check, tr.completedOrders(), QString::number(summary_.completedCount),
                                    QString(), "completedOrdersTile"), 1);
    // The amount is formatted without the currency, which is passed as the subtitle and stands on
    // its own line below. The tile before it passes an empty subtitle and so has no such line.
    tiles->addWidget(_buildMainStat(blue(), icons::Glyph::Payments, tr.totalOrderRevenue(), money(summary_.totalRevenue),
                                    currency_, "totalRevenueTile"), 1);
    column->addLayout(tiles);

    // The group selects the figures and the string names the same group for the filtered list, so
    // the two arguments must be kept in step here and in the calls below. The result is tested
    // because it is null when no payment method is enabled.
    if (summary_.completedCount > 0)
        if (QWidget* b = _buildPaymentBreakdownSection(EODOrderGroup::completed, QStringLiteral("completed"))) column->addWidget(b);

    // An average of zero, as on a day without orders, gives no row at all.
    if (summary_.averageOrderValue > 0) {
        auto row = new QHBoxLayout;
        row->addWidget(styledText(tr.averageOrderValue(), 11, 400, textGrey(), this), 1);
        auto v = styledText(money(summary_.averageOrderValue, currency_), 11, 700, QColor(), this);
        v->setObjectName(QStringLiteral("averageOrderValue"));
        row->addWidget(v);
        column->addLayout(row);
    }

    // The three sections below deal with orders that were left unpaid, so they are dropped when
    // the business requires payment before service.
    if (!_enforcePaymentBeforeService()) {
        // The count decides whether the section appears, not the amount, so unpaid orders that add
        // up to zero are still shown.
        if (summary_.newPendingTodayCount > 0) {
            auto section = new QWidget(this);
            section->setObjectName(QStringLiteral("newUnpaidSection"));
            auto c = new QVBoxLayout(section);
            c->setContentsMargins(0, 6, 0, 0);
            c->setSpacing(6);
            c->addWidget(_buildSectionHeader(orange(), icons::Glyph::Hourglass, tr.newUnpaidOrders()));
            c->addWidget(_buildTotalRow(orange(), summary_.newPendingTodayCount, summary_.newPendingTodayAmount));
            if (QWidget* b = _buildPaymentBreakdownSection(EODOrderGroup::newPending, QStringLiteral("new_pending"))) c->addWidget(b);
            column->addWidget(section);
        }
        if (summary_.debtsCollectedCount > 0) {
            auto section = new QWidget(this);
            section->setObjectName(QStringLiteral("debtsClearedSection"));
            auto c = new QVBoxLayout(section);
            c->setContentsMargins(0, 6, 0, 0);
            c->setSpacing(6);
            c->addWidget(_buildSectionHeader(teal(), icons::Glyph::SuccessCircle, tr.debtsCleared()));
            c->addWidget(_buildTotalRow(teal(), summary_.debtsCollectedCount, summary_.debtsCollectedAmount));
            if (QWidget* b = _buildPaymentBreakdownSection(EODOrderGroup::debtsCollected, QStringLiteral("debts_collected")))
                c->addWidget(b);
            column->addWidget(section);
        }
        // Lost revenue has a count and an amount but no breakdown, and the box has no tap handler.
        if (summary_.debtsLostCount > 0) {
            QFrame* box = tintBox(red(), 0.08, this);
            box->setProperty("eodPart", QStringLiteral("lostRevenue"));
            auto row = new QHBoxLayout(box);
            row->setContentsMargins(12, 10, 12, 10);
            row->addWidget(iconLabel(icons::Glyph::Warning, red(), 18, box));
            auto label = styledText(tr.lostRevenue(), 11, 600, red700(), box);
            label->setWordWrap(true);
            row->addWidget(label, 1);
            auto right = new QVBoxLayout;
            right->setSpacing(0);
            auto count = styledText(QString::number(summary_.debtsLostCount) + QLatin1Char(' ') + orderWord(summary_.debtsLostCount),
                                    11, 700, red700(), box);
            count->setObjectName(QStringLiteral("lostRevenueCount"));
            count->setAlignment(Qt::AlignRight);
            right->addWidget(count);
            auto amount = styledText(money(summary_.debtsLostAmount, currency_), 10, 400, red700(), box);
            amount->setObjectName(QStringLiteral("lostRevenueAmount"));
            amount->setAlignment(Qt::AlignRight);
            right->addWidget(amount);
            row->addLayout(right);
            column->addWidget(box);
        }
    }
}

// One alone takes the singular: 1 gives the word for order, while 0 and 2 give the word for
// orders.
QString EODSummaryCard::orderWord(int64_t count) { return count == 1 ? translation().order() : translation().orders(); }

// Without a current business this is false, so the unpaid and debt sections can still appear.
bool EODSummaryCard::_enforcePaymentBeforeService() const {
    const Business* b = currentBusiness(this).get();
    return b && PaymentSwitches::of(b).enforcePaymentBeforeService;
}

QWidget* EODSummaryCard::_buildMainStat(const QColor& color, icons::Glyph icon, const QString& label, const QString& value,
                                        const QString& subtitle, const char* name) {
    QPointer<EODSummaryCard> self(this);
    // Both tiles open the same unfiltered orders screen; the name passed in affects styling and
    // lookup, not where the tap leads.
    auto tile = new TapFrame([self] { if (self) self->_navigateToOrders(); }, this);
    tile->setObjectName(QLatin1String(name));
    // The selector includes the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would put the border and background on the labels inside too. The name therefore has to be
    // set to the same value as in the rule.
    tile->setStyleSheet(QStringLiteral("QFrame#%1 { background:%2; border:1px solid %3; border-radius:12px; }")
                            .arg(QLatin1String(name), palette::css(palette::withAlpha(color, 0.08)), palette::css(palette::withAlpha(color, 0.3))));
    auto c = new QVBoxLayout(tile);
    c->setContentsMargins(12, 10, 12, 10);
    c->setSpacing(4);
    auto top = new QHBoxLayout;
    top->addWidget(iconLabel(icon, color, 18, tile));
    top->addStretch(1);
    top->addWidget(iconLabel(icons::Glyph::Chevron, color, 14, tile));
    c->addLayout(top);
    auto v = styledText(value, 18, 700, color, tile);
    v->setObjectName(QStringLiteral("statValue"));
    c->addWidget(v);
    if (!subtitle.isEmpty()) c->addWidget(styledText(subtitle, 9, 400, textGrey(), tile));
    auto l = styledText(label, 10, 600, textGrey(), tile);
    l->setWordWrap(true);
    c->addWidget(l);
    return tile;
}

QWidget* EODSummaryCard::_buildSectionHeader(const QColor& color, icons::Glyph icon, const QString& title) {
    auto w = new QWidget(this);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconLabel(icon, color, 16, w));
    auto t = styledText(title, 11, 700, color, w);
    t->setWordWrap(true);
    row->addWidget(t, 1);
    return w;
}

QWidget* EODSummaryCard::_buildTotalRow(const QColor& color, int64_t count, double amount) {
    auto w = new QWidget(this);
    w->setObjectName(QStringLiteral("totalRow"));
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(styledText(QString::number(count) + QLatin1Char(' ') + orderWord(count), 11, 600, color, w), 1);
    row->addWidget(styledText(money(amount, currency_), 11, 700, color, w));
    return w;
}

// Returns null when none of the methods is switched on, so callers must test the result before
// adding it. Otherwise the returned box has the card as its parent.
QWidget* EODSummaryCard::_buildPaymentBreakdownSection(EODOrderGroup group, const QString& category) {
    const auto& tr = translation();
    const PaymentSwitches on = PaymentSwitches::of(currentBusiness(this).get());
    struct Method {
        bool shown;
        QString label;
        QColor color;
        const char* slug;
        EODPaymentMethod method;
        icons::Glyph icon;
    };
    // The order of this table is the order of the rows. The slug is the text handed to the
    // filtered list and the method is the key for the figures, so an entry needs both to mean the
    // same payment method.
    const Method methods[] = {
        {on.cash, tr.cash(), green(), "cash", EODPaymentMethod::cash, icons::Glyph::Payments},
        {on.mobileMoney, tr.mobileMoney(), orange(), "mobile_money", EODPaymentMethod::mobileMoney, icons::Glyph::Phone},
        {on.entityWallets, tr.customerWallets(), blue(), "entity_wallet", EODPaymentMethod::entityWallet, icons::Glyph::Wallet},
        {on.externalPayment, tr.externalPayment(), purple(), "external_payment", EODPaymentMethod::externalPayment,
         icons::Glyph::Receipt},
        {on.bank, tr.bankCard(), teal(), "bank_card", EODPaymentMethod::bank, icons::Glyph::Card},
    };
    QList<QWidget*> rows;
    // A switched-on method gets a row even when its count is zero, and a switched-off one gets
    // none even if the summary holds figures for it.
    for (const Method& m : methods)
        if (m.shown)
            rows << _buildPaymentMethodRow(m.color, summary_.countBy(group, m.method), m.icon, m.label,
                                           summary_.amountBy(group, m.method), category, QLatin1String(m.slug));
    if (rows.isEmpty()) return nullptr;
    // The box is made after the rows so that nothing has to be thrown away when there are none.
    // Until then the rows belong to the card, and the loop below moves them into the box.
    auto box = new QFrame(this);
    box->setObjectName(QStringLiteral("breakdown_") + category);
    // As with the tiles, the rule is tied to the object name so that the border stays off the
    // frames and labels inside. For the category completed the selector is
    // QFrame#breakdown_completed.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border:1px solid %2; border-radius:10px; }")
                           .arg(box->objectName(), palette::css(palette::withAlpha(indigo(), 0.18))));
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(8, 4, 8, 4);
    c->setSpacing(0);
    for (QWidget* r : rows) {
        r->setParent(box);
        c->addWidget(r);
    }
    return box;
}

QWidget* EODSummaryCard::_buildPaymentMethodRow(const QColor& color, int64_t count, icons::Glyph icon, const QString& label,
                                                double amount, const QString& category, const QString& slug) {
    QPointer<EODSummaryCard> self(this);
    std::function<void()> tap;
    // With a count of zero tap stays an empty function, as the filtered list would have nothing to
    // show. The strings are captured by value because the handler runs long after the caller's
    // references are gone.
    if (count >= 1)
        tap = [self, label, category, slug] {
            if (self) self->_navigateToFilteredOrders(label, category, slug);
        };
    auto row = new TapFrame(tap, this);
    row->setObjectName(QStringLiteral("paymentRow"));
    // The rows share one object name, so the category and method properties are what tells them
    // apart.
    row->setProperty("category", category);
    row->setProperty("method", slug);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(4, 6, 4, 6);
    h->setSpacing(8);
    h->addWidget(iconLabel(icon, color, 16, row));
    h->addWidget(styledText(label, 11, 500, QColor(), row), 1);
    auto c = styledText(QString::number(count), 11, 700, color, row);
    c->setObjectName(QStringLiteral("rowCount"));
    c->setStyleSheet(QStringLiteral("color:%1; background:%2; border-radius:8px; padding:1px 7px; font-weight:700;")
                         .arg(color.name(), palette::css(palette::withAlpha(color, 0.12))));
    h->addWidget(c);
    auto a = styledText(money(amount, currency_), 11, 700, QColor(), row);
    a->setObjectName(QStringLiteral("rowAmount"));
    a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The fixed width and right alignment line the amounts up in a column across rows, whatever
    // the length of the label or the number.
    a->setFixedWidth(110);
    h->addWidget(a);
    // A row without orders still gets a chevron, but a transparent one: it takes up the same
    // space, so the amounts stay aligned with the rows that can be tapped.
    auto arrow = chevron(count > 0 ? color : QColor(Qt::transparent), row);
    if (count <= 0) arrow->setObjectName(QStringLiteral("noChevron"));
    h->addWidget(arrow);
    return row;
}

void EODSummaryCard::_navigateToFilteredOrders(const QString& label, const QString& category, const QString& slug) {
    // The date is copied to a local first, because using date_ inside the lambda would make it
    // capture the card's pointer. As it is, the lambda holds plain values and does not depend on
    // the card.
    const QDateTime date = date_;
    // The view takes the slug first, then the label and category, which differs from this method's
    // own order. Three of the arguments are strings, so the compiler would not notice a swap.
    openOrdersPage(this, [=] { return new EODFilteredOrdersView(date, slug, label, category); });
}

void EODSummaryCard::_navigateToOrders() { openOrdersPage(this, [] { return makeOrdersScreen(); }); }

}  // namespace app
