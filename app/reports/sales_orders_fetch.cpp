#include "reports/sales_orders_fetch.h"

#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/lenient_json.h"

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
        const auto& data = r.data();
        if (r.statusCode() != 200 || !r.hasData() || !data.is_object()) {
            self->result_.failed = true;
            self->result_.error = r.message().value_or(r.error().value_or(QStringLiteral("The server answered %1").arg(r.statusCode())));
            qDebug().noquote() << QStringLiteral("Error fetching orders page %1: ").arg(page) + self->result_.error;
            self->end();
            return;
        }
        const auto items = data.find("data");
        const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
        const nlohmann::ordered_json& list = items != data.end() && items->is_array() ? *items : empty;
        const auto metaIt = data.find("meta");
        const nlohmann::ordered_json& paging = metaIt != data.end() && metaIt->is_object() ? *metaIt : data;
        if (auto total = lenient::optIntAt(paging, "total")) self->total_ = total;
        const auto verdict = self->pageEnd_.afterPage(page, int64_t(list.size()), lenient::optIntAt(paging, "last_page"),
                                                      self->total_, QByteArray::fromStdString(list.dump()),
                                                      lenient::optIntAt(paging, "per_page"));
        // A back end that ignores "page" sends the same page again: the
        // fetch has everything it will get.
        if (verdict == PageLoopEnd::Verdict::Repeat) {
            self->end();
            return;
        }
        for (const auto& element : list) {
            QString why;
            auto order = OrderModel::fromJson(element, &why);
            if (!order) {
                self->result_.failed = true;
                self->result_.error = QStringLiteral("An order could not be read: ") + why;
                qDebug().noquote() << QStringLiteral("Error fetching orders page %1: ").arg(page) + self->result_.error;
                self->end();
                return;
            }
            self->result_.orders.append(*order);
        }
        Q_EMIT self->progress(self->count(), self->total_);
        if (verdict == PageLoopEnd::Verdict::Last) {
            self->end();
            return;
        }
        ++self->page_;
        self->requestPage();
    });
}

}  // namespace app
