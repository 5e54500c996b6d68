#pragma once
// An approval task of a procurement business: a work item tied to one
// document. Read-only here: tasks are listed, counted and open their
// document; they are never sent back.

#include "procurement/models/procurement_doc_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class ProcurementTask {
public:
    std::optional<int64_t> id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> taskType;
    std::optional<QString> status;
    std::optional<QString> priority;
    std::optional<QDateTime> createdAt;
    std::optional<int64_t> purchaseOrderId;
    std::optional<int64_t> rfqId;
    std::optional<int64_t> invoiceId;
    std::optional<int64_t> proformaInvoiceId;
    std::optional<int64_t> deliveryNoteId;
    std::optional<int64_t> salesOrderId;
    std::optional<int64_t> quotationId;
    std::optional<int64_t> callOffId;
    std::optional<int64_t> creditNoteId;
    std::optional<int64_t> salesReturnId;

    // nullopt (with the reason) when a text key holds another kind.
    static std::optional<ProcurementTask> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);

    // The document the task is about: the first id present, purchase order
    // first; none when the task names no document.
    struct DocumentTarget {
        ProcurementDocType kind;
        int64_t id;
    };
    std::optional<DocumentTarget> documentTarget() const;
    // The page name of a kind's detail screen.
    static QString detailPageOf(ProcurementDocType kind);

    // "high" red, "low" blue, anything else grey (exact, lower case).
    QColor priorityColor() const;
    // The priority upper-cased, "NORMAL" without one.
    QString priorityLabel() const;

    // "12m ago", "3h ago", "2d ago", then "Mar 05". A time ahead of the
    // clock (another machine's skew) reads "0m ago".
    static QString timeAgo(const QDateTime& then, const QDateTime& now = QDateTime::currentDateTime());

    // The pending count, or why it could not be read (the text to show
    // beside Retry); the count is 0 then.
    struct PendingCount {
        int count = 0;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    // GET tasks/count-pending?business_id=<id>.
    static void getPendingCount(int64_t businessId, std::function<void(const PendingCount&)> done,
                                QObject* context = nullptr);
    static PendingCount pendingCountOf(const ApiResponse& response);
};

}  // namespace app
