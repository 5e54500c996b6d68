#include "reports/user_payments_fetch.h"

#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/lenient_json.h"

#include <QDebug>
#include <QPointer>

namespace app {

UserPaymentsFetch::UserPaymentsFetch(nlohmann::ordered_json queryParams, QObject* parent)
    : QObject(parent), query_(std::move(queryParams)) {}

void UserPaymentsFetch::start() {
    if (running_ || cancelled_) return;
    running_ = true;
    requestPage();
}

void UserPaymentsFetch::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (!running_) return;
    running_ = false;
    result_.cancelled = true;
    result_.payments.clear();
    Q_EMIT finished(result_);
}

void UserPaymentsFetch::end() {
    if (!running_) return;
    running_ = false;
    if (result_.failed) result_.payments.clear();  // never a part taken for the whole
    Q_EMIT finished(result_);
}

void UserPaymentsFetch::requestPage() {
    if (cancelled_) return;
    nlohmann::ordered_json body = query_.is_object() ? query_ : nlohmann::ordered_json::object();
    body["page"] = page_;
    body["per_page"] = kPerPage;
    const int page = page_;
    ++result_.requests;
    QPointer<UserPaymentsFetch> self(this);
    ApiService(this).post(QStringLiteral("payments/list"), body, [self, page](const ApiResponse& r) {
        if (!self || self->cancelled_ || !self->running_) return;  // dropped
        const auto& data = r.data();
        const auto fail = [&](const QString& error) {
            self->result_.failed = true;
            self->result_.error = error;
            qDebug().noquote() << QStringLiteral("Error fetching payments page %1: ").arg(page) + error;
            self->end();
        };
        if (r.statusCode() != 200 || !r.hasData() || !data.is_object())
            return fail(r.message().value_or(r.error().value_or(QStringLiteral("The server answered %1").arg(r.statusCode()))));
        static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::array();
        const auto items = data.find("data");
        const nlohmann::ordered_json& list = items != data.end() && items->is_array() ? *items : kEmpty;
        const auto metaIt = data.find("meta");
        const nlohmann::ordered_json& paging = metaIt != data.end() && metaIt->is_object() ? *metaIt : data;
        if (auto total = lenient::optIntAt(paging, "total")) self->total_ = total;
        const auto verdict = self->pageEnd_.afterPage(page, int64_t(list.size()), lenient::optIntAt(paging, "last_page"),
                                                      self->total_, QByteArray::fromStdString(list.dump()),
                                                      lenient::optIntAt(paging, "per_page"));
        if (verdict == PageLoopEnd::Verdict::Repeat) {
            self->end();
            return;
        }
        for (const auto& element : list) {
            QString why;
            auto payment = PaymentModel::fromJson(element, &why);
            if (!payment) return fail(QStringLiteral("A payment could not be read: ") + why);
            self->result_.payments.append(*payment);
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
