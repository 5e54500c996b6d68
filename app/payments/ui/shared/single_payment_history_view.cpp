/*
 * Builds a paged payment list and decides which payments it asks for. The constructor turns the
 * filters into request parameters once, then hands the list its url, listeners, panels and row
 * builder. Each loaded record passes through the row builder and becomes a payment row or an
 * unreadable-row notice. Reloads go through the shared refresh listener, whether a pull gesture or
 * the owner's refresh() call asks for them.
 */
#include "payments/ui/shared/single_payment_history_view.h"

#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/scroll_controller.h"
#include "payments/models/payment_model.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "services_and_utils/support/record_reader.h"
#include "theming/app_theme.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace {

// Returned without a parent, so whoever calls it takes ownership. The stretches of 1 above and 2
// below put the content above the middle: 300 spare pixels split into 100 above and 200 below.
QWidget* paymentsEmptyPanel() {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("paymentsEmpty"));
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Receipt, QColor(0xBD, 0xBD, 0xBD), 72));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto title = new QLabel(translation().noPaymentsYet(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #424242; font-weight: 600; font-size: 16px;"));
    v->addWidget(title);
    auto sub = new QLabel(translation().weFoundNoPaymentsYet(), w);
    sub->setAlignment(Qt::AlignCenter);
    sub->setStyleSheet(QStringLiteral("color: #757575;"));
    v->addWidget(sub);
    v->addStretch(2);
    return w;
}

QWidget* paymentsLoadingPanel() {
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    // The alignment keeps the spinner at its own width; without it the layout would give it the
    // full column.
    v->addWidget(new CircularSpinner(32, 3, AppTheme::brandGreen(), w), 0, Qt::AlignHCenter);
    auto text = new QLabel(translation().loading() + QStringLiteral("..."), w);
    text->setAlignment(Qt::AlignCenter);
    v->addWidget(text);
    v->addStretch(2);
    return w;
}

}  // namespace

SinglePaymentHistoryView::Json SinglePaymentHistoryView::requestParams(std::optional<int64_t> userId,
                                                                       std::optional<int64_t> businessId,
                                                                       const std::optional<QString>& status,
                                                                       const Json* extraFilters) {
    // Both id keys are written even when no id was given, while "status" is left out entirely if
    // absent.
    Json p = Json::object();
    p["business_id"] = jsonOf(businessId);
    p["user_id"] = jsonOf(userId);
    p["app_mode"] = "business";
    if (status) p["status"] = status->toStdString();
    // Runs last, so an extra filter replaces a parameter of the same name: {"status": "paid"} here
    // wins over the status argument. A null pointer or a value that is not an object adds nothing.
    if (extraFilters && extraFilters->is_object())
        for (auto it = extraFilters->begin(); it != extraFilters->end(); ++it) p[it.key()] = it.value();
    return p;
}

SinglePaymentHistoryView::SinglePaymentHistoryView(std::optional<int64_t> userId, std::optional<int64_t> businessId,
                                                   std::optional<QString> status, std::shared_ptr<const Json> extraFilters,
                                                   QWidget* parent)
    : QWidget(parent),
      refresh_(new APIPaginateRefreshChangeListener(this)),
      reset_(new APIPaginateResetChangeListener(this)),
      filter_(new APIPaginateFilterChangeListener(this)),
      scroll_(new ScrollController(this)) {
    setObjectName(QStringLiteral("singlePaymentHistoryView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("payments/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    // The parameters are built here once from the constructor's arguments; nothing later in this
    // class recomputes them, so other filters need a new view.
    o.setExtraParams(requestParams(userId, businessId, status, extraFilters.get()));
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    // The list gets the same listener objects the view keeps, which is how refresh() reaches it.
    o.listeners = {refresh_, reset_, filter_};
    o.scrollController = scroll_;
    o.initialLoader = &paymentsLoadingPanel;
    o.emptyView = &paymentsEmptyPanel;
    o.onLoaded = [](const APIPaginationLoaded& s) {
        qDebug().noquote() << QStringLiteral("Loaded %1 items, page %2").arg(s.data.size()).arg(s.page);
    };
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        // A row that does not read as a payment fails alone.
        QString why;
        auto p = PaymentModel::fromJson(items.at(index), &why);
        if (!p) return unreadableRow(QStringLiteral("This payment could not be read"), why);
        return new SinglePaymentHistoryItem(std::move(*p));
    };
    list_ = new PaginateLaravel(o);
    list_->setObjectName(QStringLiteral("paymentsList"));
    // The list lets go of the controller as it closes: it must outlive it.
    scroll_->setParent(list_);
    // The guard reads null once the view is destroyed, so a late callback skips the reload but
    // still reports itself finished. That report follows refresh() directly; nothing here waits
    // for a response.
    QPointer<SinglePaymentHistoryView> self(this);
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh();
        finished();
    }), 1);
}

void SinglePaymentHistoryView::refresh() { refresh_->setRefreshed(true); }

}  // namespace app
