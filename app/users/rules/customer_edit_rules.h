#pragma once
// What the customer edit form decides without a window: its starting values
// from the stored member, the checks, the update body and whether anything
// changed, the reading of the back end's answers and conflicts, the referee
// list, the download-link channels, and the role and permission grant.

#include "business_user/permission/business_user_permission.h"
#include "country/list/country_list.h"
#include "images/image_value.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;
class BusinessUser;
class PermissionChecker;
class UserRole;

namespace customer_edit {

using Json = nlohmann::ordered_json;

inline constexpr const char* kProfileFolder = "user_data_profile_images";
inline constexpr const char* kEditRight = "can_edit_customers";

// The form's values: as the member had them, or as the person left them.
struct FormValues {
    QString name;
    QString phoneField;  // the local part shown beside the country
    Country country;
    QString email;
    QString gender;
    QList<ImageValue> photos;  // at most one
    Json referees = Json::array();
};

struct FormStart {
    FormValues values;
    QString storedPhone;           // as the record holds it, "" for none
    bool placeholderEmail = false;  // the stored address was the back end's stand-in
};

FormStart startFrom(const BusinessUser& member);

// A stored number split for display: a "+" number by the longest calling
// code of the country list; anything else unchanged under `fallback`.
struct PhoneParts {
    Country country;
    QString field;
};
PhoneParts parsePhone(const QString& stored, const Country& fallback);

// The number to send for a typed field: "" for a blank field; a field typed
// with its own "+" as "+" and its digits; else "+", the calling code and the
// number, less the leading "0" of a ten-character number.
QString fullPhoneNumber(const QString& field, const Country& country);

std::optional<QString> nameError(const QString& name);
std::optional<QString> emailError(const QString& email);
// "Please enter a valid phone number" for a changed number of the wrong
// length; an untouched stored number is never refused.
std::optional<QString> phoneError(const FormStart& start, const FormValues& now);
bool phoneUntouched(const FormStart& start, const FormValues& now);

// Nothing the person can see differs from what the form opened with.
bool unchanged(const FormStart& start, const FormValues& now);

// The update's body in the order the back end documents: "name", "gender",
// "referees", "provided_profile_image", "phone_number", "email". An untouched
// phone goes as stored (E.164); a stand-in address left blank is not sent.
Json updateBody(const FormStart& start, const FormValues& now, const std::optional<QString>& photoLink);

// A follow-up after a conflict: a fresh copy of the first body with only the
// keys this answer asks for.
Json followUpBody(const Json& lastSubmitted, std::optional<int64_t> mergeWithUserId, bool walletMerge,
                  bool businessUserOnly);

// ---- answers
enum class Outcome { conflict, success, error };
struct UpdateAnswer {
    Outcome outcome = Outcome::error;
    QString toast;
    Json conflict;  // the answer's body for a conflict
    bool hasFlags = false;
    bool userHasSignedIn = false;
    bool phoneMatchesUser = true;
    bool emailMatchesUser = true;
};
UpdateAnswer readUpdateAnswer(const ApiResponse& answer);

// ---- conflicts
enum class ConflictKind { none, merge, wallet, admin };
struct Conflict {
    ConflictKind kind = ConflictKind::none;
    QString type;
    std::optional<QString> message;
    bool hasExistingUser = false;
    QString name = QStringLiteral("another user");
    std::optional<int64_t> existingId;     // readable id of the existing account
    bool existingIdPresent = false;        // an id was sent, readable or not
    bool signedIn = false;
    QString balance = QStringLiteral("unknown");
    QString businessName = QStringLiteral("another business");
    std::optional<int64_t> walletTargetId;
};
Conflict readConflict(const Json& body);
QString mergeTitle(const Conflict& c);
QString mergeExplanation(const Conflict& c);
// An integer, or a text holding one.
std::optional<int64_t> readId(const Json& value);
// Any JSON value as the dialogs show it.
QString asText(const Json& value);

// ---- referees
// The three-key object the referee dialog makes, texts as typed.
Json refereeObject(const QString& name, const QString& phone, const QString& email);
QString refereeField(const Json& referee, const char* key);  // "N/A" when absent
std::optional<QString> refereeNameError(const QString& name);
std::optional<QString> refereeEmailError(const QString& email);

// ---- download link
bool memberHasPhone(const BusinessUser& member);
bool memberHasEmail(const BusinessUser& member);  // a stand-in address counts as none
// "Dec 21, 2026": a stamp with a zone in local time, one without as stated;
// a text that is no date-time unchanged.
QString formatDate(const QString& text);
struct SendAnswer {
    bool sent = false;
    bool closeSheet = false;
    QString toast;
    std::optional<QString> nextSendAvailableAt;
};
SendAnswer readSendAnswer(const ApiResponse& answer);

}  // namespace customer_edit

namespace role_edit {

using Json = nlohmann::ordered_json;

// Role changes are a manager's, whoever acts on this computer.
bool canChangeRole(const PermissionChecker& acting);

class RoleGrant {
public:
    std::shared_ptr<const UserRole> role;
    QList<BusinessUserPermission> selected;

    // A picked role replaces the whole grant with everything it offers.
    void pick(std::shared_ptr<const UserRole> newRole);
    // Removes the first permission with the same id, else appends it.
    void toggle(const BusinessUserPermission& permission);
    // POST "business_users/create": "business_id", "business_user_id",
    // "role_id", "permissions" (ids in order, none without an id).
    Json body(std::optional<int64_t> businessId, std::optional<int64_t> memberId) const;
};

// 200 and 201 save; "success": false fails whatever the status.
bool saved(const ApiResponse& answer);

}  // namespace role_edit

}  // namespace app
