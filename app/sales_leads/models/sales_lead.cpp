/*
 * Converts sales leads, their engagements and reminders between JSON and C++ values, and posts
 * changes to them. Reading goes through a RecordReader that holds the error state: fromJson fills
 * the plain fields, reads nested records while the reader is still ok, and returns none with a
 * message if it failed. Writing uses separate bodies for create and update, in which an optional
 * field can be left alone, cleared or set. changesAnything and stateFields work with the same
 * Fields value that updateBody sends, so they must agree on what an unset field means.
 */
#include "sales_leads/models/sales_lead.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "country/list/country_list.h"
#include "currency/currency_model.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QLocale>

#include <cmath>

namespace app {

namespace sales_lead_cpp {

std::optional<QDateTime> leadStamp(const RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    if (!v.is_string()) return std::nullopt;
    // A stamp with a zone is an instant: shown in local time.
    return isoDateTime(QString::fromStdString(v.get<std::string>()), true);
}

template <typename T>
std::shared_ptr<const T> nested(RecordReader& r, const char* key) {
    // A list in place of an object is a back end writing an empty map.
    const Json& v = r.value(key);
    if (v.is_array() && v.empty()) return nullptr;
    return nestedRecord<T>(r, key);
}

// The lead's currency: its id and symbol are all the screens read, so a
// currency without a name or code still counts.
std::shared_ptr<const CurrencyModel> currencyOf(RecordReader& r) {
    const Json* o = r.object("currency");
    if (!o || !r.ok()) return nullptr;
    if (auto full = CurrencyModel::fromJson(*o)) return std::make_shared<const CurrencyModel>(*full);
    // The fallback has a reader of its own whose errors are not passed to r, so an odd currency
    // field found here does not reject the whole lead.
    RecordReader c(*o);
    CurrencyModel m;
    m.id = c.whole("id");
    if (auto s = c.text("symbol")) m.symbol = *s;
    if (auto s = c.text("code")) m.code = *s;
    if (auto s = c.text("name")) m.name = *s;
    return std::make_shared<const CurrencyModel>(m);
}

// The outer optional says whether the field is touched, the inner one whether it has a value. For
// notes, untouched writes no key, cleared writes null, and "call" writes "call".
void putField(Json& body, const char* key, const SalesLead::Clearable<QString>& value) {
    if (value) body[key] = *value ? Json((*value)->toStdString()) : Json();
}

// Presence is tested, not size, so an amount of 0 is sent as 0 and not as null.
void putField(Json& body, const char* key, const SalesLead::Clearable<double>& value) {
    if (value) body[key] = *value ? Json(**value) : Json();
}

}  // namespace sales_lead_cpp

using namespace sales_lead_cpp;

std::optional<LeadUser> LeadUser::fromJson(const Json& json, QString* why) {
    RecordReader r(json);
    LeadUser u;
    u.id = r.whole("id");
    u.name = r.text("name");
    u.phoneNumber = r.text("phone_number");
    // Checked once after all fields are read; why may be null when the caller does not want the
    // message.
    if (!r.ok()) {
        if (why) *why = QStringLiteral("Failed to create LeadUser from JSON: ") + r.error();
        return std::nullopt;
    }
    return u;
}

std::optional<SalesLead> SalesLead::fromJson(const Json& json, QString* why) {
    RecordReader r(json);
    SalesLead l;
    l.id = r.whole("id");
    l.name = r.text("name");
    l.phoneNumber = r.text("phone_number");
    l.email = r.text("email");
    l.notes = r.text("notes");
    l.isPending = r.flag("is_pending");
    l.isClosed = r.flag("is_closed");
    l.isFailed = r.flag("is_failed");
    l.potentialMoney = r.real("potential_money");
    l.currencyId = r.whole("currency_id");
    l.businessId = r.whole("business_id");
    l.createdBy = r.whole("created_by");
    l.assignedTo = r.whole("assigned_to");
    l.createdAt = leadStamp(r, "created_at");
    l.updatedAt = leadStamp(r, "updated_at");
    l.engagementsCount = r.whole("engagements_count");
    l.status = r.text("status");
    // Nested records come last, each behind its own check, so an error in a plain field ends the
    // work before they are parsed.
    if (r.ok()) l.currency = currencyOf(r);
    if (r.ok()) l.creator = nested<LeadUser>(r, "creator");
    if (r.ok()) l.assignee = nested<LeadUser>(r, "assignee");
    if (!r.ok()) {
        if (why) *why = QStringLiteral("Failed to create SalesLead from JSON: ") + r.error();
        return std::nullopt;
    }
    return l;
}

// Not the inverse of fromJson: the status text, stamps, engagement count, created_by and nested
// records are not written. The three state flags are written whatever their value.
SalesLead::Json SalesLead::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "business_id", businessId);
    putIfSet(j, "name", name);
    putIfSet(j, "phone_number", phoneNumber);
    putIfSet(j, "email", email);
    putIfSet(j, "notes", notes);
    putIfSet(j, "potential_money", potentialMoney);
    putIfSet(j, "currency_id", currencyId);
    putIfSet(j, "assigned_to", assignedTo);
    j["is_pending"] = isPending;
    j["is_closed"] = isClosed;
    j["is_failed"] = isFailed;
    return j;
}

