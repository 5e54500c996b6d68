#include "business_type.h"

#include "images/image_services.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<BusinessType> BusinessType::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BusinessType t;
    t.id = r.whole("id");
    t.isActive = r.flag("is_active");
    t.name = r.text("name");
    t.description = r.text("description");
    t.slug = r.text("slug");
    t.parentId = r.whole("parent_id");
    if (const auto photo = r.text("photo")) t.photo = ImageServices::getImageStorageLink(*photo);
    t.inOrderOf = r.whole("in_order_of");
    t.canManageOwnProducts = r.optFlag("can_manage_own_products");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create BusinessType from JSON: ") + r.error();
        return std::nullopt;
    }
    return t;
}

Json BusinessType::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["is_active"] = isActive;
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["slug"] = jsonOf(slug);
    j["parent_id"] = jsonOf(parentId);
    j["photo"] = jsonOf(photo);
    j["in_order_of"] = jsonOf(inOrderOf);
    j["can_manage_own_products"] = jsonOf(canManageOwnProducts);
    return j;
}

void BusinessType::fetchBusinessTypes(int page, PageCallback done, QObject* context) {
    fetchBusinessTypes(page, FetchOptions(), std::move(done), context);
}

void BusinessType::fetchBusinessTypes(int page, const FetchOptions& options, PageCallback done, QObject* context) {
    const QString path = QStringLiteral("business/business_types?page=%1&per_page=%2&fetch_root=%3&parent_id=%4")
                             .arg(page)
                             .arg(kPageSize)
                             .arg(options.fetchRoot ? QStringLiteral("true") : QStringLiteral("false"),
                                  options.parentId ? QString::number(*options.parentId) : QStringLiteral("null"));
    ApiService(context).get(path, [done = std::move(done)](const ApiResponse& r) {
        Page result;
        auto fail = [&result](const QString& why) { result.error = QStringLiteral("Failed to load products: ") + why; };
        if (!r.succeeded()) {
            fail(r.messageToShow(QStringLiteral("status %1").arg(r.statusCode())));
        } else if (const AnswerReader types = AnswerReader::list(r, "data"); !types.ok()) {
            fail(QStringLiteral("the answer holds no list of types"));
        } else {
            for (const Json& element : types.value()) {
                QString why;
                auto type = fromJson(element, &why);
                if (!type) {
                    fail(why);
                    result.types.clear();
                    break;
                }
                result.types.append(std::move(*type));
            }
        }
        if (done) done(result);
    });
}

}  // namespace app
