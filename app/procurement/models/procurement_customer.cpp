/*
 * Maps procurement customers to and from JSON through one field table, and sends the calls that
 * create, change and load them. Create and update give the raw answer to the caller, while the two
 * loading calls parse it first. Both loads share one path: getById runs fetch and passes on just
 * the record.
 */
#include "procurement/models/procurement_customer.h"

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_fields.h"
#include "services_and_utils/support/api_service.h"

namespace app {

using namespace procurement_fields;

namespace procurement_customer_cpp {

using C = ProcurementCustomer;

// The table is built once, on first use, and serves both directions. A row added here is read at
// once, but is sent only when toJson names its key too.
const Fields<C>& customerFields() {
    static const Fields<C> fields{
        {"id", &C::id},
        {"name", &C::name},
        {"email", &C::email},
        {"phone_number", &C::phoneNumber},
        {"type", &C::type},
        {"notes", &C::notes},
        {"business_id", &C::businessId},
        {"billing_address", &C::billingAddress},
        {"shipping_address", &C::shippingAddress},
        {"tax_id", &C::taxId},
        {"default_currency", &C::defaultCurrency},
        {"payment_terms", &C::paymentTerms},
        {"bank_name", &C::bankName},
        {"account_name", &C::accountName},
        {"account_number", &C::accountNumber},
        {"swift_code", &C::swiftCode},
        {"phone_number_2", &C::phoneNumber2},
        {"email_2", &C::email2},
        {"contact_person", &C::contactPerson},
    };
    return fields;
}

}  // namespace procurement_customer_cpp

// The type tests are exact and case-sensitive, so "business" shows as "Business" while "BUSINESS"
// falls through and is shown as it stands. "Unknown" needs the type to be missing: an empty text
// stays empty.
QString ProcurementCustomer::displayType() const {
    if (isBusiness()) return QStringLiteral("Business");
    if (isPerson()) return QStringLiteral("Person");
    return type.value_or(QStringLiteral("Unknown"));
}

std::optional<ProcurementCustomer> ProcurementCustomer::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    ProcurementCustomer customer;
    readFields(r, customer, procurement_customer_cpp::customerFields());
    return finish(r, std::move(customer), "ProcurementCustomer", error);
}

Json ProcurementCustomer::toJson() const {
    // Names every row of the table, "id" included, so a customer that was read can be written out
    // without losing a set field.
    return writeRecord(*this, procurement_customer_cpp::customerFields(),
                       {"id", "business_id", "name", "email", "phone_number", "type", "notes", "billing_address",
                        "shipping_address", "tax_id", "default_currency", "payment_terms", "bank_name", "account_name",
                        "account_number", "swift_code", "phone_number_2", "email_2", "contact_person"});
}

// Only this call takes an ActionKey. An update names its record in the path and goes out as a
// plain PUT.
void ProcurementCustomer::create(const Json& body, ActionKey& key, Done done, QObject* context) {
    ActionKey::post(context, QStringLiteral("procurement-customers"), body, key, std::move(done));
}

void ProcurementCustomer::update(int64_t id, const Json& body, Done done, QObject* context) {
    ApiService(context).put(QStringLiteral("procurement-customers/%1").arg(id), body, std::move(done));
}

void ProcurementCustomer::getById(int64_t id, std::function<void(std::optional<ProcurementCustomer>)> done,
                                  QObject* context) {
    // The error in the read result is dropped here, so a caller that must tell the user why
    // nothing loaded needs fetch instead.
    fetch(id, [done = std::move(done)](const ReadRecord<ProcurementCustomer>& read) { done(read.record); }, context);
}

void ProcurementCustomer::fetch(int64_t id, std::function<void(const ReadRecord<ProcurementCustomer>&)> done,
                                QObject* context) {
    // The callback is moved into the lambda so that it still exists when the answer arrives after
    // this method has returned.
    ApiService(context).get(QStringLiteral("procurement-customers/%1").arg(id),
                            [done = std::move(done)](const ApiResponse& r) {
                                // The customer under "data" when the body wraps it.
                                done(readRecord<ProcurementCustomer>(AnswerReader::recordMaybeUnder(r, "data")));
                            });
}

bool ProcurementCustomer::saved(const ApiResponse& r) { return r.created(); }

}  // namespace app
