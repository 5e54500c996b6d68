// The sample golf club: a sports business whose green fees differ by weekday
// for members, with rates for guests and minors, a range fee and an annual
// subscription. Three members carry cards (one paid up, one with the annual
// fee outstanding, one minor); the day's check-ins and the history list by
// filter, each session reads back by id, and a scanned session code is
// checked: valid when a fee was paid, "today" when made today.

#include "sample_backend.h"

#include <QDateTime>
#include <QSet>
#include <QUrlQuery>

#include <memory>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// The id ties the club together: the membership JSON, the home figures and the business checks in
// the routes below compare against or emit this number. A request naming another business, or
// none, gets an error or an empty list from the routes that check it.
constexpr int kGolfId = 6;

// One row of the fixed member table. The text fields point at string literals, so a copy of the
// struct stays valid for the whole run, which is why the route handlers capture members by value.
struct GolfMember {
    // Two ids run side by side: this one names the membership in the club and goes into member
    // paths and "business_user_id", while userId names the platform account. The first row is
    // membership 601 for user 6001.
    int id;
    int userId;
    // The search and the route paths read this table's text with fromLatin1, so names, user names
    // and phones must stay plain ASCII to match what a client sends.
    const char* name;
    const char* userName;
    const char* phone;
    bool annualPaid;
    // Null when there is no expiry date to show, and memberJson turns that into a JSON null.
    const char* expires;
};

// Search, user name lookup, check-in and the home figures all read this one table, so a new row
// gets its routes and is counted without further edits. Ids must stay unique, because the lookups
// match on id and on userId.
const GolfMember kMembers[] = {
    {601, 6001, "Grace Namutebi", "grace.namutebi", "+256772100200", true, nullptr},
    {602, 6002, "Peter Ssali", "peter.ssali", "+256701300400", false, "2026-01-31"},
    {603, 6003, "Tom Kato (Junior)", "tom.kato", "+256752500600", true, nullptr},
};

Json memberJson(const GolfMember& m) {
    // The user block repeats the name and phone inside the member object, and golfPersonJson lifts
    // that block out as it is. The fee status follows from annualPaid alone: member 602 shows
    // 150000 due and the others 0. The expiry is tested before it is wrapped because a null char
    // pointer must not be turned into a string.
    return {{"id", m.id},
            {"business_id", kGolfId},
            {"user_id", m.userId},
            {"name", m.name},
            {"user", {{"id", m.userId}, {"name", m.name}, {"username", m.userName}, {"phone_number", m.phone},
                      {"email", std::string(m.userName) + "@mail.example"}}},
            {"role", {{"id", 7}, {"slug", "customer"}, {"name", "Customer"}}},
            {"permissions", Json::array()},
            {"fee_status", {{"is_annual_subscription_paid", m.annualPaid},
                            {"annual_subscription_expires", m.expires ? Json(m.expires) : Json()},
                            {"has_non_member_access", false},
                            {"has_session_today", false},
                            {"is_green_fees_paid_today", false},
                            {"is_range_fees_paid_today", false},
                            {"total_due", m.annualPaid ? 0 : 150000}}}};
}

