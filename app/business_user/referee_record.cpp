/*
 * Builds a reference contact as JSON and splits a stored phone number back into country and local
 * part; the two field checks return a message, or an empty text when the value passes.
 */
#include "business_user/referee_record.h"

#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

namespace app {

std::variant<nlohmann::ordered_json, QString> RefereeRecord::make(const QString& name, const QString& phoneText,
                                                                  const Country& country, const QString& email) {
    const QString phone = phoneText.trimmed();
    QString normalised;
    // The phone is optional: blank input skips the length check and is stored as "". "0712345678"
    // (10) and "712345678" (9) pass, eight characters are refused.
    if (!phone.isEmpty()) {
        if (phone.size() != 9 && phone.size() != 10) return QStringLiteral("Please enter a valid phone number");
        normalised = TextService().preparePhoneNumber(phone, country.phoneCode).value_or(QString());
    }
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["name"] = name.toStdString();
    record["phone_number"] = normalised.toStdString();
    record["email"] = email.toStdString();
    return record;
}

std::pair<Country, QString> RefereeRecord::splitPhone(const QString& stored, const Country& fallback) {
    if (stored.startsWith(u'+')) {
        for (const Country& c : CountryList::all()) {
            const QString prefix = QStringLiteral("+") + c.phoneCode;
            // The size test keeps the local part from being empty: with code "254",
            // "+254712345678" gives "712345678", but "+254" alone does not match.
            if (!c.phoneCode.isEmpty() && stored.startsWith(prefix) && prefix.size() < stored.size())
                return {c, stored.mid(prefix.size())};
        }
    }
    return {fallback, stored};
}

QString RefereeRecord::nameError(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Please enter a name") : QString();
}

QString RefereeRecord::emailError(const QString& email) {
    return !email.isEmpty() && !email.contains(u'@') ? QStringLiteral("Please enter a valid email") : QString();
}

}  // namespace app
