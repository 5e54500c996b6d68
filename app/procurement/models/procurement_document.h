#pragma once
// What every procurement document record holds: the header keys the back
// end sends for all eleven kinds, the status tests on them, and the parts
// that several kinds share (totals, discount and shipping, the customer).
// The kinds' own records derive from these and add their keys.

#include "procurement/models/procurement_library_item.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

namespace procurement_fields {
class FieldReader;
}

class ProcurementDocument {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<QString> referenceNumber;
    std::optional<QString> status;
    std::optional<QString> rejectedReason;
    std::optional<int64_t> assignedTo;
    std::optional<QList<ProcurementLibraryItem>> libraryItems;

    // The status label, of "" when there is none.
    QString displayStatus() const;
    // Exact, case-sensitive; false without a status.
    bool statusIs(const char* wire) const;
    bool isDraft() const { return statusIs("draft"); }
    bool isPendingApproval() const { return statusIs("pending_approval"); }
    bool isRejected() const { return statusIs("rejected"); }
    bool canBeEdited() const { return isDraft() || isRejected(); }

    // The header keys, and the audit keys that are read by the same rules
    // and not kept ("status_logs" elements must be readable entries).
    void readHeader(procurement_fields::FieldReader& r);
};

// The money keys every priced kind holds; the back end computes the totals.
struct DocumentTotals {
    std::optional<QString> currency;
    std::optional<double> exchangeRateToUgx;
    std::optional<double> subtotal;
    std::optional<double> taxTotal;
    std::optional<double> grandTotal;
};

// Discount and shipping: every priced kind but the credit note.
struct DocumentAdjustments {
    std::optional<QString> discountType;  // "percentage", else an amount
    std::optional<double> discountValue;
    std::optional<double> shippingCost;
};

// The customer side of the eight sales documents.
struct CustomerParty {
    std::optional<int64_t> customerId;
    std::optional<QString> notes;
    // The customer as the back end embeds it.
    std::shared_ptr<const nlohmann::ordered_json> customer;

    // The text form of the customer's "name"; "" without one.
    QString customerName() const;
};

}  // namespace app