// A local stamp `days` from today at `hour`:`minute`, as the back end writes it.
std::string stamp(int days, int hour, int minute) {
    // Adding days on the date rather than seconds on a time keeps the hour as given and crosses
    // month ends correctly: -9 on the 4th lands in the month before.
    const QDateTime t(QDate::currentDate().addDays(days), QTime(hour, minute));
    // The date has to come first as yyyy-MM-dd, because isTodays compares just that prefix.
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The green and range flags say what was paid, while the two fees say what the rate was, and both
// are written out whatever the flags say. Days count from today, so 0 is today and -3 three days
// ago.
Json sessionJson(int id, const char* name, const char* phone, bool member, bool green, bool range, double greenFee,
                 double rangeFee, int days, int hour, int minute, const char* image = nullptr) {
    // Only fees marked as paid enter the total. Session 712 paid both, 50000 + 15000 = 65000;
    // session 709 paid the range fee alone and totals 15000 although its green fee reads 80000;
    // session 708 paid neither and totals 0.
    const double total = (green ? greenFee : 0) + (range ? rangeFee : 0);
    Json s = {{"id", id},
              {"business_id", kGolfId},
              {"user_id", member ? Json(6000 + id % 10) : Json()},
              {"is_member", member},
              {"phone_number", phone},
              {"payments", Json::array()},
              {"card_id", nullptr},
              {"user_name", name},
              {"profile_image", image ? Json(image) : Json()},
              {"is_green_fees_paid", green},
              {"is_annual_sub_paid", member},
              {"is_range_fees_paid", range},
              {"green_fees_amount", greenFee},
              {"range_fees_amount", rangeFee},
              {"annual_subscription_amount", 0},
              {"total_amount", total},
              {"created_at", stamp(days, hour, minute)},
              {"updated_at", stamp(days, hour, minute)},
              {"created_by_id", 1},
              {"created_by_name", "Sam Owner"},
              {"pos_operator_id", id % 2 ? Json(44) : Json()},
              {"pos_operator_name", id % 2 ? Json("Front Desk") : Json()}};
    return s;
}

// Builds the starting list with the newest session first and ids falling from 712 to 702. The list
// route pages through it in this order without sorting, and makeSession keeps the order by putting
// new sessions at the front.
QList<Json> seedSessions() {
    QList<Json> all;
    // Today, newest first.
    all << sessionJson(712, "Grace Namutebi", "+256772100200", true, true, true, 50000, 15000, 0, 15, 40);
    all << sessionJson(711, "Daniel Otim", "+256783111222", false, true, false, 80000, 15000, 0, 14, 5);
    // A minor who is also a member: is_member is true, yet the fee is the minors' 20000 rather
    // than the weekday rate.
    all << sessionJson(710, "Tom Kato (Junior)", "+256752500600", true, true, false, 20000, 15000, 0, 11, 20);
    all << sessionJson(709, "Aisha Nakku", "+256704555666", false, false, true, 80000, 15000, 0, 10, 15);
    // The one seeded session with no fee paid, which makes it the case that the validate route
    // answers with is_valid false.
    all << sessionJson(708, "Peter Ssali", "+256701300400", true, false, false, 50000, 15000, 0, 8, 30);
    all << sessionJson(707, "Brian Mugisha", "+256772777888", false, true, true, 80000, 15000, 0, 7, 10);
    // Earlier days.
    all << sessionJson(706, "Grace Namutebi", "+256772100200", true, true, false, 45000, 15000, -1, 16, 0);
    all << sessionJson(705, "Irene Akello", "+256700999000", false, true, false, 80000, 15000, -2, 9, 45);
    all << sessionJson(704, "Peter Ssali", "+256701300400", true, true, true, 45000, 15000, -3, 13, 30);
    all << sessionJson(703, "Moses Okware", "+256751234567", false, false, true, 80000, 15000, -6, 12, 0);
    all << sessionJson(702, "Grace Namutebi", "+256772100200", true, true, false, 45000, 15000, -9, 8, 15);
    return all;
}

// Empty text, text that is not a whole number and a number too large for 64 bits all give the
// fallback, so callers need no check of their own for a missing query item.
int64_t intOf(const QString& text, int64_t fallback) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok ? v : fallback;
}

// The clock is read on each call while the stamps were fixed when the sessions were made, so a
// session stops being today's once the local date changes. The comparison is on text: "2030-05-04
// 15:40:00" starts with "2030-05-04".
bool isTodays(const Json& s) { return QString::fromStdString(s["created_at"].get<std::string>()).startsWith(QDate::currentDate().toString(Qt::ISODate)); }

}  // namespace

