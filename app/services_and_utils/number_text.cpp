/*
 * Writes numbers through std::to_chars, whose output is the shortest that reads back as the same
 * double and does not depend on the locale. realToText() may switch to an exponent, decimalText()
 * does not for finite values, and amountText() adds commas to the latter. valueToText() picks the
 * form by the type a QVariant holds.
 */
#include "number_text.h"

#include "services_and_utils/text_service.h"

#include <QVariant>

#include <charconv>
#include <cmath>

namespace app {

QString realToText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    const double mag = std::fabs(value);
    // Plain digits run from 1e-6 up to, but not including, 1e21, which keeps the text well within
    // 64 characters. Zero needs its own test because it lies below that range.
    if (mag == 0.0 || (mag >= 1e-6 && mag < 1e21)) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        QString s = QString::fromLatin1(buf, int(r.ptr - buf));
        if (!s.contains('.')) s += QStringLiteral(".0");
        return s;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    // "1e-07" reads "1e-7"; positive exponents keep their sign: "1e+21".
    const int e = int(s.indexOf('e'));
    // Skips the e and its sign: in "1e-07" this takes "07", which is cut to "7" and joined to
    // "1e-".
    QString exp = s.mid(e + 2);
    while (exp.size() > 1 && exp.startsWith('0')) exp.remove(0, 1);
    return s.left(e + 2) + exp;
}

QString decimalText(double value) {
    if (!std::isfinite(value)) return realToText(value);
    // Without an exponent the largest doubles take 309 digits and the tiniest over 320 characters,
    // hence the bigger buffer.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (!s.contains('.')) s += QStringLiteral(".0");
    return s;
}

QString amountText(double value) { return TextService().putCommas(decimalText(value)); }

QString valueToText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: return realToText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return QString::number(value.toULongLong());
    default: return value.toString();
    }
}

}  // namespace app
