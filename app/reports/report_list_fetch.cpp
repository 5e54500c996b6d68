/*
 * Runs a report list's page loop. start() posts for the first page, and the subclass's readInto()
 * takes in each answer and returns the step that asks for the next page or ends the run. end() and
 * cancel() both clear running_ before they call ended(), so an answer that arrives later is
 * dropped.
 */
#include "reports/report_list_fetch.h"

#include "reports/report_page_read.h"
#include "services_and_utils/support/api_service.h"

#include <QDebug>
#include <QPointer>

namespace app {

ReportListFetch::ReportListFetch(QString route, PageGoes page, nlohmann::ordered_json query, QObject* parent)
    : QObject(parent), route_(std::move(route)), pageGoes_(page), query_(std::move(query)) {}

void ReportListFetch::start() {
    if (running_ || cancelled_) return;
    running_ = true;
    requestPage();
}

void ReportListFetch::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (!running_) return;
    running_ = false;
    dropRecords();
    ended(false, true, error_, requests_);
}

void ReportListFetch::end() {
    if (!running_) return;
    running_ = false;
    if (failed_) dropRecords();  // never a part taken for the whole
    ended(failed_, false, error_, requests_);
}

void ReportListFetch::requestPage() {
    if (cancelled_) return;
    // A query that is not an object is replaced by an empty one, because setting a key on a JSON
    // list or string throws.
    nlohmann::ordered_json body = query_.is_object() ? query_ : nlohmann::ordered_json::object();
    if (pageGoes_ == PageGoes::inBody) body["page"] = page_;
    body["per_page"] = kPerPage;
    const int page = page_;
    ++requests_;
    const QString route = pageGoes_ == PageGoes::inQuery ? route_ + QStringLiteral("?page=") + QString::number(page) : route_;
    QPointer<ReportListFetch> self(this);
    ApiService(this).post(route, body, [self, page](const ApiResponse& r) {
        // The fetch may have been deleted or cancelled while the request was out, so self is
        // tested before any member is read.
        if (!self || self->cancelled_ || !self->running_) return;  // dropped
        const auto step = self->readInto(r, page, &self->error_);
        if (step == reportpages::Step::Failed) {
            self->failed_ = true;
            qDebug().noquote() << QStringLiteral("Error fetching %1 page %2: ").arg(self->route_).arg(page) + self->error_;
            return self->end();
        }
        if (step == reportpages::Step::Repeat) return self->end();
        // A slot may call cancel() here; end() and requestPage() then return at once, and ended()
        // is not called a second time.
        Q_EMIT self->progress(self->count(), self->total_);
        if (step == reportpages::Step::Last) return self->end();
        ++self->page_;
        self->requestPage();
    });
}

}  // namespace app
