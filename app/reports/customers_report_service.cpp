/*
 * Turns the server's customer list into the figures of the customers report. Control runs from
 * fetchCustomersReport, which asks the server, through readAnswer, which finds the list and reads
 * it record by record, to processCustomerData, which counts and sorts in memory. Records are held
 * by shared pointers to constant data, so one customer can stand in several lists without being
 * copied. toExportMap writes the finished result back to JSON. The state shared between calls is
 * the replaceable clock behind nowMicros, which decides who counts as inactive.
 */
#include "reports/customers_report_service.h"

#include "documents/report_figures.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <chrono>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// The static sits inside a function so that it exists at first use, whatever order other statics
// are built in. It starts empty, which nowMicros takes to mean the system clock.
std::function<int64_t()>& reportClock() {
    static std::function<int64_t()> clock;
    return clock;
}

// A text field: text, null or absent; anything else spoils the load.
bool readText(const Json& o, const char* key, std::optional<QString>* out, QString* error) {
    const auto it = o.find(key);
    // Absent and null both succeed and leave out untouched, so the field stays unset and the load
    // goes on.
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) {
        if (error) *error = QStringLiteral("\"%1\" is not text").arg(QLatin1String(key));
        return false;
    }
    *out = QString::fromStdString(it->get<std::string>());
    return true;
}

// Its text form as a decimal integer; none when that is not one.
std::optional<int64_t> readId(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    // A string gives its content and anything else its JSON text; the whole of it must then parse
    // as an integer. " 42 " gives 42, while the number 42.0 dumps as "42.0" and gives none. An
    // unreadable id does not fail the record, unlike a text field of the wrong type.
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// One pass that keeps the extreme record, or a null pointer when the list is empty. The comparison
// is strict, so on a tie the later record wins: with balances 50, 80, 80 the greatest is the
// second 80.
template <class Key>
CustomerRecord lastOfExtremes(const QList<CustomerRecord>& list, Key key, bool greatest) {
    CustomerRecord kept;
    for (const CustomerRecord& next : list) {
        if (!kept) {
            kept = next;
            continue;
        }
        const bool keep = greatest ? key(*kept) > key(*next) : key(*kept) < key(*next);
        if (!keep) kept = next;
    }
    return kept;
}

}  // namespace

std::optional<ReportInstant> ReportInstant::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?(?:[.,](\d+))?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QString fraction = m.captured(7);
    // Taken before the padding below, which would make every fraction look six digits long.
    const bool hadMicros = fraction.size() > 3;
    // Padding on the right and cutting to six digits turns the fraction into microseconds: "5"
    // becomes 500000, so 500 ms and 0 micros; "1234567" becomes 123456, so 123 ms and 456 micros.
    fraction = (fraction + QStringLiteral("000000")).left(6);
    const int ms = fraction.left(3).toInt();
    // Groups that took no part in the match are empty and toInt gives 0 for them, so a bare date
    // means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    ReportInstant out;
    out.micros = fraction.mid(3, 3).toInt();
    out.hadMicros = hadMicros;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        out.time = QDateTime(date, time);  // local time
    } else {
        // Seconds east of UTC. For +05:30 the digits are 0530, giving 5 * 3600 + 30 * 60 = 19800,
        // so 10:00 there is stored as 04:30 UTC. After a bare +05 the minute part is empty and
        // counts as 0.
        int offset = 0;
        if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
            QString digits = zone.mid(1);
            digits.remove(QLatin1Char(':'));
            offset = digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60;
            if (zone.startsWith(QLatin1Char('-'))) offset = -offset;
        }
        out.time = QDateTime(date, time, QTimeZone(offset)).toUTC();
    }
    // An offset too large for QTimeZone makes the whole time invalid and is refused here.
    if (!out.time.isValid()) return std::nullopt;
    return out;
}

// Writes a form that parse accepts. The micros are padded to three digits, so 7 comes out as 007,
// and Z is added for UTC, while local time goes without a zone, just as parse expects it.
QString ReportInstant::toIsoText() const {
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (hadMicros) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    if (time.timeSpec() == Qt::UTC) text += QLatin1Char('Z');
    return text;
}

