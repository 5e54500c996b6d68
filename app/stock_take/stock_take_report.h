#pragma once
// The stock-take report: the four sources read in parallel (the two long
// lists paged through to their end), the statistics and chart data worked
// out once per load, and the PDF pages drawn from exactly those figures.

#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ReportDocumentFrame;

namespace stocktake {

// A counted item's name: a new product's own name, else the listing's
// product, else "Unknown Product".
QString itemDisplayName(const StockTakeItem& item);
// A quantity to the nearest whole number, or "N/A".
QString quantityText(const std::optional<double>& q);
// A whole variance with "+" before a surplus.
QString signedWhole(double v);
// The currency code first: "UGX 1,234" ("UGX -1,234" below zero).
QString moneyText(double value, const QString& currency);

}  // namespace stocktake

struct StockTakeReportStats {
    int64_t totalCounted = 0;
    int64_t withVariance = 0;
    int64_t surplusItems = 0;
    int64_t shortageItems = 0;
    double totalSurplusValue = 0;
    double totalShortageValue = 0;
    double netVariance() const { return totalSurplusValue - totalShortageValue; }
};

struct StockTakeReport {
    struct Performer {
        QString name;
        int64_t itemsCounted = 0;
    };
    struct Category {
        QString label;
        double total = 0;
    };
    struct Discrepancy {
        QString name;
        double variance = 0;
        double value = 0;  // absolute
        bool surplus = false;
    };

    StockTake opened;
    std::optional<StockTake> loaded;
    QList<StockTakeItem> items;
    QList<StockTakeParticipant> participants;
    QList<StockTakeAdjustment> adjustments;

    // Worked out by compute(), once per load.
    StockTakeReportStats stats;
    QList<Performer> performance;  // most counted first
    QList<Category> categories;    // in order of first appearance
    QList<Discrepancy> discrepancies;  // largest absolute value first, all of them

    const StockTake& current() const { return loaded ? *loaded : opened; }
    QString title() const;  // the name, else "Stock Take"
    QString dateRangeText() const;
    void compute();

    static StockTakeReportStats statsFromItems(const QList<StockTakeItem>& items);
    static StockTakeReportStats statsFromAdjustments(const QList<StockTakeAdjustment>& adjustments,
                                                     const std::optional<StockTake>& loaded);
};

// Reads one report: details, participants, and every page of the items and
// of the adjustments (1,000 a page). A list ends at a short page, a page
// that repeats the one before, or the page guard; a list that failed on any
// page fails the load (a report of part of the count would mislead).
class StockTakeReportLoader {
public:
    static constexpr int kPageSize = 1000;
    // Page guard when the stock take does not say how many items it counted.
    static constexpr int kDefaultMaxPages = 100;

    static void load(const StockTake& stockTake, std::function<void(const StockTakeAnswer<StockTakeReport>&)> done,
                     QObject* context = nullptr);
    // Every adjustment of the stock take, whatever its status, by the same
    // paging.
    static void loadAdjustments(const StockTake& stockTake,
                                std::function<void(const StockTakeAnswer<QList<StockTakeAdjustment>>&)> done,
                                QObject* context = nullptr);
    // total / page size + 1, or the default without a total.
    static int maxPages(std::optional<int64_t> total);
};

// The report file: the summary page, the staff page (with participants) and
// the discrepancies page (with items that differ).
class StockTakeReportPdf {
public:
    struct Input {
        const StockTakeReport* report = nullptr;
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;
        QDateTime now;
    };
    static constexpr int kMaxDiscrepancies = 20;

    static std::optional<QByteArray> render(const Input& input, QString* error);
    // Render, save under "stock_take_report_" + stamp and open.
    static bool exportPdf(const Input& input, QString* savedPath = nullptr);

    static void addSummaryPage(ReportDocumentFrame& frame, const Input& input);
    static void addStaffPerformancePage(ReportDocumentFrame& frame, const Input& input);
    static void addDiscrepanciesPage(ReportDocumentFrame& frame, const Input& input);
};

}  // namespace app
