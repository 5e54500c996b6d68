#include "dashboard_figures.h"

#include "services_and_utils/money_text.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {
namespace dashboard_figures_impl {

using Json = nlohmann::ordered_json;

bool present(const Json& o, const char* key) { return o.is_object() && o.contains(key) && !o.at(key).is_null(); }

// A count that must be a JSON number: nullopt when it is another kind.
std::optional<double> numberAt(const Json& o, const char* key, bool* unreadable) {
    if (!present(o, key)) return 0.0;
    const Json& v = o.at(key);
    if (!v.is_number()) {
        *unreadable = true;
        return std::nullopt;
    }
    return v.get<double>();
}

}  // namespace dashboard_figures_impl

using namespace dashboard_figures_impl;

int DashboardFigures::sharePercent(double count, double total) {
    if (total < 1) return 0;
    return int(std::lround(count * 100.0 / total));
}

QString DashboardFigures::shareText(double count, double total) {
    return QString::number(total > 0 ? sharePercent(count, total) : 0) + QLatin1Char('%');
}

QString DashboardFigures::revenueAmountText(double amount, const QString& code) {
    return MoneyText::of(amount, code, MoneyText::Format{0, false, true});
}

QString DashboardFigures::countText(double value) {
    if (std::floor(value) == value && std::fabs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

const DashboardFigures::Json& DashboardFigures::figuresOf(const Json& body) {
    if (present(body, "data")) return body.at("data");
    return body;
}

std::optional<VisitorFigures> DashboardFigures::visitors(const Json* body) {
    if (!body || !body->is_object()) return std::nullopt;
    const Json& f = figuresOf(*body);
    if (!f.is_object()) return std::nullopt;
    return VisitorFigures{lenient::intAt(f, "members"), lenient::intAt(f, "walk_ins")};
}

std::optional<MembersStatusFigures> DashboardFigures::membersStatus(const Json* body) {
    if (!body || !body->is_object()) return std::nullopt;
    const Json& f = figuresOf(*body);
    if (!f.is_object()) return std::nullopt;
    bool bad = false;
    MembersStatusFigures m;
    m.active = numberAt(f, "active", &bad).value_or(0);
    m.expired = numberAt(f, "expired", &bad).value_or(0);
    m.aboutToExpire = numberAt(f, "about_to_expire", &bad).value_or(0);
    m.partial = numberAt(f, "partial_annual_sub", &bad).value_or(0);
    if (bad) return std::nullopt;
    return m;
}

std::optional<QList<RevenueLine>> DashboardFigures::revenue(const Json* body) {
    if (!body || !body->is_object()) return std::nullopt;
    const Json& f = figuresOf(*body);
    if (!f.is_object()) return std::nullopt;
    QList<RevenueLine> lines;
    for (const char* key : {"green_fees", "range_fees", "subscriptions", "shop", "restaurant"}) {
        if (!present(f, key)) continue;
        if (!f.at(key).is_number()) return std::nullopt;
        lines.append({QString::fromLatin1(key), f.at(key).get<double>()});
    }
    return lines;
}

std::optional<PeopleFigures> DashboardFigures::people(const Json* body) {
    if (!body || !body->is_object()) return std::nullopt;
    PeopleFigures p;
    auto textOf = [body](const char* key) {
        return present(*body, key) ? lenient::toText(body->at(key)) : QStringLiteral("0");
    };
    p.members = textOf("members");
    p.employees = textOf("employees");
    p.customers = textOf("customers");
    return p;
}

KitchenFigures DashboardFigures::kitchen(const Json* body) {
    KitchenFigures k;
    if (!body || !body->is_object()) return k;
    const Json& f = figuresOf(*body);
    if (!f.is_object()) return k;
    auto either = [&f](const char* first, const char* second) -> int64_t {
        if (present(f, first)) return lenient::intAt(f, first);
        if (second && present(f, second)) return lenient::intAt(f, second);
        return 0;
    };
    k.completed = either("completed", "paid");
    k.pending = either("pending", "unpaid");
    k.fromCustomerApp = either("from_customer_app", nullptr);
    k.fromWebsite = either("from_website", nullptr);
    return k;
}

std::optional<QList<LeaderboardEntry>> DashboardFigures::leaderboard(const Json* body) {
    if (!body) return std::nullopt;
    const Json& list = body->is_object() && body->contains("data") ? body->at("data") : *body;
    QList<LeaderboardEntry> out;
    if (!list.is_array()) return out;
    for (const Json& e : list) {
        if (!e.is_object()) return std::nullopt;
        LeaderboardEntry entry{QStringLiteral("Unknown"), 0};
        if (present(e, "name")) {
            if (!e.at("name").is_string()) return std::nullopt;
            entry.name = QString::fromStdString(e.at("name").get<std::string>());
        }
        if (present(e, "visits")) {
            if (!e.at("visits").is_number_integer()) return std::nullopt;
            entry.visits = e.at("visits").get<int64_t>();
        }
        out.append(entry);
    }
    return out;
}

}  // namespace app
