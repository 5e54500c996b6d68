/*
 * Builds a paged order list under a back bar and a subtitle. The constructor turns the date,
 * payment method and category into one request body through requestBody, which takes its status
 * from statusFilter, and hands that body to a PaginateLaravel list as extra parameters. Each order
 * the list passes to the item builder becomes a card. The filters are fixed at construction, so
 * another day or category needs a new view.
 */
#include "end_of_day_report/ui/shared/eod_filtered_orders_view.h"

#include "documents/report_figures.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "language/locale_controller.h"
#include "order/models/order_model.h"
#include "order/ui/shared/empty_orders_state.h"
#include "order/ui/shared/open_order_details.h"
#include "order/ui/shared/single_order_card.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/back_bar.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

// Debts collected share the "completed" status, so requestBody adds a further key to tell the two
// categories apart. An unknown or empty category falls through to "all" and is not refused.
QString EODFilteredOrdersView::statusFilter(const QString& c) {
    if (c == QLatin1String("completed") || c == QLatin1String("debts_collected")) return QStringLiteral("completed");
    if (c == QLatin1String("new_pending")) return QStringLiteral("not_yet_paid");
    return QStringLiteral("all");
}

QString EODFilteredOrdersView::subtitle(const QDateTime& date, const QString& title) {
    return ReportFigures::format(date, QStringLiteral("d MMM yyyy")) + QStringLiteral("  \u2022  ") + title;
}

nlohmann::ordered_json EODFilteredOrdersView::requestBody(std::optional<int64_t> businessId, const QDateTime& date,
                                                          const QString& paymentMethod, const QString& orderCategory) {
    using Json = nlohmann::ordered_json;
    // The day is read in the date's own time zone, without conversion: 5 March 2025 at 23:30 gives
    // "2025-03-05".
    const std::string day = date.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    Json body = Json::object();
    // The id travels as text, so 42 becomes "42". Without a business the key stays in the body
    // with a null value.
    body["business_id"] = businessId ? Json(std::to_string(*businessId)) : Json();
    body["status"] = statusFilter(orderCategory).toStdString();
    body["payment_method"] = paymentMethod.toStdString();
    body["date"] = day;
    // For 5 March 2025, "debts_collected" carries "2025-03-05" under both date and
    // debts_collected_on, and "new_pending" carries it under date and created_on. "completed" has
    // date alone.
    if (orderCategory == QLatin1String("debts_collected")) body["debts_collected_on"] = day;
    if (orderCategory == QLatin1String("new_pending")) body["created_on"] = day;
    body["app_mode"] = "business";
    return body;
}

EODFilteredOrdersView::EODFilteredOrdersView(const QDateTime& date, const QString& paymentMethod, const QString& title,
                                             const QString& orderCategory, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("eodFilteredOrdersView"));
    // Created before the list options, because o.listeners takes this pointer further down.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().orders();
    column->addWidget(new BackBar(bar, this));
    auto sub = styledText(subtitle(date, title), 12, 400, eodui::textGrey(), this);
    sub->setObjectName(QStringLiteral("ordersSubtitle"));
    sub->setContentsMargins(16, 0, 16, 6);
    column->addWidget(sub);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("orders/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(requestBody(currentBusinessId(this), date, paymentMethod, orderCategory));
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_};
    o.emptyText = QStringLiteral("No data found");
    o.emptyView = [] { return new EmptyOrdersState; };
    o.bottomLoader = [] { return new APIBottomLoader; };
    // Captured by value below, since the loader can run after the constructor's locals are gone.
    const QString loading = translation().loading() + QStringLiteral("...");
    o.initialLoader = [loading] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto label = new QLabel(loading, w);
        label->setAlignment(Qt::AlignCenter);
        c->addWidget(label);
        c->addStretch(1);
        return w;
    };
    // Becomes null once the view is destroyed, so the builder cannot hand a dangling pointer to a
    // card.
    QPointer<EODFilteredOrdersView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        return SingleOrderCard::forElement(items.at(index), self);
    };
    list_ = new PaginateLaravel(o, this);
    column->addWidget(list_, 1);
}

}  // namespace app