// Starts from the common membership and business objects and overwrites what differs for the club;
// keys not set here keep the value those two give them. The business is built completely before it
// is copied into the membership, so later changes to b would not reach m.
Json SampleBackend::golfMembershipJson(const Account& a) const {
    Json m = membershipJson(a);
    const Json type = {{"id", 12}, {"name", "Sports"}, {"slug", "sports"}, {"parent_id", nullptr}};
    Json b = businessJson();
    b["id"] = kGolfId;
    b["wallet"] = businessWalletJson(kGolfId);
    b["name"] = "Sample Golf Club";
    b["description"] = "An eighteen-hole course with a driving range, by the lake.";
    b["user_name"] = "samplegolfclub";
    b["logo"] = nullptr;
    b["main_business_type_id"] = 12;
    b["main_business_type"] = type;
    b["business_types"] = Json::array({type});
    b["is_product"] = false;
    b["is_service"] = true;
    b["enable_offline_mode"] = false;
    b["modules"] = Json::array();
    // Members pay by weekday in three steps: 40000 from Monday to Wednesday, 45000 on Thursday and
    // Friday, 50000 at the weekend. Guests and minors have one rate for the whole week.
    b["green_fees_members_monday"] = 40000;
    b["green_fees_members_tuesday"] = 40000;
    b["green_fees_members_wednesday"] = 40000;
    b["green_fees_members_thursday"] = 45000;
    b["green_fees_members_friday"] = 45000;
    b["green_fees_members_saturday"] = 50000;
    b["green_fees_members_sunday"] = 50000;
    b["green_fees_non_members"] = 80000;
    b["green_fees_minors"] = 20000;
    b["range_fees"] = 15000;
    // The same 150000 is written out in memberJson, in the subscription-status route and in the
    // refusal of initiate-payment, so a change here has to be made there too.
    b["annual_subscription_fee"] = 150000;
    b["payment_methods"] = {{"cash", true}, {"mobile_money", true}};
    // The offset keeps this membership's id apart from the salon's, which adds 30: account 1 gets
    // 61 here and 31 there.
    m["id"] = 60 + a.id;
    m["business_id"] = kGolfId;
    m["business"] = b;
    return m;
}

// Finds the member whom a body's "business_id" and "user_id" point to and returns both the user
// block and the whole member object. It gives nullopt when the business is not the club or the
// user is not in the table.
std::optional<Json> SampleBackend::golfPersonJson(const Json& body) {
    // A number or its text.
    const auto idAt = [&body](const char* key) -> int64_t {
        // The contains check has to come first, since reading a missing key from a const object is
        // undefined in the JSON library. The -1 it returns matches no id in the table.
        if (!body.is_object() || !body.contains(key)) return -1;
        const Json& v = body[key];
        // A string is taken without its quotes, which dump would keep and the number parser would
        // reject. Both 6 and "6" therefore give 6, while null dumps as "null", fails to parse and
        // gives -1.
        return intOf(QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump()), -1);
    };
    if (idAt("business_id") != kGolfId) return std::nullopt;
    for (const GolfMember& m : kMembers)
        if (idAt("user_id") == m.userId) {
            const Json member = memberJson(m);
            return Json{{"user", member["user"]}, {"business_user", member}};
        }
    return std::nullopt;
}

