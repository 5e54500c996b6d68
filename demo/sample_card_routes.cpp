// The sample back end's card payments and ledger: two saved cards (last four
// digits only), a 3 % card fee, the card road of "orders/create" (its order
// waits for the card's payment, settled as the back end was told), the
// payments of the sales made in the program and about 25 payments of the
// sample shop over the last month (some by the three sample customers) and
// its wallet. The ledger keeps what a list asks for: status, customer,
// recorder, kind, payment types and days.

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace demo {

namespace {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// Answers the card, payment and business wallet requests out of the back end's own state.
// samplePayments builds one list from orders_, walletMoves_ and the generated samplePaymentJson
// entries, giving them a common shape so that paymentKept can filter them alike before the list
// route cuts out a page. Payments are not stored here but rebuilt on each request, so a sale shows
// up once its order in orders_ holds a payment. cardSale feeds that same list by putting its order
// at the front, and addCardRoutes ties the ledger to paths.
constexpr int kCardShopId = 1;
// Payment ids run from here without gaps, 8001 to 8025 with the count below; samplePaymentJson and
// the per-id routes both count from it, so the two stay in step.
constexpr int kFirstPaymentId = 8001;
constexpr int kPaymentCount = 25;

// Reads a field as text, so an id sent as 7 or as "7" compares equal. A missing key, null,
// boolean, fraction, array or object gives an empty string, which paymentKept takes as "not asked
// for". The contains check must come first, since a const Json may not be indexed by an absent
// key.
std::string cardRouteText(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return {};
    const Json& v = o[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

// Goes through the text form, so 2 and "2" both work; text that is empty, not a number or too
// large for an int gives dflt.
int cardRouteInt(const Json& o, const char* key, int dflt) {
    const std::string t = cardRouteText(o, key);
    bool ok = false;
    const int n = QString::fromStdString(t).toInt(&ok);
    return ok ? n : dflt;
}

// Accepts true, 1, "1" and "true"; anything else counts as not set, so sending false does not ask
// for the opposite.
bool cardRouteFlag(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return false;
    const Json& v = o[key];
    return v == Json(true) || v == Json(1) || v == Json("1") || v == Json("true");
}

// The payment's kind ("order_payments", "deposits", "reductions", or none)
// and its way of paying ("entity_wallet", "cash", "mobile_money", "bank").
QString paymentCategory(const Json& p) {
    // The order id decides first, whatever the other flags say. A payment with no order and
    // neither flag has no kind, like the membership fees among the samples.
    if (p.contains("order_id")) return QStringLiteral("order_payments");
    if (p.value("is_deposit", false)) return QStringLiteral("deposits");
    if (p.value("is_deduction", false)) return QStringLiteral("reductions");
    return {};
}

QString paymentWay(const Json& p) {
    // The wallet flag outranks the method: sample i = 3 carries the mobile money slug but counts
    // as entity_wallet. An unlisted or missing slug gives an empty way.
    if (p.value("is_entity_wallet_payment", false)) return QStringLiteral("entity_wallet");
    const std::string slug = p.contains("payment_method") ? cardRouteText(p["payment_method"], "slug") : std::string();
    if (slug == "cash" || slug == "mobile_money") return QString::fromStdString(slug);
    if (slug == "bank_card" || slug == "bank") return QStringLiteral("bank");
    return {};
}

// "payment_types" names kinds and ways; a group left whole (or not named at
// all) keeps every payment, else the payment's kind or way must be named.
bool paymentTypesKeep(const Json& p, const QString& types) {
    static const QSet<QString> kinds{QStringLiteral("order_payments"), QStringLiteral("deposits"), QStringLiteral("reductions")};
    static const QSet<QString> ways{QStringLiteral("entity_wallet"), QStringLiteral("cash"), QStringLiteral("mobile_money"),
                                    QStringLiteral("bank")};
    // Names found in neither set are ignored, and sets make repeated names harmless.
    QSet<QString> namedKinds, namedWays;
    for (const QString& t : types.split(',', Qt::SkipEmptyParts)) {
        if (kinds.contains(t.trimmed())) namedKinds << t.trimmed();
        if (ways.contains(t.trimmed())) namedWays << t.trimmed();
    }
    // Kind and way must both pass: "deposits,cash" keeps only deposits paid in cash. Naming all
    // three kinds equals naming none, which also keeps payments without a kind; naming one or two
    // drops those, because an empty kind is never among the names.
    if (!namedKinds.isEmpty() && namedKinds.size() < kinds.size() && !namedKinds.contains(paymentCategory(p))) return false;
    if (!namedWays.isEmpty() && namedWays.size() < ways.size() && !namedWays.contains(paymentWay(p))) return false;
    return true;
}

// Each filter left empty is skipped and the others must all hold. The payment has to carry
// "status", which is indexed directly; every builder here sets it.
bool paymentKept(const Json& p, const Json& ask) {
    const std::string status = cardRouteText(ask, "status");
    if (!status.empty() && p["status"] != status) return false;
    const std::string user = cardRouteText(ask, "user_id");
    // A walk-in payment has no sender, reads as empty text and so drops out whenever a customer is
    // asked for.
    if (!user.empty() && cardRouteText(p, "sender_user_id") != user) return false;
    const std::string recorder = cardRouteText(ask, "created_by_user_id");
    if (!recorder.empty() && cardRouteText(p, "created_by") != recorder) return false;
    if (cardRouteFlag(ask, "is_deposit") && !p.value("is_deposit", false)) return false;
    if (cardRouteFlag(ask, "is_deduction") && !p.value("is_deduction", false)) return false;
    const std::string types = cardRouteText(ask, "payment_types");
    if (!types.empty() && !paymentTypesKeep(p, QString::fromStdString(types))) return false;
    // The days are the shop's own calendar days, both ends included.
    const QDate day = QDateTime::fromString(QString::fromStdString(cardRouteText(p, "created_at")), Qt::ISODate).toLocalTime().date();
    // A missing or unreadable date is invalid and leaves that end of the range open. The payment's
    // day was taken in local time, so at UTC+3 one stamped 22:30Z falls on the next day.
    const QDate from = QDate::fromString(QString::fromStdString(cardRouteText(ask, "start_date")), Qt::ISODate);
    const QDate to = QDate::fromString(QString::fromStdString(cardRouteText(ask, "end_date")), Qt::ISODate);
    if (from.isValid() && day < from) return false;
    if (to.isValid() && day > to) return false;
    return true;
}

}  // namespace

// Each sample business's own wallet: the shop's is 90, the others' 90 on
// from their business id.
int sampleBusinessWalletId(int businessId) { return businessId == kCardShopId ? 90 : 90 + businessId; }

// Gives a null Json for an id outside 1 to 6; the bound comes from the names list, so a further
// business needs its name there. Business 3 becomes "Sample Salon wallet" with wallet id 93 and a
// balance of 0.
Json sampleBusinessWalletSeed(int businessId) {
    static const char* const kNames[] = {"Sample Shop", "Sample Shop Ntinda", "Sample Salon", "Sample Estates",
                                         "Sample Supplies Ltd", "Sample Golf Club"};
    if (businessId < 1 || businessId > int(std::size(kNames))) return Json();
    return {{"id", sampleBusinessWalletId(businessId)},
            {"user_id", nullptr},
            {"balance", businessId == kCardShopId ? 250000 : 0},
            {"business_id", businessId},
            {"name", std::string(kNames[businessId - 1]) + " wallet"},
            {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
            {"is_blocked", false}};
}

// Looks up by wallet id, not business id: business 4 reads wallet 94.
Json SampleBackend::businessWalletJson(int businessId) const { return sampleWallet(sampleBusinessWalletId(businessId)); }

// Everything but the time follows from i alone, so the same id shows the same payment in the list
// and on its own route.
Json SampleBackend::samplePaymentJson(int i) const {
    static const char* const kStatuses[] = {"successful", "successful", "pending", "successful", "failed"};
    static const char* const kReasons[] = {"Sale at the till", "Wallet top-up", "Wallet deduction", "Membership fee",
                                           "Supplier refund"};
    const int kind = i % 5;  // 0 order, 1 deposit, 2 deduction, 3 plain, 4 order (card)
    const int id = kFirstPaymentId + i;
    Json p{{"id", id}};
    if (kind == 0 || kind == 4) {
        p["order_id"] = 5100 + i;
        p["order"] = {{"id", 5100 + i}, {"order_number", "ORD-" + std::to_string(5100 + i)},
                      {"status", kind == 4 ? "pending" : "completed"}};
    }
    // Must agree with the method object below: odd i gives 2, mobile money, and even i gives 1,
    // cash, unless the kind is a card order.
    p["payment_method_id"] = kind == 4 ? 3 : (i % 2) + 1;
    p["payment_method"] = kind == 4   ? Json{{"id", 3}, {"name", "Bank card"}, {"slug", "bank_card"}}
                          : i % 2     ? Json{{"id", 2}, {"name", "Mobile money"}, {"slug", "mobile_money"}}
                                      : Json{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}};
    // Every third amount gets a half, so fractions occur too: i = 3 gives 1500 * 4 + 0.5 = 6000.5.
    p["amount"] = 1500.0 * (i + 1) + (i % 3 == 0 ? 0.5 : 0);
    // As kind is i % 5, the status depends on the kind alone: i = 1 and i = 6 both give index 4,
    // "failed". Changing either formula shifts which kinds a status filter finds.
    p["status"] = kStatuses[(i * 3 + kind) % 5];
    p["is_deposit"] = kind == 1;
    p["is_deduction"] = kind == 2;
    p["is_entity_wallet_payment"] = i % 7 == 3;
    p["reason"] = kReasons[kind];
    p["currency_id"] = 1;
    p["currency"] = {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}};
    if (p["status"] == "failed") p["reason_for_failure"] = "The customer declined the prompt";
    // A walk-in payer on every third; the others by the three sample customers.
    static const char* const kCustomers[] = {"Grace Auma", "Moses Okello", "Joy Namutebi"};
    if (i % 3 == 0) {
        p["payer_name"] = "Grace Nansubuga";
    } else {
        // Customers change every three payments: i = 1 and 2 belong to 800, i = 4 and 5 to 801, i
        // = 7 and 8 to 802, then 800 again. Only the first of each pair gets a reference, such as
        // REF-908002 for i = 1.
        const int c = (i / 3) % 3;
        if (i % 3 == 1) p["payment_reference"] = "REF-" + std::to_string(900000 + id);
        p["sender_user_id"] = 800 + c;
        p["sender_user"] = {{"id", 800 + c}, {"name", kCustomers[c]}, {"phone_number", "+2567720001" + std::to_string(10 + c)}};
    }
    p["recepient_business_id"] = kCardShopId;
    p["recepient_business"] = {{"id", kCardShopId}, {"name", "Sample Shop"}};
    p["created_by"] = 1;
    p["creator"] = {{"id", 1}, {"name", "Sam Owner"}};
    if (i % 4 == 0) p["notes"] = "Paid at the front counter";
    // The last four weeks, newest first.
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600LL * 27 * i);
    p["created_at"] = at.toString(Qt::ISODate).toStdString();
    return p;
}

// Joins three groups one after the other, without sorting across them by date. A request that does
// not name the shop's business id gets an empty array, so internal callers must pass it as well.
Json SampleBackend::samplePayments(const Json& ask) const {
    Json kept = Json::array();
    if (cardRouteText(ask, "business_id") != std::to_string(kCardShopId)) return kept;
    // The payments of the sales made in the program, newest first.
    for (const Json& o : orders_) {
        // Orders without a payment are left out, and only the first payment of an order is listed.
        if (!o.value("payments", Json()).is_array() || o["payments"].empty()) continue;
        const Json& paid = o["payments"][0];
        // The id is 20000 plus the order's id, so order 6003 is payment 26003, inside the range of
        // the per-id routes. The time is rewritten in UTC, which paymentKept turns back into a
        // local day.
        Json p{{"id", 20000 + cardRouteInt(o, "id", 0)}, {"order_id", o["id"]},
               {"order", {{"id", o["id"]}, {"order_number", o.value("order_number", Json())}, {"status", o.value("status", Json())}}},
               {"payment_method", paid.value("payment_method", Json())}, {"amount", paid.value("amount", Json(0))},
               {"status", paid.value("status", Json("pending"))},
               {"is_deposit", false}, {"is_deduction", false},
               {"is_entity_wallet_payment", cardRouteText(paid.value("payment_method", Json::object()), "slug") == "entity_wallet"},
               {"reason", "Sale at the till"}, {"currency_id", 1},
               {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
               {"recepient_business_id", kCardShopId}, {"recepient_business", {{"id", kCardShopId}, {"name", "Sample Shop"}}},
               {"created_by", 1}, {"creator", {{"id", 1}, {"name", "Sam Owner"}}},
               {"created_at", QDateTime::fromString(QString::fromStdString(cardRouteText(o, "created_at")), Qt::ISODate)
                                  .toUTC().toString(Qt::ISODate).toStdString()}};
        if (o.value("order_users", Json()).is_array() && !o["order_users"].empty()) {
            // Only the order's first user counts as the payer. The const reference keeps the
            // returned temporary alive for the lines below.
            const Json& customer = o["order_users"][0].value("business_user", Json::object());
            if (customer.contains("user_id")) {
                p["sender_user_id"] = customer["user_id"];
                p["sender_user"] = {{"id", customer["user_id"]}, {"name", customer.value("name", Json())},
                                    {"phone_number", customer.value("phone_number", Json())}};
            }
        }
        if (paymentKept(p, ask)) kept.push_back(std::move(p));
    }
    // The deposits on and reductions of wallets made in the program, newest first.
    for (auto m = walletMoves_.crbegin(); m != walletMoves_.crend(); ++m) {
        if (!m->contains("id")) continue;  // kept by an older state file, without its payment
        Json p = walletMovePayment(*m);
        if (paymentKept(p, ask)) kept.push_back(std::move(p));
    }
    for (int i = 0; i < kPaymentCount; ++i) {
        Json p = samplePaymentJson(i);
        if (paymentKept(p, ask)) kept.push_back(std::move(p));
    }
    return kept;
}

// Turns a wallet move into a payment. The move must have an "id", which is indexed directly;
// samplePayments skips those without one before calling this.
Json SampleBackend::walletMovePayment(const Json& m) const {
    // The sign carries the direction: -5000 becomes an amount of 5000 with is_deduction set. A
    // zero amount sets neither flag.
    const double amount = m.value("amount", 0.0);
    // A null or absent user_id marks the shop's own wallet; such a payment gets no sender.
    const bool shops = m.value("user_id", Json()).is_null();
    Json p{{"id", m["id"]},
           // A customer's wallet is topped up in cash at the counter; the
           // shop's own from a phone.
           {"payment_method_id", shops ? 2 : 1},
           {"payment_method", shops ? Json{{"id", 2}, {"name", "Mobile money"}, {"slug", "mobile_money"}}
                                    : Json{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}}},
           {"amount", std::abs(amount)},
           {"status", m.value("status", std::string("successful"))},
           {"is_deposit", amount > 0},
           {"is_deduction", amount < 0},
           {"is_entity_wallet_payment", false},
           {"reason", amount > 0 ? "Wallet top-up" : "Wallet deduction"},
           {"currency_id", 1},
           {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
           {"recepient_business_id", kCardShopId},
           {"recepient_business", {{"id", kCardShopId}, {"name", "Sample Shop"}}},
           {"created_by", m.value("by_id", Json())},
           {"creator", {{"id", m.value("by_id", Json())}, {"name", m.value("by", Json())}}},
           {"created_at", m.value("at", Json())}};
    if (!shops) {
        // Ids 800 to 802 index the names, so 801 is Moses Okello. Another id keeps sender_user_id
        // but gets no sender_user object.
        const int c = m.value("user_id", 0) - 800;
        static const char* const kCustomers[] = {"Grace Auma", "Moses Okello", "Joy Namutebi"};
        p["sender_user_id"] = m["user_id"];
        if (c >= 0 && c < 3)
            p["sender_user"] = {{"id", m["user_id"]}, {"name", kCustomers[c]}, {"phone_number", "+2567720001" + std::to_string(10 + c)}};
    }
    return p;
}

// An empty optional means the body is no card sale and nothing was changed, leaving the answer to
// the caller.
std::optional<testsupport::CannedResponse> SampleBackend::cardSale(const testsupport::RecordedRequest& r, const Account& by) {
    // A sale paid by card: the order waits for its payment, which the card's
    // bank settles after the back end's delay with its outcome.
    if (!r.json.is_object() || !(r.json.contains("card_details") || r.json.contains("saved_card_id"))) return std::nullopt;
    // Checked before the order is added, so a refused sale leaves nothing in orders_.
    if (!r.json.value("products", Json()).is_array() || r.json["products"].empty())
        return CannedResponse::json({{"message", "The products field is required."}}, 422);
    // Added at the front, which keeps the newest-first order samplePayments relies on and makes
    // front() this very order in the next line.
    orders_.prepend(orderFromBody(r.json, by));
    return payOrder(orders_.front(), r.json);
}

// The handlers read the state when a request comes in, not when they are registered, so later
// sales and wallet moves are seen. Most capture this, so the back end must outlive its routes.
void SampleBackend::addCardRoutes() {
    // Both cards are made out to whoever is signed in. The expiry year comes as "28" on one and
    // "2027" on the other, so a reader has to cope with both lengths.
    onSignedIn("GET", "bank-cards", [](const Account& a, const Request&) {
        return CannedResponse::json(
            {{"data", Json::array({{{"id", 31}, {"user_id", a.id}, {"card_last_four", "4242"}, {"card_first_six", "424242"},
                                    {"card_brand", "Visa"}, {"card_exp_month", "7"}, {"card_exp_year", "28"},
                                    {"cardholder_name", a.name.toStdString()}, {"is_default", true}, {"is_active", true}},
                                   {{"id", 32}, {"user_id", a.id}, {"card_last_four", "4444"}, {"card_first_six", "555555"},
                                    {"card_brand", "Mastercard"}, {"card_exp_month", "11"}, {"card_exp_year", "2027"},
                                    {"cardholder_name", a.name.toStdString()}, {"is_default", false}, {"is_active", true}}})}});
    });
    onSignedIn("GET", "bank-cards/config", [](const Account&, const Request&) {
        return CannedResponse::json({{"encryption_key", "sample-card-key"}, {"public_key", "sample-public-key"},
                                     {"commission_percentage", 3}});
    });
    onSignedIn("POST", "payments/list", [this](const Account&, const Request& r) {
        // Page and page size are held to at least 1, which avoids a negative index and a division
        // by zero.
        const int page = std::max(1, cardRouteInt(r.json, "page", 1));
        const int perPage = std::max(1, cardRouteInt(r.json, "per_page", 10));
        const Json all = samplePayments(r.json);
        const int total = int(all.size());
        // Rounds up: 25 payments at 10 a page give (25 + 9) / 10 = 3 pages, the last with indexes
        // 20 to 24. An empty list still reports one page, and a page past the end returns no data.
        const int lastPage = std::max(1, (total + perPage - 1) / perPage);
        Json data = Json::array();
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(all[i]);
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}}});
    });
    // A sale's payment, by the id the list gave it (a route per id: the fake
    // matches whole paths).
    for (int id = 26000; id < 26200; ++id)
        onSignedIn("GET", QStringLiteral("payments/%1").arg(id), [this, id](const Account&, const Request&) {
            // Asks with the business id alone, so no other filter can hide the payment. An id
            // whose sale does not exist yet falls through to the 404.
            for (const Json& p : samplePayments({{"business_id", kCardShopId}}))
                if (p.value("id", 0) == id) return CannedResponse::json(p);
            return CannedResponse::json({{"message", "Payment not found"}}, 404);
        });
    // Two hundred paths are registered ahead of the moves themselves. A move without an id reads
    // as 0 in the search.
    for (int id = kFirstWalletMovePaymentId; id < kFirstWalletMovePaymentId + 200; ++id)
        onSignedIn("GET", QStringLiteral("payments/%1").arg(id), [this, id](const Account&, const Request&) {
            for (const Json& m : walletMoves_)
                if (m.value("id", 0) == id) return CannedResponse::json(walletMovePayment(m));
            return CannedResponse::json({{"message", "Payment not found"}}, 404);
        });
    // No search or 404 is needed, as each of these payments can always be built from its i.
    for (int i = 0; i < kPaymentCount; ++i)
        onSignedIn("GET", QStringLiteral("payments/%1").arg(kFirstPaymentId + i),
                   [this, i](const Account&, const Request&) { return CannedResponse::json(samplePaymentJson(i)); });
    onSignedIn("POST", "wallets/fetch_business_wallet", [this](const Account&, const Request& r) {
        const Json w = businessWalletJson(std::atoi(cardRouteText(r.json, "business_id").c_str()));
        // Anything but an object means no wallet was found for the business.
        if (!w.is_object()) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        return CannedResponse::json(w);
    });
}

}  // namespace demo
