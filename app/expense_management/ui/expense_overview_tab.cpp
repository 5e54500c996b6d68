/*
 * Loads the expense statistics on construction and builds a new page from each answer. A
 * QStackedLayout keeps the loading widget for good and holds at most one answer widget beside it,
 * content or error. _fetchOverviewData() shows the circle and starts the loader; present() drops
 * the previous answer's widget, builds the next one and emits shown(). The refresh indicator and
 * the retry button enter the same cycle through _refresh(). stats_ keeps the previous answer while
 * a reload runs, so showing(), not stats(), tells whether a load is pending.
 */
#include "expense_management/ui/expense_overview_tab.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "expense_management/expense_rules.h"
#include "expense_management/ui/expense_overview_charts.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

namespace {

const QColor kOverviewTodayGreen(0x4CAF50);
const QColor kOverviewPurple(0x9C27B0);
// One colour per ranked row, indexed by the row number in topCategories(). The row limit there is
// 5 as well, so raising it needs more entries here.
const QColor kOverviewRowColours[] = {QColor(0x2196F3), QColor(0x4CAF50), QColor(0xFF9800), QColor(0x9C27B0), QColor(0xF44336)};

QLabel* overviewHeading(const QString& text, QWidget* parent) {
    auto l = expense_ui::label(text, parent, true, 3);
    l->setContentsMargins(0, 12, 0, 4);
    return l;
}

}  // namespace

// The stack and the loading widget have no default value in the class, so both must exist before
// the first fetch at the end, which uses them at once.
ExpenseOverviewTab::ExpenseOverviewTab(QWidget* parent) : QWidget(parent), loader_(new ExpenseOverviewLoader(this)) {
    setObjectName(QStringLiteral("expenseOverviewTab"));
    stack_ = new QStackedLayout(this);
    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("overviewLoading"));
    auto lc = new QVBoxLayout(loading_);
    lc->addStretch(1);
    lc->addWidget(new CircularSpinner(36, 3, expense_ui::kGreen, loading_), 0, Qt::AlignCenter);
    lc->addStretch(1);
    stack_->addWidget(loading_);
    _fetchOverviewData();
}

// The temporary shared_ptr lives until the end of the full expression, so the raw pointer stays
// valid during the call; it is null when no business is found.
QString ExpenseOverviewTab::currencyCode() const { return expenses::businessCurrencyCode(expense_ui::business(this).get()); }

QString ExpenseOverviewTab::_formatAmount(double amount) { return expenses::formatAmount(amount); }

// content_ and error_ are left in the stack here, merely covered by the circle; present() removes
// them when the answer arrives.
void ExpenseOverviewTab::_fetchOverviewData() {
    showing_ = Showing::loading;
    stack_->setCurrentWidget(loading_);
    loader_->load(expense_ui::businessId(this), [this](const std::optional<ExpenseOverviewStats>& s) { present(s); });
}

void ExpenseOverviewTab::_refresh() { _fetchOverviewData(); }

// An empty optional means the load failed. It also clears stats_, so after a failed reload the
// earlier figures are gone from stats() too.
void ExpenseOverviewTab::present(const std::optional<ExpenseOverviewStats>& stats) {
    stats_ = stats;
    for (QWidget* old : {content_, error_})
        if (old) {
            stack_->removeWidget(old);
            // Deletion waits for the event loop because the old widget may hold the very button
            // whose click led here; deleting it at once could destroy a sender still in its
            // signal.
            old->deleteLater();
        }
    content_ = error_ = nullptr;
    if (!stats) {
        error_ = errorState();
        stack_->addWidget(error_);
        stack_->setCurrentWidget(error_);
        showing_ = Showing::error;
    } else {
        content_ = buildContent(*stats);
        stack_->addWidget(content_);
        stack_->setCurrentWidget(content_);
        showing_ = Showing::content;
    }
    // Emitted last, so a listener already sees the new showing() and stats() and the matching
    // widget on top of the stack.
    Q_EMIT shown();
}

