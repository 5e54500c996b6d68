#pragma once
// The one road to the end-of-day figures: the report of one day for a
// business, the dashboard's same-day summary, and this computer's report
// preferences. Keeps nothing between calls. A failed request is told from
// a report: the result holds no report only when there is none to show.

#include "end_of_day_report/eod_report_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

struct EODReportFetch {
    std::shared_ptr<const EODReportData> report;  // null: no report
    QString error;                                // why, for the debug output
    bool ok() const { return bool(report); }
};

struct EODSummaryFetch {
    std::shared_ptr<const nlohmann::ordered_json> summary;  // an object; null: none
    QString error;
    bool ok() const { return bool(summary); }
};

class EODReportService {
public:
    using Json = nlohmann::ordered_json;
    static EODReportService& instance();

    // GET "reports/end_of_day?business_id=" + id + "&date=" + the day as
    // "yyyy-MM-dd". No business: no request and no report.
    void fetchEODReport(QObject* context, std::optional<int64_t> businessId, const QDateTime& date,
                        std::function<void(const EODReportFetch&)> done);
    // GET "reports/end_of_day/summary?business_id=" + id + "&date=" + today.
    void fetchQuickSummary(QObject* context, std::optional<int64_t> businessId,
                           std::function<void(const EODSummaryFetch&)> done);

    // The stored preferences, or all defaults when none are stored or they
    // cannot be read.
    static EODReportPreferences loadPreferences();
    // Writes the eleven keys as compact JSON; `done` hears the store's answer.
    static void savePreferences(const EODReportPreferences& preferences,
                                std::function<void(bool ok, const QString& error)> done = {});
    static constexpr const char* kPreferencesKey = "eod_report_preferences";

    // The report inside an answer's body: "data" when it is an object, the
    // body when it is an object without one, an empty object otherwise.
    static Json unwrapReport(const Json& body);
    static std::optional<EODReportData> parseEODReportData(const Json& report, const QDateTime& date,
                                                           QString* error = nullptr);
    static std::optional<EODMarginAnalysis> parseMarginAnalysis(const Json& object, QString* error = nullptr);
    static std::optional<EODStockTransfersSummary> parseStockTransfers(const Json& object, QString* error = nullptr);

    // "Now" for the summary's day (tests pin it); empty restores the clock.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();

private:
    EODReportService() = default;
};

}  // namespace app
