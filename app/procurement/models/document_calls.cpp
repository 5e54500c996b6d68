/*
 * Turns operations on procurement documents into REST requests, keeping no state between calls.
 * The kind gives the resource and pathOf() adds the id and step; the workflow steps then go
 * through postStep(), while create, update, fetch and payments send their own requests. Answers
 * reach the caller's callback as they came, except in fetch(), which passes them through
 * AnswerReader first. The calls do not consult offers(), so a caller has to ask it before showing
 * or sending an operation.
 */
#include "procurement/models/document_calls.h"

#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

namespace app {

namespace document_calls_cpp {

using Json = nlohmann::ordered_json;
using Kind = ProcurementDocType;

// Without a step this is the record itself, as update() and fetch() need it. An invoice with id 12
// and the step "record-payment" gives "invoices/12/record-payment".
QString pathOf(Kind kind, int64_t id, const char* step = nullptr) {
    QString path = procurement_doc_type::resource(kind) + '/' + QString::number(id);
    if (step) path += QLatin1Char('/') + QLatin1String(step);
    return path;
}

// A workflow step: POST res/<id>/<step>, with the body when one is given.
void postStep(Kind kind, int64_t id, const char* step, const Json* body, DocumentCalls::Done done, QObject* context) {
    ApiService api(context);
    // A null body picks the overload without one, so a plain step is not sent with an empty JSON
    // object.
    if (body)
        api.post(pathOf(kind, id, step), *body, std::move(done));
    else
        api.post(pathOf(kind, id, step), std::move(done));
}

}  // namespace document_calls_cpp

// Only the restricted operations have a case; the default grants the rest to every kind. A new
// Operation is therefore offered everywhere until it gets a case here.
bool DocumentCalls::offers(ProcurementDocType kind, Operation op) {
    switch (op) {
        case Operation::advanceStatus:
            return kind == ProcurementDocType::purchaseOrder || kind == ProcurementDocType::salesOrder ||
                   kind == ProcurementDocType::deliveryNote || kind == ProcurementDocType::callOff ||
                   kind == ProcurementDocType::creditNote || kind == ProcurementDocType::salesReturn;
        case Operation::recordPayment: return kind == ProcurementDocType::invoice;
        default: return true;
    }
}

// The key travels by reference, so the caller's own object serves each resend. A fresh key per
// attempt would make a repeated create look like a new one.
void DocumentCalls::create(ProcurementDocType kind, const Json& body, ActionKey& key, Done done, QObject* context) {
    ActionKey::post(context, procurement_doc_type::resource(kind), body, key, std::move(done));
}

void DocumentCalls::update(ProcurementDocType kind, int64_t id, const Json& body, Done done, QObject* context) {
    ApiService(context).put(document_calls_cpp::pathOf(kind, id), body, std::move(done));
}

void DocumentCalls::fetch(ProcurementDocType kind, int64_t id, BodyDone done, QObject* context) {
    // The reader is lent for the duration of the callback; whoever needs its content later must
    // copy it.
    ApiService(context).get(document_calls_cpp::pathOf(kind, id),
                            [done = std::move(done)](const ApiResponse& r) { done(AnswerReader::record(r)); });
}

void DocumentCalls::submit(ProcurementDocType kind, int64_t id, Done done, QObject* context) {
    document_calls_cpp::postStep(kind, id, "submit", nullptr, std::move(done), context);
}

void DocumentCalls::approve(ProcurementDocType kind, int64_t id, Done done, QObject* context) {
    document_calls_cpp::postStep(kind, id, "approve", nullptr, std::move(done), context);
}

void DocumentCalls::reject(ProcurementDocType kind, int64_t id, const QString& reason, Done done, QObject* context) {
    // A list of one key and value pair becomes a JSON object, here {"reason": "..."}. An empty
    // reason is still sent, as an empty string.
    const Json body{{"reason", reason.toStdString()}};
    document_calls_cpp::postStep(kind, id, "reject", &body, std::move(done), context);
}

void DocumentCalls::duplicate(ProcurementDocType kind, int64_t id, Done done, QObject* context,
                              std::optional<int64_t> supplierId) {
    // A supplier given for another kind is ignored, and a request for quotation without one is
    // copied by the plain step below.
    if (kind == ProcurementDocType::rfq && supplierId) {
        const Json body{{"supplier_id", *supplierId}};
        document_calls_cpp::postStep(kind, id, "duplicate", &body, std::move(done), context);
        return;
    }
    document_calls_cpp::postStep(kind, id, "duplicate", nullptr, std::move(done), context);
}

// For a purchase order the status argument has no effect: passing "sent" still posts "completed".
// Other kinds send it unchanged, with no check against the values a kind knows.
void DocumentCalls::advanceStatus(ProcurementDocType kind, int64_t id, const QString& status, Done done,
                                  QObject* context) {
    // A purchase order has one step of its own: it is marked completed.
    const Json body{
        {"status", kind == ProcurementDocType::purchaseOrder ? std::string("completed") : status.toStdString()}};
    document_calls_cpp::postStep(kind, id, "status", &body, std::move(done), context);
}

void DocumentCalls::recordPayment(int64_t invoiceId, double amount, const std::optional<QString>& notes,
                                  const std::optional<QString>& paymentReference, const QString& idempotencyKey,
                                  Done done, QObject* context) {
    // The key goes in the options, apart from the body, so a resend of the same payment must pass
    // the same idempotencyKey again.
    ApiService::PostOptions options;
    options.idempotencyKey = idempotencyKey;
    ApiService(context).post(recordPaymentPath(invoiceId), recordPaymentBody(amount, notes, paymentReference), std::move(done),
                             options);
}

// An absent text leaves its key out, whereas a set but empty one is sent as "". An amount of
// 1500.5 alone gives {"amount":1500.5}.
Json DocumentCalls::recordPaymentBody(double amount, const std::optional<QString>& notes,
                                      const std::optional<QString>& paymentReference) {
    Json body{{"amount", amount}};
    if (notes) body["notes"] = notes->toStdString();
    if (paymentReference) body["payment_reference"] = paymentReference->toStdString();
    return body;
}

QString DocumentCalls::recordPaymentPath(int64_t invoiceId) {
    return document_calls_cpp::pathOf(ProcurementDocType::invoice, invoiceId, "record-payment");
}

QString DocumentCalls::failureText(const ApiResponse& r) { return r.messageToShow(QStringLiteral("Error")); }

}  // namespace app