std::optional<CustomerReportData> CustomerReportData::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("a customer is not an object");
        return std::nullopt;
    }
    CustomerReportData c;
    if (!readText(json, "name", &c.name, error) || !readText(json, "phone_number", &c.phoneNumber, error) ||
        !readText(json, "email", &c.email, error))
        return std::nullopt;
    if (!readText(json, "profile_pic", &c.profilePic, error)) return std::nullopt;
    // The second key is consulted when the first is absent or null. An empty string counts as a
    // value and keeps profile_image from being read.
    if (!c.profilePic && !readText(json, "profile_image", &c.profilePic, error)) return std::nullopt;
    // Hands out a reference into json or to one static null, so a missing key reaches the figure
    // parsers as null and nothing is copied.
    const auto at = [&](const char* key) -> const Json& {
        static const Json kNull;
        const auto it = json.find(key);
        return it == json.end() ? kNull : *it;
    };
    c.walletBalance = ReportFigures::parseDouble(at("wallet_balance"));
    c.orderCount = ReportFigures::parseInt(at("order_count"));
    std::optional<QString> last;
    if (!readText(json, "last_order_date", &last, error)) return std::nullopt;
    // Text that is no date leaves lastOrderDate unset without failing the record; isInactiveAt
    // then counts the customer as inactive.
    if (last) c.lastOrderDate = ReportInstant::parse(*last);
    c.userId = readId(json, "user_id");
    c.businessUserId = readId(json, "business_user_id");
    return c;
}

// Missing values are written as null, so the same nine keys appear for every customer. A picture
// read from profile_image goes out as profile_pic.
Json CustomerReportData::toJson() const {
    const auto text = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); };
    Json j = Json::object();
    j["name"] = text(name);
    j["phone_number"] = text(phoneNumber);
    j["email"] = text(email);
    j["profile_pic"] = text(profilePic);
    j["wallet_balance"] = walletBalance;
    j["order_count"] = orderCount;
    j["last_order_date"] = lastOrderDate ? Json(lastOrderDate->toIsoText().toStdString()) : Json(nullptr);
    j["user_id"] = userId ? Json(*userId) : Json(nullptr);
    j["business_user_id"] = businessUserId ? Json(*businessUserId) : Json(nullptr);
    return j;
}

// Passing an empty function brings the system clock back.
void CustomerReportData::setClock(std::function<int64_t()> clock) { reportClock() = std::move(clock); }

