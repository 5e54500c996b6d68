#include "business/business_edit.h"

#include "business/business.h"
#include "services_and_utils/text_service.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace app {

bool BusinessEdit::isProcurement(const Business& b) {
    return b.mainBusinessType && b.mainBusinessType->slug == QStringLiteral("procurement");
}

std::optional<QString> BusinessEdit::check(const Business& b, const EditBusinessInput& in) {
    TextService text;
    if (in.name.trimmed().isEmpty()) return QStringLiteral("Business name is required");
    if (!in.phone.trimmed().isEmpty() && !text.validateAndFormatPhoneForApi(in.phoneDialCode, in.phone))
        return QStringLiteral("Please enter a valid 9-digit phone number");
    if (isProcurement(b)) {
        const int n = int(in.documentCode.trimmed().size());
        if (n < 3 || n > 5) return QStringLiteral("Document code must be 3-5 characters");
    }
    return std::nullopt;
}

nlohmann::ordered_json BusinessEdit::updateBody(const Business& b, const EditBusinessInput& in) {
    using Json = nlohmann::ordered_json;
    TextService text;
    auto s = [](const QString& v) { return v.trimmed().toStdString(); };
    Json body = Json::object();
    body["business_id"] = b.id ? Json(*b.id) : Json(nullptr);
    body["name"] = s(in.name);
    body["description"] = s(in.description);
    body["phone_number"] = in.phone.trimmed().isEmpty()
                               ? std::string()
                               : text.validateAndFormatPhoneForApi(in.phoneDialCode, in.phone).value_or(QString()).toStdString();
    body["email"] = s(in.email);
    body["website"] = s(in.website);
    body["facebook_link"] = s(in.facebook);
    body["instagram_link"] = s(in.instagram);
    body["x_link"] = s(in.x);
    body["linkedin_link"] = s(in.linkedin);
    if (!in.phone2.trimmed().isEmpty())
        if (auto p2 = text.validateAndFormatPhoneForApi(in.phone2DialCode, in.phone2)) body["phone_number_2"] = p2->toStdString();
    if (!in.email2.trimmed().isEmpty()) body["email_2"] = s(in.email2);
    if (isProcurement(b)) {
        body["document_code"] = in.documentCode.trimmed().toUpper().toStdString();
        if (!in.defaultCustomerNote.trimmed().isEmpty()) body["default_customer_note"] = s(in.defaultCustomerNote);
    }
    if (in.uploadedLogo) body["provided_logo"] = in.uploadedLogo->toStdString();
    if (in.uploadedPhoto) body["provided_photo"] = in.uploadedPhoto->toStdString();
    return body;
}

StoredPhone BusinessEdit::splitStoredPhone(const std::optional<QString>& stored) {
    StoredPhone out{CountryList::defaultSelectedCountry(), QString()};
    if (!stored || stored->trimmed().isEmpty()) return out;
    TextService text;
    if (auto split = text.parseInternationalPhoneNumber(*stored)) {
        out.text = split->localNumber;
        if (auto c = text.getCountryFromPhoneNumber(*stored)) out.country = *c;
        return out;
    }
    out.text = *stored;
    return out;
}

std::optional<QString> BusinessEdit::webLink(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const bool hasScheme = t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Anything with another scheme ("javascript:", "file:") is not opened.
    static const QRegularExpression otherScheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+-]*:"));
    if (!hasScheme && otherScheme.match(t).hasMatch()) return std::nullopt;
    const QString candidate = hasScheme ? t : QStringLiteral("https://") + t;
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return hasScheme ? t : candidate;
}

QString BusinessEdit::mailtoLink(const QString& email) {
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(email.trimmed(), "@"));
}

QString BusinessEdit::telLink(const QString& phone) {
    return QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(phone.trimmed(), "+"));
}

}  // namespace app
