// The sample owner's notifications and the sample salon's appointments:
// sixteen notifications (some read, one with each kind of attachment) whose
// unread count the sample cloud keeps in "notifications_count/<user id>",
// and a salon with today's, upcoming and past bookings, two staff members
// and the six moves of a booking.

#include "sample_backend.h"

#include <QSet>

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QUrl>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Marks the salon's membership, appointments, price list and home figures. The appointments route
// compares it as text, so "3" in the query is what selects these bookings.
constexpr int kSalonId = 3;

CannedResponse said(const std::string& text, int status = 200) { return CannedResponse::json({{"message", text}}, status); }

// Converted to UTC, so the ISO text ends in Z and names one moment whatever zone the machine is
// in. Booking times use wallClock instead.
std::string stamp(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate).toStdString(); }

// A local wall-clock time on the day `days` from today.
std::string wallClock(int days, int hour, int minute) {
    // The text carries no zone, so a booking at 9:00 reads as 09:00 wherever it is run. The
    // appointments route also depends on the date coming first, as it filters by prefix.
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, minute)).toString("yyyy-MM-ddTHH:mm:ss").toStdString();
}

// Builds notification n entirely from its number, counting back from the newest at 0. For n = 10
// the kind is 10 % 8 = 2, so it is a "Stock running low" warning with id 9010, already read and
// stamped 50 hours before now.
Json sampleNotification(int n, const QDateTime& now) {
    static const char* const kTitles[] = {"New order received", "Payment received", "Stock running low", "Transfer awaiting approval",
                                          "Weekly summary ready", "Customer left a review", "Order delivered", "Price updated"};
    // Runs parallel to kTitles, entry by entry. Both need eight entries to fit the modulo below,
    // and the first five positions must keep their meaning because addNotificationRoutes attaches
    // matching details to them.
    static const char* const kTypes[] = {"info", "success", "warning", "info", "order_update", "success", "success", "info"};
    const int kind = n % 8;
    Json j{{"id", 9000 + n},
           {"is_read", n > 6},
           {"title", kTitles[kind]},
           {"message", std::string(kTitles[kind]) + ": open this notification to see the details at Sample Shop."},
           {"notification_type", kTypes[kind]},
           {"photo", nullptr},
           {"link", nullptr},
           {"created_at", stamp(now.addSecs(-qint64(n) * 5 * 3600))},
           {"admin_notification", false},
           {"user_id", 1}};
    return j;
}

}  // namespace

// Follows the same pattern as the golf club's membership: the common objects are taken as a base,
// the salon's values written over them, and the finished business copied in last.
Json SampleBackend::salonMembershipJson(const Account& a) const {
    Json m = membershipJson(a);
    m["id"] = 30 + a.id;
    m["business_id"] = kSalonId;
    Json b = businessJson();
    const Json servicesType = {{"id", 5}, {"name", "Services"}, {"slug", "services"}, {"parent_id", nullptr}};
    b["id"] = kSalonId;
    b["wallet"] = businessWalletJson(kSalonId);
    b["name"] = "Sample Salon";
    b["description"] = "Hair, nails and beauty by appointment.";
    b["user_name"] = "samplesalon";
    b["logo"] = nullptr;
    b["enable_offline_mode"] = false;
    b["is_product"] = false;
    b["is_service"] = true;
    b["main_business_type_id"] = 5;
    b["main_business_type"] = servicesType;
    b["business_types"] = Json::array({servicesType});
    b["modules"] = Json::array();
    m["business"] = b;
    return m;
}

