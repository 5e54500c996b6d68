/*
 * Reads till operators from two shapes, the local row and the back end's object, and writes the
 * local one. Both readers fill gaps with fallbacks, but they differ in where ids go and in how a
 * missing active flag counts. PIN checks hash the entered PIN together with the operator's name
 * and compare the result with the stored hash.
 */
#include "pos_operator.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

namespace app {
namespace {

QString nowText() { return isoText(QDateTime::currentDateTime()); }

// Accepts a mixed list: an object such as {"slug": "refund"} contributes its slug, any other
// element its own text. Anything but an array gives an empty list.
QStringList slugsOf(const Json& list) {
    QStringList out;
    if (!list.is_array()) return out;
    for (const Json& e : list) {
        const Json& slug = lenient::at(e, "slug");
        out.append(e.is_object() && !slug.is_null() ? textForm(slug) : textForm(e));
    }
    return out;
}

}  // namespace

QString PosOperator::hashPin(const QString& pin, const QString& operatorName) {
    // For operator "Ann" and PIN 1234 the hashed text is "Ann:1234". The name is part of it, so
    // changing operatorName, even in case, makes the stored hash stop matching until it is
    // computed anew.
    const QByteArray text = (operatorName + QLatin1Char(':') + pin).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

bool PosOperator::verifyPin(const QString& pin) const { return hashPin(pin, operatorName) == loginPinHash; }

bool PosOperator::isManager() const { return roleSlug.toLower() == QLatin1String("manager"); }  // rules: allow role-tested-by-hand - the operator record's own reading

bool PosOperator::hasPermission(const QString& permission) const {
    // A manager passes without the list being consulted. For others the match is exact, case
    // included.
    return isManager() || permissions.contains(permission);
}

PosOperator PosOperator::fromJson(const Json& row) {
    PosOperator op;
    op.id = wholeNumber(lenient::at(row, "id"));
    op.serverId = wholeNumber(lenient::at(row, "server_id"));
    op.businessId = wholeNumber(lenient::at(row, "business_id")).value_or(0);
    op.operatorName = lenient::optTextAt(row, "operator_name").value_or(QStringLiteral("Unknown"));
    op.loginPinHash = lenient::textAt(row, "login_pin_hash");
    op.roleSlug = lenient::optTextAt(row, "role_slug").value_or(QStringLiteral("sales"));
    const Json& stored = lenient::at(row, "permissions_json");
    if (!stored.is_null()) {
        // With exceptions turned off, broken text yields a discarded value that is not an array,
        // so permissions stay empty. The plain "permissions" array is tried only when
        // "permissions_json" is null, not when it fails to parse.
        const Json decoded = Json::parse(lenient::toText(stored).toStdString(), nullptr, false);
        if (decoded.is_array())
            for (const Json& e : decoded) op.permissions.append(textForm(e));
    } else if (lenient::at(row, "permissions").is_array()) {
        for (const Json& e : lenient::at(row, "permissions")) op.permissions.append(textForm(e));
    }
    op.profileImage = lenient::optTextAt(row, "profile_image");
    const Json& active = lenient::at(row, "is_active");
    // Only true or the integer 1 counts as active; a missing flag makes a local operator inactive.
    op.isActive = (active.is_boolean() && active.get<bool>()) ||
                  (active.is_number_integer() && active.get<int64_t>() == 1);
    op.createdAt = lenient::optTextAt(row, "created_at").value_or(nowText());
    op.syncedAt = lenient::optTextAt(row, "synced_at");
    return op;
}

PosOperator PosOperator::fromServerJson(const Json& json) {
    PosOperator op;
    // The back end's "id" becomes serverId; the local id stays none until copyWith or a stored row
    // supplies it.
    op.serverId = wholeNumber(lenient::at(json, "id"));
    op.businessId = wholeNumber(lenient::at(json, "business_id")).value_or(0);
    op.operatorName = lenient::optTextAt(json, "operator_name")
                          .value_or(lenient::optTextAt(json, "name").value_or(QStringLiteral("Unknown")));
    op.loginPinHash = lenient::textAt(json, "login_pin_hash");
    // The nested role's slug wins over a flat "role_slug", and "sales" is the last resort.
    op.roleSlug = lenient::optTextAt(lenient::at(json, "role"), "slug")
                      .value_or(lenient::optTextAt(json, "role_slug").value_or(QStringLiteral("sales")));
    op.permissions = slugsOf(lenient::at(json, "permissions"));
    op.profileImage = lenient::optTextAt(json, "profile_image");
    const Json& active = lenient::at(json, "is_active");
    // Only a boolean false deactivates, so a missing flag means active, the reverse of fromJson.
    op.isActive = !(active.is_boolean() && !active.get<bool>());
    op.createdAt = lenient::optTextAt(json, "created_at").value_or(nowText());
    op.syncedAt = nowText();
    return op;
}

Json PosOperator::toJson() const {
    Json perms = Json::array();
    for (const QString& p : permissions) perms.push_back(p.toStdString());
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["server_id"] = jsonOf(serverId);
    j["business_id"] = businessId;
    j["operator_name"] = operatorName.toStdString();
    j["login_pin_hash"] = loginPinHash.toStdString();
    j["role_slug"] = roleSlug.toStdString();
    // The list is stored as text inside the row, for example ["refund"] as a string, which
    // fromJson parses back.
    j["permissions_json"] = perms.dump();
    j["profile_image"] = jsonOf(profileImage);
    j["is_active"] = isActive ? 1 : 0;
    j["created_at"] = createdAt.toStdString();
    j["synced_at"] = jsonOf(syncedAt);
    return j;
}

PosOperator PosOperator::copyWith(std::optional<int64_t> newId, std::optional<int64_t> newServerId,
                                  std::optional<QString> newSyncedAt) const {
    PosOperator op = *this;
    // An empty argument keeps the present value, so none of the three can be cleared here.
    if (newId) op.id = newId;
    if (newServerId) op.serverId = newServerId;
    if (newSyncedAt) op.syncedAt = newSyncedAt;
    return op;
}

QString PosOperator::toString() const {
    // Passing all texts in one call fills the places at once, so a "%1" inside a name is not
    // replaced.
    return QStringLiteral("PosOperator(id: %1, name: %2, role: %3, active: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), operatorName, roleSlug,
             isActive ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace app
