#include "custom_orders/custom_orders_overview.h"

#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <cmath>

namespace app {

using Json = nlohmann::ordered_json;

int64_t CustomOrdersOverview::parseInt(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? int64_t(std::trunc(d)) : 0;
    }
    const QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

double CustomOrdersOverview::parseDouble(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_number()) return v.get<double>();
    const QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

std::optional<CustomOrdersOverview> CustomOrdersOverview::fromBody(const Json& body) {
    const Json empty = Json::object();
    const Json& outer = body.is_object() ? body : empty;
    const auto dataIt = outer.find("data");
    const Json& j = dataIt != outer.end() && dataIt->is_object() ? *dataIt : outer;
    auto at = [&j](const Json& o, const char* key) -> Json {
        const auto it = o.find(key);
        return it == o.end() ? Json() : *it;
    };
    CustomOrdersOverview o;
    const Json counts = at(j, "status_counts");
    if (counts.is_object()) {
        o.ongoing = parseInt(at(counts, "ongoing"));
        o.completed = parseInt(at(counts, "completed"));
        o.failed = parseInt(at(counts, "failed"));
    }
    o.totalProjects = parseInt(at(j, "total_projects"));
    o.totalRevenue = parseDouble(at(j, "total_revenue"));
    o.totalExpenses = parseDouble(at(j, "total_expenses"));
    o.overallProfit = parseDouble(at(j, "overall_profit"));
    return o;
}

std::optional<CustomOrdersOverview> CustomOrdersOverview::fromResponse(const ApiResponse& r) {
    if (!r.created() || !r.hasData()) return std::nullopt;
    return fromBody(r.data());
}

void CustomOrdersOverview::fetch(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done) {
    ApiService(context).post(QStringLiteral("custom_orders/overview"), Json{{"business_id", businessId}}, std::move(done));
}

}  // namespace app
