/*
 * Builds a card for one day's expenses: a tappable header with the total, a doughnut with its
 * legend, and rows for the largest expenses. The constructor lays everything out once from the
 * card's own copy of the summary, and the two builder methods add their parts when there is data
 * for them. A tap on a row turns the item into a small Expense, writes that as JSON text and hands
 * the text to the details page through PageFactory. The tap handlers hold a QPointer to the card,
 * so they do nothing once it is gone.
 */
#include "end_of_day_report/ui/widgets/eod_expenses_card.h"

#include "charts/charts.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "end_of_day_report/ui/shared/eod_page_names.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/elided_label.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace eodui;

// The palette repeats after six entries, so index 6 gets the colour of index 0 and index 7 that of
// index 1. The index must not be negative; the callers here pass loop counters that start at zero.
QColor EODExpensesCard::sliceColor(int index) {
    static const QColor palette[] = {QColor(0xEF, 0x53, 0x50), QColor(0xFF, 0xA7, 0x26), QColor(0xFF, 0xCA, 0x28),
                                     QColor(0x66, 0xBB, 0x6A), QColor(0x42, 0xA5, 0xF5), QColor(0xAB, 0x47, 0xBC)};
    return palette[index % 6];
}

Expense EODExpensesCard::bareExpense(const EODExpenseItem& item) {
    Expense e;
    e.id = item.id;
    e.name = item.name;
    e.amount = item.amount;
    // Without a category name the list stays unset rather than empty, and expenseJson then leaves
    // the category key out altogether.
    if (item.categoryName) {
        ExpenseCategory c;
        c.name = *item.categoryName;
        e.expenseCategories = QList<ExpenseCategory>{c};
    }
    return e;
}

// Keys keep the order in which they are written here, because ordered_json preserves insertion
// order. A missing id, name or amount becomes an explicit null. An item with id 7, name Fuel,
// amount 20.5 and no category gives {"id":7,"name":"Fuel","amount":20.5}.
nlohmann::ordered_json EODExpensesCard::expenseJson(const Expense& e) {
    using Json = nlohmann::ordered_json;
    Json j = Json::object();
    j["id"] = e.id ? Json(*e.id) : Json();
    j["name"] = e.name ? Json(e.name->toStdString()) : Json();
    j["amount"] = e.amount ? Json(*e.amount) : Json();
    if (e.expenseCategories) {
        Json cats = Json::array();
        // The library reads a list holding one string-and-value pair as an object, so a category
        // becomes {"name": ...} and not a nested array.
        for (const ExpenseCategory& c : *e.expenseCategories)
            cats.push_back(Json{{"name", c.name ? Json(c.name->toStdString()) : Json()}});
        j["expense_categories"] = cats;
    }
    return j;
}

