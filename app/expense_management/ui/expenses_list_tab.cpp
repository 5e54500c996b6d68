/*
 * Shows the expenses of one business as a paged list of cards. PaginateLaravel posts to the list
 * address and hands each JSON item to itemBuilder, which parses it into an Expense and builds its
 * card. Tapping a card pushes the details page, and a true result from there leads to _refresh(),
 * which signals the list through refresh_. The request settings, business id included, are fixed
 * in the constructor.
 */
#include "expense_management/ui/expenses_list_tab.h"
#include "services_and_utils/money_text.h"

#include "constants/app_constants.h"
#include "expense_management/models/expense.h"
#include "expense_management/expense_rules.h"
#include "expense_management/ui/expense_details_view.h"
#include "expense_management/ui/expense_ui.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {


// Serves both the loading and the empty view. With spinner set, icon is ignored and the title is
// plain text of normal size; otherwise the icon is shown under a bold title that is 3 points
// larger.
QWidget* expenseListCentred(const QString& objectName, const QString& icon, const QString& title, const QString& text,
                 bool spinner) {
    auto w = new QWidget;
    w->setObjectName(objectName);
    auto col = new QVBoxLayout(w);
    col->addStretch(1);
    if (spinner) {
        col->addWidget(new CircularSpinner(32, 3, expense_ui::kGreen, w), 0, Qt::AlignCenter);
    } else {
        auto i = new QLabel(w);
        i->setAlignment(Qt::AlignCenter);
        i->setPixmap(expense_ui::iconPixmap(icon, QColor(0xBDBDBD), 72));
        col->addWidget(i);
    }
    auto t = expense_ui::label(title, w, !spinner, spinner ? 0 : 3);
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    if (!text.isEmpty()) {
        auto l = expense_ui::label(text, w, false, 0, QStringLiteral("color: #757575;"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        col->addWidget(l);
    }
    col->addStretch(2);
    return w;
}

}  // namespace

ExpensesListTab::ExpensesListTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent)
    : QWidget(parent),
      refresh_(new APIPaginateRefreshChangeListener(this)),
      reset_(new APIPaginateResetChangeListener(this)),
      filter_(new APIPaginateFilterChangeListener(this)) {
    setObjectName(QStringLiteral("expensesListTab"));
    const auto& t = translation();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("expenses/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.insets = QMargins(10, 10, 10, 80);
    o.listeners = {refresh_};
    // A listener given by the owner is added beside the tab's own, so the list can be refreshed
    // from outside as well; null just leaves it out.
    if (refreshListener) o.listeners.append(refreshListener);
    o.listeners.append(reset_);
    o.listeners.append(filter_);
    // The lookup starts from the parent when there is one, and from the tab itself only without
    // one.
    const auto id = expense_ui::businessId(parent ? parent : this);
    // Without a business the key is still sent, with a JSON null as its value.
    o.setExtraParams({{"business_id", id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr)},
                      {"app_mode", constants::kAppMode.toStdString()}});
    // The lambda keeps the address of the object that translation() refers to, so that object must
    // outlive the list; the texts are read when the view is built.
    o.initialLoader = [t = &t] { return expenseListCentred(QStringLiteral("expensesLoading"), {}, t->loading() + QStringLiteral("..."), {}, true); };
    o.emptyView = [t = &t] {
        return expenseListCentred(QStringLiteral("expensesEmpty"), QStringLiteral("receipt"), t->noExpensesFound(), t->startTrackingExpenses(),
                       false);
    };
    o.onLoaded = [this](const APIPaginationLoaded& s) {
        qDebug().noquote() << "Loaded" << s.data.size() << "expenses, page" << s.page;
        // The signal goes out from the event loop, after this callback has returned. By then s may
        // be gone, so the page number and the count are copied into the lambda.
        QMetaObject::invokeMethod(this, [this, page = s.page, n = s.data.size()] { Q_EMIT pageShown(page, n); },
                                  Qt::QueuedConnection);
    };
    o.itemBuilder = [this](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto e = Expense::fromJson(items.at(index), &why);
        // An item that can't be parsed takes up a row that states why, so the rest of the page
        // still shows and rows keep matching their index.
        if (!e) return unreadableRow(QStringLiteral("This expense could not be read"), why);
        return _buildExpenseCard(*e);
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("expensesList"));
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new DesktopRefreshIndicator(list_, [this](std::function<void()> finished) {
        // The reload can start directly here because list_ and the indicator both stay in place.
        // finished() follows at once and doesn't wait for the new data.
        _refresh();
        finished();
    }), 1);
}

void ExpensesListTab::_refresh() { refresh_->setRefreshed(true); }

QString ExpensesListTab::_getCategoryIcon(const QString& categoryText) { return expenses::expenseListIconName(categoryText); }

// The category names are joined once and used twice, for the subtitle and for choosing the icon,
// so an expense in several categories has its icon picked from the combined text.
QWidget* ExpensesListTab::_buildExpenseCard(const Expense& e) {
    const auto& t = translation();
    const QString categories = e.joinedCategoryNames();
    // The holder exists for its bottom margin of 8: the gap between cards lies outside the card,
    // so it belongs neither to its border nor to its tap area.
    auto holder = new QWidget;
    auto hl = new QVBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 8);
    auto card = new expense_ui::TapCard(QStringLiteral("expenseListCard"), holder);
    // An expense without an id gets an invalid QVariant, which leaves the property unset, so it
    // can't be confused with an id of 0.
    card->setProperty("expenseId", e.id ? QVariant::fromValue(qlonglong(*e.id)) : QVariant());
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto icon = expense_ui::iconSquare(_getCategoryIcon(categories), expense_ui::kGreen, 50, 26, card);
    icon->setObjectName(QStringLiteral("expenseIcon"));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto title = expense_ui::label(e.name.value_or(QString()), card, true, 1);
    title->setObjectName(QStringLiteral("expenseTitle"));
    texts->addWidget(title);
    auto sub = new ElidedLabel(categories.isEmpty() ? t.uncategorized() : categories, 1, card);
    sub->setObjectName(QStringLiteral("expenseCategories"));
    sub->setStyleSheet(QStringLiteral("color: #757575;"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto right = new QVBoxLayout;
    // A missing amount is shown as 0 in the expense's own currency, not in that of the current
    // business.
    auto amount = expense_ui::label(MoneyText::of(e.amount.value_or(0), e.currencyCode()), card, true,
                                    1, QStringLiteral("color: #F44336;"));
    amount->setObjectName(QStringLiteral("expenseAmount"));
    right->addWidget(amount, 0, Qt::AlignRight);
    auto chevron = new QLabel(card);
    chevron->setPixmap(expense_ui::iconPixmap(QStringLiteral("chevron"), QColor(0x9E9E9E), 16));
    right->addWidget(chevron, 0, Qt::AlignRight);
    row->addLayout(right);
    // e is copied into the lambda because the reference passed in ends with the builder call,
    // while a tap may come much later. Closing the details without a result, or with false, leaves
    // the list as it is.
    connect(card, &expense_ui::TapCard::tapped, this, [this, e] {
        NavigationService::push(this, new ExpenseDetailsView(e), [this](const QVariant& result) {
            if (result.isValid() && result.toBool()) _refresh();
        });
    });
    hl->addWidget(card);
    return holder;
}

}  // namespace app