// Fills the notifications and appointments first and then registers handlers that change those
// same members in place, so a read mark or a booking's move is visible to the next request. The
// handlers capture this and must not outlive the backend.
void SampleBackend::addNotificationRoutes() {
    // Taken once, so the notifications lie exactly five hours apart and the payment below can
    // repeat the stamp of the notification it belongs to.
    const QDateTime now = QDateTime::currentDateTime();
    for (int n = 0; n < 16; ++n) notifications_.append(sampleNotification(n, now));
    // The attachments follow the title order of sampleNotification: 0 is the order, 1 the payment,
    // 2 the low stock, 3 the transfer and 4 the weekly summary. All five are among the unread
    // ones.
    notifications_[0]["order"] = {{"id", 6001}, {"order_number", "SS-6001"}, {"status", "pending"}, {"grand_total", 23500},
                                  {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
                                  {"order_products", Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}})}, {"payments", Json::array()}};
    notifications_[1]["payment"] = {{"id", 8005}, {"amount", 23500}, {"status", "successful"}, {"payment_reference", "MM-240511"},
                                    {"payer_name", "Grace Auma"}, {"payment_method", {{"id", 1}, {"name", "Mobile Money"}, {"slug", "mobile_money"}}},
                                    {"created_at", stamp(now.addSecs(-5 * 3600))}};
    notifications_[2]["product"] = {{"id", 203}, {"name", "Bar soap 250 g"}, {"description", "Only 4 left on the shelf."}};
    notifications_[3]["stock_transfer"] = {{"id", 501}, {"reference_number", "ST-0501"}, {"sender_name", "Sample Shop"},
                                           {"recipient_name", "Sample Shop Ntinda"}, {"status", "pending"},
                                           {"stock_transfer_products", Json::array({{{"id", 1}, {"quantity", 12}}, {{"id", 2}, {"quantity", 6}}})}};
    notifications_[4]["business"] = {{"id", 1}, {"name", "Sample Shop"}, {"address", "Plot 1, Kampala Road, Kampala"},
                                     {"phone_number", "+256700000001"}};
    // Built from the server's own origin at run time, so the link leads back to this backend
    // wherever it listens.
    notifications_[4]["link"] = (rest_.origin() + "/reports/weekly").toStdString();

    // Recounts from the whole list instead of adjusting a stored number, so calling it twice does
    // no harm. It must run after the flags have changed. An entry without is_read counts as
    // unread, and the number is written as text under integerValue.
    auto rewriteCount = [this](int userId) {
        int unread = 0;
        for (const Json& n : notifications_) unread += n.value("is_read", false) ? 0 : 1;
        cloud_.putDocument(QStringLiteral("notifications_count/%1").arg(userId),
                           Json{{"count", {{"integerValue", std::to_string(unread)}}}});
    };
    // Has to come after the loop that appends the notifications; it publishes the starting count
    // of 7 for user 1.
    rewriteCount(1);
    onSignedIn("POST", "notifications/list", [this](const Account& a, const Request& r) {
        const std::string filter = r.json.value("filter", std::string("all"));
        Json matching = Json::array();
        // An account that does not own the sample shop gets an ordinary reply with an empty page
        // and a total of 0.
        if (a.ownsSampleShop)
            for (const Json& n : notifications_)
                if (filter == "all" || (filter == "read") == n.value("is_read", false)) matching.push_back(n);
        // Accepts a number or its text. A missing key or another type gives the fallback, but text
        // that is not a number gives 0, which the callers raise to 1. The return statements must
        // all yield int for the lambda's type to be deduced.
        auto number = [&](const char* key, int fallback) {
            const Json& v = r.json.contains(key) ? r.json[key] : Json();
            if (v.is_number()) return int(v.get<double>());
            if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toInt();
            return fallback;
        };
        const int page = std::max(1, number("page", 1));
        const int per = std::max(1, number("per_page", 15));
        Json data = Json::array();
        for (int i = (page - 1) * per; i < int(matching.size()) && i < page * per; ++i) data.push_back(matching[i]);
        // Rounds up, with at least one page: the sixteen notifications at the default 15 per page
        // give (16 + 14) / 15 = 2, and page 2 holds a single entry.
        const int last = std::max(1, int((matching.size() + per - 1) / per));
        return CannedResponse::json({{"data", data},
                                     {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", per}, {"total", matching.size()}}}});
    });
    onSignedIn("POST", "notifications/mark_all_as_read", [this, rewriteCount](const Account& a, const Request&) {
        for (Json& n : notifications_) n["is_read"] = true;
        rewriteCount(a.id);
        return said("All notifications marked as read");
    });
    onSignedIn("POST", "notifications/mark_as_seen", [this, rewriteCount](const Account& a, const Request& r) {
        const Json& id = r.json.contains("notification_id") ? r.json["notification_id"] : Json();
        // Brings the id to text so that 9003 and "9003" both match. A missing id becomes "null",
        // matches nothing and ends in the 404.
        const std::string wanted = id.is_string() ? id.get<std::string>() : id.dump();
        for (Json& n : notifications_)
            if (std::to_string(n.value("id", 0)) == wanted) {
                // The flag is set before the recount, which reads it. Marking the same
                // notification again leaves the count unchanged.
                n["is_read"] = true;
                rewriteCount(a.id);
                return said("Notification marked as seen");
            }
        return said("Notification not found", 404);
    });

    // ---- the salon's appointments ----
    const Json staff = Json::array(
        {{{"id", 71}, {"business_id", kSalonId}, {"user_id", 11}, {"name", "Sarah Namuli"},
          {"user", {{"id", 11}, {"name", "Sarah Namuli"}, {"phone_number", "+256701000011"}}},
          {"role", {{"id", 4}, {"name", "Stylist"}, {"slug", "stylist"}}}},
         {{"id", 72}, {"business_id", kSalonId}, {"user_id", 12}, {"name", "Peter Okot"},
          {"user", {{"id", 12}, {"name", "Peter Okot"}, {"phone_number", "+256701000012"}}},
          {"role", {{"id", 5}, {"name", "Barber"}, {"slug", "barber"}}}}});
    // Bookings refer to these by position and not by id, so reordering them changes what every
    // booking contains, its price and its length.
    const Json services[] = {
        {{"id", 401}, {"business_id", kSalonId}, {"price", 60000}, {"duration_minutes", 90}, {"product", {{"id", 801}, {"name", "Hair braiding"}}}},
        {{"id", 402}, {"business_id", kSalonId}, {"price", 25000}, {"duration_minutes", 45}, {"product", {{"id", 802}, {"name", "Manicure"}}}},
        {{"id", 403}, {"business_id", kSalonId}, {"price", 15000}, {"duration_minutes", 30}, {"product", {{"id", 803}, {"name", "Beard trim"}}}}};
    // A compact row from which a full appointment is worked out. The day counts from today,
    // firstService is a position in the services array, and services is how many to take from
    // there on.
    struct Booking {
        int days, hour, minute;
        const char* status;
        const char* customer;
        int firstService, services;
    };
    // The status texts must be spelled as in the moves table below, which compares them literally.
    // Bookings are numbered from 1 in this order.
    const Booking bookings[] = {
        {0, 9, 0, "completed", "Grace Auma", 0, 1},       {0, 14, 5, "pending", "Sarah Nabirye", 0, 2},
        {0, 16, 30, "accepted", "John Mugisha", 2, 1},    {1, 10, 0, "pending", "Esther Akello", 1, 1},
        {2, 11, 15, "accepted", "Moses Kato", 2, 1},      {3, 15, 0, "pending", "Joan Atim", 0, 1},
        {5, 9, 30, "accepted", "Ruth Nambi", 1, 2},       {-1, 13, 0, "completed", "Brenda Kyomuhendo", 0, 1},
        {-2, 10, 30, "cancelled", "Ivan Ssempa", 1, 1},   {-3, 12, 0, "rejected", "Diana Nakitto", 2, 1},
        {-4, 17, 0, "no_show", "Paul Wasswa", 0, 1},      {-6, 8, 45, "in_progress", "Agnes Tumusiime", 1, 1}};
    int id = 1;
    for (const Booking& b : bookings) {
        Json list = Json::array();
        double price = 0;
        int minutes = 0;
        for (int k = 0; k < b.services; ++k) {
            // The index wraps at 3, the length of the services array, and has to change with it.
            // Booking 2 starts at 0 and takes two: 60000 + 25000 = 85000 and 90 + 45 = 135
            // minutes, so it runs from 14:05 to 16:20.
            const Json& s = services[(b.firstService + k) % 3];
            list.push_back(s);
            price += s["price"].get<double>();
            minutes += s["duration_minutes"].get<int>();
        }
        Json a{{"id", id},
               {"business_id", kSalonId},
               {"customer_id", 500 + id},
               {"scheduled_start", wallClock(b.days, b.hour, b.minute)},
               {"scheduled_end", QDateTime::fromString(QString::fromStdString(wallClock(b.days, b.hour, b.minute)), Qt::ISODate)
                                     .addSecs(minutes * 60).toString("yyyy-MM-ddTHH:mm:ss").toStdString()},
               {"status", b.status},
               {"total_price", price},
               {"total_duration_minutes", minutes},
               {"customer", {{"id", 500 + id}, {"name", b.customer}, {"phone_number", "+25677" + std::to_string(1000000 + id * 1111)}}},
               {"services", list},
               {"business", {{"id", kSalonId}, {"name", "Sample Salon"},
                             {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}}}}};
        if (id == 2) a["customer_notes"] = "First visit; prefers a gentle stylist.";
        // The comma keeps both assignments under the one condition; as two statements without
        // braces the second would apply to pending bookings too. Those have no staff until the
        // accept move sets it. The status is wrapped in a string because comparing char pointers
        // would compare addresses.
        if (std::string(b.status) != "pending") a["assigned_staff_id"] = 71, a["assigned_staff"] = staff[0];
        if (std::string(b.status) == "cancelled") a["cancellation_reason"] = "Customer travelled upcountry.";
        if (std::string(b.status) == "rejected") a["rejection_reason"] = "Fully booked that afternoon.";
        appointments_.append(a);
        // After the loop id is one past the last booking, 13 for these twelve, and the loop that
        // registers the moves uses it as its upper bound.
        ++id;
    }
    // Its services as its price list shows them.
    listingsOf_[kSalonId] = [services] {
        Json list = Json::array();
        for (const Json& s : services) {
            // Works on a copy, so the price list's extra fields do not end up in the captured
            // services. The product's id is also lifted to the top level: service 401 gets
            // product_id 801.
            Json l = s;
            l["product_id"] = s["product"]["id"];
            l["discounted_price"] = 0;
            l["is_discounted"] = false;
            l["is_active"] = true;
            l["is_admin_approved"] = true;
            l["track_inventory"] = false;
            l["unit"] = "Sessions";
            l["currency_id"] = 1;
            l["currency"] = {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}};
            l["product"]["business_id"] = kSalonId;
            list.push_back(l);
        }
        return list;
    };
    // Its three services, its two stylists and the owner, and the people who book.
    homeFigures_[kSalonId] = [this, staffCount = int(staff.size()), serviceCount = int(std::size(services))] {
        QSet<QString> customers;
        for (const Json& a : appointments_) customers.insert(QString::fromStdString(a["customer"].value("name", std::string())));
        return Json{{"products", 0}, {"categories", 0}, {"customers", customers.size()}, {"employees", staffCount + 1},
                    {"services", serviceCount}, {"subscriptions", 0}};
    };
    onSignedIn("GET", "appointments", [this](const Account&, const Request& r) {
        // The business is required in effect: a missing one is empty text, which never equals "3",
        // so the list comes back empty.
        const QString business = r.query.queryItemValue("business_id", QUrl::FullyDecoded);
        // Full decoding turns an escaped comma into a real one before the split. Skipping empty
        // parts makes a missing status an empty list, which means no filter; otherwise it would
        // hold one empty text that matches no booking.
        const QStringList statuses = r.query.queryItemValue("status", QUrl::FullyDecoded).split(',', Qt::SkipEmptyParts);
        const QString date = r.query.queryItemValue("date", QUrl::FullyDecoded);
        Json list = Json::array();
        for (const Json& a : appointments_) {
            if (business != QString::number(a.value("business_id", 0))) continue;
            if (!statuses.isEmpty() && !statuses.contains(QString::fromStdString(a.value("status", "")))) continue;
            // A prefix test on the local start time, so a yyyy-MM-dd date selects that whole day.
            if (!date.isEmpty() && !QString::fromStdString(a.value("scheduled_start", "")).startsWith(date)) continue;
            list.push_back(a);
        }
        return CannedResponse::json({{"data", list}});
    });
    onSignedIn("GET", QStringLiteral("business/%1/staff-for-services").arg(kSalonId),
               [staff](const Account&, const Request&) { return CannedResponse::json({{"data", staff}}); });
    // One allowed change of a booking: action is the last part of the path, from lists the
    // statuses it may start in, separated by commas, to is the new status, and done is the message
    // sent back.
    struct Move {
        const char* action;
        const char* from;
        const char* to;
        const char* done;
    };
    // The usual path goes from pending through accepted and in_progress to completed. No row
    // starts from completed, rejected, cancelled or no_show, so a booking that reaches one of them
    // stays there.
    const Move moves[] = {{"accept", "pending", "accepted", "Appointment accepted"},
                          {"reject", "pending", "rejected", "Appointment rejected"},
                          {"cancel", "pending,accepted", "cancelled", "Appointment cancelled"},
                          {"start", "accepted", "in_progress", "Appointment started"},
                          {"complete", "in_progress", "completed", "Appointment completed"},
                          {"mark-no-show", "accepted", "no_show", "Marked as no-show"}};
    // Registers every action for every booking, twelve times six routes. The current status is
    // checked when a request arrives and not here, because earlier moves will have changed it by
    // then.
    for (int n = 1; n < id; ++n)
        for (const Move& m : moves)
            onSignedIn("POST", QStringLiteral("appointments/%1/%2").arg(n).arg(m.action), [this, n, m, staff](const Account&, const Request& r) {
                for (Json& a : appointments_) {
                    if (a.value("id", 0) != n) continue;
                    // Splitting compares whole status words, so cancel accepts "pending" and
                    // "accepted" and nothing that merely contains them. Repeating a move fails
                    // here with 422, since its target status is not in its own from list.
                    if (!QString::fromLatin1(m.from).split(',').contains(QString::fromStdString(a.value("status", ""))))
                        return said("This appointment cannot be changed that way now.", 422);
                    if (std::string(m.action) == "accept") {
                        const Json& who = r.json.contains("assigned_staff_id") ? r.json["assigned_staff_id"] : Json();
                        const Json* member = nullptr;
                        // The id must be the JSON number 71 or 72; its text or a missing key
                        // matches nobody. The refusal returns before anything is written, so the
                        // booking stays pending without staff.
                        for (const Json& s : staff)
                            if (s["id"] == who) member = &s;
                        if (!member) return said("Choose a staff member who offers this service.", 422);
                        a["assigned_staff_id"] = (*member)["id"];
                        a["assigned_staff"] = *member;
                    }
                    // Without a reason in the body an empty text is stored, so the key is present
                    // after a rejection; cancelling works the same way.
                    if (std::string(m.action) == "reject") a["rejection_reason"] = r.json.value("rejection_reason", "");
                    if (std::string(m.action) == "cancel") a["cancellation_reason"] = r.json.value("cancellation_reason", "");
                    // Written after all the checks, and on the stored appointment itself, so the
                    // reply and later list requests show the same state.
                    a["status"] = m.to;
                    return CannedResponse::json({{"message", m.done}, {"data", a}});
                }
                return said("Appointment not found", 404);
            });
}

}  // namespace demo
