#pragma once
// The customers report: every customer of the business in one answer, and
// what the owner reads from it (who owes, who has stopped buying, who buys
// most). Stateless; a failed or unreadable answer is a failure, never an
// empty customer list. Dates keep the microseconds their text had.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

// An instant as the back end wrote it: local or UTC, to the microsecond.
struct ReportInstant {
    QDateTime time;     // to the millisecond
    int micros = 0;     // the three digits below the millisecond
    bool hadMicros = false;
    int64_t microsSinceEpoch() const { return time.toMSecsSinceEpoch() * 1000 + micros; }
    static std::optional<ReportInstant> parse(const QString& text);
    QString toIsoText() const;
};

class CustomerReportData {
public:
    static constexpr int64_t kInactiveMicros = 2592000ll * 1000000ll;  // 30 days

    std::optional<QString> name;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> profilePic;
    double walletBalance = 0;
    int64_t orderCount = 0;
    std::optional<ReportInstant> lastOrderDate;
    std::optional<int64_t> userId;
    std::optional<int64_t> businessUserId;

    // None (with the reason) when a text field holds something else.
    static std::optional<CustomerReportData> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    bool isInactive() const;                 // against the report clock
    bool isInactiveAt(int64_t nowMicros) const;
    std::optional<QString> displayEmail() const;  // none on the placeholder domain
    static bool onPlaceholderDomain(const QString& email);

    // The clock inactivity is told by, in microseconds since the epoch.
    static void setClock(std::function<int64_t()> clock);
    static int64_t nowMicros();
};

using CustomerRecord = std::shared_ptr<const CustomerReportData>;

struct CustomersReportResult {
    QList<CustomerRecord> allCustomers;
    QList<CustomerRecord> negativeBalances;   // most negative first
    QList<CustomerRecord> inactiveCustomers;  // never ordered first, then oldest
    CustomerRecord highestBalance;
    CustomerRecord lowestBalance;
    CustomerRecord mostLoyal;
    int totalCustomers = 0;
    double totalWalletBalance = 0;
    int negativeBalanceCount = 0;
    int positiveBalanceCount = 0;
    int inactiveCount = 0;

    nlohmann::ordered_json toExportMap() const;
};

struct CustomersReportFetch {
    bool failed = false;
    QString error;
    std::optional<CustomersReportResult> result;  // none without a business
};

class CustomersReportService {
public:
    // GET "reports/customers?business_id=<id>"; nothing is asked without a business.
    static void fetchCustomersReport(QObject* context, std::optional<int64_t> businessId,
                                     std::function<void(const CustomersReportFetch&)> done);
    // The report of a decoded answer; none with the reason when unreadable.
    static std::optional<CustomersReportResult> readAnswer(const nlohmann::ordered_json& body, QString* error);
    static CustomersReportResult processCustomerData(const QList<CustomerRecord>& customers);
};

}  // namespace app
