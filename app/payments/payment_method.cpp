/*
 * Reads payment methods from JSON, writes them back and fetches the list of them.
 * getPaymentMethods() posts the request, readList() turns the answer into a ListResult, and
 * fromJson() reads the objects in it. The caller gets either the full list or an error text, since
 * one unreadable entry rejects the whole answer.
 */
#include "payments/payment_method.h"

#include "services_and_utils/api_service.h"
#include "services_and_utils/record_reader.h"
#include "images/image_services.h"

#include <nlohmann/json.hpp>

namespace app {

// The reader is asked for its verdict once, after the last field, so r.ok() must stay below the
// reads. error may be null and is written only on failure.
std::optional<PaymentMethod> PaymentMethod::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PaymentMethod m;
    // A missing id stays absent: the text "null" would pass for an id.
    if (r.has("id")) m.id = textForm(r.value("id"));
    m.name = r.text("name");
    m.description = r.text("description");
    m.slug = r.text("slug");
    m.instruction = r.text("instruction");
    m.isActive = r.flag("is_active");
    // The stored photo is the storage link, so toMap() writes that link and not the text received.
    if (auto photo = r.text("photo")) m.photo = ImageServices::getImageStorageLink(*photo);
    m.canPayForPremium = r.flag("can_pay_for_premium");
    m.canPayForOrders = r.flag("can_pay_for_orders");
    m.isEnabledForManualUserEntry = r.flag("is_enabled_for_manual_user_entry");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return m;
}

Json PaymentMethod::toMap() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["slug"] = jsonOf(slug);
    j["instruction"] = jsonOf(instruction);
    j["is_active"] = isActive;
    j["photo"] = jsonOf(photo);
    j["can_pay_for_premium"] = canPayForPremium;
    j["can_pay_for_orders"] = canPayForOrders;
    j["is_enabled_for_manual_user_entry"] = isEnabledForManualUserEntry;
    return j;
}

QString PaymentMethod::toJson() const { return QString::fromStdString(toMap().dump()); }

PaymentMethod::ListResult PaymentMethod::readList(const ApiResponse& answer) {
    ListResult out;
    const Json* body = answer.hasData() ? &answer.data() : nullptr;
    const QString transportError = answer.error().value_or(QString());
    // Checked before the status, so a failure without a body reports the transport error rather
    // than a status code.
    if (!body || body->is_null()) {
        out.error = transportError.isEmpty() ? QStringLiteral("No answer from the server") : transportError;
        return out;
    }
    if (!answer.succeeded()) {
        out.error = QStringLiteral("Server error: %1").arg(answer.statusCode());
        return out;
    }
    // Accepts a bare array or an object whose "data" is an array; an empty array is a success with
    // no methods.
    const Json* list = body->is_array() ? body : nullptr;
    if (!list && body->is_object()) {
        auto it = body->find("data");
        if (it != body->end() && it->is_array()) list = &*it;
    }
    if (!list) {
        out.error = QStringLiteral("The payment methods are not a list");
        return out;
    }
    // Collected apart from out, so a bad third entry does not hand out the first two.
    QList<PaymentMethod> methods;
    for (const Json& element : *list) {
        QString why;
        auto m = element.is_object() ? fromJson(element, &why) : std::nullopt;
        if (!m) {
            out.error = why.isEmpty() ? QStringLiteral("A payment method is not an object") : why;
            return out;
        }
        methods.append(std::move(*m));
    }
    out.methods = std::move(methods);
    return out;
}

void PaymentMethod::getPaymentMethods(std::function<void(const ListResult&)> done, QObject* context) {
    ApiService(context).post(QStringLiteral("payment_methods/list"), [done](const ApiResponse& r) {
        const ListResult result = readList(r);
        // An empty callback is allowed; the answer is then read and dropped.
        if (done) done(result);
    });
}

}  // namespace app
