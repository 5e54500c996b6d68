/*
 * Turns order data into the texts the order screens print: status, money, durations and dates, and
 * the links for calling, texting and mailing. The functions keep no state, and money goes through
 * MoneyText so that its form is decided in one place.
 */
#include "order/models/order_texts.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "order/models/order_model.h"

#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/utils.h"

#include <QLocale>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace app {

// Works on a copy: "partially_paid" becomes "PARTIALLY PAID".
QString OrderTexts::status(const std::optional<QString>& status) {
    if (!status) return QStringLiteral("UNKNOWN");
    return QString(*status).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

// The order's own currency is offered first, then that of its business, then that of `fallback`.
QString OrderTexts::currencyOf(const OrderModel& order, const Business* fallback) {
    return MoneyText::currency(order.currency ? order.currency->code : QString(),
                               MoneyText::currency(MoneyText::currencyOf(order.business.get()), MoneyText::currencyOf(fallback)));
}

QString OrderTexts::cardMoney(double amount, const QString& code) { return MoneyText::of(amount, code); }

QString OrderTexts::detailsMoney(double amount, const QString& code) { return MoneyText::of(amount, code, MoneyText::cents()); }

// A missing or blank symbol falls back to the currency code, in the form of detailsMoney().
QString OrderTexts::paymentMoney(double amount, const std::optional<QString>& currencySymbol, const QString& code) {
    if (!currencySymbol || currencySymbol->trimmed().isEmpty()) return detailsMoney(amount, code);
    return MoneyText::of(amount, *currencySymbol, MoneyText::Format{2, false, false, false});
}

// Half an hour gives "30 min", 2.25 hours "2 hr 15 min" and 49.5 hours "2 days 1 hr": from a day
// upwards the minutes are dropped, not rounded.
QString OrderTexts::duration(double hours) {
    auto nearest = [](double v) { return qint64(std::round(v)); };  // halves away from zero
    if (hours < 1) return QString::number(nearest(hours * 60)) + QStringLiteral(" min");
    if (hours < 24) {
        const qint64 h = qint64(hours);
        const qint64 m = nearest((hours - double(h)) * 60);
        // A remainder that rounds to zero minutes is left out, so 3.005 hours reads "3 hr".
        if (m < 1) return QString::number(h) + QStringLiteral(" hr");
        return QStringLiteral("%1 hr %2 min").arg(h).arg(m);
    }
    const qint64 d = qint64(hours / 24);
    const qint64 r = qint64(std::fmod(hours, 24.0));
    const QString days = QString::number(d) + (d >= 2 ? QStringLiteral(" days") : QStringLiteral(" day"));
    if (r < 1) return days;
    return days + QStringLiteral(" %1 hr").arg(r);
}

std::optional<QDateTime> OrderTexts::asWritten(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return isoDateTime(*text, false);
}

QString OrderTexts::format(const QDateTime& dt, const QString& pattern) {
    // "a" is the upper-case AM/PM here, as the screens print it.
    QString qtPattern = pattern;
    qtPattern.replace(QLatin1String(" a"), QLatin1String(" AP"));
    // The C locale keeps month and day names in English whatever the device is set to.
    return QLocale::c().toString(dt, qtPattern);
}

QString OrderTexts::telLink(const QString& number) { return Utils::telLink(number); }

QString OrderTexts::smsLink(const QString& number) {
    // The plus sign is exempt from encoding so that an international number keeps its prefix;
    // spaces inside become "%20".
    return QStringLiteral("sms:") + QString::fromLatin1(QUrl::toPercentEncoding(number.trimmed(), "+"));
}

QString OrderTexts::mailtoLink(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery q;
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and a mail program may
    // read that as a space. "A+B" goes out as "A%2BB".
    q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace app