// Registers the club's routes around one shared list of sessions. The list, visitors and validate
// handlers read it and the check-in handlers passed on at the end add to it, so a check-in shows
// up in the next list request and in the visitor count.
void SampleBackend::addGamingRoutes() {
    // The handlers run after this function has returned, so they hold the list through a shared
    // pointer; a copy in each would hide new check-ins from the others.
    auto sessions = std::make_shared<QList<Json>>(seedSessions());
    homeFigures_[kGolfId] = [] {
        return Json{{"products", 0}, {"categories", 0}, {"customers", int(std::size(kMembers))}, {"members", int(std::size(kMembers))}, {"employees", 1},
                    {"services", 0}, {"subscriptions", int(std::size(kMembers))}};
    };

    onSignedIn("POST", "business_users/search", [](const Account&, const Request& r) {
        // An empty or blank query finds nobody instead of everybody. Names and user names match in
        // any letter case and phones as plain text, each anywhere in the field: "KATO" finds
        // member 603 and "256701" finds member 602.
        const QString query = QString::fromStdString(r.json.value("query", std::string())).trimmed();
        Json list = Json::array();
        for (const GolfMember& m : kMembers)
            if (!query.isEmpty() && (QString::fromLatin1(m.name).contains(query, Qt::CaseInsensitive) ||
                                     QString::fromLatin1(m.phone).contains(query) ||
                                     QString::fromLatin1(m.userName).contains(query, Qt::CaseInsensitive)))
                list.push_back(memberJson(m));
        return CannedResponse::json(list);
    });
    for (const GolfMember& m : kMembers) {
        onSignedIn("GET", QStringLiteral("business_users/by-username/") + QString::fromLatin1(m.userName),
                   [m](const Account&, const Request& r) {
                       // A missing or non-numeric business_id reads as 0 and so gets the same 404
                       // as a wrong one.
                       if (r.query.queryItemValue(QStringLiteral("business_id")).toInt() != kGolfId)
                           return CannedResponse::json({{"message", "Member not found"}}, 404);
                       return CannedResponse::json(memberJson(m));
                   });
        // The platform's view of the same person: it carries the user id and no fee status, and it
        // needs no business_id.
        onSignedIn("GET", QStringLiteral("users/by-username/") + QString::fromLatin1(m.userName), [m](const Account&, const Request&) {
            return CannedResponse::json({{"id", m.userId}, {"name", m.name}, {"username", m.userName}, {"profile_image", nullptr}});
        });
    }
    // A member's page: the year's fee so far.
    for (const GolfMember& m : kMembers)
        onSignedIn("GET", QStringLiteral("business_users/%1/subscription-status").arg(m.id), [m](const Account&, const Request&) {
            // The year's fee is shown as paid in full or not at all, so paid and remaining always
            // add up to 150000.
            return CannedResponse::json({{"annual_fee", 150000}, {"amount_paid_this_year", m.annualPaid ? 150000 : 0},
                                         {"remaining_balance", m.annualPaid ? 0 : 150000}, {"is_fully_paid", m.annualPaid},
                                         {"currency", {{"code", "UGX"}}}});
        });
    // A registered user of the platform who is no member of the club yet.
    onSignedIn("GET", QStringLiteral("users/by-username/sarah.auma"), [](const Account&, const Request&) {
        return CannedResponse::json({{"id", 6101}, {"name", "Sarah Auma"}, {"username", "sarah.auma"}, {"profile_image", nullptr}});
    });

    onSignedIn("GET", "gaming_sessions", [sessions](const Account&, const Request& r) {
        const QString filter = r.query.queryItemValue(QStringLiteral("filter"));
        // Both numbers are raised to at least 1, because a page size of 0 would divide by zero in
        // the last page below and page 0 would start the loop at a negative index.
        const int per = std::max<int64_t>(1, intOf(r.query.queryItemValue(QStringLiteral("per_page")), 16));
        const int at = std::max<int64_t>(1, intOf(r.query.queryItemValue(QStringLiteral("page")), 1));
        QList<Json> chosen;
        for (const Json& s : *sessions) {
            // Another business leaves the loop with nothing chosen, which gives a normal reply
            // with an empty page, not an error.
            if (intOf(r.query.queryItemValue(QStringLiteral("business_id")), 0) != kGolfId) break;
            const bool today = isTodays(s);
            const bool member = s["is_member"].get<bool>();
            // "history" takes every session, today's included, while the three other filters need
            // today's date. An unknown or missing filter selects nothing.
            if ((filter == QLatin1String("all_today") && today) || (filter == QLatin1String("members_today") && today && member) ||
                (filter == QLatin1String("non_members_today") && today && !member) || filter == QLatin1String("history"))
                chosen << s;
        }
        Json data = Json::array();
        // Pages count from 1. With the eleven seeded sessions and 4 per page, page 3 starts at
        // index 8 and stops at the end of the list with three entries; a page past the end is
        // empty.
        for (int i = (at - 1) * per; i < chosen.size() && i < at * per; ++i) data.push_back(chosen[i]);
        // Rounds up: eleven sessions at 4 per page give (11 + 3) / 4 = 3. An empty result would
        // give 0, so it is raised to 1.
        const int last = std::max(1, int((chosen.size() + per - 1) / per));
        return CannedResponse::json({{"data", data},
                                     {"meta", {{"current_page", at}, {"per_page", per}, {"total", chosen.size()}, {"last_page", last}}}});
    });
    for (const Json& s : *sessions) {
        const int id = s["id"].get<int>();
        // The handler keeps the id and searches on each call instead of keeping a position,
        // because every check-in puts a session at the front and shifts the rest.
        onSignedIn("GET", QStringLiteral("gaming_sessions/%1").arg(id), [sessions, id](const Account&, const Request& r) {
            if (r.query.queryItemValue(QStringLiteral("business_id")).toInt() == kGolfId)
                for (const Json& s : *sessions)
                    if (s["id"] == id) return CannedResponse::json(s);
            return CannedResponse::json({{"message", "Session not found"}}, 404);
        });
    }
    // The manager's dashboard: today's visitors, the revenue by source and
    // the members' subscriptions.
    onSignedIn("GET", "golf_stats/visitors", [sessions](const Account&, const Request&) {
        int members = 0, guests = 0;
        // The conditional picks which counter to increase. The six seeded sessions of today count
        // as three members and three walk-ins, and a repeat visit counts again since sessions are
        // counted, not people.
        for (const Json& s : *sessions)
            if (isTodays(s)) ++(s["is_member"].get<bool>() ? members : guests);
        return CannedResponse::json({{"data", {{"members", members}, {"walk_ins", guests}}}});
    });
    onSignedIn("GET", "golf_stats/revenue", [](const Account&, const Request&) {
        return CannedResponse::json({{"data", {{"green_fees", 2850000}, {"range_fees", 465000}, {"subscriptions", 1500000}}}});
    });
    onSignedIn("GET", "golf_stats/members_status", [](const Account&, const Request&) {
        // Fixed numbers that agree with the member table, two paid up and one not; they have to be
        // edited by hand when the table changes.
        return CannedResponse::json({{"data", {{"active", 2}, {"expired", 1}, {"about_to_expire", 0}}}});
    });
    onSignedIn("POST", "gaming_sessions/validate", [sessions](const Account&, const Request& r) {
        // The JSON types must match as well: the number 712 finds its session, the text "712" does
        // not and ends in the 404.
        const Json& id = r.json.contains("id") ? r.json["id"] : Json();
        const Json& business = r.json.contains("business_id") ? r.json["business_id"] : Json();
        if (business != kGolfId) return CannedResponse::json({{"message", "This session belongs to another business"}}, 422);
        for (const Json& s : *sessions) {
            if (s["id"] != id) continue;
            // One paid fee of either kind is enough. Session 709, with only the range fee paid, is
            // valid; session 708 is found but answered with is_valid false and status 200, so a
            // client must read the flag and not just the status.
            const bool paid = s["is_green_fees_paid"].get<bool>() || s["is_range_fees_paid"].get<bool>();
            if (!paid)
                return CannedResponse::json({{"is_valid", false}, {"is_today", isTodays(s)}, {"message", "This session has unpaid fees"}});
            // The date does not decide validity: session 702 from nine days ago is valid with
            // is_today false.
            return CannedResponse::json({{"is_valid", true}, {"is_today", isTodays(s)}, {"session", s}, {"message", "Session is valid"}});
        }
        return CannedResponse::json({{"message", "Session not found"}}, 404);
    });
    addCheckInPayments(sessions);
}

