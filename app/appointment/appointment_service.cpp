/*
 * Sends appointment requests through ApiService and turns each answer into a callback value, with
 * toasts for the outcomes described below. Actions on a single appointment go through updating,
 * which hands back the changed record, or confirming, which hands back a bool; both send through
 * post and judge the status before anything else. The two appointment list reads share listOptions
 * and failedList, and differ in whether records are decoded at once or on demand. Nothing is kept
 * between calls: what an answer needs later is captured in its lambda, and an empty callback is
 * skipped.
 */
#include "appointment/appointment_service.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"

#include <nlohmann/json.hpp>

namespace app {

namespace appointment_service_cpp {

using Json = nlohmann::ordered_json;

// The action helpers judge the status by this alone. Whether the body holds the right record is a
// separate question, which updatedOf answers for the actions that return one.
bool isSuccess(const ApiResponse& r) {
    return r.created();
}

QString failureText(const ApiResponse& r, const QString& fixed) { return r.messageToShow(fixed); }

// The list of a body: itself, or its "data"; nullptr for another shape.
// `empty` is set for an object without "data" or with a null one.
const Json* listOf(const Json& body, bool* empty) {
    *empty = false;
    if (body.is_array()) return &body;
    if (body.is_object()) {
        const auto it = body.find("data");
        if (it == body.end() || it->is_null()) {
            *empty = true;
            // A null result has two meanings, so callers look at `empty` as well: {"data": null}
            // gives nullptr with `empty` true, {"data": 5} gives nullptr with `empty` false.
            // {"data": []} is neither, but a pointer to a list of no elements.
            return nullptr;
        }
        // The pointer leads into `body` itself, not to a copy, so it is valid only while the
        // caller keeps that body alive and unchanged.
        if (it->is_array()) return &*it;
    }
    return nullptr;
}

// The updated appointment of an action's answer: "data", else the body. Every
// field of the record is optional, so a body that is no appointment at all
// would read as an empty one: it counts only when it names the appointment
// that was acted on.
std::optional<AppointmentModel> updatedOf(const ApiResponse& r, int64_t id) {
    const Json& body = r.data();
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find("data");
    // Both branches are references, so nothing is copied. A "data" that is present but null is
    // still chosen here and then rejected as no object; the body is used only when the key is
    // absent.
    const Json& record = it != body.end() ? *it : body;
    if (!record.is_object()) return std::nullopt;
    auto updated = AppointmentModel::fromJson(record);
    if (!updated || updated->id != id) return std::nullopt;
    return updated;
}

// For id 7 and "accept" this gives "appointments/7/accept".
QString actionPath(int64_t id, const char* action) {
    return QStringLiteral("appointments/%1/%2").arg(id).arg(QLatin1String(action));
}

// A null `body` selects the overload without one; starting, completing and marking a no-show are
// sent that way.
void post(const QString& path, const Json* body, QObject* context, ApiService::Callback done) {
    if (body) ApiService(context).post(path, *body, std::move(done));
    else ApiService(context).post(path, std::move(done));
}

// Runs an action whose answer carries the appointment. Each path through the answer shows one
// toast and then calls `done` once, with the record or with nullopt. The id travels into the
// lambda so that the answer can be matched against the appointment acted on.
void updating(int64_t id, const char* action, const Json* body, const QString& successText, const QString& failText,
              QObject* context, AppointmentService::Updated done) {
    post(actionPath(id, action), body, context, [id, successText, failText, done = std::move(done)](const ApiResponse& r) {
        if (!isSuccess(r)) {
            CommunicationServices::showErrorToast(failureText(r, failText));
            if (done) done(std::nullopt);
            return;
        }
        auto updated = updatedOf(r, id);
        // The status was a success but the record is unusable. The caller gets nullopt as for a
        // refusal, although the back end may already have carried out the action.
        if (!updated) {
            CommunicationServices::showErrorToast(failText);
            if (done) done(std::nullopt);
            return;
        }
        CommunicationServices::showSuccessToast(successText);
        if (done) done(std::move(updated));
    });
}

// Runs an action whose answer is judged by status alone: the body is not searched for an
// appointment, so `done` receives just true or false.
void confirming(const QString& path, const Json* body, const QString& successText, const QString& failText,
                QObject* context, AppointmentService::Done done) {
    post(path, body, context, [successText, failText, done = std::move(done)](const ApiResponse& r) {
        if (!isSuccess(r)) {
            CommunicationServices::showErrorToast(failureText(r, failText));
            if (done) done(false);
            return;
        }
        CommunicationServices::showSuccessToast(successText);
        if (done) done(true);
    });
}

}  // namespace appointment_service_cpp

using namespace appointment_service_cpp;

// Counts the rows that hold an appointment. With three rows of which one failed to parse it
// returns 2, while rows.size() stays 3.
int AppointmentList::readable() const {
    int n = 0;
    for (const AppointmentRow& row : rows)
        if (row.appointment) ++n;
    return n;
}

AppointmentList AppointmentService::readList(int statusCode, const Json& body) {
    AppointmentList out;
    out.statusCode = statusCode;
    bool empty = false;
    const Json* list = listOf(body, &empty);
    // Has to come before the null test below, because listOf returns nullptr here too; in the
    // other order an absent "data" would be reported as unreadable.
    if (empty) {
        out.ok = true;
        return out;
    }
    if (!list) {
        out.error = QStringLiteral("The appointments could not be read");
        return out;
    }
    out.ok = true;
    for (const Json& element : *list) {
        AppointmentRow row;
        // An element that cannot be read still takes a row, carrying its error text. Rows
        // therefore keep the positions of the answer's elements, and one bad record leaves `ok`
        // true for the rest.
        row.appointment = AppointmentModel::fromJson(element, &row.error);
        out.rows.append(std::move(row));
    }
    return out;
}

namespace appointment_service_cpp {
ApiService::GetOptions listOptions(const std::optional<QDate>& date, const std::optional<QString>& status, int64_t businessId) {
    ApiService::QueryParams query;
    query.append({QStringLiteral("business_id"), QString::number(businessId)});
    // Tests for presence, not content: a status that is set but empty is still sent.
    if (status) query.append({QStringLiteral("status"), *status});
    if (date) query.append({QStringLiteral("date"), date->toString(QStringLiteral("yyyy-MM-dd"))});
    ApiService::GetOptions options;
    options.queryParams = query;
    options.bodyIsList = true;
    return options;
}

// A list answer that is not 2xx: its message, else its error, else the status.
template <typename List>
List failedList(const ApiResponse& r) {
    // Works for both list types because each has `ok`, `statusCode` and `error`. `ok` is left at
    // its default of false, which marks the failure.
    List failed;
    failed.statusCode = r.statusCode();
    // The empty fallback makes a missing message recognisable, so the next step can put in a text
    // with the status, such as "The appointments could not be loaded (503)". Trimming treats a
    // message of blanks as missing too.
    failed.error = r.messageToShow(QString());
    if (failed.error.trimmed().isEmpty())
        failed.error = QStringLiteral("The appointments could not be loaded (%1)").arg(r.statusCode());
    return failed;
}

bool succeeded(const ApiResponse& r) { return r.created(); }
}  // namespace appointment_service_cpp

void AppointmentService::getBusinessAppointments(int64_t businessId, const std::optional<QDate>& date,
                                                 const std::optional<QString>& status, QObject* context,
                                                 std::function<void(const AppointmentList&)> done) {
    ApiService(context).get(
        QStringLiteral("appointments"),
        [done = std::move(done)](const ApiResponse& r) {
            if (!succeeded(r)) {
                // No toast on this path: the reason reaches the caller in `error`. A 2xx answer
                // with an unreadable body does get a toast, below.
                if (done) done(failedList<AppointmentList>(r));
                return;
            }
            AppointmentList list = readList(r.statusCode(), r.data());
            if (!list.ok) CommunicationServices::showErrorToast(QStringLiteral("Failed to get appointments"));
            if (done) done(list);
        },
        listOptions(date, status, businessId));
}

void AppointmentService::getBusinessAppointmentRecords(int64_t businessId, const std::optional<QDate>& date,
                                                       const std::optional<QString>& status, QObject* context,
                                                       std::function<void(const AppointmentRecords&)> done) {
    ApiService::GetOptions options = listOptions(date, status, businessId);
    // Asks for the undecoded bytes, which the callback tries first through ofRawBody.
    options.keepRawBody = true;
    ApiService(context).get(
        QStringLiteral("appointments"),
        [done = std::move(done)](const ApiResponse& answer) {
            std::optional<AppointmentRecords> records;
            // A copy on the heap, because records read on demand may need the decoded body after
            // this callback has returned.
            auto r = std::make_shared<ApiResponse>(answer);
            if (const QByteArray* raw = answer.rawBody()) {
                records = AppointmentRecords::ofRawBody(answer.statusCode(), *raw);
                // Not for the fast reader: decoded as any other answer.
                if (!records) *r = ApiService::decodedAnswer(answer.statusCode(), *raw);
            }
            if (!records) {
                // Reached only when the raw bytes gave no records. Otherwise the verdict ofRawBody
                // has set is taken as it stands.
                if (!succeeded(*r)) {
                    if (done) done(failedList<AppointmentRecords>(*r));
                    return;
                }
                // The aliasing constructor points at the JSON inside the answer but shares
                // ownership of the whole answer, so the body lives as long as the records that
                // refer to it.
                records = AppointmentRecords::ofBody(r->statusCode(), std::shared_ptr<const Json>(r, &r->data()));
            }
            if (!records->ok) CommunicationServices::showErrorToast(QStringLiteral("Failed to get appointments"));
            if (done) done(*records);
        },
        options);
}

void AppointmentService::getStaffForServices(int64_t businessId, const QList<int64_t>& serviceIds, QObject* context,
                                             std::function<void(std::optional<QList<BusinessUser>>)> done) {
    QStringList ids;
    for (int64_t id : serviceIds) ids << QString::number(id);
    ApiService::GetOptions options;
    options.queryParams = ApiService::QueryParams{{QStringLiteral("service_ids[]"), ids}};
    options.bodyIsList = true;
    ApiService(context).get(
        QStringLiteral("business/%1/staff-for-services").arg(businessId),
        [done = std::move(done)](const ApiResponse& r) {
            // A failed read is no "no staff": its message is shown.
            if (!r.succeeded()) {
                CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to get staff")));
                if (done) done(std::nullopt);
                return;
            }
            bool empty = false;
            const Json* list = listOf(r.data(), &empty);
            QList<BusinessUser> staff;
            // An absent or null "data" counts as readable and yields an empty staff list, which
            // callers can tell from the nullopt of a failure.
            bool readable = empty || list;
            if (list)
                for (const Json& element : *list) {
                    auto member = BusinessUser::fromJson(element);
                    if (!member) {
                        // Unlike readList, one bad element fails the whole read; the members
                        // gathered so far are dropped and the caller gets nullopt.
                        readable = false;
                        break;
                    }
                    staff.append(std::move(*member));
                }
            if (!readable) {
                CommunicationServices::showErrorToast(QStringLiteral("Failed to get staff"));
                if (done) done(std::nullopt);
                return;
            }
            if (done) done(std::move(staff));
        },
        options);
}

void AppointmentService::acceptAppointment(int64_t id, int64_t staffMemberId, QObject* context, Updated done) {
    // The double braces matter: a list holding one key and value pair becomes an object,
    // {"assigned_staff_id": 12}. With single braces it would be the array ["assigned_staff_id",
    // 12].
    const Json body{{"assigned_staff_id", staffMemberId}};
    updating(id, "accept", &body, QStringLiteral("Appointment accepted"),
             QStringLiteral("Failed to accept appointment"), context, std::move(done));
}

void AppointmentService::rejectAppointment(int64_t id, const QString& reason, QObject* context, Done done) {
    // toStdString yields UTF-8, the encoding the JSON library expects of its strings. An empty
    // reason is sent as "", not left out.
    const Json body{{"rejection_reason", reason.toStdString()}};
    confirming(actionPath(id, "reject"), &body, QStringLiteral("Appointment rejected"),
               QStringLiteral("Failed to reject appointment"), context, std::move(done));
}

void AppointmentService::cancelAppointment(int64_t id, const QString& reason, QObject* context, Done done) {
    // The key differs from the one used for a rejection, so the two bodies are not
    // interchangeable.
    const Json body{{"cancellation_reason", reason.toStdString()}};
    confirming(actionPath(id, "cancel"), &body, QStringLiteral("Appointment cancelled"),
               QStringLiteral("Failed to cancel appointment"), context, std::move(done));
}

void AppointmentService::startAppointment(int64_t id, QObject* context, Updated done) {
    updating(id, "start", nullptr, QStringLiteral("Appointment started"),
             QStringLiteral("Failed to start appointment"), context, std::move(done));
}

void AppointmentService::completeAppointment(int64_t id, QObject* context, Updated done) {
    updating(id, "complete", nullptr, QStringLiteral("Appointment completed"),
             QStringLiteral("Failed to complete appointment"), context, std::move(done));
}

// The caller learns only whether the call went through; no updated record comes back with the new
// status.
void AppointmentService::markNoShow(int64_t id, QObject* context, Done done) {
    confirming(actionPath(id, "mark-no-show"), nullptr, QStringLiteral("Marked as no-show"),
               QStringLiteral("Failed to mark no-show"), context, std::move(done));
}

}  // namespace app
