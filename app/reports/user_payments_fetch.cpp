#include "reports/user_payments_fetch.h"

#include "reports/report_page_read.h"
#include "services_and_utils/support/api_service.h"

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
        const auto step = reportpages::readPage(r, page, self->pageEnd_, self->total_, self->result_.payments,
                                                &self->result_.error, QStringLiteral("A payment could not be read: "),
                                                [](const auto& element, QString* why) { return PaymentModel::fromJson(element, why); });
        if (step == reportpages::Step::Failed) {
            self->result_.failed = true;
            qDebug().noquote() << QStringLiteral("Error fetching payments page %1: ").arg(page) + self->result_.error;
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
