#pragma once
// The REST calls of the eleven procurement kinds, as one client keyed by the
// kind: which operations a kind has, the method, path and body of each, and
// how callers read the outcome. The records offer them as their own static
// operations through DocumentCallsOf.

#include "procurement/models/procurement_doc_type.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/action_key.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class DocumentCalls {
public:
    using Json = nlohmann::ordered_json;
    using Done = std::function<void(const ApiResponse&)>;
    // The answer read as a record: the body's object, or the error to show
    // (a 404 alone reads as not found).
    using BodyDone = std::function<void(const AnswerReader& answer)>;

    enum class Operation { create, update, getById, submit, approve, reject, duplicate, advanceStatus, recordPayment };
    static bool offers(ProcurementDocType kind, Operation op);

    // Sent under `key` (owned by `context`), kept across the form's resends.
    static void create(ProcurementDocType kind, const Json& body, ActionKey& key, Done done, QObject* context);
    static void update(ProcurementDocType kind, int64_t id, const Json& body, Done done, QObject* context = nullptr);
    // GET res/<id>; the body itself, with no "data" unwrapping.
    static void fetch(ProcurementDocType kind, int64_t id, BodyDone done, QObject* context = nullptr);
    static void submit(ProcurementDocType kind, int64_t id, Done done, QObject* context = nullptr);
    static void approve(ProcurementDocType kind, int64_t id, Done done, QObject* context = nullptr);
    static void reject(ProcurementDocType kind, int64_t id, const QString& reason, Done done,
                       QObject* context = nullptr);
    // No body, except a request for quotation copied for another supplier.
    static void duplicate(ProcurementDocType kind, int64_t id, Done done, QObject* context = nullptr,
                          std::optional<int64_t> supplierId = std::nullopt);
    static void advanceStatus(ProcurementDocType kind, int64_t id, const QString& status, Done done,
                              QObject* context = nullptr);
    // POST invoices/<id>/record-payment with the caller's key for this
    // confirmed payment, so a resend after a lost answer records nothing new.
    // The payment's body: "amount", then "notes" and "payment_reference" when given.
    static nlohmann::ordered_json recordPaymentBody(double amount, const std::optional<QString>& notes,
                                                    const std::optional<QString>& paymentReference);
    static QString recordPaymentPath(int64_t invoiceId);
    static void recordPayment(int64_t invoiceId, double amount, const std::optional<QString>& notes,
                              const std::optional<QString>& paymentReference, const QString& idempotencyKey, Done done,
                              QObject* context = nullptr);

    // The answer's "message", else "Error".
    static QString failureText(const ApiResponse& r);
};

// The calls of one kind as static operations of its record.
template <class Self, ProcurementDocType Kind>
struct DocumentCallsOf {
    using Done = DocumentCalls::Done;
    using Json = DocumentCalls::Json;

    static void create(const Json& body, ActionKey& key, Done done, QObject* context) {
        DocumentCalls::create(Kind, body, key, std::move(done), context);
    }
    static void update(int64_t id, const Json& body, Done done, QObject* context = nullptr) {
        DocumentCalls::update(Kind, id, body, std::move(done), context);
    }
    // The record read from the answer's body; nullopt for any other answer
    // and for a body the record cannot read.
    static void getById(int64_t id, std::function<void(std::optional<Self>)> done, QObject* context = nullptr) {
        DocumentCalls::fetch(
            Kind, id,
            [done = std::move(done)](const AnswerReader& a) { done(a.ok() ? Self::fromJson(a.value()) : std::nullopt); },
            context);
    }
    static void submit(int64_t id, Done done, QObject* context = nullptr) {
        DocumentCalls::submit(Kind, id, std::move(done), context);
    }
    static void approve(int64_t id, Done done, QObject* context = nullptr) {
        DocumentCalls::approve(Kind, id, std::move(done), context);
    }
    static void reject(int64_t id, const QString& reason, Done done, QObject* context = nullptr) {
        DocumentCalls::reject(Kind, id, reason, std::move(done), context);
    }
    static void duplicate(int64_t id, Done done, QObject* context = nullptr) {
        DocumentCalls::duplicate(Kind, id, std::move(done), context);
    }
};

// Kinds whose screens move the status on by one step of their own.
template <class Self, ProcurementDocType Kind>
struct AdvancingCallsOf : DocumentCallsOf<Self, Kind> {
    static void advanceStatus(int64_t id, const QString& status, DocumentCalls::Done done, QObject* context = nullptr) {
        DocumentCalls::advanceStatus(Kind, id, status, std::move(done), context);
    }
};

}  // namespace app
