#pragma once
// The sales-leads module's records, read only from the back end's JSON, and
// the requests that change them: a lead, its engagements, the reminders the
// back end attaches to an engagement, and the short user record that names
// creators and assignees. Nothing is changed locally; screens reload.

#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/action_key.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class Business;
class CurrencyModel;
class LeadEngagement;
class PermissionChecker;

class LeadUser {
public:
    using Json = nlohmann::ordered_json;
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> phoneNumber;

    static std::optional<LeadUser> fromJson(const Json& json, QString* why = nullptr);
};

class SalesLead {
public:
    using Json = nlohmann::ordered_json;
    enum class State { pending, closed, failed };

    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> notes;
    bool isPending = false;
    bool isClosed = false;
    bool isFailed = false;
    std::optional<double> potentialMoney;
    std::optional<int64_t> currencyId;
    std::optional<int64_t> businessId;
    std::optional<int64_t> createdBy;
    std::optional<int64_t> assignedTo;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<int64_t> engagementsCount;
    std::optional<QString> status;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const LeadUser> creator;
    std::shared_ptr<const LeadUser> assignee;

    // nullopt (with the reason) when a text or nested record has the wrong kind.
    static std::optional<SalesLead> fromJson(const Json& json, QString* why = nullptr);
    Json toJson() const;

    // Closed first, then failed; else pending whatever "is_pending" holds.
    State state() const;
    QString getStatusLabel() const;
    unsigned getStatusColor() const;  // ARGB
    static unsigned colorOf(State state);
    static QString labelOf(State state);
    // "-" without a value, else the lead's currency symbol (else `business`'s,
    // else none), a blank and the value cut to a whole number with commas.
    QString getFormattedPotentialMoney(const Business* business = nullptr) const;
    // The avatar letter: the name's first character in upper case, "?" without one.
    QString initial() const;
    QString displayName() const;  // "-" without a name

    // A change of a lead: a field left unset is not sent; one set to an
    // empty value is sent as null (an edit that clears it).
    template <typename T>
    using Clearable = std::optional<std::optional<T>>;
    struct Fields {
        std::optional<QString> name;
        Clearable<QString> phoneNumber;
        Clearable<QString> email;
        Clearable<QString> notes;
        Clearable<double> potentialMoney;
        std::optional<int64_t> currencyId;  // creation only
        std::optional<bool> isPending;
        std::optional<bool> isClosed;
        std::optional<bool> isFailed;
    };
    static Json createBody(int64_t businessId, const QString& name, const Fields& fields);
    static Json updateBody(int64_t businessId, int64_t leadId, const Fields& fields);
    // The three flags, exactly one of them true.
    static Fields stateFields(State state);
    // Whether an edit's fields hold anything the stored lead does not; when
    // not, the save sends nothing.
    static bool changesAnything(const SalesLead& stored, const Fields& fields);

    // A creation sent under `key`, which `context` owns.
    static void create(int64_t businessId, const QString& name, const Fields& fields, ActionKey& key,
                       ApiService::Callback done, QObject* context);
    static void update(int64_t businessId, int64_t leadId, const Fields& fields, ApiService::Callback done,
                       QObject* context = nullptr);
    // The module installed and the acting person holding its right.
    static bool mayManage(const Business* business, const PermissionChecker& acting);
    static constexpr const char* kModuleSlug = "sales_and_leads_tracking";

    static void remove(int64_t businessId, int64_t leadId, ApiService::Callback done, QObject* context = nullptr);
};

class LeadReminder {
public:
    using Json = nlohmann::ordered_json;
    std::optional<int64_t> id;
    std::optional<int64_t> leadEngagementId;
    std::optional<int64_t> userId;
    std::optional<int64_t> leadId;
    std::optional<QDateTime> reminderDate;
    std::optional<QString> reminderType;
    bool isSent = false;
    std::optional<QDateTime> sentAt;
    std::shared_ptr<const SalesLead> lead;
    std::shared_ptr<const LeadEngagement> leadEngagement;
    std::shared_ptr<const LeadUser> user;

    static std::optional<LeadReminder> fromJson(const Json& json, QString* why = nullptr);
};

class LeadEngagement {
public:
    using Json = nlohmann::ordered_json;
    std::optional<int64_t> id;
    std::optional<int64_t> leadId;
    std::optional<int64_t> rating;
    std::optional<QString> notes;
    bool wasClosingEngagement = false;
    std::optional<QDateTime> nextFollowupDate;
    std::optional<int64_t> createdBy;
    std::optional<QDateTime> createdAt;
    std::shared_ptr<const LeadUser> creator;
    QList<LeadReminder> reminders;

    static std::optional<LeadEngagement> fromJson(const Json& json, QString* why = nullptr);
    Json toJson() const;

    // Local date and time without a zone, with milliseconds:
    // 2025-03-05T09:00:00.000.
    static QString followupText(const QDateTime& local);
    static Json createBody(int64_t businessId, int64_t leadId, int rating, bool closing,
                           const std::optional<QString>& notes, const std::optional<QDateTime>& nextFollowup);
    static void create(int64_t businessId, int64_t leadId, int rating, bool closing, const std::optional<QString>& notes,
                       const std::optional<QDateTime>& nextFollowup, ActionKey& key, ApiService::Callback done,
                       QObject* context);
};

// The lead form's phone rule: the trimmed text is empty or 9 or 10 characters long.
bool leadPhoneLengthOk(const QString& phone);

// A stored "+" number as the lead form shows it: the country of its longest
// calling code (for a shared code the country that owns it, "44" the United
// Kingdom) and the digits after the code. nullopt without "+" or a known code.
struct LeadPhoneParts {
    QString isoCode;
    QString callingCode;
    QString localNumber;
};
std::optional<LeadPhoneParts> splitLeadPhone(const QString& stored);

}  // namespace app
