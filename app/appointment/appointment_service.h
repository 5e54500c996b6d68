#pragma once
// Every appointment call to the back end. Stateless; each operation reports
// through its result and a toast and never throws. Success is a 2xx answer
// (200 and 201 alike) whose body can be read; a success toast is shown only
// once the answer has been read.

#include "appointment/appointment_model.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class BusinessUser;

// One row of a list answer: the appointment, or why it could not be read.
struct AppointmentRow {
    std::optional<AppointmentModel> appointment;
    QString error;
};

// A list answer. Not ok for a failed request, an answer that is not 2xx, or
// a body that is neither a list nor an object with a "data" list (or null).
struct AppointmentList {
    bool ok = false;
    int statusCode = 0;
    QString error;
    QList<AppointmentRow> rows;
    int readable() const;
};

// A list answer whose records are read one at a time, each the first time
// it is asked for: the list screen shows a long day's first page without
// reading the thousands of records below it. Rows, errors and the answer's
// verdict are those readList gives; copies share what was read.
class AppointmentRecords {
public:
    using Json = nlohmann::ordered_json;

    bool ok = false;
    int statusCode = 0;
    QString error;
    int size() const;
    bool isEmpty() const { return size() == 0; }
    // The record at `index`, or why it could not be read.
    const AppointmentRow& at(int index) const;

    // The records of a decoded list body (readList's shapes).
    static AppointmentRecords ofBody(int statusCode, std::shared_ptr<const Json> body);
    // The records of a body's UTF-8 bytes, split into records at once (a
    // scan far cheaper than decoding the whole body); none when the general
    // reader has to judge the body (not JSON as the fast reader takes it, or
    // a "message" that is not a text).
    static std::optional<AppointmentRecords> ofRawBody(int statusCode, const QByteArray& utf8);

private:
    struct Source;
    std::shared_ptr<Source> source_;
};

class AppointmentService {
public:
    // GET "appointments" with "business_id", then "status" and "date" when
    // given ("yyyy-MM-dd"). `status` may join several values with commas.
    static void getBusinessAppointments(int64_t businessId, const std::optional<QDate>& date,
                                        const std::optional<QString>& status, QObject* context,
                                        std::function<void(const AppointmentList&)> done);
    // The same request and verdict, its records read as they are asked for.
    static void getBusinessAppointmentRecords(int64_t businessId, const std::optional<QDate>& date,
                                              const std::optional<QString>& status, QObject* context,
                                              std::function<void(const AppointmentRecords&)> done);
    // GET "business/<id>/staff-for-services" with "service_ids[]" once per id.
    // None for a failed request or an answer that cannot be read.
    static void getStaffForServices(int64_t businessId, const QList<int64_t>& serviceIds, QObject* context,
                                    std::function<void(std::optional<QList<BusinessUser>>)> done);

    using Updated = std::function<void(std::optional<AppointmentModel>)>;
    using Done = std::function<void(bool)>;
    static void acceptAppointment(int64_t id, int64_t staffMemberId, QObject* context, Updated done);
    static void rejectAppointment(int64_t id, const QString& reason, QObject* context, Done done);
    static void cancelAppointment(int64_t id, const QString& reason, QObject* context, Done done);
    static void startAppointment(int64_t id, QObject* context, Updated done);
    static void completeAppointment(int64_t id, QObject* context, Updated done);
    static void markNoShow(int64_t id, QObject* context, Done done);

    // The rows of a list body: a bare list, or "data" of an object (an empty
    // list when "data" is absent or null); not ok for any other shape.
    static AppointmentList readList(int statusCode, const nlohmann::ordered_json& body);
};

}  // namespace app