// Closed outranks failed, so a lead with both flags is closed. isPending is not consulted: a lead
// with none of the flags set is pending as well.
SalesLead::State SalesLead::state() const {
    if (isClosed) return State::closed;
    if (isFailed) return State::failed;
    return State::pending;
}

// Colours are 0xAARRGGBB with full opacity. Pending leaves the switch for the final return, which
// also covers a value outside the enum.
unsigned SalesLead::colorOf(State s) {
    switch (s) {
    case State::closed: return 0xFF4CAF50;
    case State::failed: return 0xFFF44336;
    case State::pending: break;
    }
    return 0xFFFF9800;
}

QString SalesLead::labelOf(State s) {
    switch (s) {
    case State::closed: return QStringLiteral("Closed");
    case State::failed: return QStringLiteral("Failed");
    case State::pending: break;
    }
    return QStringLiteral("Pending");
}

QString SalesLead::getStatusLabel() const { return labelOf(state()); }
unsigned SalesLead::getStatusColor() const { return colorOf(state()); }

QString SalesLead::getFormattedPotentialMoney(const Business* business) const {
    // An unset amount gives a dash, while an amount of 0 is formatted as money.
    if (!potentialMoney) return QStringLiteral("-");
    return MoneyText::of(*potentialMoney, MoneyText::symbol(currency.get(), business), MoneyText::Format{0, true, false});
}

QString SalesLead::initial() const {
    // An empty name counts as missing here, though displayName returns it as it is.
    if (!name || name->isEmpty()) return QStringLiteral("?");
    return name->left(1).toUpper();
}

QString SalesLead::displayName() const { return name ? *name : QStringLiteral("-"); }

// Takes the name from its own argument and ignores f.name and the state flags, which updateBody
// does read.
SalesLead::Json SalesLead::createBody(int64_t businessId, const QString& name, const Fields& f) {
    Json body = Json::object();
    body["business_id"] = businessId;
    body["name"] = name.toStdString();
    putField(body, "phone_number", f.phoneNumber);
    putField(body, "email", f.email);
    putField(body, "notes", f.notes);
    putField(body, "potential_money", f.potentialMoney);
    if (f.currencyId) body["currency_id"] = *f.currencyId;
    return body;
}

// A key appears if its field was set, so an update of the notes alone holds the two ids and notes.
// A flag set to false is sent too, because the optional is tested and not its value.
SalesLead::Json SalesLead::updateBody(int64_t businessId, int64_t leadId, const Fields& f) {
    Json body = Json::object();
    body["id"] = leadId;
    body["business_id"] = businessId;
    if (f.name) body["name"] = f.name->toStdString();
    putField(body, "phone_number", f.phoneNumber);
    putField(body, "email", f.email);
    putField(body, "notes", f.notes);
    putField(body, "potential_money", f.potentialMoney);
    if (f.isPending) body["is_pending"] = *f.isPending;
    if (f.isClosed) body["is_closed"] = *f.isClosed;
    if (f.isFailed) body["is_failed"] = *f.isFailed;
    return body;
}

