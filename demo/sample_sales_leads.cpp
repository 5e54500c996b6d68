// The sample shop's sales leads with their engagements, and its reminders:
// five pending leads (one with a British number), two closed and one failed;
// reminders due in two hours, tomorrow and in ten days, one overdue, one
// completed, one made by the back end and one about a lead. Times go out in
// UTC with "Z", as the back end writes them. Changes last while it runs.

#include "sample_backend.h"

#include <QDateTime>

#include <memory>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Converts to UTC before the literal "Z" is added, so the suffix is true for local times too. The
// fixed width matters: the reminder routes sort these strings as text and get the order of time.
std::string zulu(const QDateTime& t) { return t.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzz").toStdString() + "Z"; }

// Takes ids and counts sent as a number or as text: 12 and "12" both give 12. Text such as "12a",
// a fraction, null or another type gives the fallback, so callers pick one that suits a missing
// value.
int intOf(const Json& v, int fallback = 0) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        bool ok = false;
        const int n = QString::fromStdString(v.get<std::string>()).toInt(&ok);
        return ok ? n : fallback;
    }
    return fallback;
}

// Each business's own leads and reminders: the record's business is the one
// the body names.
bool ofBusiness(const Json& record, const Json& body) {
    // The two fallbacks differ on purpose: with -1 against -2, a body that names no business
    // matches no record, not even one that lacks a business itself.
    return intOf(record.value("business_id", Json()), -1) == intOf(body.value("business_id", Json()), -2);
}

// Leads, engagements and reminders held in memory, with the counters that hand out their ids. The
// constructor fills in the samples. Leads are kept newest first, while engagements and reminders
// are appended, so the list routes reverse or sort those two.
struct LeadsState {
    std::vector<Json> leads;
    std::vector<Json> engagements;
    std::vector<Json> reminders;
    int nextLead = 560, nextEngagement = 880, nextReminder = 770;

