#pragma once
// Numbers written as the texts of the tables and messages show them.

#include <QString>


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

// Any value as text: integers in plain digits, reals as realToText, texts as
// they are, truth values as "true"/"false", nothing as "null".
QString valueToText(const QVariant& value);

}  // namespace app
