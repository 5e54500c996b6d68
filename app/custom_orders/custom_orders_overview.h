#pragma once
// The business-wide figures of the custom orders module, read leniently
// from the answer to "custom_orders/overview".

#include <nlohmann/json_fwd.hpp>

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class ApiResponse;

struct CustomOrdersOverview {
    int64_t ongoing = 0;
    int64_t completed = 0;
    int64_t failed = 0;
    int64_t totalProjects = 0;
    double totalRevenue = 0;
    double totalExpenses = 0;
    double overallProfit = 0;

    bool hasOrders() const { return ongoing >= 1 || completed >= 1 || failed >= 1; }

    // none 0; an integer as it is; a real truncated; a text parsed, else 0.
    static int64_t parseInt(const nlohmann::ordered_json& v);
    static double parseDouble(const nlohmann::ordered_json& v);
    // A 2xx answer with a body: its "data" object, else the body (a body
    // that is no object reads as empty). Anything else is no data.
    static std::optional<CustomOrdersOverview> fromResponse(const ApiResponse& response);
    static std::optional<CustomOrdersOverview> fromBody(const nlohmann::ordered_json& body);

    static void fetch(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done);
};

}  // namespace app