bool SalesLead::changesAnything(const SalesLead& stored, const Fields& f) {
    // field is the outer optional, value the stored one. With "call" stored, an untouched field or
    // "call" makes no difference, whereas a cleared field or "called" does.
    auto differs = [](const auto& field, const auto& value) { return field && *field != value; };
    // A state flag counts as a change as soon as it is set, without a comparison with the stored
    // state.
    return (f.name && f.name != stored.name) || differs(f.phoneNumber, stored.phoneNumber) ||
           differs(f.email, stored.email) || differs(f.notes, stored.notes) ||
           differs(f.potentialMoney, stored.potentialMoney) || f.isPending || f.isClosed || f.isFailed;
}

// Sets all three flags, exactly one to true, so that an update also clears the old state: failed
// gives pending false, closed false and failed true.
SalesLead::Fields SalesLead::stateFields(State s) {
    Fields f;
    f.isPending = s == State::pending;
    f.isClosed = s == State::closed;
    f.isFailed = s == State::failed;
    return f;
}

void SalesLead::create(int64_t businessId, const QString& name, const Fields& fields, ActionKey& key,
                       ApiService::Callback done, QObject* context) {
    // Creation goes through ActionKey with a key the caller supplies, whereas update and remove
    // post directly.
    ActionKey::post(context, QStringLiteral("leads/create"), createBody(businessId, name, fields), key, std::move(done));
}

void SalesLead::update(int64_t businessId, int64_t leadId, const Fields& fields, ApiService::Callback done,
                       QObject* context) {
    ApiService(context).post(QStringLiteral("leads/update"), updateBody(businessId, leadId, fields), std::move(done));
}

void SalesLead::remove(int64_t businessId, int64_t leadId, ApiService::Callback done, QObject* context) {
    Json body = Json::object();
    body["id"] = leadId;
    body["business_id"] = businessId;
    ApiService(context).post(QStringLiteral("leads/delete"), body, std::move(done));
}

std::optional<LeadReminder> LeadReminder::fromJson(const Json& json, QString* why) {
    RecordReader r(json);
    LeadReminder m;
    m.id = r.whole("id");
    m.leadEngagementId = r.whole("lead_engagement_id");
    m.userId = r.whole("user_id");
    m.leadId = r.whole("lead_id");
    m.reminderDate = leadStamp(r, "reminder_date");
    m.reminderType = r.text("reminder_type");
    m.isSent = r.flag("is_sent");
    m.sentAt = leadStamp(r, "sent_at");
    if (r.ok()) m.lead = nested<SalesLead>(r, "lead");
    // This key is in camel case, unlike its neighbours, and must match the JSON exactly. Reminders
    // and engagements can hold each other, so parsing goes as deep as the JSON nests them.
    if (r.ok()) m.leadEngagement = nested<LeadEngagement>(r, "leadEngagement");
    if (r.ok()) m.user = nested<LeadUser>(r, "user");
    if (!r.ok()) {
        if (why) *why = QStringLiteral("Failed to create LeadReminder from JSON: ") + r.error();
        return std::nullopt;
    }
    return m;
}

std::optional<LeadEngagement> LeadEngagement::fromJson(const Json& json, QString* why) {
    RecordReader r(json);
    LeadEngagement e;
    e.id = r.whole("id");
    e.leadId = r.whole("lead_id");
    e.rating = r.whole("rating");
    e.notes = r.text("notes");
    e.wasClosingEngagement = r.flag("was_closing_engagement");
    e.nextFollowupDate = leadStamp(r, "next_followup_date");
    e.createdBy = r.whole("created_by");
    e.createdAt = leadStamp(r, "created_at");
    if (r.ok()) e.creator = nested<LeadUser>(r, "creator");
    // Anything but an array is skipped here and leaves the list of reminders empty.
    if (r.ok() && r.value("reminders").is_array()) nestedRecordList<LeadReminder>(r, "reminders", e.reminders);
    if (!r.ok()) {
        if (why) *why = QStringLiteral("Failed to create LeadEngagement from JSON: ") + r.error();
        return std::nullopt;
    }
    return e;
}

