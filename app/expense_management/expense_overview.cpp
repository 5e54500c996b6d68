/*
 * Fetches the expense statistics and turns the answer into plain figures.
 * ExpenseOverviewLoader::load posts the request, passes the body to ExpenseOverviewStats::fromJson
 * and hands the result to the callback. Amounts go through overviewAmount, which yields 0 where it
 * finds no number, so one bad field does not spoil the rest. The remaining functions derive
 * display texts and colours and keep no state.
 */
#include "expense_management/expense_overview.h"

#include "language/locale_controller.h"
#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Anything but a list reads as an empty one, so the loops over it simply do nothing. kEmpty is
// static because a reference to it is returned.
const Json& overviewListAt(const Json& object, const char* key) {
    static const Json kEmpty = Json::array();
    const Json& v = lenient::at(object, key);
    return v.is_array() ? v : kEmpty;
}

}  // namespace

namespace expenses {

// " 12.5 " gives 12.5; objects, lists, booleans and "nan" give 0.
double overviewAmount(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_number()) return value.get<double>();
    QString text;
    if (value.is_string()) text = QString::fromStdString(value.get<std::string>());
    else if (value.is_boolean()) text = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    else return 0;
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

std::optional<MonthChange> monthChange(double thisMonth, double lastMonth) {
    // Keeps the division below from a zero divisor. Written as a negation it also catches NaN,
    // which a test for 0 or less would let through.
    if (!(lastMonth > 0)) return std::nullopt;
    const double change = (thisMonth - lastMonth) / lastMonth * 100.0;
    MonthChange c;
    c.rose = change >= 0;
    // Only the plus is added by hand, as a negative number brings its own sign: 80 after 100 gives
    // "-20.0%".
    c.text = (c.rose ? QStringLiteral("+") : QString()) + QString::number(change, 'f', 1) + QStringLiteral("% ") +
             translation().vsLastMonth();
    return c;
}

QString axisLabel(double value) {
    // The largest unit is tested first. Negative values fail both tests and are written in full,
    // so -1500 gives "-1500".
    if (value >= 1000000) return QString::number(value / 1000000.0, 'f', 1) + QLatin1Char('M');
    if (value >= 1000) return QString::number(std::round(value / 1000.0), 'f', 0) + QLatin1Char('K');
    return QString::number(std::round(value), 'f', 0);
}

QColor sliceColor(const QString& color) {
    static const QColor kBrand(0x00, 0xAD, 0x30);
    if (!color.startsWith(QLatin1Char('#'))) return kBrand;
    // The "#" becomes "0xff" and the whole is read as one number whose low
    // 32 bits are alpha, red, green and blue.
    const QString hex = color.mid(1);
    bool ok = false;
    // "#FF0000" is read as ffff0000, opaque red. "#80FF0000" becomes ff80ff0000, and the mask
    // below cuts off the extra ff, leaving alpha 80.
    const qulonglong v = (QStringLiteral("ff") + hex).toULongLong(&ok, 16);
    if (!ok) return kBrand;
    const quint32 argb = quint32(v & 0xFFFFFFFFull);
    // fromRgba keeps the alpha bits; the QColor constructor taking the same number would ignore
    // them.
    return QColor::fromRgba(argb);
}

}  // namespace expenses

std::optional<ExpenseOverviewStats> ExpenseOverviewStats::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    using expenses::overviewAmount;
    ExpenseOverviewStats s;
    const Json& summary = lenient::at(json, "summary");
    s.today = overviewAmount(lenient::at(summary, "today"));
    s.thisWeek = overviewAmount(lenient::at(summary, "this_week"));
    s.thisMonth = overviewAmount(lenient::at(summary, "this_month"));
    s.lastMonth = overviewAmount(lenient::at(summary, "last_month"));
    s.thisYear = overviewAmount(lenient::at(summary, "this_year"));
    for (const Json& c : overviewListAt(json, "categories")) {
        Category cat;
        cat.name = lenient::textAt(c, "name");
        cat.total = overviewAmount(lenient::at(c, "total"));
        // A null percentage stays none, whereas 0 or an unreadable text is stored as 0.
        if (!lenient::at(c, "percentage").is_null()) cat.percentage = overviewAmount(lenient::at(c, "percentage"));
        cat.color = lenient::textAt(c, "color");
        s.categories.append(cat);
    }
    for (const Json& m : overviewListAt(json, "monthly_trend"))
        s.monthlyTrend.append({lenient::textAt(m, "month"), overviewAmount(lenient::at(m, "total"))});
    // The count is read as a real and cut toward zero, so both 3 and "3" give 3.
    for (const Json& t : overviewListAt(json, "top_categories"))
        s.topCategories.append({lenient::textAt(t, "name"), overviewAmount(lenient::at(t, "total")),
                                int64_t(overviewAmount(lenient::at(t, "expense_count")))});
    return s;
}

void ExpenseOverviewLoader::load(std::optional<int64_t> businessId, Done done) {
    // Each load takes a new number and its answer carries it along; only the answer with the
    // latest number is delivered.
    const int run = ++generation_;
    const Json body{{"business_id", businessId ? Json(*businessId) : Json(nullptr)}};
    QPointer<ExpenseOverviewLoader> self(this);
    ApiService(this).post(QStringLiteral("expense_overview/stats"), body, [self, run, done](const ApiResponse& r) {
        // self is tested first because the loader may be gone when the answer comes. A dropped
        // answer never calls its done, so callers must not count on one call per load.
        if (!self || run != self->generation_) return;  // a later load replaced this one
        // A failed request and an unusable body look the same to the caller: both arrive as none.
        if (!r.succeeded()) return done(std::nullopt);
        auto stats = r.hasData() ? ExpenseOverviewStats::fromJson(r.data()) : std::nullopt;
        if (!stats) qDebug().noquote() << "Error fetching overview data: the answer is no object";
        done(stats);
    });
}

}  // namespace app
