#include "reports/sales_orders_fetch.h"

#include "reports/report_page_read.h"
#include "services_and_utils/support/api_service.h"

#include <QDebug>
#include <QPointer>

namespace app {

SalesOrdersFetch::SalesOrdersFetch(nlohmann::ordered_json ordersQuery, QObject* parent)
    : QObject(parent), query_(std::move(ordersQuery)) {}

void SalesOrdersFetch::start() {
    if (running_) return;
    running_ = true;
    requestPage();
}

void SalesOrdersFetch::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (running_) {
        running_ = false;
        result_.cancelled = true;
        result_.orders.clear();
        Q_EMIT finished(result_);
    }
}

void SalesOrdersFetch::end() {
    if (!running_) return;
    running_ = false;
    Q_EMIT finished(result_);
}

void SalesOrdersFetch::requestPage() {
    if (cancelled_) return;
    nlohmann::ordered_json body = query_.is_object() ? query_ : nlohmann::ordered_json::object();
    body["per_page"] = kPerPage;
    const int page = page_;
    ++result_.requests;
    QPointer<SalesOrdersFetch> self(this);
    ApiService(this).post(QStringLiteral("orders/list?page=") + QString::number(page), body, [self, page](const ApiResponse& r) {
        if (!self || self->cancelled_) return;  // dropped
        const auto step = reportpages::readPage(r, page, self->pageEnd_, self->total_, self->result_.orders,
                                                &self->result_.error, QStringLiteral("An order could not be read: "),
                                                [](const auto& element, QString* why) { return OrderModel::fromJson(element, why); });
        if (step == reportpages::Step::Failed) {
            self->result_.failed = true;
            qDebug().noquote() << QStringLiteral("Error fetching orders page %1: ").arg(page) + self->result_.error;
            self->end();
            return;
        }
        if (step == reportpages::Step::Repeat) {
            self->end();
            return;
        }
        Q_EMIT self->progress(self->count(), self->total_);
        if (step == reportpages::Step::Last) {
            self->end();
            return;
        }
        ++self->page_;
        self->requestPage();
    });
}

}  // namespace app
