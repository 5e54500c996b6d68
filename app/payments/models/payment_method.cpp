/*
 * Reads payment methods from JSON, writes them back, and fetches the platform's list. An answer
 * goes from getPaymentMethods to readList, which hands each element to fromJson. One bad record
 * fails the whole list, so a caller sees either all the methods or an error text.
 */
#include "payments/models/payment_method.h"

#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/answer_reader.h"
#include "images/image_services.h"

#include <nlohmann/json.hpp>

namespace app {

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
    // The photo becomes a full link here, and toMap writes that link, not the value that was read.
    if (auto photo = r.text("photo")) m.photo = ImageServices::getImageStorageLink(*photo);
    m.canPayForPremium = r.flag("can_pay_for_premium");
    m.canPayForOrders = r.flag("can_pay_for_orders");
    m.isEnabledForManualUserEntry = r.flag("is_enabled_for_manual_user_entry");
    // Reading errors gather in the reader and are checked once, after the last field; a
    // half-filled method is not handed out.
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
    // A bare list, or one under "data".
    const AnswerReader read = AnswerReader::listMaybeUnder(answer, "data");
    if (!read.ok()) {
        out.error = read.errorText();
        return out;
    }
    // Points into read, which must stay in scope until the loop is done.
    const Json* list = &read.value();
    QList<PaymentMethod> methods;
    for (const Json& element : *list) {
        QString why;
        // A non-object never reaches fromJson, so why stays empty and the general text below is
        // used.
        auto m = element.is_object() ? fromJson(element, &why) : std::nullopt;
        if (!m) {
            out.error = why.isEmpty() ? QStringLiteral("A payment method is not an object") : why;
            return out;
        }
        methods.append(std::move(*m));
    }
    // Set only after the whole loop. If the third of five elements is bad, methods stays unset and
    // ok() is false; an empty list gives an empty but successful result.
    out.methods = std::move(methods);
    return out;
}

void PaymentMethod::getPaymentMethods(std::function<void(const ListResult&)> done, QObject* context) {
    ApiService(context).post(QStringLiteral("payment_methods/list"), [done](const ApiResponse& r) {
        const ListResult result = readList(r);
        // A failed request arrives here too, as a result with its error set, so the caller must
        // look at ok() before using methods.
        if (done) done(result);
    });
}

}  // namespace app
