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
    // Money figures: none when the answer sent one that does not read.
    std::optional<double> totalRevenue = 0.0;
    std::optional<double> totalExpenses = 0.0;
    std::optional<double> overallProfit = 0.0;

    bool hasOrders() const { return ongoing >= 1 || completed >= 1 || failed >= 1; }

    // none 0; an integer as it is; a real truncated; a text parsed, else 0.
    static int64_t parseInt(const nlohmann::ordered_json& v);
    // none 0; a number as it is; a text parsed; anything else (a text
    // that is no number included) none: an unreadable figure is never 0.
    static std::optional<double> parseDouble(const nlohmann::ordered_json& v);
    // A successful answer whose "data" object, else whose body, holds the
    // figures. A failure or a body that is no object is no data.
    static std::optional<CustomOrdersOverview> fromResponse(const ApiResponse& response);
    static CustomOrdersOverview fromFigures(const nlohmann::ordered_json& figures);

    static void fetch(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done);
};

}  // namespace app
