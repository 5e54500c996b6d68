#pragma once
// A customer's booking of a business's services at a time, possibly with a
// staff member asked for. The back end creates and keeps appointments; the
// program reads them and asks for their moves (see AppointmentService).

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class Business;
class BusinessPrice;
class BusinessUser;
class UserModel;

class AppointmentModel {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<int64_t> customerId;
    std::optional<int64_t> assignedStaffId;
    std::optional<int64_t> requestedStaffId;
    std::optional<QString> scheduledStart;
    std::optional<QString> scheduledEnd;
    std::optional<QString> status;
    std::optional<QString> customerNotes;
    std::optional<QString> staffNotes;
    std::optional<QString> cancellationReason;
    std::optional<QString> rejectionReason;
    std::optional<double> totalPrice;
    std::optional<int64_t> totalDurationMinutes;
    std::shared_ptr<const UserModel> customer;
    std::shared_ptr<const BusinessUser> assignedStaff;
    QList<std::shared_ptr<const BusinessPrice>> services;
    std::shared_ptr<const Business> business;

    // nullopt (with the reason) when a text field holds another kind or a
    // nested record (also "requested_staff" and "payments", which are read
    // but not kept) cannot be read.
    static std::optional<AppointmentModel> fromJson(const Json& json, QString* error = nullptr);
    // The fourteen plain keys that are set, in the back end's order.
    Json toJson() const;

    bool isCancellable() const;
    // The scheduled times in local time: a text with "Z" or an offset keeps
    // its instant, one without is local wall-clock time; none when absent or
    // unreadable.
    std::optional<QDateTime> scheduledStartDateTime() const;
    std::optional<QDateTime> scheduledEndDateTime() const;
    // "45m", "1h", "1h 30m", "0m"; "" without a duration.
    QString formattedDuration() const;
    // "Confirmed" for "accepted"; the value itself outside the table;
    // "Unknown" without a status.
    QString statusDisplayText() const;
    unsigned statusColor() const;  // ARGB
    // The symbol of the business's currency (its code without a symbol), empty without one.
    QString currencySymbol() const;
    // The ids of the booked services' listings.
    QList<int64_t> serviceIds() const;

    static QString statusDisplayText(const std::optional<QString>& status);
    static unsigned statusColor(const std::optional<QString>& status);
    static QString formattedDuration(const std::optional<int64_t>& minutes);
};

}  // namespace app
