/*
 * Turns report figures and dates into display text, and reads numbers leniently out of JSON
 * answers. Amounts go through MoneyText with its report style, while dates share one fixed English
 * locale. Values that are not finite become 0 in percentages and in parsed reals.
 */
#include "documents/report_figures.h"

#include "services_and_utils/lenient_json.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/text_service.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <cmath>

namespace app {

QString ReportFigures::money(std::optional<double> value) { return MoneyText::figure(value, MoneyText::report()); }

QString ReportFigures::money(std::optional<double> value, const QString& currency) {
    return MoneyText::of(value, currency, MoneyText::report());
}

QString ReportFigures::count(int64_t value) { return QString::number(value); }

// Rounds to the decimals asked for, unlike money, which cuts: 42.46 with one decimal gives
// "42.5%".
QString ReportFigures::percent(double value, int decimals) {
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', decimals) + QLatin1Char('%');
}

QString ReportFigures::amountWithRate(double amount, double ratePercent, int decimals) {
    return money(amount) + QStringLiteral(" (") + percent(ratePercent, decimals) + QLatin1Char(')');
}

int64_t ReportFigures::parseInt(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        // "12.9" as text reads as 12, as the real would.
        bool ok = false;
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        const qlonglong n = text.toLongLong(&ok);
        return ok ? n : 0;
    }
    return lenient::toInt(value);
}

// A NaN or infinity let through here would spoil every sum it is added to.
double ReportFigures::parseDouble(const nlohmann::ordered_json& value) {
    const double d = lenient::toDouble(value);
    return std::isfinite(d) ? d : 0.0;
}

QString ReportFigures::format(const QDateTime& time, const QString& pattern) {
    // Fixed so that month names and AM/PM do not follow the machine's language; built once, on the
    // first call.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(time, pattern);
}

}  // namespace app