    LeadsState() {
        const QDateTime now = QDateTime::currentDateTime();
        const Json currency{{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
        struct Seed {
            const char* name;
            const char* phone;
            const char* email;
            double value;
            const char* state;
        };
        // A null phone or email and a value of 0 become JSON null below, so the samples also cover
        // leads with these details left blank.
        const Seed seeds[] = {
            {"Okello Traders", "+256771234567", "orders@okello.example", 2500000, "pending"},
            {"Kampala Hardware", "+256701112233", nullptr, 850000.5, "pending"},
            {"Thames Imports", "+447700900123", "buy@thames.example", 12000000, "pending"},
            {"Mbale Coffee Growers", "+256782345678", nullptr, 4300000, "pending"},
            {"Gulu Schools Supply", nullptr, "stores@gulu.example", 0, "pending"},
            {"Jinja Mills", "+256772000111", nullptr, 6000000, "closed"},
            {"Entebbe Guest House", "+256752333444", "stay@entebbe.example", 1200000, "closed"},
            {"Masaka Bakery", "+256703555666", nullptr, 300000, "failed"},
        };
        int id = 550;
        for (const Seed& s : seeds) {
            const std::string state = s.state;
            // Ids run from 550 to 557, below nextLead. The id also sets the age: 550 was created
            // 10 days ago and 557 17 days ago, which keeps the list newest first. Just one of the
            // three state flags is true.
            Json l{{"id", id}, {"name", s.name}, {"phone_number", s.phone ? Json(s.phone) : Json()},
                   {"email", s.email ? Json(s.email) : Json()}, {"notes", id == 550 ? Json("Met at the Kampala trade fair") : Json()},
                   {"is_pending", state == "pending"}, {"is_closed", state == "closed"}, {"is_failed", state == "failed"},
                   {"potential_money", s.value > 0 ? Json(s.value) : Json()}, {"currency_id", 1}, {"business_id", 1},
                   {"created_by", 1}, {"assigned_to", 1}, {"created_at", zulu(now.addDays(-(id - 540)))},
                   {"engagements_count", 0}, {"status", state}, {"currency", currency},
                   {"creator", {{"id", 1}, {"name", "Sam Owner"}}}, {"assignee", {{"id", 1}, {"name", "Sam Owner"}}}};
            leads.push_back(l);
            ++id;
        }
        // Must come after the leads are filled in, because addEngagement also raises the lead's
        // engagements_count: lead 550 ends with 2 and lead 555 with 1.
        addEngagement(550, 4, "Asked for a quote on 200 crates of soda", now.addDays(3), false, now.addDays(-5));
        addEngagement(550, 2, "Price too high for them this month", std::nullopt, false, now.addDays(-12));
        addEngagement(555, 5, "Signed the supply contract", std::nullopt, true, now.addDays(-2));

        // Appends a reminder due the given number of seconds from now, negative for the past, and
        // returns a pointer for adding further keys. The next push_back may move the vector's
        // elements, so each pointer is used up before this is called again.
        auto reminder = [&](const char* title, const char* type, qint64 seconds, const char* status) {
            Json r{{"id", nextReminder++}, {"business_id", 1}, {"title", title}, {"type", type},
                   {"reminder_date_time", zulu(now.addSecs(seconds))}, {"repeat_period", nullptr}, {"repeat_interval", 1},
                   {"status", status}, {"is_auto_generated", false}, {"created_at", zulu(now.addDays(-3))},
                   {"created_by", {{"id", 1}, {"name", "Sam Owner"}}}};
            reminders.push_back(r);
            return &reminders.back();
        };
        Json* call = reminder("Call Okello about the quote", "custom", 2 * 3600, "pending");
        (*call)["description"] = "Ask whether they want the 24-bottle crates";
        (*call)["lead"] = leads[0];
        reminder("Pay the shop rent", "payment_due", 26 * 3600, "pending");
        Json* weekly = reminder("Weekly banking", "custom", 10 * 86400, "pending");
        (*weekly)["repeat_period"] = "weekly";
        // An overdue reminder is stored as "pending" with a date in the past; no status of its own
        // is set.
        reminder("Renew the trading licence", "license_renewal", -2 * 86400, "pending");
        Json* done = reminder("Grace's birthday cake", "customer_birthday", -8 * 86400, "completed");
        (*done)["completed_at"] = zulu(now.addDays(-8));
        Json* automatic = reminder("Monthly stock take", "stock_take", 5 * 86400, "pending");
        (*automatic)["is_auto_generated"] = true;
        (*automatic)["repeat_period"] = "monthly";
        (*automatic)["created_by"] = nullptr;
    }

    // Appends the engagement and keeps the lead's count in step. It leaves the lead's state flags
    // alone; the create route changes those when the engagement closes the lead.
    void addEngagement(int leadId, int rating, const char* notes, std::optional<QDateTime> next, bool closing, const QDateTime& at) {
        engagements.push_back({{"id", nextEngagement++}, {"lead_id", leadId}, {"rating", rating}, {"notes", notes},
                               {"was_closing_engagement", closing},
                               {"next_followup_date", next ? Json(zulu(*next)) : Json()}, {"created_by", 1},
                               {"created_at", zulu(at)}, {"creator", {{"id", 1}, {"name", "Sam Owner"}}}, {"reminders", Json::array()}});
        for (Json& l : leads)
            if (l["id"] == leadId) l["engagements_count"] = l["engagements_count"].get<int>() + 1;
    }

    // Finds a lead by an id sent as a number or as text, or returns null. An unreadable id becomes
    // -1, which no lead has. The pointer goes into the vector, so it must not be kept across an
    // insert or an erase in leads.
    Json* lead(const Json& id) {
        for (Json& l : leads)
            if (l["id"] == intOf(id, -1)) return &l;
        return nullptr;
    }
    Json* reminder(const Json& id) {
        for (Json& r : reminders)
            if (r["id"] == intOf(id, -1)) return &r;
        return nullptr;
    }
};

// One page of `rows` as the paged lists read it.
CannedResponse page(const std::vector<Json>& rows, const Json& body) {
    // Both values are raised to at least 1, which also keeps the division for the last page from
    // dividing by zero.
    const int per = std::max(1, intOf(body.value("per_page", Json()), 15));
    const int at = std::max(1, intOf(body.value("page", Json()), 1));
    Json data = Json::array();
    for (int i = (at - 1) * per; i < int(rows.size()) && i < at * per; ++i) data.push_back(rows[i]);
    // Rounds up: 8 rows at 5 per page give (8 + 4) / 5 = 2 pages, and page 2 holds rows 5 to 7. An
    // empty list still reports one page, and a page past the end comes back with no rows.
    const int last = std::max(1, (int(rows.size()) + per - 1) / per);
    return CannedResponse::json({{"data", data}, {"meta", {{"current_page", at}, {"last_page", last}, {"per_page", per},
                                                           {"total", rows.size()}}}});
}

CannedResponse refused(const char* text, int status = 422) { return CannedResponse::json({{"message", text}}, status); }

}  // namespace

void SampleBackend::addSalesLeadsRoutes() {
    // Every handler captures this pointer by value, so they all work on the same records and the
    // state lives as long as a handler does.
    auto st = std::make_shared<LeadsState>();
    onSignedIn("POST", "leads/list", [st](const Account&, const Request& r) {
        const std::string mode = r.json.value("mode", "pending");
        std::vector<Json> rows;
        for (const Json& l : st->leads) {
            // The state is worked out from the flags, since those are what an update or a closing
            // engagement changes. Closed is tested before failed.
            const std::string state = l["is_closed"].get<bool>() ? "closed" : l["is_failed"].get<bool>() ? "failed" : "pending";
            if (state == mode && ofBusiness(l, r.json)) rows.push_back(l);
        }
        return page(rows, r.json);
    });
    onSignedIn("POST", "leads/create", [st](const Account& a, const Request& r) {
        const std::string name = r.json.value("name", "");
        // Trimming is for the check alone: a name of blanks is refused before an id is used up,
        // while an accepted name is stored as it was sent.
        if (QString::fromStdString(name).trimmed().isEmpty()) return refused("The name field is required.");
        Json l{{"id", st->nextLead++}, {"business_id", intOf(r.json.value("business_id", Json()), 1)}, {"name", name}, {"is_pending", true}, {"is_closed", false},
               {"is_failed", false}, {"currency_id", 1}, {"engagements_count", 0}, {"status", "pending"},
               {"created_at", zulu(QDateTime::currentDateTime())},
               {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
               {"created_by", a.id}, {"creator", {{"id", a.id}, {"name", a.name.toStdString()}}}};
        for (const char* k : {"phone_number", "email", "notes", "potential_money"})
            if (r.json.contains(k)) l[k] = r.json[k];
        // New leads go to the front so that page 1 shows them first.
        st->leads.insert(st->leads.begin(), l);
        return CannedResponse::json({{"message", "Lead created"}, {"data", l}}, 201);
    });
    onSignedIn("POST", "leads/update", [st](const Account&, const Request& r) {
        Json* l = st->lead(r.json.value("id", Json()));
        if (!l) return refused("Lead not found", 404);
        // Only these keys can be changed, so a body cannot replace the id, the business or the
        // engagement count. A key left out keeps its value.
        for (const char* k : {"name", "phone_number", "email", "notes", "potential_money", "is_pending", "is_closed", "is_failed"})
            if (r.json.contains(k)) (*l)[k] = r.json[k];
        return CannedResponse::json({{"message", "Lead updated"}, {"data", *l}});
    });
    onSignedIn("POST", "leads/delete", [st](const Account&, const Request& r) {
        const int id = intOf(r.json.value("id", Json()), -1);
        for (auto it = st->leads.begin(); it != st->leads.end(); ++it)
            if ((*it)["id"] == id) {
                // Returns straight after the erase, because the iterator is no longer valid for
                // another step of the loop.
                st->leads.erase(it);
                return CannedResponse::json({{"message", "Lead deleted"}});
            }
        return refused("Lead not found", 404);
    });
    onSignedIn("POST", "lead_engagements/list", [st](const Account&, const Request& r) {
        const int lead = intOf(r.json.value("lead_id", Json()), -1);
        std::vector<Json> rows;
        // Walks backwards, so the engagement added last is listed first.
        for (auto it = st->engagements.rbegin(); it != st->engagements.rend(); ++it)
            if ((*it)["lead_id"] == lead) rows.push_back(*it);
        return page(rows, r.json);
    });
    onSignedIn("POST", "lead_engagements/create", [st](const Account&, const Request& r) {
        Json* l = st->lead(r.json.value("lead_id", Json()));
        if (!l) return refused("Lead not found", 404);
        // Missing notes read as "" and are refused too. The read of r.json["notes"] below relies
        // on this, as the key must exist when a const object is indexed.
        if (QString::fromStdString(r.json.value("notes", "")).trimmed().isEmpty()) return refused("The notes field is required.");
        std::optional<QDateTime> next;
        if (r.json.contains("next_followup_date"))
            next = QDateTime::fromString(QString::fromStdString(r.json["next_followup_date"].get<std::string>()), Qt::ISODateWithMs);
        const bool closing = r.json.value("was_closing_engagement", false);
        // The pointer l stays valid across this call, which appends to engagements and not to
        // leads. The notes' characters belong to a temporary that lasts until the call ends, by
        // when they are copied into the record.
        st->addEngagement((*l)["id"].get<int>(), intOf(r.json.value("rating", Json()), 3), r.json["notes"].get<std::string>().c_str(),
                          next, closing, QDateTime::currentDateTime());
        if (closing) {
            (*l)["is_pending"] = false;
            (*l)["is_closed"] = true;
            (*l)["is_failed"] = false;
        }
        // Comes after the closing step and the new engagement, so the lead copied into the
        // reminder already has its new flags and count. Later edits of the lead do not reach that
        // copy.
        if (next) {
            // The back end's follow-up reminder.
            st->reminders.push_back({{"id", st->nextReminder++}, {"business_id", (*l)["business_id"]},
                                     {"title", "Follow up with " + (*l)["name"].get<std::string>()}, {"type", "custom"},
                                     {"reminder_date_time", zulu(*next)}, {"status", "pending"}, {"is_auto_generated", true},
                                     {"created_at", zulu(QDateTime::currentDateTime())}, {"lead", *l}});
        }
        return CannedResponse::json({{"message", "Engagement added"}, {"data", st->engagements.back()}}, 201);
    });

    onSignedIn("POST", "reminders/list", [st](const Account&, const Request& r) {
        std::vector<Json> rows;
        // Without a status in the body, reminders of every status are listed.
        for (const Json& m : st->reminders)
            if ((!r.json.contains("status") || m["status"] == r.json["status"]) && ofBusiness(m, r.json)) rows.push_back(m);
        std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return a["reminder_date_time"].get<std::string>() < b["reminder_date_time"].get<std::string>();
        });
        return page(rows, r.json);
    });
    onSignedIn("POST", "reminders/upcoming", [st](const Account&, const Request& r) {
        std::vector<Json> rows;
        for (const Json& m : st->reminders)
            if (m["status"] == "pending" && ofBusiness(m, r.json)) rows.push_back(m);
        // Soonest first, and sorted before the limit is applied, so the cut drops the latest ones.
        // The overdue sample is still pending and therefore leads the list.
        std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return a["reminder_date_time"].get<std::string>() < b["reminder_date_time"].get<std::string>();
        });
        const int limit = std::max(1, intOf(r.json.value("limit", Json()), 5));
        Json data = Json::array();
        for (int i = 0; i < int(rows.size()) && i < limit; ++i) data.push_back(rows[i]);
        return CannedResponse::json({{"data", data}});
    });
    // Shared by create and update: a null `into` makes a new reminder, otherwise the one pointed
    // to is edited. Work is done on a copy that is stored at the end, so a refused title or date
    // changes nothing and uses up no id.
    auto save = [st](const Account& a, const Request& r, Json* into) {
        const QString title = QString::fromStdString(r.json.value("title", "")).trimmed();
        if (title.isEmpty()) return refused("The title field is required.");
        const auto when = QDateTime::fromString(QString::fromStdString(r.json.value("reminder_date_time", "")), Qt::ISODateWithMs);
        if (!when.isValid()) return refused("The reminder date time field must be a valid date.");
        Json m = into ? *into : Json{{"id", st->nextReminder++}, {"business_id", intOf(r.json.value("business_id", Json()), 1)},
                                     {"status", "pending"}, {"is_auto_generated", false},
                                     {"created_at", zulu(QDateTime::currentDateTime())},
                                     {"created_by", {{"id", a.id}, {"name", a.name.toStdString()}}}};
        m["title"] = title.toStdString();
        m["reminder_date_time"] = zulu(when);
        // An edit that leaves a key out keeps what the reminder holds.
        auto take = [&](const char* k, const Json& absent) {
            if (r.json.contains(k)) m[k] = r.json[k];
            else if (!into) m[k] = absent;
        };
        take("description", Json());
        take("type", Json("custom"));
        take("repeat_period", Json());
        take("repeat_interval", Json(1));
        if (into) *into = m;
        else st->reminders.push_back(m);
        return CannedResponse::json({{"message", "Saved"}, {"data", m}}, into ? 200 : 201);
    };
    onSignedIn("POST", "reminders/create", [save](const Account& a, const Request& r) { return save(a, r, nullptr); });
    onSignedIn("POST", "reminders/update", [st, save](const Account& a, const Request& r) {
        Json* m = st->reminder(r.json.value("id", Json()));
        if (!m) return refused("Reminder not found", 404);
        // Reads the flag as a bool without a fallback, so every place that adds a reminder has to
        // set is_auto_generated.
        if ((*m)["is_auto_generated"].get<bool>()) return refused("Auto-generated reminders cannot be edited");
        return save(a, r, m);
    });
    onSignedIn("POST", "reminders/mark_complete", [st](const Account&, const Request& r) {
        Json* m = st->reminder(r.json.value("id", Json()));
        if (!m) return refused("Reminder not found", 404);
        if ((*m)["status"] != "pending" && (*m)["status"] != "overdue") return refused("This reminder is not pending");
        // Follow-up reminders are stored without this key. Indexing a non-const object adds it as
        // null, so they count as not repeating and are completed below.
        const Json period = (*m)["repeat_period"];
        if (period.is_string()) {
            // A repeating reminder moves on to its next occurrence.
            QDateTime when = QDateTime::fromString(QString::fromStdString((*m)["reminder_date_time"].get<std::string>()), Qt::ISODateWithMs);
            // Steps on from the due date, not from today, and leaves the status pending. Weekly
            // with an interval of 2 adds 14 days; monthly from 31 January lands on the last day of
            // February. Any period other than the three named counts as yearly.
            const int n = std::max(1, intOf((*m)["repeat_interval"], 1));
            const std::string p = period.get<std::string>();
            when = p == "daily" ? when.addDays(n) : p == "weekly" ? when.addDays(7 * n) : p == "monthly" ? when.addMonths(n) : when.addYears(n);
            (*m)["reminder_date_time"] = zulu(when);
        } else {
            (*m)["status"] = "completed";
            (*m)["completed_at"] = zulu(QDateTime::currentDateTime());
        }
        return CannedResponse::json({{"message", "Reminder marked as complete"}, {"data", *m}});
    });
}

}  // namespace demo
