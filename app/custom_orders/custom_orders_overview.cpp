/*
 * Turns the loosely typed figures of an overview answer into plain numbers. The answer is first
 * reduced to one record, then each figure is looked up in it by key and passed to one of two
 * readers. They fail differently: an unreadable count becomes 0, while an unreadable money figure
 * becomes none, so a caller can tell it from a true zero.
 */
#include "custom_orders/custom_orders_overview.h"

#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"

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
        // The finite test comes first because NaN or infinity has no integer to convert to.
        // Truncation goes toward zero: 3.9 gives 3 and -3.9 gives -3.
        return std::isfinite(d) ? int64_t(std::trunc(d)) : 0;
    }
    const QString text = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
    bool ok = false;
    // Only whole-number text counts: " 12 " gives 12, but "12.5" gives 0, unlike the number 12.5,
    // which gives 12. A boolean arrives here as "true" or "false" and gives 0 too.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<double> CustomOrdersOverview::parseDouble(const Json& v) {
    if (v.is_null()) return 0.0;
    const auto d = lenient::optDouble(v);
    return d && std::isfinite(*d) ? d : std::nullopt;
}

CustomOrdersOverview CustomOrdersOverview::fromFigures(const Json& j) {
    CustomOrdersOverview o;
    const Json& counts = lenient::at(j, "status_counts");
    o.ongoing = parseInt(lenient::at(counts, "ongoing"));
    o.completed = parseInt(lenient::at(counts, "completed"));
    o.failed = parseInt(lenient::at(counts, "failed"));
    o.totalProjects = parseInt(lenient::at(j, "total_projects"));
    o.totalRevenue = parseDouble(lenient::at(j, "total_revenue"));
    o.totalExpenses = parseDouble(lenient::at(j, "total_expenses"));
    o.overallProfit = parseDouble(lenient::at(j, "overall_profit"));
    return o;
}

std::optional<CustomOrdersOverview> CustomOrdersOverview::fromResponse(const ApiResponse& r) {
    const AnswerReader read = AnswerReader::recordMaybeUnder(r, "data");
    if (!read.ok()) return std::nullopt;
    return fromFigures(read.value());
}

void CustomOrdersOverview::fetch(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done) {
    ApiService(context).post(QStringLiteral("custom_orders/overview"), Json{{"business_id", businessId}}, std::move(done));
}

}  // namespace app