int64_t CustomerReportData::nowMicros() {
    if (reportClock()) return reportClock()();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The test is strict: an order exactly 30 days old is still active, and one a microsecond older is
// not.
bool CustomerReportData::isInactiveAt(int64_t now) const {
    return !lastOrderDate || lastOrderDate->microsSinceEpoch() < now - kInactiveMicros;
}

bool CustomerReportData::isInactive() const { return isInactiveAt(nowMicros()); }

bool CustomerReportData::onPlaceholderDomain(const QString& email) {
    // An unset domain hides nothing (every text holds the empty one).
    const QString domain = AppSettings::current().placeholderEmailDomain;
    return !domain.isEmpty() && email.contains(domain);
}

// Concerns display alone: the email field and toJson keep the placeholder address.
std::optional<QString> CustomerReportData::displayEmail() const {
    if (!email || onPlaceholderDomain(*email)) return std::nullopt;
    return email;
}

Json CustomersReportResult::toExportMap() const {
    const auto one = [](const CustomerRecord& c) { return c ? c->toJson() : Json(nullptr); };
    const auto list = [](const QList<CustomerRecord>& l) {
        Json a = Json::array();
        for (const auto& c : l) a.push_back(c->toJson());
        return a;
    };
    Json m = Json::object();
    // nlohmann reads a braced list of pairs that begin with a string as an object, and
    // ordered_json keeps the keys in the order written here.
    m["summary"] = {{"total_customers", totalCustomers},
                    {"total_wallet_balance", totalWalletBalance},
                    {"negative_balance_count", negativeBalanceCount},
                    {"positive_balance_count", positiveBalanceCount},
                    {"inactive_count", inactiveCount}};
    m["highest_balance"] = one(highestBalance);
    m["lowest_balance"] = one(lowestBalance);
    m["most_loyal"] = one(mostLoyal);
    m["negative_balances"] = list(negativeBalances);
    m["inactive_customers"] = list(inactiveCustomers);
    m["all_customers"] = list(allCustomers);
    return m;
}

// The pointers are dereferenced unchecked, so none may be null; readAnswer makes them with
// make_shared. An empty list gives zero counts and null extremes.
CustomersReportResult CustomersReportService::processCustomerData(const QList<CustomerRecord>& customers) {
    CustomersReportResult r;
    r.allCustomers = customers;
    // Read once, so that all customers are measured against the same instant.
    const int64_t now = CustomerReportData::nowMicros();
    for (const CustomerRecord& c : customers) {
        // A balance of zero is neither negative nor positive: -5, 0 and 20 give one of each kind,
        // three customers and a total of 15.
        if (c->walletBalance < 0) r.negativeBalances.append(c);
        if (c->walletBalance > 0) ++r.positiveBalanceCount;
        if (c->isInactiveAt(now)) r.inactiveCustomers.append(c);
        r.totalWalletBalance += c->walletBalance;
    }
    std::stable_sort(r.negativeBalances.begin(), r.negativeBalances.end(),
                     [](const CustomerRecord& a, const CustomerRecord& b) { return a->walletBalance < b->walletBalance; });
    std::stable_sort(r.inactiveCustomers.begin(), r.inactiveCustomers.end(), [](const CustomerRecord& a, const CustomerRecord& b) {
        // Two customers without a date compare as equal, which the sort requires, and the stable
        // sort leaves them in the order of the answer.
        if (!a->lastOrderDate || !b->lastOrderDate) return !a->lastOrderDate && b->lastOrderDate;
        return a->lastOrderDate->microsSinceEpoch() < b->lastOrderDate->microsSinceEpoch();
    });
    r.highestBalance = lastOfExtremes(customers, [](const CustomerReportData& c) { return c.walletBalance; }, true);
    r.lowestBalance = lastOfExtremes(customers, [](const CustomerReportData& c) { return c.walletBalance; }, false);
    r.mostLoyal = lastOfExtremes(customers, [](const CustomerReportData& c) { return c.orderCount; }, true);
    // A greatest count of 0 means nobody has ordered, so no customer is named most loyal.
    if (r.mostLoyal && r.mostLoyal->orderCount == 0) r.mostLoyal.reset();
    r.totalCustomers = int(customers.size());
    r.negativeBalanceCount = int(r.negativeBalances.size());
    r.inactiveCount = int(r.inactiveCustomers.size());
    return r;
}

std::optional<CustomersReportResult> CustomersReportService::readAnswer(const Json& body, QString* error) {
    const auto present = [](const Json& o, const char* key) {
        const auto it = o.find(key);
        return it != o.end() && !it->is_null();
    };
    // The list may stand under data.customers, under customers, as data itself or as the bare
    // body. The check for presence comes first because operator[] on a constant object requires
    // the key to exist.
    const Json& data = body.is_object() && present(body, "data") ? body["data"] : body;
    const Json* list = nullptr;
    if (data.is_object() && present(data, "customers")) list = &data["customers"];
    else if (data.is_array()) list = &data;
    if (!list || !list->is_array()) {
        if (error) *error = QStringLiteral("the answer holds no customer list");
        return std::nullopt;
    }
    QList<CustomerRecord> customers;
    customers.reserve(qsizetype(list->size()));
    for (const Json& element : *list) {
        if (element.is_array() && element.empty()) continue;  // an empty map written as []
        auto c = CustomerReportData::fromJson(element, error);
        // One unreadable customer rejects the whole answer rather than dropping silently out of
        // the totals.
        if (!c) return std::nullopt;
        customers.append(std::make_shared<const CustomerReportData>(std::move(*c)));
    }
    return processCustomerData(customers);
}

void CustomersReportService::fetchCustomersReport(QObject* context, std::optional<int64_t> businessId,
                                                  std::function<void(const CustomersReportFetch&)> done) {
    if (!businessId) {
        // Runs done before this function returns, with failed false and no result, so a caller
        // must not take a missing result for a failure.
        done({});
        return;
    }
    // done is captured by copy, so the callback does not depend on this function's parameters.
    ApiService(context).get(QStringLiteral("reports/customers?business_id=") + QString::number(*businessId), [done](const ApiResponse& r) {
        CustomersReportFetch out;
        if (!r.succeeded() || !r.hasData()) {
            out.failed = true;
            out.error = r.messageToShow(QStringLiteral("The server answered %1").arg(r.statusCode()));
            qDebug().noquote() << QStringLiteral("Error fetching customers report: ") + out.error;
            done(out);
            return;
        }
        QString why;
        out.result = readAnswer(r.data(), &why);
        if (!out.result) {
            out.failed = true;
            // The caller gets a general sentence; the exact reason in why goes to the log.
            out.error = QStringLiteral("The server's answer could not be read");
            qDebug().noquote() << QStringLiteral("Error fetching customers report: ") + why;
        }
        done(out);
    });
}

}  // namespace app