// chip may be null. A chip arrives without a parent and becomes a child of the card once the row
// holding it is added to the card's column layout.
QWidget* ExpenseOverviewTab::summaryCard(const QString& objectName, const QString& icon, const QColor& color,
                                         const QString& label, double value, QWidget* chip, QWidget* parent) {
    auto c = expense_ui::card(parent, objectName);
    auto col = new QVBoxLayout(c);
    col->setContentsMargins(14, 12, 14, 12);
    auto top = new QHBoxLayout;
    top->addWidget(expense_ui::iconSquare(icon, color, 36, 20, c));
    top->addStretch(1);
    if (chip) top->addWidget(chip);
    col->addLayout(top);
    auto l = expense_ui::label(label, c, false, 0, QStringLiteral("color: #757575;"));
    col->addWidget(l);
    auto v = expense_ui::label(MoneyText::of(value, currencyCode()), c, true, 4);
    // The amount can be found by the card's name plus "Value": "summaryToday" gives
    // "summaryTodayValue".
    v->setObjectName(objectName + QStringLiteral("Value"));
    // An explicit minimum replaces the label's own, which is the full text width. Without it a
    // long amount could push its grid column wider than the other.
    v->setMinimumWidth(10);
    col->addWidget(v);
    return c;
}

// The page is rebuilt from scratch for each answer, and sections without data are left out instead
// of shown empty. The returned widget has no parent until present() adds it to the stack.
QWidget* ExpenseOverviewTab::buildContent(const ExpenseOverviewStats& s) {
    const auto& t = translation();
    auto body = new QWidget;
    body->setObjectName(QStringLiteral("overviewContent"));
    auto col = new QVBoxLayout(body);
    col->setContentsMargins(16, 12, 16, 80);
    col->setSpacing(10);

    QLabel* chip = nullptr;
    // monthChange() may give no value, and then the card for this month simply has no chip.
    if (auto change = expenses::monthChange(s.thisMonth, s.lastMonth)) {
        chip = new QLabel(change->text);
        chip->setObjectName(QStringLiteral("monthChangeChip"));
        chip->setProperty("rose", change->rose);
        // More spending than last month is the bad direction, so a rise is red and the rest green.
        // The tint reuses the colour's channels: red 0xF44336 becomes rgba(244,67,54,30), where 30
        // of 255 is about 12 percent opacity.
        const QColor c = change->rose ? QColor(0xF44336) : QColor(0x4CAF50);
        chip->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2,%3,%4,30); border-radius: 8px; padding: 2px 6px;"
                                           " font-size: 11px; font-weight: bold;")
                                .arg(c.name())
                                .arg(c.red())
                                .arg(c.green())
                                .arg(c.blue()));
    }
    auto grid = new QGridLayout;
    grid->setSpacing(10);
    grid->addWidget(summaryCard(QStringLiteral("summaryThisMonth"), QStringLiteral("calendar_month"), expense_ui::kGreen, t.thisMonth(),
                                s.thisMonth, chip, body), 0, 0);
    grid->addWidget(summaryCard(QStringLiteral("summaryThisWeek"), QStringLiteral("date_range"), expense_ui::kOrange, t.thisWeek(),
                                s.thisWeek, nullptr, body), 0, 1);
    grid->addWidget(summaryCard(QStringLiteral("summaryToday"), QStringLiteral("today"), kOverviewTodayGreen, t.today(), s.today,
                                nullptr, body), 1, 0);
    grid->addWidget(summaryCard(QStringLiteral("summaryThisYear"), QStringLiteral("calendar_today"), kOverviewPurple, t.thisYear(),
                                s.thisYear, nullptr, body), 1, 1);
    // Equal stretch shares the width evenly between the two columns, so the four cards line up as
    // a 2 by 2 block.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    col->addLayout(grid);

    if (!s.monthlyTrend.isEmpty()) {
        col->addWidget(overviewHeading(t.monthlyTrend(), body));
        auto c = expense_ui::card(body, QStringLiteral("trendCard"));
        auto l = new QVBoxLayout(c);
        l->setContentsMargins(8, 8, 8, 8);
        l->addWidget(makeExpenseTrendChart(s.monthlyTrend, currencyCode(), c));
        col->addWidget(c);
    }
    if (!s.categories.isEmpty()) {
        col->addWidget(overviewHeading(t.expensesByCategory(), body));
        auto c = expense_ui::card(body, QStringLiteral("ringCard"));
        auto l = new QVBoxLayout(c);
        l->setContentsMargins(8, 8, 8, 8);
        l->addWidget(makeExpenseCategoryRing(s.categories, c));
        col->addWidget(c);
    }
    if (!s.topCategories.isEmpty()) {
        col->addWidget(overviewHeading(t.topCategories(), body));
        col->addWidget(topCategories(s, body));
    }
    // This block is added below the summary cards, which stay visible with their amounts even when
    // there is nothing to list.
    if (s.hasNoLists()) {
        auto empty = new QWidget(body);
        empty->setObjectName(QStringLiteral("overviewEmpty"));
        auto el = new QVBoxLayout(empty);
        el->setContentsMargins(0, 40, 0, 0);
        auto icon = new QLabel(empty);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(expense_ui::iconPixmap(QStringLiteral("analytics"), QColor(0xBDBDBD), 72));
        el->addWidget(icon);
        auto title = expense_ui::label(t.noExpensesFound(), empty, true, 3);
        title->setAlignment(Qt::AlignCenter);
        el->addWidget(title);
        auto text = expense_ui::label(t.startTrackingExpenses(), empty, false, 0, QStringLiteral("color: #757575;"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        el->addWidget(text);
        col->addWidget(empty);
    }
    col->addStretch(1);

    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("overviewScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of body, which was created without a parent. It is handed
    // over only after its layout is set, as QScrollArea requires.
    scroll->setWidget(body);
    // The returned indicator becomes content_, so a reload ends up deleting the object that is
    // running this callback. With the tab as context, Qt drops the queued call if the tab is
    // destroyed first.
    return new DesktopRefreshIndicator(scroll, [this](std::function<void()> finished) {
        finished();
        // After the indicator's own bookkeeping: the reload replaces it.
        QMetaObject::invokeMethod(this, [this] { _refresh(); }, Qt::QueuedConnection);
    });
}

// Rows follow the order of s.topCategories; nothing is sorted here, so rank 1 is whatever comes
// first in the list.
QWidget* ExpenseOverviewTab::topCategories(const ExpenseOverviewStats& s, QWidget* parent) {
    auto c = expense_ui::card(parent, QStringLiteral("topCategoriesCard"));
    auto col = new QVBoxLayout(c);
    col->setContentsMargins(12, 6, 12, 6);
    col->setSpacing(0);
    // With 3 categories there are 3 rows, with 8 only the first 5; i therefore stays within
    // kOverviewRowColours.
    const int rows = std::min<int>(5, s.topCategories.size());
    for (int i = 0; i < rows; ++i) {
        const auto& e = s.topCategories[i];
        const QColor colour = kOverviewRowColours[i];
        // Lines go between rows only: 3 rows get 2 lines, and a single row gets none.
        if (i > 0) {
            auto line = new QFrame(c);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
            col->addWidget(line);
        }
        auto row = new QWidget(c);
        row->setObjectName(QStringLiteral("topCategoryRow"));
        auto rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 8, 0, 8);
        auto n = expense_ui::label(QString::number(i + 1), row, true, 0, QStringLiteral("color: %1;").arg(colour.name()));
        n->setFixedSize(32, 32);
        n->setAlignment(Qt::AlignCenter);
        // This replaces the whole style sheet that label() set, so the text colour has to be given
        // again beside the tint.
        n->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2,%3,%4,26); border-radius: 8px;")
                             .arg(colour.name())
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue()));
        rl->addWidget(n);
        auto texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(expense_ui::label(e.name, row, true));
        texts->addWidget(expense_ui::label(QString::number(e.expenseCount) + QLatin1Char(' ') + translation().expenses(), row,
                                           false, -1, QStringLiteral("color: #757575;")));
        rl->addLayout(texts, 1);
        auto amount = expense_ui::label(MoneyText::of(e.total, currencyCode()), row, true, 0,
                                        QStringLiteral("color: %1;").arg(colour.name()));
        amount->setObjectName(QStringLiteral("topCategoryAmount"));
        rl->addWidget(amount);
        col->addWidget(row);
    }
    return c;
}

// Built without a parent; the stack adopts it in present().
QWidget* ExpenseOverviewTab::errorState() {
    const auto& t = translation();
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("overviewError"));
    auto col = new QVBoxLayout(w);
    // With one part of stretch above and two below, the block sits above the middle: 300 spare
    // pixels split into 100 over it and 200 under it.
    col->addStretch(1);
    auto icon = new QLabel(w);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(expense_ui::iconPixmap(QStringLiteral("error"), QColor(0xF44336), 64));
    col->addWidget(icon);
    auto text = expense_ui::label(t.networkError(), w, false, 1);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
    auto retry = new QPushButton(expense_ui::iconPixmap(QStringLiteral("refresh"), expense_ui::kGreen, 18), t.refresh(), w);
    retry->setObjectName(QStringLiteral("overviewRetry"));
    // The literal #00AD30 is the same green as expense_ui::kGreen, used for the icon just above,
    // so the two must change together.
    retry->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; "
                                        "padding: 8px 16px; }"));
    connect(retry, &QPushButton::clicked, this, [this] { _refresh(); });
    col->addWidget(retry, 0, Qt::AlignCenter);
    col->addStretch(2);
    return w;
}

}  // namespace app
