/*
 * Turns a customer record into the starting values of an edit form, checks what was typed, builds
 * the request bodies and reads the answers. The FormStart made by startFrom has to be kept while
 * the form is open, since phoneError, unchanged and updateBody compare the current values with it.
 * When readUpdateAnswer reports a conflict, its body goes through readConflict for display, and
 * followUpBody repeats the last request with the confirmations given. The role part at the end
 * keeps a set of ticked permissions and turns it into a request of its own.
 */
#include "users/rules/customer_edit_rules.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/text_service.h"
#include "users/rules/person_page_rules.h"
#include "users/user_role.h"

#include <QDateTime>
#include <QRegularExpression>

namespace app {

namespace customer_edit {

namespace {

// A string "true" or a number 1 does not count, so loosely typed answers cannot switch on a flag.
bool exactlyTrue(const Json& v) { return v.is_boolean() && v.get<bool>(); }

// Only ASCII digits pass; QChar::isDigit would also let in digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString digitsOf(const QString& s) {
    QString out;
    for (QChar c : s)
        if (isDigit(c)) out += c;
    return out;
}

// The E.164 form of a stored number: a "+" number as "+" and its digits; any
// other as the form sends a typed one.
QString storedForSending(const QString& stored, const Country& country) {
    // "+12 345-678" becomes "+12345678". Without a "+", the number takes the same path as a typed
    // one and gets the country's calling code.
    const QString t = stored.trimmed();
    if (t.startsWith(QLatin1Char('+'))) return QStringLiteral("+") + digitsOf(t);
    return fullPhoneNumber(t, country);
}

// Null means the key is absent or the value is not an object. A key holding JSON null still gives
// a pointer, so callers test is_null() themselves. The pointer leads into the object passed in and
// is good only while that lives unchanged.
const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

// Without a leading "+", or when no country fits the digits, the text stays whole in the field
// beside the fallback country. A "+" number left whole this way is still sent correctly, because
// fullPhoneNumber does not prefix it.
PhoneParts parsePhone(const QString& stored, const Country& fallback) {
    if (stored.isEmpty() || !stored.startsWith(QLatin1Char('+'))) return {fallback, stored};
    if (const auto split = CountryList::splitPhoneDigits(digitsOf(stored))) return {split->country, split->localNumber};
    return {fallback, stored};
}

QString fullPhoneNumber(const QString& field, const Country& country) {
    const QString t = field.trimmed();
    if (t.isEmpty()) return {};
    // A number typed with its own calling code is never prefixed again.
    if (t.startsWith(QLatin1Char('+'))) {
        // A lone "+" has no digits and gives an empty result, which updateBody sends as null.
        const QString d = digitsOf(t);
        return d.isEmpty() ? QString() : QStringLiteral("+") + d;
    }
    return TextService().preparePhoneNumber(t, country.phoneCode).value_or(QString());
}

FormStart startFrom(const BusinessUser& m) {
    FormStart s;
    s.values.name = person_page::displayName(m);
    // The raw number is kept beside the split one, since the field may show only the local part
    // and updateBody needs the original when nobody touched it.
    s.storedPhone = m.getPhone().value_or(QString());
    const PhoneParts phone = parsePhone(s.storedPhone, CountryList::defaultSelectedCountry());
    s.values.country = phone.country;
    s.values.phoneField = phone.field;
    const QString email = m.getEmail().value_or(QString());
    // A placeholder address is shown as an empty field; the flag remembers that, so updateBody can
    // tell it from an address the user removed.
    s.placeholderEmail = !email.isEmpty() && person_page::isPlaceholderEmail(email);
    s.values.email = s.placeholderEmail ? QString() : email;
    s.values.gender = m.gender.isEmpty() ? QStringLiteral("male") : m.gender;
    // The member's own picture comes first and the provided one is used only when that is missing
    // or empty, so the form starts with one photo at most.
    if (m.profileImage && !m.profileImage->isEmpty())
        s.values.photos << ImageValue(*m.profileImage);
    else if (m.providedProfileImage && !m.providedProfileImage->isEmpty())
        s.values.photos << ImageValue(*m.providedProfileImage);
    // Anything but an array becomes an empty array, so unchanged() compares like with like.
    s.values.referees = m.referees && m.referees->is_array() ? *m.referees : Json::array();
    return s;
}

// The limit is tested on the untrimmed text, so the trimmed name that updateBody sends is within
// it too.
std::optional<QString> nameError(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Please enter a name");
    if (name.size() > 255) return QStringLiteral("Name must be 255 characters or less");
    return std::nullopt;
}

std::optional<QString> emailError(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString t = email.trimmed();
    if (t.isEmpty() || pattern.match(t).hasMatch()) return std::nullopt;
    return QStringLiteral("Enter a valid email address");
}

// Both the text and the country count: the same local number under another country is a different
// number.
bool phoneUntouched(const FormStart& start, const FormValues& now) {
    return now.phoneField.trimmed() == start.values.phoneField.trimmed() &&
           now.country.countryCode == start.values.country.countryCode;
}

std::optional<QString> phoneError(const FormStart& start, const FormValues& now) {
    // A stored number that would fail the checks below does not block saving the other fields as
    // long as it is left alone.
    if (phoneUntouched(start, now)) return std::nullopt;
    const QString t = now.phoneField.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A local number needs 9 or 10 characters. With a "+" only the digits are counted: "+12 345
    // 678" has 8 and passes, though its text is 11 long.
    bool ok = t.size() == 9 || t.size() == 10;
    if (t.startsWith(QLatin1Char('+'))) {
        const int n = int(digitsOf(t).size());
        ok = n >= 7 && n <= 15;  // a whole international number
    }
    if (ok) return std::nullopt;
    return QStringLiteral("Please enter a valid phone number");
}

// Texts are compared trimmed, as they are sent, so added outer spaces alone are no change.
bool unchanged(const FormStart& start, const FormValues& now) {
    const FormValues& s = start.values;
    return now.name.trimmed() == s.name.trimmed() && phoneUntouched(start, now) &&
           now.email.trimmed() == s.email.trimmed() && now.gender == s.gender && now.photos == s.photos &&
           now.referees == s.referees;
}

// Empty values go out as explicit nulls, with the email as the one key that can be left out. The
// result is also what followUpBody expects as the last submitted body.
Json updateBody(const FormStart& start, const FormValues& now, const std::optional<QString>& photoLink) {
    Json body = Json::object();
    body["name"] = now.name.trimmed().toStdString();
    body["gender"] = now.gender.toStdString();
    body["referees"] = now.referees.is_array() ? now.referees : Json::array();
    body["provided_profile_image"] = photoLink ? Json(photoLink->toStdString()) : Json();
    QString phone;
    // An untouched number is rebuilt from the stored text, not from the field. When the stored
    // text is blank there is nothing to rebuild, and the field decides.
    if (phoneUntouched(start, now) && !start.storedPhone.trimmed().isEmpty())
        phone = storedForSending(start.storedPhone, start.values.country);
    else
        phone = fullPhoneNumber(now.phoneField, now.country);
    body["phone_number"] = phone.isEmpty() ? Json() : Json(phone.toStdString());
    // Three results are possible: a typed address is sent, an emptied ordinary address is sent as
    // null, and an empty field that began with a placeholder adds no key.
    const QString email = now.email.trimmed();
    // The back end's stand-in address is kept by not naming an address at all.
    if (!(start.placeholderEmail && email.isEmpty())) body["email"] = email.isEmpty() ? Json() : Json(email.toStdString());
    return body;
}

Json followUpBody(const Json& lastSubmitted, std::optional<int64_t> mergeWithUserId, bool walletMerge,
                  bool businessUserOnly) {
    Json body = lastSubmitted.is_object() ? lastSubmitted : Json::object();
    // Confirmations from an earlier round are dropped first, so the body carries just those passed
    // in this call. A caller that needs both the merge and the wallet confirmation must pass both
    // again.
    body.erase("confirm_merge_with_user_id");
    body.erase("confirm_wallet_merge");
    body.erase("business_user_only");
    if (mergeWithUserId) body["confirm_merge_with_user_id"] = *mergeWithUserId;
    if (walletMerge) body["confirm_wallet_merge"] = true;
    if (businessUserOnly) body["business_user_only"] = true;
    return body;
}

UpdateAnswer readUpdateAnswer(const ApiResponse& r) {
    UpdateAnswer a;
    const Json& body = r.data();
    const bool hasBody = r.hasData() && !body.is_null();
    // Tested before success, because an answer with a success status can also carry "conflict":
    // true. A 409 without that flag is no conflict here and ends as an error below.
    const bool isConflict = hasBody && body.is_object() && exactlyTrue(lenient::at(body, "conflict"));
    const int status = r.statusCode();
    if ((status == 409 || r.succeeded()) && isConflict) {
        a.outcome = Outcome::conflict;
        a.conflict = body;
        return a;
    }
    // A success status with no body, or a null one, does not count as success and falls through to
    // the general error text.
    if (r.succeeded() && hasBody) {
        a.outcome = Outcome::success;
        a.toast = body.is_object() && exactlyTrue(lenient::at(body, "merge_performed"))
                      ? QStringLiteral("Customer updated. Existing account records have been linked.")
                      : QStringLiteral("Customer updated successfully");
        // hasFlags is set only when the answer holds a member object, which tells flags that were
        // read from flags left at their defaults.
        if (const Json* bu = member(body, "business_user"); bu && bu->is_object()) {
            a.hasFlags = true;
            a.userHasSignedIn = exactlyTrue(lenient::at(*bu, "user_has_signed_in"));
            // Only an explicit false counts as a mismatch; a missing key, a null or a value of
            // another type reads as a match. user_has_signed_in goes the other way and needs an
            // explicit true.
            const auto notFalse = [&](const char* k) {
                const Json* v = member(*bu, k);
                return !(v && v->is_boolean() && !v->get<bool>());
            };
            a.phoneMatchesUser = notFalse("phone_matches_user");
            a.emailMatchesUser = notFalse("email_matches_user");
        }
        return a;
    }
    a.outcome = Outcome::error;
    if (status == 409 && hasBody)
        a.toast = r.messageToShow(QStringLiteral("Conflict occurred"));
    else if (status == 422)
        a.toast = r.messageToShow(QStringLiteral("Validation error"));
    else if (status == 403)
        a.toast = r.messageToShow(QStringLiteral("You don't have permission to do this"));
    else
        a.toast = r.messageToShow(QStringLiteral("Error updating customer"));
    return a;
}

QString asText(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    if (v.is_number_unsigned()) return QString::number(v.get<uint64_t>());
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3", and 100.0 reads
    // "100".
    if (v.is_number_float()) return QString::number(v.get<double>(), 'g', 15);
    if (v.is_null()) return {};
    // Booleans, arrays and objects come out as their JSON text, for example "true".
    return QString::fromStdString(v.dump());
}

std::optional<int64_t> readId(const Json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_unsigned()) return int64_t(v.get<uint64_t>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 5.0 is taken as 5, while 5.5 is no id.
        if (d == double(int64_t(d))) return int64_t(d);
        return std::nullopt;
    }
    if (v.is_string()) {
        bool ok = false;
        // The whole trimmed text has to be a number: " 42 " gives 42, "42a" gives nothing.
        const qlonglong n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

// Each part is read on its own, so a missing or mistyped part leaves its default and the rest is
// still filled. A type not named below leaves kind at its default as well.
Conflict readConflict(const Json& body) {
    Conflict c;
    if (const Json* t = member(body, "conflict_type"); t && t->is_string()) c.type = QString::fromStdString(t->get<std::string>());
    if (c.type == QLatin1String("phone_exists") || c.type == QLatin1String("email_exists"))
        c.kind = ConflictKind::merge;
    else if (c.type == QLatin1String("wallet_balance"))
        c.kind = ConflictKind::wallet;
    else if (c.type == QLatin1String("both_signed_in") || c.type == QLatin1String("multiple_users"))
        c.kind = ConflictKind::admin;
    if (const Json* m = member(body, "message"); m && !m->is_null()) c.message = asText(*m);
    const Json* existing = member(body, "existing_user");
    if (existing && existing->is_object()) {
        c.hasExistingUser = true;
        if (const Json* n = member(*existing, "name"); n && !n->is_null()) c.name = asText(*n);
        if (const Json* id = member(*existing, "id"); id && !id->is_null()) {
            // Presence is noted apart from the value: an id such as "abc" is present but
            // unreadable, which leaves existingId empty.
            c.existingIdPresent = true;
            c.existingId = readId(*id);
        }
        c.signedIn = exactlyTrue(lenient::at(*existing, "has_signed_in"));
    }
    if (const Json* w = member(body, "wallet_conflict"); w && w->is_object()) {
        if (const Json* b = member(*w, "balance"); b && !b->is_null()) c.balance = asText(*b);
        if (const Json* n = member(*w, "business_name"); n && !n->is_null()) c.businessName = asText(*n);
    }
    // The id inside existing_user wins whenever it is present, even if unreadable; the top-level
    // existing_user_id is used only when the first is absent or null.
    if (c.existingIdPresent)
        c.walletTargetId = c.existingId;
    else if (const Json* id = member(body, "existing_user_id"); id && !id->is_null())
        c.walletTargetId = readId(*id);
    return c;
}

QString mergeTitle(const Conflict& c) {
    // Meant for the merge kind, where the type is one of two; whatever is not "phone_exists" gets
    // the email wording, here and in mergeExplanation.
    const bool phone = c.type == QLatin1String("phone_exists");
    if (c.signedIn)
        return phone ? QStringLiteral("This phone number is linked to an existing account")
                     : QStringLiteral("This email is linked to an existing account");
    return phone ? QStringLiteral("This phone number is already in use") : QStringLiteral("This email is already in use");
}

QString mergeExplanation(const Conflict& c) {
    // The message from the answer replaces the built sentence, even when it is an empty text.
    if (c.message) return *c.message;
    const QString field = c.type == QLatin1String("phone_exists") ? QStringLiteral("phone number") : QStringLiteral("email");
    if (c.signedIn) return c.name + QStringLiteral(" already has an account with this ") + field + QStringLiteral(" and has signed into the app.");
    return c.name + QStringLiteral(" is already registered with this ") + field + QStringLiteral(".");
}

Json refereeObject(const QString& name, const QString& phone, const QString& email) {
    // Each inner pair starts with a string, so Json builds an object from the list instead of an
    // array of arrays.
    return Json{{"name", name.toStdString()}, {"phone_number", phone.toStdString()}, {"email", email.toStdString()}};
}

QString refereeField(const Json& referee, const char* key) {
    const Json* v = member(referee, key);
    // Only an absent or null value shows "N/A"; an empty text stays empty.
    if (!v || v->is_null()) return QStringLiteral("N/A");
    return asText(*v);
}

std::optional<QString> refereeNameError(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("Please enter a name");
    return std::nullopt;
}

std::optional<QString> refereeEmailError(const QString& email) {
    // Looser than emailError: an empty text passes, and otherwise an "@" anywhere is enough.
    if (!email.isEmpty() && !email.contains(QLatin1Char('@'))) return QStringLiteral("Please enter a valid email");
    return std::nullopt;
}

bool memberHasPhone(const BusinessUser& m) {
    const auto p = m.getPhone();
    return p && !p->isEmpty();
}

// A placeholder address counts as no email, in line with the empty field startFrom shows for it.
bool memberHasEmail(const BusinessUser& m) {
    const auto e = m.getEmail();
    return e && !e->isEmpty() && !person_page::isPlaceholderEmail(*e);
}

QString formatDate(const QString& text) {
    QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    // Text that is no ISO date is returned as it came, untrimmed, so something is still shown.
    if (!t.isValid()) return text;
    // The shown day is the local one: 23:30 UTC on 31 March reads "Apr 1" in a zone two hours
    // ahead.
    if (t.timeSpec() != Qt::LocalTime) t = t.toLocalTime();
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = t.date();
    // The date is valid at this point, so month() is 1 to 12 and the index 0 to 11. The names stay
    // English whatever the locale.
    return QStringLiteral("%1 %2, %3").arg(QLatin1String(months[d.month() - 1])).arg(d.day()).arg(d.year());
}

SendAnswer readSendAnswer(const ApiResponse& r) {
    SendAnswer a;
    const auto msg = [&](const QString& last) { return r.messageToShow(last); };
    if (r.succeeded()) {
        a.sent = true;
        a.closeSheet = true;
        a.toast = QStringLiteral("Download link sent!");
        // member() gives null for a body that is no object, so a success without details still
        // counts as sent.
        if (const Json* n = member(r.data(), "next_send_available_at"); n && !n->is_null()) a.nextSendAvailableAt = asText(*n);
        return a;
    }
    // A rate limit closes the sheet as success does, but leaves sent unset; other failures do not
    // ask for closing.
    if (r.statusCode() == 429) {
        a.closeSheet = true;
        a.toast = msg(QStringLiteral("Rate limited. Please try again later."));
        return a;
    }
    a.toast = msg(QStringLiteral("Failed to send download link"));
    return a;
}

}  // namespace customer_edit

namespace role_edit {

bool canChangeRole(const PermissionChecker& acting) { return acting.isManager(); }

// Choosing a role discards earlier ticks and starts again from that role's permissions; a null
// role leaves none. The test reads the member, since newRole is empty after the move.
void RoleGrant::pick(std::shared_ptr<const UserRole> newRole) {
    role = std::move(newRole);
    selected.clear();
    if (role) selected = role->permissions;
}

// Entries are matched by id, not by their other fields. With 3 and 5 ticked, toggling 5 leaves 3,
// and toggling it again appends it at the end.
void RoleGrant::toggle(const BusinessUserPermission& p) {
    for (int i = 0; i < selected.size(); ++i)
        if (selected.at(i).id == p.id) {
            // Leaving right after the removal keeps the loop from going on over shifted positions.
            selected.removeAt(i);
            return;
        }
    selected.append(p);
}

// Missing ids are sent as null so that the keys are there in any case, while a permission without
// an id is left out of the list.
Json RoleGrant::body(std::optional<int64_t> businessId, std::optional<int64_t> memberId) const {
    Json ids = Json::array();
    for (const auto& p : selected)
        if (p.id) ids.push_back(*p.id);
    Json body = Json::object();
    body["business_id"] = businessId ? Json(*businessId) : Json();
    body["business_user_id"] = memberId ? Json(*memberId) : Json();
    body["role_id"] = role && role->id ? Json(*role->id) : Json();
    body["permissions"] = ids;
    return body;
}

// Judged by created(), not by the succeeded() that the customer answers use.
bool saved(const ApiResponse& r) { return r.created(); }

}  // namespace role_edit

}  // namespace app
