#pragma once
// Reading the figures answers of the role dashboards and the rules their
// cards share: a count's share of a total and the revenue amount text. A
// reader gives nothing when the answer cannot be read, so the section shows
// its error box instead of made-up zeros.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

struct VisitorFigures {
    int64_t members = 0;
    int64_t walkIns = 0;
    int64_t total() const { return members + walkIns; }
};

struct MembersStatusFigures {
    double active = 0, expired = 0, aboutToExpire = 0, partial = 0;
    double total() const { return active + expired + aboutToExpire; }
};

struct RevenueLine {
    QString key;  // "green_fees", "range_fees", "subscriptions", "shop", "restaurant"
    double amount = 0;
};

struct PeopleFigures {
    QString members = QStringLiteral("0"), employees = QStringLiteral("0"), customers = QStringLiteral("0");
};

struct KitchenFigures {
    int64_t completed = 0, pending = 0, fromCustomerApp = 0, fromWebsite = 0;
    int64_t total() const { return completed + pending; }
};

struct LeaderboardEntry {
    QString name;
    int64_t visits = 0;
};

class DashboardFigures {
public:
    using Json = nlohmann::ordered_json;
    // Whole percent, halves away from zero; 0 when the total is below 1.
    static int sharePercent(double count, double total);
    // "60%"; "0%" when the total is 0.
    static QString shareText(double count, double total);
    // "1,234,568 UGX": whole units, thousands grouped.
    static QString revenueAmountText(double amount, const QString& currencyCode);
    // A count shown as sent: 6 as "6", 2.5 as "2.5".
    static QString countText(double value);

    // The object under "data" when that key holds a value, else the body.
    static const Json& figuresOf(const Json& body);

    static std::optional<VisitorFigures> visitors(const Json* body);
    static std::optional<MembersStatusFigures> membersStatus(const Json* body);
    static std::optional<QList<RevenueLine>> revenue(const Json* body);
    static std::optional<PeopleFigures> people(const Json* body);
    // Unreadable figures count as zeros here: the kitchen shows its cards.
    static KitchenFigures kitchen(const Json* body);
    static std::optional<QList<LeaderboardEntry>> leaderboard(const Json* body);
};

}  // namespace app
