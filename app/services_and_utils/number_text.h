#pragma once
// Numbers written as the texts of the tables and messages show them.

#include <QString>

#include <optional>

class QVariant;

namespace app {

// The shortest decimal text that reads back as the same real, always with a
// digit after the point: 5 gives "5.0", 2.5 gives "2.5". Very large or small
// magnitudes use an exponent ("1e+21", "1e-7").
QString realToText(double value);

// The same shortest decimal with at least one decimal, but never in exponent
// form, for amounts and quantities on screen: 15000 gives "15000.0".
QString decimalText(double value);
// decimalText with commas in its whole part: 1500 gives "1,500.0".
QString amountText(double value);

// An amount of money as a person types it: digits with at most one decimal
// point, and commas only as thousands separators of the whole part
// ("1,500.50", "1500", ".5"). Letters, a sign, several points or misplaced
// commas ("abc12x", "-500", "1.2.3", "15,00") give nullopt; so does empty text.
std::optional<double> readTypedAmount(const QString& text);
// Whether the text holds a minus sign before an otherwise readable amount.
bool isNegativeAmount(const QString& text);

// Any value as text: integers in plain digits, reals as realToText, texts as
// they are, truth values as "true"/"false", nothing as "null".
QString valueToText(const QVariant& value);

}  // namespace app
