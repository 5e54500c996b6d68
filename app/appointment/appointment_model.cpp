/*
 * Reads an appointment from the back end's JSON, writes its plain fields back, and derives display
 * texts, colours, times and ids from it. fromJson() either returns a complete model or none at
 * all. The other methods compute their result from the stored fields on each call and change
 * nothing, so an edited field shows at once. The static forms take a bare status or duration, and
 * the instance forms pass them the model's own.
 */
#include "appointment/appointment_model.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "payments/models/payment_model.h"
#include "services_and_utils/support/record_reader.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<AppointmentModel> AppointmentModel::fromJson(const Json& json, QString* error) {
    auto failed = [error](const QString& why) -> std::optional<AppointmentModel> {
        if (error) *error = QStringLiteral("Failed to create AppointmentModel from JSON: ") + why;
        return std::nullopt;
    };
    if (!json.is_object()) return failed(QStringLiteral("not an object"));
    // The reader remembers a failure, so a whole group of fields is read first and checked once
    // through ok().
    RecordReader r(json);
    AppointmentModel a;
    a.id = r.whole("id");
    a.businessId = r.whole("business_id");
    a.customerId = r.whole("customer_id");
    a.assignedStaffId = r.whole("assigned_staff_id");
    a.requestedStaffId = r.whole("requested_staff_id");
    a.scheduledStart = r.text("scheduled_start");
    a.scheduledEnd = r.text("scheduled_end");
    a.status = r.text("status");
    a.customerNotes = r.text("customer_notes");
    a.staffNotes = r.text("staff_notes");
    a.cancellationReason = r.text("cancellation_reason");
    a.rejectionReason = r.text("rejection_reason");
    a.totalPrice = r.real("total_price");
    a.totalDurationMinutes = r.whole("total_duration_minutes");
    // These two values are not kept, but reading them still lets a value of the wrong kind fail
    // the record.
    r.text("created_at");
    r.text("updated_at");
    // Checked before the nested records are read, so a bad plain field is reported as itself and
    // no work goes into the nested ones.
    if (!r.ok()) return failed(r.error());
    a.customer = nestedRecord<UserModel>(r, "customer");
    a.assignedStaff = nestedRecord<BusinessUser>(r, "assigned_staff");
    nestedRecord<BusinessUser>(r, "requested_staff");
    a.business = nestedRecord<Business>(r, "business");
    if (!r.ok()) return failed(r.error());
    QList<BusinessPrice> services;
    nestedRecordList<BusinessPrice>(r, "services", services);
    // The loop takes each listing by reference so that it can be moved, not copied, into its
    // shared, read-only form. If the check below then fails, the half-filled model is dropped with
    // it.
    for (BusinessPrice& s : services) a.services.append(std::make_shared<const BusinessPrice>(std::move(s)));
    QList<PaymentModel> payments;
    nestedRecordList<PaymentModel>(r, "payments", payments);
    if (!r.ok()) return failed(r.error());
    return a;
}

// ordered_json keeps keys in the order of insertion, so the order of these calls is the order of
// the output. Nested records are left out: a model read, written and read again has no customer,
// staff, services or business.
AppointmentModel::Json AppointmentModel::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "business_id", businessId);
    putIfSet(j, "customer_id", customerId);
    putIfSet(j, "assigned_staff_id", assignedStaffId);
    putIfSet(j, "requested_staff_id", requestedStaffId);
    putIfSet(j, "scheduled_start", scheduledStart);
    putIfSet(j, "scheduled_end", scheduledEnd);
    putIfSet(j, "status", status);
    putIfSet(j, "customer_notes", customerNotes);
    putIfSet(j, "staff_notes", staffNotes);
    putIfSet(j, "cancellation_reason", cancellationReason);
    putIfSet(j, "rejection_reason", rejectionReason);
    putIfSet(j, "total_price", totalPrice);
    putIfSet(j, "total_duration_minutes", totalDurationMinutes);
    return j;
}

bool AppointmentModel::isCancellable() const {
    // An unset optional is unequal to any text, so an appointment without a status is not
    // cancellable. The comparison is case-sensitive.
    return status == QStringLiteral("pending") || status == QStringLiteral("accepted");
}

std::optional<QDateTime> AppointmentModel::scheduledStartDateTime() const {
    // The text is parsed on each call and kept as it was received, so toJson() sends back the same
    // characters.
    return scheduledStart ? isoDateTime(*scheduledStart, true) : std::nullopt;
}

std::optional<QDateTime> AppointmentModel::scheduledEndDateTime() const {
    return scheduledEnd ? isoDateTime(*scheduledEnd, true) : std::nullopt;
}

QString AppointmentModel::formattedDuration(const std::optional<int64_t>& minutes) {
    if (!minutes) return QString();
    const int64_t hours = *minutes / 60;
    // In C++ the remainder of a negative number is negative or zero, so adding 60 and reducing
    // again keeps rest within 0 to 59. For 90 minutes, hours is 1 and rest is 30, which gives "1h
    // 30m"; 120 gives 2 and 0, so "2h"; 45 gives "45m".
    const int64_t rest = ((*minutes % 60) + 60) % 60;
    if (hours <= 0) return QString::number(rest) + QLatin1Char('m');
    if (rest == 0) return QString::number(hours) + QLatin1Char('h');
    return QStringLiteral("%1h %2m").arg(hours).arg(rest);
}

QString AppointmentModel::formattedDuration() const { return formattedDuration(totalDurationMinutes); }

QString AppointmentModel::statusDisplayText(const std::optional<QString>& status) {
    if (!status) return QStringLiteral("Unknown");
    const QString& s = *status;
    if (s == QLatin1String("pending")) return QStringLiteral("Pending");
    if (s == QLatin1String("accepted")) return QStringLiteral("Confirmed");
    if (s == QLatin1String("in_progress")) return QStringLiteral("In Progress");
    if (s == QLatin1String("completed")) return QStringLiteral("Completed");
    if (s == QLatin1String("rejected")) return QStringLiteral("Rejected");
    if (s == QLatin1String("cancelled")) return QStringLiteral("Cancelled");
    if (s == QLatin1String("no_show")) return QStringLiteral("No Show");
    // A status the table does not know is shown as it came, so a new one from the back end stays
    // readable.
    return s;
}

unsigned AppointmentModel::statusColor(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return 0xFFFF9800;
    if (s == QLatin1String("accepted")) return 0xFF2196F3;
    if (s == QLatin1String("in_progress")) return 0xFF00AD30;
    if (s == QLatin1String("completed")) return 0xFF4CAF50;
    if (s == QLatin1String("rejected")) return 0xFFF44336;
    if (s == QLatin1String("no_show")) return 0xFFE57373;
    // Shared by "cancelled", which has no line above, by a missing status and by any unknown one.
    // A status added to the text table needs its own line here to stand out.
    return 0xFF9E9E9E;
}

QString AppointmentModel::statusDisplayText() const { return statusDisplayText(status); }

unsigned AppointmentModel::statusColor() const { return statusColor(status); }

QString AppointmentModel::currencySymbol() const {
    // The first argument is left null, so the symbol comes from the business; its pointer is null
    // too when the record had none.
    return MoneyText::symbol(nullptr, business.get());
}

QList<int64_t> AppointmentModel::serviceIds() const {
    QList<int64_t> ids;
    for (const auto& s : services)
        if (s && s->id) ids << *s->id;
    return ids;
}

}  // namespace app