// Writes local wall time with milliseconds and no zone, so 09:30 ends in T09:30:00.000. A UTC
// value is converted first; one already local keeps its time.
QString LeadEngagement::followupText(const QDateTime& local) {
    return local.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

LeadEngagement::Json LeadEngagement::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "lead_id", leadId);
    putIfSet(j, "rating", rating);
    putIfSet(j, "notes", notes);
    j["was_closing_engagement"] = wasClosingEngagement;
    if (nextFollowupDate) j["next_followup_date"] = followupText(*nextFollowupDate).toStdString();
    return j;
}

// Rating and closing flag are sent every time. Missing notes or follow-up leave their keys out,
// but an empty note is sent as empty text.
LeadEngagement::Json LeadEngagement::createBody(int64_t businessId, int64_t leadId, int rating, bool closing,
                                                const std::optional<QString>& notes,
                                                const std::optional<QDateTime>& nextFollowup) {
    Json body = Json::object();
    body["lead_id"] = leadId;
    body["business_id"] = businessId;
    body["rating"] = rating;
    if (notes) body["notes"] = notes->toStdString();
    body["was_closing_engagement"] = closing;
    if (nextFollowup) body["next_followup_date"] = followupText(*nextFollowup).toStdString();
    return body;
}

void LeadEngagement::create(int64_t businessId, int64_t leadId, int rating, bool closing,
                            const std::optional<QString>& notes, const std::optional<QDateTime>& nextFollowup,
                            ActionKey& key, ApiService::Callback done, QObject* context) {
    ActionKey::post(context, QStringLiteral("lead_engagements/create"),
                                  createBody(businessId, leadId, rating, closing, notes, nextFollowup), key, std::move(done));
}

// The business must have the module and the acting user the right. A null business gives false
// before the pointer is used.
bool SalesLead::mayManage(const Business* business, const PermissionChecker& acting) {
    return business && business->hasModule(QString::fromLatin1(kModuleSlug)) &&
           acting.holdsRight(QStringLiteral("can_manage_sales_leads"));
}

// The phone is optional, so blank text passes. Length is counted after trimming: " 712345678 " has
// 9 characters and passes, while 8 or 11 do not.
bool leadPhoneLengthOk(const QString& phone) {
    const int n = phone.trimmed().size();
    return n == 0 || n == 9 || n == 10;
}

// Gives none when the text cannot be split or its calling code fits no country. Otherwise the
// region comes from the country found, and the calling code and local number stay as TextService
// split them.
std::optional<LeadPhoneParts> splitLeadPhone(const QString& stored) {
    const auto parts = TextService().splitByCallingCode(stored);
    if (!parts) return std::nullopt;
    // Where countries share a calling code, the one that owns it.
    static const QHash<QString, QString> mainRegion{
        {"1", "US"}, {"7", "RU"}, {"39", "IT"}, {"44", "GB"}, {"47", "NO"}, {"61", "AU"}, {"212", "MA"},
        {"262", "RE"}, {"290", "SH"}, {"358", "FI"}, {"590", "GP"}, {"599", "CW"}};
    std::optional<Country> country;
    // Code 44 looks up GB here and not another country that shares it. A code outside the table,
    // or a region CountryList does not know, falls through to the lookup by calling code.
    if (auto main = mainRegion.constFind(parts->countryCode); main != mainRegion.constEnd())
        country = CountryList::byCountryCode(*main);
    if (!country) country = CountryList::byPhoneCode(parts->countryCode);
    if (!country) return std::nullopt;
    return LeadPhoneParts{country->countryCode, parts->countryCode, parts->localNumber};
}

}  // namespace app