EODExpensesCard::EODExpensesCard(const EODExpensesSummary& expenses, int64_t topExpensesCount, const QString& currency,
                                 QWidget* parent)
    : Card(parent), expenses_(expenses), currency_(currency) {
    setObjectName(QStringLiteral("eodExpensesCard"));
    const auto& tr = translation();
    setBorder(palette::withAlpha(red(), 0.35));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    QPointer<EODExpensesCard> self(this);
    auto head = new TapFrame([self] {
        // translation() is called afresh inside the handler, which runs after the constructor's
        // own tr has gone out of scope.
        if (self)
            NavigationService::push(self, PageFactory::create(QString::fromLatin1(pages::kExpenseManagementView),
                                                              {{QStringLiteral("title"), translation().expenses()}}));
    }, this);
    head->setObjectName(QStringLiteral("expensesHeader"));
    auto h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto icon = iconLabel(icons::Glyph::Receipt, red(), 18, head);
    icon->setStyleSheet(QStringLiteral("background:%1; border-radius:8px; padding:5px;").arg(palette::css(palette::withAlpha(red(), 0.12))));
    h->addWidget(icon);
    h->addWidget(styledText(tr.expenses(), 13, 700, QColor(), head), 1);
    auto total = chip(money(expenses_.total, currency_), red700(), palette::withAlpha(red(), 0.12), head);
    total->setObjectName(QStringLiteral("expensesTotal"));
    h->addWidget(total);
    h->addWidget(chevron(textGrey(), head));
    column->addWidget(head);

    // The chart and the list test separate data, so either can appear without the other.
    if (!expenses_.categoryBreakdown.isEmpty()) column->addWidget(_buildCategoryChart());
    if (!expenses_.topExpenses.isEmpty()) {
        column->addWidget(styledText(tr.topExpenses(), 11, 700, QColor(), this));
        // The requested count is held between zero and what the list has: asking for 5 with 3
        // expenses shows 3, and a negative count shows none, so the index below stays in range.
        const qsizetype n = std::clamp<qsizetype>(topExpensesCount, 0, expenses_.topExpenses.size());
        for (qsizetype i = 0; i < n; ++i) column->addWidget(_buildExpenseItem(expenses_.topExpenses[i]));
    }
    // The placeholder needs both lists to be empty; the header and its total are shown in either
    // case.
    if (expenses_.topExpenses.isEmpty() && expenses_.categoryBreakdown.isEmpty()) {
        auto none = styledText(tr.noExpensesRecorded(), 11, 400, grey(), this);
        none->setObjectName(QStringLiteral("noExpenses"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
}

// Must run after expenses_ is set, and once per card: sliceColors_ is appended to, so a second
// call would list the colours twice while sliceCount_ would be overwritten.
QWidget* EODExpensesCard::_buildCategoryChart() {
    auto band = new QWidget(this);
    band->setObjectName(QStringLiteral("categoryChart"));
    band->setFixedHeight(150);
    auto row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    charts::PieChart plan;
    plan.objectName = QStringLiteral("expensesDoughnut");
    plan.size = 0.9;
    plan.hole = 0.6;
    plan.bare = true;
    for (int i = 0; i < expenses_.categoryBreakdown.size(); ++i) {
        const auto& [name, amount] = expenses_.categoryBreakdown[i];
        charts::Slice slice;
        slice.name = name;
        slice.value = amount;
        slice.color = sliceColor(i);
        slice.border = Qt::transparent;
        plan.slices << slice;
        sliceColors_ << sliceColor(i);
    }
    sliceCount_ = int(plan.slices.size());
    QWidget* view = charts::pie(plan, band);
    row->addWidget(view, 2);
    auto legend = new QWidget(band);
    legend->setObjectName(QStringLiteral("expensesLegend"));
    auto lc = new QVBoxLayout(legend);
    lc->setContentsMargins(0, 6, 0, 6);
    lc->setSpacing(4);
    // The doughnut takes every category but the legend stops at kLegendRows: eight categories give
    // eight slices and five rows. Both loops use the same index for sliceColor, which is what
    // makes a square match its slice.
    for (int i = 0; i < std::min<int>(kLegendRows, int(expenses_.categoryBreakdown.size())); ++i) {
        const auto& [name, amount] = expenses_.categoryBreakdown[i];
        auto line = new QWidget(legend);
        line->setObjectName(QStringLiteral("legendRow"));
        auto h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto square = new QWidget(line);
        square->setFixedSize(10, 10);
        square->setStyleSheet(QStringLiteral("background:%1; border-radius:2px;").arg(sliceColor(i).name()));
        h->addWidget(square);
        h->addWidget(new ElidedLabel(name, 1, line), 1);
        h->addWidget(styledText(money(amount), 10, 700, QColor(), line));
        lc->addWidget(line);
    }
    // The stretch takes up the spare height, so a short legend stays at the top of the band.
    lc->addStretch(1);
    row->addWidget(legend, 3);
    return band;
}

QWidget* EODExpensesCard::_buildExpenseItem(const EODExpenseItem& item) {
    QPointer<EODExpensesCard> self(this);
    // The item is captured by value because the handler runs later, when the reference passed in
    // may no longer be valid.
    auto row = new TapFrame([self, item] {
        if (!self) return;
        const Expense e = bareExpense(item);
        NavigationService::push(self, PageFactory::create(QString::fromLatin1(eod_pages::kExpenseDetailsView),
                                                          {{QStringLiteral("json"), QString::fromStdString(expenseJson(e).dump())},
                                                           {QStringLiteral("title"), item.name}}));
    }, this);
    row->setObjectName(QStringLiteral("expenseRow"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(2, 4, 2, 4);
    h->setSpacing(8);
    auto texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ElidedLabel(item.name, 1, row));
    if (item.categoryName) texts->addWidget(styledText(*item.categoryName, 10, 400, grey(), row));
    h->addLayout(texts, 1);
    h->addWidget(styledText(money(item.amount, currency_), 11, 700, red700(), row));
    h->addWidget(chevron(textGrey(), row));
    return row;
}

}  // namespace app
