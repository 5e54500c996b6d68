/*
 * Turns a stored business into the text of an edit form, and the edited text back into the body of
 * an update. The functions keep no state: what counts as edited is worked out by comparing the
 * input with the stored record passed in. The form's starting phone and the later comparison both
 * come from splitStoredPhone, so an untouched number is recognised as such. Call check before
 * updateBody, which reports no errors and falls back on stored values.
 */
#include "business/business_edit.h"

#include "business/business.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/support/utils.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace app {

// A business without a main type, or whose type has no slug, is not procurement. The match is
// exact, case included.
bool BusinessEdit::isProcurement(const Business& b) {
    return b.mainBusinessType && b.mainBusinessType->slug == QStringLiteral("procurement");
}

// Absent values become empty text, and updateBody treats the two alike when it compares, so a null
// stays null if nobody types there. The uploaded images stay unset.
EditBusinessInput BusinessEdit::startInput(const Business& b) {
    EditBusinessInput in;
    in.name = b.name.value_or(QString());
    in.description = b.description.value_or(QString());
    const StoredPhone p1 = splitStoredPhone(b.phoneNumber);
    const StoredPhone p2 = splitStoredPhone(b.phoneNumber2);
    in.phone = p1.text;
    in.phoneDialCode = p1.country.phoneCode;
    in.phone2 = p2.text;
    in.phone2DialCode = p2.country.phoneCode;
    in.email = b.email.value_or(QString());
    in.email2 = b.email2.value_or(QString());
    in.website = b.website.value_or(QString());
    in.facebook = b.facebookLink.value_or(QString());
    in.instagram = b.instagramLink.value_or(QString());
    in.x = b.xLink.value_or(QString());
    in.linkedin = b.linkedinLink.value_or(QString());
    in.documentCode = b.documentCode.value_or(QString());
    in.defaultCustomerNote = b.defaultCustomerNote.value_or(QString());
    return in;
}

bool BusinessEdit::phoneEdited(const std::optional<QString>& stored, const QString& text, const QString& dialCode) {
    const StoredPhone start = splitStoredPhone(stored);
    if (text.trimmed() != start.text.trimmed()) return true;
    // A country changed beside a number counts; beside an empty field it sends nothing.
    return !text.trimmed().isEmpty() && dialCode != start.country.phoneCode;
}