// The check-in's payment: cash and outside payments make the session at
// once; mobile money is a prompt followed by its status; a member whose
// annual fee is outstanding is refused until it is paid or a grace period
// is granted.
void SampleBackend::addCheckInPayments(std::shared_ptr<QList<Json>> sessions) {
    // Holds the membership ids allowed to check in despite an unpaid annual fee. A recorded fee, a
    // completed phone payment and a grace period all end up here, because the member table itself
    // is constant.
    auto graced = std::make_shared<QSet<int>>();
    // One above the highest seeded id, 712, and shared so that both check-in routes draw from the
    // same sequence. Adding seeded sessions means moving this number too.
    auto nextId = std::make_shared<int>(713);
    // Turns a check-in body into a session, puts it in the shared list and returns its new id.
    // Both check-in routes use it, one at once and the other from its payment callback.
    auto makeSession = [sessions, nextId](const Json& body) {
        // A missing or non-numeric membership id becomes 0, which stands for a guest, since no
        // member has that id.
        const int memberId = int(body.value("business_user_id", Json()).is_number() ? body["business_user_id"].get<int>() : 0);
        std::string name = body.value("guest_name", Json()).is_string() ? body["guest_name"].get<std::string>() : "Guest";
        std::string phone = body.value("guest_phone", Json()).is_string() ? body["guest_phone"].get<std::string>() : "";
        // For a known member the table's name and phone replace whatever the body sent.
        for (const GolfMember& m : kMembers)
            if (m.id == memberId) {
                name = m.name;
                phone = m.phone;
            }
        auto amount = [&](const char* key) { return body.value(key, Json()).is_number() ? body[key].get<double>() : 0.0; };
        // Called with id 0, empty texts and midnight only to get the full set of fields; the id,
        // name, phone, user, total and times are overwritten below. The operator fields stay null,
        // since sessionJson fills them for odd ids.
        Json s = sessionJson(0, "", "", memberId != 0, body.value("green_fees_paid", false), body.value("range_fees_paid", false),
                             amount("green_fees_amount"), amount("range_fees_amount"), 0, 0, 0);
        const int id = (*nextId)++;
        const QTime t = QTime::currentTime();
        const std::string now = stamp(0, t.hour(), t.minute());
        s["id"] = id;
        s["user_name"] = name;
        s["phone_number"] = phone;
        s["user_id"] = body.value("user_id", Json());
        // The total is taken from the body and replaces the sum that sessionJson worked out;
        // without the key it is 0.
        s["total_amount"] = body.value("total_amount", Json(0));
        s["created_at"] = s["updated_at"] = now;
        // The front is the place for the newest session, as the list route relies on the stored
        // order.
        sessions->prepend(s);
        return id;
    };
    onSignedIn("POST", "gaming_sessions/create-with-instant-payment", [makeSession](const Account&, const Request& r) {
        if (r.json.value("business_id", Json()) != kGolfId)
            return CannedResponse::json({{"message", "This check-in belongs to another business"}}, 422);
        const int id = makeSession(r.json);
        return CannedResponse::json({{"message", "Gaming session created"}, {"gaming_session_id", id}}, 201);
    });
    onSignedIn("POST", "gaming_sessions/initiate-payment", [makeSession, graced](const Account&, const Request& r) {
        if (r.json.value("business_id", Json()) != kGolfId)
            return CannedResponse::json({{"message", "This check-in belongs to another business"}}, 422);
        const Json who = r.json.value("business_user_id", Json());
        // Refuses only a member with an unpaid fee who is not in graced. Guests match no row and
        // pass. The error code and the details, with the membership id among them, give the client
        // what it needs to ask for the fee.
        for (const GolfMember& m : kMembers)
            if (!m.annualPaid && who == m.id && !graced->contains(m.id))
                return CannedResponse::json({{"message", "Annual subscription must be paid before checking in"},
                                             {"error_code", "ANNUAL_SUB_REQUIRED"},
                                             {"details", {{"member_name", m.name}, {"member_phone", m.phone}, {"annual_fee", 150000},
                                                          {"amount_paid", "0"}, {"balance_remaining", 150000.0},
                                                          {"currency", "UGX"}, {"business_user_id", m.id}}}},
                                            403);
        // The callback gets its own copy of the body, so it does not depend on the request still
        // being there when it runs.
        const Json body = r.json;
        // The session is made inside the callback and not by this handler, so the reply can name
        // only the payment; the session id comes with the callback's result.
        const int payment = startSamplePayment([makeSession, body] { return Json{{"gaming_session_id", makeSession(body)}}; });
        return CannedResponse::json({{"message", "Payment prompt sent"}, {"payment_id", payment}}, 201);
    });
    // The annual fee of the check-in's sheet: recorded at once in cash or by
    // an external payment, a prompt on the phone else. Paid, the member may
    // check in.
    onSignedIn("POST", "business_users/initiate-subscription-payment", [graced](const Account&, const Request& r) {
        const Json who = r.json.value("business_user_id", Json());
        const GolfMember* member = nullptr;
        for (const GolfMember& m : kMembers)
            if (who == m.id) member = &m;
        if (!member || r.json.value("business_id", Json()) != kGolfId)
            return CannedResponse::json({{"message", "Member not found"}}, 404);
        const double amount = r.json.value("amount", Json()).is_number() ? r.json["amount"].get<double>() : 0.0;
        // A missing or non-numeric amount was turned into 0 above, so it is refused here together
        // with zero and negative amounts.
        if (!(amount > 0)) return CannedResponse::json({{"message", "The amount must be greater than 0."}}, 422);
        const GolfMember m = *member;
        // The mere presence of the slug selects the path that records at once; its value is not
        // looked at. Without it, the member enters graced only when the payment's callback runs.
        if (r.json.contains("payment_method_slug")) {
            graced->insert(m.id);
            return CannedResponse::json({{"message", "Recorded"}, {"business_user", memberJson(m)}}, 201);
        }
        const int payment = startSamplePayment([graced, m] {
            graced->insert(m.id);
            return Json{{"business_user", memberJson(m)}};
        });
        return CannedResponse::json({{"message", "Payment prompt sent"}, {"payment_id", payment}}, 201);
    });
    for (const GolfMember& m : kMembers)
        onSignedIn("POST", QStringLiteral("business_users/%1/set-grace-period").arg(m.id), [graced, m](const Account&, const Request& r) {
            // A missing or non-text date gives 422 and leaves graced as it was.
            if (!r.json.value("grace_period_until", Json()).is_string())
                return CannedResponse::json({{"message", "The grace period until field is required."}}, 422);
            graced->insert(m.id);
            return CannedResponse::json({{"message", "Grace period set"}});
        });
}

}  // namespace demo
