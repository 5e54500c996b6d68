#include "payments/payment_method.h"

#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<PaymentMethod> PaymentMethod::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PaymentMethod m;
    m.id = r.whole("id");
    m.name = r.text("name");
    m.slug = r.text("slug");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return m;
}

Json PaymentMethod::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    return j;
}

}  // namespace app
