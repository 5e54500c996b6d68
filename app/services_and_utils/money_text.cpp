/*
 * Turns an amount and a currency into the text shown: a code or symbol is taken from the record
 * first and the business second, figure() rounds and groups the number, and of() joins the two.
 * Nothing here keeps state, so calls can come in any order. Codes are trimmed on the way, so one
 * made of spaces counts as missing.
 */
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/text_service.h"

#include <cmath>

namespace app {

QString MoneyText::currency(const QString& recordCode, const QString& businessCode) {
    const QString own = recordCode.trimmed();
    return own.isEmpty() ? businessCode.trimmed() : own;
}

QString MoneyText::currencyOf(const Business* business) {
    return business && business->currency ? business->currency->code.trimmed() : QString();
}

QString MoneyText::currency(const CurrencyModel* record, const Business* business) {
    return currency(record ? record->code : QString(), currencyOf(business));
}

// A currency with neither symbol nor code is passed over: a blank record falls through to the
// business's label, which may itself come back empty.
QString MoneyText::symbol(const CurrencyModel* record, const Business* business) {
    auto labelOf = [](const CurrencyModel& c) { return c.symbol.trimmed().isEmpty() ? c.code.trimmed() : c.symbol.trimmed(); };
    if (record && !labelOf(*record).isEmpty()) return labelOf(*record);
    if (business && business->currency) return labelOf(*business->currency);
    return {};
}

QString MoneyText::figure(double amount, Format format) {
    if (!std::isfinite(amount)) amount = 0;
    if (format.shortest) {
        if (amount == 0) amount = 0;  // -0 reads "0.0"
        return format.grouped ? amountText(amount) : decimalText(amount);
    }
    // With 2 decimals the scale is 100. At 0 decimals, -2.5 becomes -3 by rounding but -2 with
    // towardZero.
    const double scale = std::pow(10.0, format.decimals);
    // Halves away from zero, as a person rounds.
    amount = (format.towardZero ? std::trunc(amount * scale) : std::round(amount * scale)) / scale;
    // A value that shows as zero never reads as a debt.
    if (std::abs(amount) < 0.5 / scale) amount = 0;
    const QString digits = QString::number(amount, 'f', format.decimals);
    return format.grouped ? TextService().putCommas(digits) : digits;
}

// 1500 gets no decimals and 1500.5 gets two. NaN and infinity count as whole because figure()
// writes them as 0.
MoneyText::Format MoneyText::wholeOrCents(double amount, bool grouped) {
    const bool whole = !std::isfinite(amount) || amount == std::trunc(amount);
    return {whole ? 0 : 2, false, false, grouped, false};
}

QString MoneyText::of(double amount, const QString& code, Format format) {
    const QString f = figure(amount, format);
    const QString c = code.trimmed();
    if (c.isEmpty()) return f;
    return format.codeAfter ? f + QLatin1Char(' ') + c : c + QLatin1Char(' ') + f;
}

QString MoneyText::titled(const QString& title, const QString& code) {
    const QString c = code.trimmed();
    return c.isEmpty() ? title : title + QStringLiteral(" (") + c + QLatin1Char(')');
}

}  // namespace app
