/*
 * Collects all expenses, payments and updates of one custom order into a single result, with one
 * request under way at a time. requestPage sends a request, and its answer handler stores the
 * rows, then asks for the next page, moves to the next list through nextList, or stops through
 * fail. Both endings emit finished with the result, so a receiver must look at its failed flag.
 */
#include "custom_orders/custom_order_gather.h"

#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

CustomOrderGather::CustomOrderGather(int64_t businessId, int64_t orderId, QObject* parent)
    : QObject(parent), businessId_(businessId), orderId_(orderId) {}

void CustomOrderGather::start() {
    if (running_) return;
    running_ = true;
    requestPage();
}

void CustomOrderGather::fail(const QString& why) {
    // Rows from earlier pages and lists stay in the result, so a failed result may be partly
    // filled.
    result_.failed = true;
    result_.error = why;
    running_ = false;
    Q_EMIT finished(result_);
}

void CustomOrderGather::nextList() {
    page_ = 1;
    // Page numbers and the end test belong to one list; a fresh PageLoopEnd keeps the pages of the
    // last list from influencing the next.
    end_ = PageLoopEnd(kPerPage);
    if (list_ == List::expenses) {
        list_ = List::payments;
    } else if (list_ == List::payments) {
        list_ = List::updates;
    } else {
        running_ = false;
        Q_EMIT finished(result_);
        return;
    }
    requestPage();
}

void CustomOrderGather::requestPage() {
    QPointer<CustomOrderGather> self(this);
    const int page = page_;
    // Counts requests sent, whatever their answer: three lists of one page each make 3.
    ++result_.requests;
    auto answer = [self, page](const ApiResponse& r) {
        // The gather may have been destroyed while the request was under way; the QPointer is then
        // null and the answer is dropped.
        if (!self || !self->running_) return;
        using Json = nlohmann::ordered_json;
        const Json& body = r.data();
        if (!r.created() || !r.hasData() || !body.is_object()) {
            const QString why = r.messageToShow(QStringLiteral("the server answered %1").arg(r.statusCode()));
            self->fail(QStringLiteral("page %1: ").arg(page) + why);
            return;
        }
        const auto dataIt = body.find("data");
        const Json none = Json::array();
        // A missing or null "data" counts as an empty page, but any other kind, such as an object,
        // fails the gather.
        if (dataIt != body.end() && !dataIt->is_null() && !dataIt->is_array()) {
            self->fail(QStringLiteral("page %1: \"data\" is not a list").arg(page));
            return;
        }
        const Json& rows = dataIt != body.end() && dataIt->is_array() ? *dataIt : none;
        const auto metaIt = body.find("meta");
        const Json& meta = metaIt != body.end() && metaIt->is_object() ? *metaIt : Json::object();
        const auto verdict = self->end_.afterPage(page, int64_t(rows.size()), lenient::optIntAt(meta, "last_page"),
                                                  lenient::optIntAt(meta, "total"), QByteArray::fromStdString(rows.dump()),
                                                  lenient::optIntAt(meta, "per_page"));
        // Tested before the rows are read, so a page judged a repeat adds nothing to the result
        // and ends its list.
        if (verdict == PageLoopEnd::Verdict::Repeat) {
            self->nextList();
            return;
        }
        for (const Json& row : rows) {
            QString why;
            bool ok = false;
            switch (self->list_) {
            case List::expenses:
                if (auto e = CustomOrderExpense::fromJson(row, &why)) self->result_.expenses.append(*e), ok = true;
                break;
            case List::payments:
                if (auto p = CustomOrderPayment::fromJson(row, &why)) self->result_.payments.append(*p), ok = true;
                break;
            case List::updates:
                if (auto u = CustomOrderUpdate::fromJson(row, &why)) self->result_.updates.append(*u), ok = true;
                break;
            }
            // One unreadable row ends the whole gather, not just its list; the rows before it have
            // already been added.
            if (!ok) {
                self->fail(QStringLiteral("page %1: ").arg(page) + why);
                return;
            }
        }
        if (verdict == PageLoopEnd::Verdict::Last) {
            self->nextList();
            return;
        }
        ++self->page_;
        self->requestPage();
    };
    // The handler was given the page number by value, so its messages name the page that was asked
    // for.
    switch (list_) {
    case List::expenses: CustomOrderExpense::fetchExpenses(this, businessId_, orderId_, page, answer); break;
    case List::payments: CustomOrderPayment::fetchPayments(this, businessId_, orderId_, page, answer); break;
    case List::updates: CustomOrderUpdate::fetchUpdates(this, businessId_, orderId_, page, answer); break;
    }
}

}  // namespace app