// Keeps ASCII digits only, so spaces, dashes and a plus sign vanish.
std::optional<QString> BusinessEdit::formatEditedPhone(const QString& dialCode, const QString& text) {
    QString digits;
    for (QChar ch : text.trimmed())
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    // "0700 123 456" has ten digits and becomes "700123456". Any other length keeps its leading 0
    // and is left for the validation to judge.
    if (digits.size() == 10 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return TextService().validateAndFormatPhoneForApi(dialCode, digits);
}

std::optional<QString> BusinessEdit::check(const Business& b, const EditBusinessInput& in) {
    if (in.name.trimmed().isEmpty()) return QStringLiteral("Business name is required");
    // An emptied phone passes, since updateBody sends it as null.
    if (!in.phone.trimmed().isEmpty() && phoneEdited(b.phoneNumber, in.phone, in.phoneDialCode) &&
        !formatEditedPhone(in.phoneDialCode, in.phone))
        return QStringLiteral("Please enter a valid 9-digit phone number");
    if (isProcurement(b)) {
        // Spaces around the code do not count: "AB " has two characters and is refused. Unlike the
        // phone, the code is checked even when untouched.
        const int n = int(in.documentCode.trimmed().size());
        if (n < 3 || n > 5) return QStringLiteral("Document code must be 3-5 characters");
    }
    return std::nullopt;
}

nlohmann::ordered_json BusinessEdit::updateBody(const Business& b, const EditBusinessInput& in) {
    using Json = nlohmann::ordered_json;
    auto stored = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); };
    // Left alone: the stored value as it is; emptied: null; else trimmed.
    auto field = [&](const std::optional<QString>& was, const QString& now) {
        const QString t = now.trimmed();
        // Trimmed texts are compared but the untrimmed stored one is sent, so stray spaces in a
        // record are not rewritten just by opening and saving the form.
        if (t == was.value_or(QString()).trimmed()) return stored(was);
        return t.isEmpty() ? Json(nullptr) : Json(t.toStdString());
    };
    // Three outcomes: a value, a JSON null for an emptied field, and nullopt for text that cannot
    // be formatted. The caller must tell the last two apart.
    auto phone = [&](const std::optional<QString>& was, const QString& now, const QString& dialCode) -> std::optional<Json> {
        if (!phoneEdited(was, now, dialCode)) return stored(was);
        if (now.trimmed().isEmpty()) return Json(nullptr);
        if (auto formatted = formatEditedPhone(dialCode, now)) return Json(formatted->toStdString());
        return std::nullopt;  // not a number: the stored one stays
    };
    // Ordered JSON keeps insertion order, so the order of these assignments is the order of the
    // keys sent.
    Json body = Json::object();
    body["business_id"] = b.id ? Json(*b.id) : Json(nullptr);
    body["name"] = in.name.trimmed().toStdString();
    body["description"] = field(b.description, in.description);
    // A main number that cannot be formatted sends the stored one; for the second number the key
    // is left out instead.
    body["phone_number"] = phone(b.phoneNumber, in.phone, in.phoneDialCode).value_or(stored(b.phoneNumber));
    body["email"] = field(b.email, in.email);
    body["website"] = field(b.website, in.website);
    body["facebook_link"] = field(b.facebookLink, in.facebook);
    body["instagram_link"] = field(b.instagramLink, in.instagram);
    body["x_link"] = field(b.xLink, in.x);
    body["linkedin_link"] = field(b.linkedinLink, in.linkedin);
    // The optional pair is sent when it holds or held something.
    if (b.phoneNumber2 || !in.phone2.trimmed().isEmpty())
        if (auto p2 = phone(b.phoneNumber2, in.phone2, in.phone2DialCode)) body["phone_number_2"] = *p2;
    if (b.email2 || !in.email2.trimmed().isEmpty()) body["email_2"] = field(b.email2, in.email2);
    if (isProcurement(b)) {
        const QString code = in.documentCode.trimmed().toUpper();
        // Case alone is no change: "po1" typed over a stored "PO1" sends the stored text. The
        // check on documentCode keeps an absent code from matching an empty field.
        body["document_code"] = code == b.documentCode.value_or(QString()).trimmed().toUpper() && b.documentCode
                                    ? stored(b.documentCode)
                                    : Json(code.toStdString());
        if (b.defaultCustomerNote || !in.defaultCustomerNote.trimmed().isEmpty())
            body["default_customer_note"] = field(b.defaultCustomerNote, in.defaultCustomerNote);
    }
    if (in.uploadedLogo) body["provided_logo"] = in.uploadedLogo->toStdString();
    if (in.uploadedPhoto) body["provided_photo"] = in.uploadedPhoto->toStdString();
    return body;
}

bool BusinessEdit::changesAnything(const Business& b, const EditBusinessInput& in) {
    if (in.uploadedLogo || in.uploadedPhoto) return true;
    // Comparing finished bodies means that edits which updateBody evens out, such as a space after
    // the name, do not count. Both come from the same function, so their key order agrees.
    return updateBody(b, in) != updateBody(b, startInput(b));
}

StoredPhone BusinessEdit::splitStoredPhone(const std::optional<QString>& stored) {
    StoredPhone out{CountryList::defaultSelectedCountry(), QString()};
    if (!stored || stored->trimmed().isEmpty()) return out;
    // Both steps must succeed: a calling code that CountryList does not know falls through to the
    // whole number under the default country.
    if (auto split = TextService().splitByCallingCode(*stored)) {
        if (auto c = CountryList::byPhoneCode(split->countryCode)) {
            out.text = split->localNumber;
            out.country = *c;
            return out;
        }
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
    // The pattern allows no dot, so a dotted host name followed by a port is not taken for a
    // scheme, while a single word before a colon is.
    if (!hasScheme && otherScheme.match(t).hasMatch()) return std::nullopt;
    const QString candidate = hasScheme ? t : QStringLiteral("https://") + t;
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return hasScheme ? t : candidate;
}

QString BusinessEdit::mailtoLink(const QString& email) {
    // Only "@" is spared from the encoding. A "?" becomes %3F, so it cannot begin mail fields such
    // as a subject.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(email.trimmed(), "@"));
}

QString BusinessEdit::telLink(const QString& phone) { return Utils::telLink(phone); }

}  // namespace app
