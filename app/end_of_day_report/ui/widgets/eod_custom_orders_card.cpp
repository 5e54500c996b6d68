/*
 * Lays out a card from a day's custom-order summary: a tappable header, two money boxes, and then
 * activity rows, a placeholder line, or both, as the summary's contents decide. The constructor
 * does all the work and places the parts that _buildStatBox and _buildActivityItem return. The
 * summary is read during construction and not kept, so new figures need a new card. The currency
 * is stored because the row builder reads it as well.
 */
#include "end_of_day_report/ui/widgets/eod_custom_orders_card.h"

#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "end_of_day_report/ui/shared/eod_page_names.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace eodui;

// An absent amount is written as zero, with no currency code, so the text does not tell it from a
// real zero.
QString EODCustomOrdersCard::_formatNumber(std::optional<double> amount) { return money(amount.value_or(0.0)); }

// Types are matched exactly, including case, and an unknown one gets indigo. _buildActivityItem
// tests the same three strings to pick an icon, so a new type has to be added in both places.
QColor EODCustomOrdersCard::typeColor(const QString& type) {
    if (type == QLatin1String("payment")) return green();
    if (type == QLatin1String("expense")) return red();
    if (type == QLatin1String("status_change")) return orange();
    return indigo();
}

EODCustomOrdersCard::EODCustomOrdersCard(const EODCustomOrdersSummary& s, const QString& currency, QWidget* parent)
    : Card(parent), currency_(currency) {
    setObjectName(QStringLiteral("eodCustomOrdersCard"));
    const auto& tr = translation();
    setBorder(palette::withAlpha(indigo(), 0.35));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    QPointer<EODCustomOrdersCard> self(this);
    // The screen is created by its page name, which keeps its class out of this file.
    // translation() is called again at the tap instead of capturing tr, so the title uses the
    // translation current at that moment.
    auto head = new TapFrame([self] {
        if (self)
            NavigationService::push(self, PageFactory::create(QString::fromLatin1(eod_pages::kCustomOrdersView),
                                                              {{QStringLiteral("title"), translation().customOrders()}}));
    }, this);
    head->setObjectName(QStringLiteral("customOrdersHeader"));
    auto h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto icon = iconLabel(icons::Glyph::Package, indigo(), 18, head);
    icon->setStyleSheet(QStringLiteral("background:%1; border-radius:8px; padding:5px;").arg(palette::css(palette::withAlpha(indigo(), 0.12))));
    h->addWidget(icon);
    // The stretch of 1 gives the title the spare width and pushes the chip and chevron to the
    // right edge.
    h->addWidget(styledText(tr.customOrders(), 13, 700, QColor(), head), 1);
    auto active = chip(QString::number(s.activeCount) + QLatin1Char(' ') + tr.active(), Qt::white, indigo(), head);
    active->setObjectName(QStringLiteral("activeChip"));
    h->addWidget(active);
    h->addWidget(chevron(textGrey(), head));
    column->addWidget(head);
    auto boxes = new QHBoxLayout;
    boxes->setSpacing(10);
    boxes->addWidget(_buildStatBox(tr.paymentsReceived(), money(s.paymentsToday, currency_), green(), "paymentsBox"), 1);
    boxes->addWidget(_buildStatBox(tr.expenses(), money(s.expensesToday, currency_), red(), "expensesBox"), 1);
    column->addLayout(boxes);
    if (!s.recentActivity.isEmpty()) {
        column->addWidget(styledText(tr.recentActivity(), 11, 700, QColor(), this));
        // Rows keep the summary's order, with no sorting here. With eight entries, indexes 0 to 4
        // are shown; with three, all three are.
        for (int i = 0; i < std::min<int>(kActivityShown, int(s.recentActivity.size())); ++i)
            column->addWidget(_buildActivityItem(s.recentActivity[i]));
    }
    // hasData is asked separately from the activity check above. The two money boxes stay visible
    // whatever it answers.
    if (!s.hasData()) {
        auto none = styledText(tr.noCustomOrderActivity(), 11, 400, grey(), this);
        none->setObjectName(QStringLiteral("noCustomOrderActivity"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
}

// Returns a box that belongs to the card but is not yet in a layout; the caller places it. The
// name goes into the eodPart property, which tells the boxes apart. Their value labels share one
// object name, so a label has to be looked up inside its own box.
QWidget* EODCustomOrdersCard::_buildStatBox(const QString& label, const QString& value, const QColor& color, const char* name) {
    QFrame* box = tintBox(color, 0.08, this);
    box->setProperty("eodPart", QLatin1String(name));
    auto c = new QVBoxLayout(box);
    c->setContentsMargins(12, 10, 12, 10);
    c->setSpacing(2);
    c->addWidget(styledText(label, 10, 600, color, box));
    auto v = styledText(value, 13, 700, color, box);
    v->setObjectName(QStringLiteral("statBoxValue"));
    c->addWidget(v);
    return box;
}

QWidget* EODCustomOrdersCard::_buildActivityItem(const EODCustomOrderItem& item) {
    auto row = new QWidget(this);
    row->setObjectName(QStringLiteral("activityRow"));
    const QColor color = typeColor(item.type);
    row->setProperty("typeColor", color.name());
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 4);
    h->setSpacing(8);
    // The starting value covers unknown types, matching the indigo fallback in typeColor.
    icons::Glyph sign = icons::Glyph::Info;
    if (item.type == QLatin1String("payment")) sign = icons::Glyph::Card;
    else if (item.type == QLatin1String("expense")) sign = icons::Glyph::Receipt;
    else if (item.type == QLatin1String("status_change")) sign = icons::Glyph::Sync;
    h->addWidget(iconLabel(sign, color, 16, row));
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ElidedLabel(item.customOrderName, 1, row));
    // Without a description no label is added, and the row is one line of text high.
    if (item.description) {
        auto d = new ElidedLabel(*item.description, 1, row);
        d->setStyleSheet(QStringLiteral("color:%1;").arg(grey().name()));
        texts->addWidget(d);
    }
    h->addLayout(texts, 1);
    // This tests presence, not value: an amount of zero still gets its label, and a missing one
    // leaves the right side empty.
    if (item.amount) h->addWidget(styledText(money(*item.amount, currency_), 11, 700, color, row));
    return row;
}

}  // namespace app
