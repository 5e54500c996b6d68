#include "categories/category.h"

#include "images/image_services.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace category_json {

QStringList linksOf(RecordReader& r, const char* key) {
    QStringList out;
    if (const Json* list = r.list(key))
        for (const Json& element : *list) out << ImageServices::getImageStorageLink(textForm(element));
    return out;
}

int64_t countOf(const Json& v) { return wholeNumber(v).value_or(0); }

}  // namespace category_json

QString Category::thumbnail() const {
    if (!images.isEmpty()) return images.first();
    if (!providedImages.isEmpty()) return providedImages.first();
    return {};
}

std::optional<Category> Category::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    Category c;
    c.id = r.whole("id");
    c.name = r.text("name").value_or(QString());
    c.description = r.text("description");
    c.inOrderOf = r.whole("in_order_of");
    c.businessId = r.whole("business_id");
    c.parentId = r.whole("parent_id");
    c.images = category_json::linksOf(r, "images");
    c.providedImages = category_json::linksOf(r, "provided_images");
    c.theme = r.text("theme");
    if (r.has("total_business_prices_count")) c.totalListingCount = category_json::countOf(r.value("total_business_prices_count"));
    else c.totalListingCount = category_json::countOf(r.value("business_prices_count"));
    nestedRecordList<Category>(r, "children", c.children);
    if (!r.ok()) {
        if (error) {
            *error = r.error();
            if (!error->startsWith(QLatin1String("Failed to create Category from JSON: ")))
                *error = QStringLiteral("Failed to create Category from JSON: ") + *error;
        }
        return std::nullopt;
    }
    return c;
}

Json Category::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["in_order_of"] = jsonOf(inOrderOf);
    j["business_id"] = jsonOf(businessId);
    j["parent_id"] = jsonOf(parentId);
    j["theme"] = jsonOf(theme);
    Json kids = Json::array();
    for (const Category& child : children) kids.push_back(child.toJson());
    j["children"] = std::move(kids);
    return j;
}

Category::MyCategories Category::readCategoryList(const Json& body) {
    MyCategories out;
    // The serving till answers with the list under "data".
    const Json& list = body.is_object() && body.contains("data") ? body["data"] : body;
    if (!list.is_array()) {
        out.error = QStringLiteral("the answer is not a list of categories");
        return out;
    }
    QList<Category> categories;
    for (const Json& element : list) {
        QString why;
        auto c = Category::fromJson(element, &why);
        if (!c) {
            out.error = why;
            return out;
        }
        categories.append(std::move(*c));
    }
    out.categories = std::move(categories);
    return out;
}

void Category::getMyCategories(QObject* context, std::optional<int64_t> businessId,
                               std::function<void(const MyCategories&)> done) {
    Json body = Json::object();
    body["business_id"] = jsonOf(businessId);
    ApiService(context).post(QStringLiteral("categories/get_my_categories"), body, [done](const ApiResponse& response) {
        MyCategories out;
        const int status = response.statusCode();
        if (response.succeeded()) {
            out = readCategoryList(response.data());
            if (!out.categories) CommunicationServices::showErrorToast(QStringLiteral("Error ") + out.error);
        } else if (status == 500 || status == 0) {
            out.error = response.messageToShow(QStringLiteral("Request failed"));
            out.noAnswer = response.gotNoAnswer();
        } else {
            out.error = response.messageToShow(QString());
            CommunicationServices::showErrorToast(QStringLiteral("Error ") + out.error);
        }
        if (done) done(out);
    });
}

}  // namespace app
