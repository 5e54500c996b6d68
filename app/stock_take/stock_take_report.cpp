/*
 * Builds the report of one stock take in three stages: loading, figures and PDF. The loader starts
 * four reads without waiting for one another, two of them page by page, and a shared countdown
 * runs compute() once the last has answered. compute() derives the totals, ranking, categories and
 * discrepancies from the raw lists, so it has to run before the pages are drawn. The drawing part
 * then puts a summary page and, where there is something to show, a staff page and a discrepancies
 * page into a ReportDocumentFrame. Counted lines are the first source of the figures; adjustments
 * stand in when there are no lines.
 */
#include "stock_take/stock_take_report.h"

#include "services_and_utils/money_text.h"

#include "business_price/business_price.h"
#include "documents/report_figures.h"
#include "reports/services/report_document_frame.h"
#include "stock_take/stock_take_service.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

// ---------------------------------------------------------------- texts

namespace stocktake {

// The name typed for a new product comes first, then the linked price's product name. An empty
// name counts as missing at both steps, so the result is never blank.
QString itemDisplayName(const StockTakeItem& item) {
    if (item.isNewProduct && item.newProductName && !item.newProductName->isEmpty()) return *item.newProductName;
    if (item.businessPrice) {
        const QString n = item.businessPrice->productName();
        if (!n.isEmpty()) return n;
    }
    return QStringLiteral("Unknown Product");
}

// An unknown quantity reads "N/A" and not "0", which would claim a count of nothing. std::round
// takes halves away from zero, so 2.5 reads "3".
QString quantityText(const std::optional<double>& q) {
    if (!q) return QStringLiteral("N/A");
    return QString::number(std::round(*q), 'f', 0);
}

QString signedWhole(double v) {
    const double r = std::round(v);
    // Small negatives round to minus zero, which could print as "-0"; the test swaps in a plain
    // zero. So -0.3 gives "0", 2.6 gives "+3" and -2.6 gives "-3".
    const QString digits = QString::number(r == 0 ? 0.0 : r, 'f', 0);
    return v > 0 ? QStringLiteral("+") + digits : digits;
}

QString moneyText(double value, const QString& currency) { return MoneyText::of(value, currency, MoneyText::Format{0, true, false}); }

}  // namespace stocktake

// ---------------------------------------------------------------- figures

QString StockTakeReport::title() const {
    // The freshly loaded name wins over the one the report was opened with, and an empty name is
    // passed over like a missing one.
    if (loaded && loaded->name && !loaded->name->isEmpty()) return *loaded->name;
    if (opened.name && !opened.name->isEmpty()) return *opened.name;
    return QStringLiteral("Stock Take");
}

QString StockTakeReport::dateRangeText() const {
    // Each date falls back by itself, so a start from the loaded details can be paired with an end
    // from the opened stock take.
    const auto start = loaded && loaded->startedAt ? loaded->startedAt : opened.startedAt;
    const auto end = loaded && loaded->completedAt ? loaded->completedAt : opened.completedAt;
    // Turned to local time first, because the calendar day can differ from the one in UTC.
    auto day = [](const QDateTime& t) { return ReportFigures::format(t.toLocalTime(), QStringLiteral("MMM d, yyyy")); };
    // The start is tested first: without it the text is "Not started", even if an end date is
    // known.
    if (!start) return QStringLiteral("Not started");
    if (!end) return QStringLiteral("Started ") + day(*start);
    return day(*start) + QStringLiteral(" - ") + day(*end);
}

// Each line counts towards the total, but only those off their expected quantity go further.
// Variances of +2, 0 and -1 give totalCounted 3, withVariance 2, one surplus and one shortage.
StockTakeReportStats StockTakeReport::statsFromItems(const QList<StockTakeItem>& items) {
    StockTakeReportStats s;
    s.totalCounted = items.size();
    for (const StockTakeItem& i : items) {
        const double v = i.variance();
        if (v == 0) continue;
        ++s.withVariance;
        if (v > 0) {
            ++s.surplusItems;
            // Both sums are kept as positive amounts, and the side is told by the field they are
            // added to.
            s.totalSurplusValue += std::abs(i.varianceValue());
        } else {
            ++s.shortageItems;
            s.totalShortageValue += std::abs(i.varianceValue());
        }
    }
    return s;
}

StockTakeReportStats StockTakeReport::statsFromAdjustments(const QList<StockTakeAdjustment>& adjustments,
                                                           const std::optional<StockTake>& loaded) {
    StockTakeReportStats s;
    // The adjustments cover only part of what was counted, so the stock take's own counter is
    // preferred and their number is the last resort.
    s.totalCounted = loaded && loaded->itemsCounted ? *loaded->itemsCounted : adjustments.size();
    s.withVariance = adjustments.size();
    for (const StockTakeAdjustment& a : adjustments) {
        const double v = a.varianceQuantity.value_or(0);
        const double value = std::abs(a.varianceValue.value_or(0));
        if (v > 0) {
            ++s.surplusItems;
            s.totalSurplusValue += value;
        } else if (v < 0) {
            ++s.shortageItems;
            s.totalShortageValue += value;
        }
    }
    return s;
}

// Derives the figures from the raw lists and rebuilds them from scratch: the lists are cleared
// first, so a second call does not double them.
void StockTakeReport::compute() {
    // Lines win whenever there are any. With both lists empty the line version runs and counts
    // zero items.
    stats = items.isEmpty() && !adjustments.isEmpty() ? statsFromAdjustments(adjustments, loaded) : statsFromItems(items);

    performance.clear();
    for (const StockTakeParticipant& p : participants) performance.append({p.name(), p.itemsCounted.value_or(0)});
    // Highest count first. The sort is stable, so people with equal counts keep the order in which
    // they came.
    std::stable_sort(performance.begin(), performance.end(),
                     [](const Performer& a, const Performer& b) { return a.itemsCounted > b.itemsCounted; });

    categories.clear();
    for (const StockTakeAdjustment& a : adjustments) {
        const QString label = a.reasonCategoryLabel().value_or(QStringLiteral("Uncategorized"));
        const double add = std::abs(a.varianceQuantity.value_or(0));
        // Grouped by the shown label, so adjustments without a category share one entry.
        // Categories stay in order of first appearance. Quantities of +3 and -2 under one label
        // give a total of 5, since the sizes are added and not the signs.
        auto it = std::find_if(categories.begin(), categories.end(), [&](const Category& c) { return c.label == label; });
        if (it == categories.end()) categories.append({label, add});
        else it->total += add;
    }

    discrepancies.clear();
    // The same choice of source as for the stats above, so that list and totals speak of the same
    // records.
    if (!items.isEmpty()) {
        for (const StockTakeItem& i : items)
            if (i.hasVariance())
                discrepancies.append({stocktake::itemDisplayName(i), i.variance(), std::abs(i.varianceValue()), i.variance() > 0});
    } else {
        for (const StockTakeAdjustment& a : adjustments) {
            const double v = a.varianceQuantity.value_or(0);
            discrepancies.append({a.productName(), v, std::abs(a.varianceValue.value_or(0)), v > 0});
        }
    }
    // Largest value first, whichever direction it goes, since the stored values are sizes without
    // a sign.
    std::stable_sort(discrepancies.begin(), discrepancies.end(),
                     [](const Discrepancy& a, const Discrepancy& b) { return a.value > b.value; });
}

// ---------------------------------------------------------------- loading

namespace stock_take_report_cpp {

using PageFetch = std::function<void(int page, std::function<void(bool ok, QString error, QList<QString> keys)>)>;

// One list read page by page. `keys` identify a page's records, so a page
// that repeats the previous one (a back end that ignores "page") ends it.
template <typename T>
struct PagedRead : std::enable_shared_from_this<PagedRead<T>> {
    // Set `fetch`, `key` and `done` before next(1) is called; `maxPages` has a default. The object
    // must be held by a shared_ptr, because next() calls shared_from_this().
    std::function<void(int page, StockTakeCallback<QList<T>>)> fetch;
    std::function<QString(const T&)> key;
    int maxPages = StockTakeReportLoader::kDefaultMaxPages;
    QList<T> rows;
    QStringList previous;
    std::function<void(const StockTakeAnswer<QList<T>>&)> done;

    void next(int page) {
        // The callback holds the reader, which keeps it alive between pages after the function
        // that made it has returned. It goes away with the last callback.
        auto self = this->shared_from_this();
        fetch(page, [self, page](const StockTakeAnswer<QList<T>>& a) {
            // A failed page gives up the rows read so far: the caller gets an error, not part of a
            // list.
            if (!a.ok) return self->done(StockTakeAnswer<QList<T>>::failure(a.error, a.statusCode));
            QStringList keys;
            for (const T& t : a.value) keys << self->key(t);
            // Compared before the rows are added, so a repeated page is dropped and not counted
            // twice. An empty page is left to the size test below.
            if (page > 1 && !keys.isEmpty() && keys == self->previous)
                return self->done(StockTakeAnswer<QList<T>>::success(self->rows));
            self->rows.append(a.value);
            self->previous = keys;
            // A page that is not full is the last one. The page limit stops a back end that keeps
            // sending full pages, and what was read by then counts as a success.
            if (a.value.size() < StockTakeReportLoader::kPageSize || page >= self->maxPages)
                return self->done(StockTakeAnswer<QList<T>>::success(self->rows));
            self->next(page + 1);
        });
    }
};

// A record without an id gets "#" and a running number, which cannot be mistaken for the digits of
// a real id.
QString idKey(const std::optional<int64_t>& id, int fallback) {
    return id ? QString::number(*id) : QStringLiteral("#") + QString::number(fallback);
}

}  // namespace stock_take_report_cpp

// Sets the upper limit for a paged read, not the number of pages that will be asked for. A missing
// or negative total falls back to the default limit.
int StockTakeReportLoader::maxPages(std::optional<int64_t> total) {
    if (!total || *total < 0) return kDefaultMaxPages;
    // The extra page covers the remainder and the case of an exact fit: a total of three full
    // pages allows 4, so the read can find the end by an empty page. A total of 0 allows 1.
    return int(*total / kPageSize) + 1;
}

void StockTakeReportLoader::load(const StockTake& stockTake,
                                 std::function<void(const StockTakeAnswer<StockTakeReport>&)> done, QObject* context) {
    using namespace stock_take_report_cpp;
    // Answers at once, before a read is started; `done` can therefore run before load() returns.
    if (!stockTake.id) return done(StockTakeAnswer<StockTakeReport>::failure(QStringLiteral("The stock take has no id")));
    const int64_t id = *stockTake.id;
    struct State {
        StockTakeReport report;
        // One for each read below that calls finish(): details, participants, items, adjustments.
        // A further read has to raise it, or the report is handed over too early; a read that
        // never calls finish() holds it back for good.
        int waiting = 4;
        QString error;
        std::function<void(const StockTakeAnswer<StockTakeReport>&)> done;
    };
    auto state = std::make_shared<State>();
    state->report.opened = stockTake;
    state->done = std::move(done);
    // A null guard alone is ambiguous: it may mean that no context was given or that it has been
    // destroyed. The flag beside it keeps the two apart.
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // Called once by each read, whatever its result, in whatever order they end. Only the last
    // call goes on: it drops the report if the context is gone, fails if an error was noted, and
    // otherwise computes and delivers.
    auto finish = [state, guard, guarded] {
        if (--state->waiting > 0) return;
        if (guarded && !guard) return;
        if (!state->error.isEmpty()) return state->done(StockTakeAnswer<StockTakeReport>::failure(state->error));
        // Has to wait for the last read, because the figures combine participants, lines,
        // adjustments and the loaded details.
        state->report.compute();
        state->done(StockTakeAnswer<StockTakeReport>::success(state->report));
    };
    auto& service = StockTakeService::instance();
    service.getStockTakeDetails(id, [state, finish](const StockTakeAnswer<StockTake>& a) {
        // Without details the report falls back to the stock take it was opened with.
        if (a.ok) state->report.loaded = a.value;
        finish();
    }, context);
    service.getParticipants(id, [state, finish](const StockTakeAnswer<QList<StockTakeParticipant>>& a) {
        if (a.ok) state->report.participants = a.value;
        else if (state->error.isEmpty()) state->error = a.error;
        finish();
    }, context);

    // Based on the stock take as it was opened, since the details asked for above may not have
    // come yet.
    const int guardPages = maxPages(stockTake.itemsCounted);
    auto items = std::make_shared<PagedRead<StockTakeItem>>();
    items->maxPages = guardPages;
    items->fetch = [id, context](int page, StockTakeCallback<QList<StockTakeItem>> cb) {
        StockTakeService::instance().getCountedItems(id, page, kPageSize, std::move(cb), context);
    };
    int n = 0;
    // The lambda is mutable and keeps its own number from page to page. Lines with neither a sync
    // id nor an id therefore get new keys on each page and never look like a repeated page; the
    // page limit ends such a read.
    items->key = [n](const StockTakeItem& i) mutable { return i.syncId ? *i.syncId : idKey(i.id, n++); };
    items->done = [state, finish](const StockTakeAnswer<QList<StockTakeItem>>& a) {
        if (a.ok) state->report.items = a.value;
        else if (state->error.isEmpty()) state->error = a.error;
        finish();
    };
    // Starts the chain; the later pages are asked for from within the callback.
    items->next(1);

    loadAdjustments(stockTake, [state, finish](const StockTakeAnswer<QList<StockTakeAdjustment>>& a) {
        if (a.ok) state->report.adjustments = a.value;
        else if (state->error.isEmpty()) state->error = a.error;
        finish();
    }, context);
}

// Also usable without the full report: it reads the adjustments of every status page by page and
// passes either the whole list or the first failure to `done`.
void StockTakeReportLoader::loadAdjustments(const StockTake& stockTake,
                                            std::function<void(const StockTakeAnswer<QList<StockTakeAdjustment>>&)> done,
                                            QObject* context) {
    using namespace stock_take_report_cpp;
    if (!stockTake.id) return done(StockTakeAnswer<QList<StockTakeAdjustment>>::failure(QStringLiteral("The stock take has no id")));
    const int64_t id = *stockTake.id;
    auto adjustments = std::make_shared<PagedRead<StockTakeAdjustment>>();
    // Adjustments are at most one per counted line and one per new product.
    adjustments->maxPages = maxPages(stockTake.itemsCounted);
    adjustments->fetch = [id, context](int page, StockTakeCallback<QList<StockTakeAdjustment>> cb) {
        StockTakeService::instance().getAdjustments(id, page, kPageSize, std::nullopt, std::move(cb), context);
    };
    int m = 0;
    // As with the lines, the running number goes on across pages, so adjustments without an id are
    // never taken for a repeated page.
    adjustments->key = [m](const StockTakeAdjustment& a) mutable { return idKey(a.id, m++); };
    adjustments->done = std::move(done);
    adjustments->next(1);
}

// ---------------------------------------------------------------- the file

namespace stock_take_report_cpp {

using Doc = DocumentPdfLayout;
const QColor kGreen(76, 175, 80), kOrange(255, 152, 0), kRed(244, 67, 54), kDark(33, 33, 33), kGrey(117, 117, 117),
    kPaleGreen(232, 245, 233), kPaleOrange(255, 243, 224), kDeepOrange(230, 81, 0);
// Rows stop above the footer (logo and stamp in the last 30 points).
constexpr qreal kFooterRoom = 40;

// Left edge and width of a table column, in the units of the page layout.
struct Col {
    qreal x, w;
};

// A row as tall as its tallest wrapped cell, at least `minH`.
qreal rowHeightOf(const QList<QPair<Col, QString>>& cells, const QFont& f, qreal minH) {
    qreal h = minH;
    for (const auto& [c, text] : cells) h = std::max(h, Doc::textHeight(text, f, c.w) + 7);
    return h;
}

}  // namespace stock_take_report_cpp

// Draws on the page the frame has already open, as it asks for no new one, and so has to come
// first. It reads only the computed stats, the title data and the currency.
void StockTakeReportPdf::addSummaryPage(ReportDocumentFrame& frame, const Input& in) {
    using namespace stock_take_report_cpp;
    Doc& doc = frame.doc();
    const StockTakeReport& r = *in.report;
    const qreal w = doc.width();
    frame.drawBand(in.businessName);
    doc.drawText(QRectF(0, 100, w, 20), r.dateRangeText(), Doc::regular(10), kGrey);
    doc.drawText(QRectF(0, 130, w, 25), QStringLiteral("Summary"), Doc::bold(16), kDark);
    const StockTakeReportStats& s = r.stats;
    frame.card(0, 165, QStringLiteral("Total Items Counted"), QString::number(s.totalCounted), kGreen);
    frame.card(1, 165, QStringLiteral("Items with Variance"), QString::number(s.withVariance), kOrange);
    frame.card(2, 165, QStringLiteral("Surplus Items"), QString::number(s.surplusItems), kGreen);
    frame.card(3, 165, QStringLiteral("Shortage Items"), QString::number(s.shortageItems), kRed);
    frame.card(4, 165, QStringLiteral("Total Surplus Value"), stocktake::moneyText(s.totalSurplusValue, in.currency), kGreen);
    frame.card(5, 165, QStringLiteral("Total Shortage Value"), stocktake::moneyText(s.totalShortageValue, in.currency), kRed);
    doc.fillRect(QRectF(0, 375, w, 40), kPaleGreen);
    doc.drawText(QRectF(20, 387, w - 40, 20),
                 QStringLiteral("Net Variance: ") + stocktake::moneyText(s.netVariance(), in.currency), Doc::bold(14), kDark);
}

// Expects a filled and already sorted performance list: the rank is simply the position in it, so
// equal counts still get different ranks.
void StockTakeReportPdf::addStaffPerformancePage(ReportDocumentFrame& frame, const Input& in) {
    using namespace stock_take_report_cpp;
    Doc& doc = frame.doc();
    const auto& list = in.report->performance;
    const qreal w = doc.width();
    doc.newPage();
    doc.drawText(QRectF(0, 0, w, 30), QStringLiteral("Staff Performance"), Doc::bold(18), kDark);
    doc.fillRect(QRectF(0, 40, w, 35), kPaleOrange);
    // first() must not be called on an empty list, so the strip then stays without text.
    if (!list.isEmpty())
        doc.drawText(QRectF(20, 50, w - 40, 20),
                     QStringLiteral("Top Performer: ") + list.first().name + QStringLiteral(" with ") +
                         QString::number(list.first().itemsCounted) + QStringLiteral(" items counted"),
                     Doc::regular(12), kDeepOrange);
    const Col rank{10, 50}, name{70, 250}, count{330, 100}, share{440, 80};
    // Draws the header at the given height and returns where the first row goes: 25 for the bar
    // and 2 for the gap, so header(90) gives 117.
    auto header = [&](qreal y0) {
        doc.fillRect(QRectF(0, y0, w, 25), kGreen);
        const QFont f = Doc::bold(10);
        doc.drawText(QRectF(rank.x, y0 + 6, rank.w, 15), QStringLiteral("Rank"), f, Qt::white);
        doc.drawText(QRectF(name.x, y0 + 6, name.w, 15), QStringLiteral("Staff Member"), f, Qt::white);
        doc.drawText(QRectF(count.x, y0 + 6, count.w, 15), QStringLiteral("Items Counted"), f, Qt::white);
        doc.drawText(QRectF(share.x, y0 + 6, share.w, 15), QStringLiteral("% of Total"), f, Qt::white);
        return y0 + 27;
    };
    qreal top = header(90);
    int64_t total = 0;
    for (const auto& p : list) total += p.itemsCounted;
    const QFont f = Doc::regular(10);
    for (int i = 0; i < list.size(); ++i) {
        // 100.0 makes this a floating division: 30 of 120 gives "25.0". A total below 1 would
        // divide by zero and reads "0.0" instead.
        const QString pct = total < 1 ? QStringLiteral("0.0") : QString::number(list[i].itemsCounted * 100.0 / total, 'f', 1);
        const QList<QPair<Col, QString>> cells = {{rank, QString::number(i + 1)},
                                                  {name, list[i].name},
                                                  {count, QString::number(list[i].itemsCounted)},
                                                  {share, pct + QLatin1Char('%')}};
        // Measured before drawing, because the page break test needs the full height of the row.
        const qreal h = rowHeightOf(cells, f, 22);
        // A long list goes on under the repeated header.
        if (top + h > doc.height() - kFooterRoom) {
            doc.newPage();
            top = header(0);
        }
        // Striping follows the row's index and not its place on the page, so the pattern carries
        // on over a page break.
        if (i % 2 == 1) doc.fillRect(QRectF(0, top, w, h), kPaleGreen);
        for (const auto& [c, text] : cells) doc.drawText(QRectF(c.x, top + 5, c.w, 15), text, f, kDark);
        top += h;
    }
}

// Works from the counted lines and not from the computed discrepancies, as the table also shows
// the expected and counted quantities, which a Discrepancy is not given.
void StockTakeReportPdf::addDiscrepanciesPage(ReportDocumentFrame& frame, const Input& in) {
    using namespace stock_take_report_cpp;
    Doc& doc = frame.doc();
    const qreal w = doc.width();
    doc.newPage();
    doc.drawText(QRectF(0, 0, w, 30), QStringLiteral("Top Discrepancies"), Doc::bold(18), kDark);
    const Col product{10, 200}, expected{220, 70}, counted{300, 70}, variance{380, 60}, value{450, 80};
    auto header = [&](qreal y0) {
        doc.fillRect(QRectF(0, y0, w, 25), kGreen);
        const QFont f = Doc::bold(9);
        doc.drawText(QRectF(product.x, y0 + 6, product.w, 15), QStringLiteral("Product"), f, Qt::white);
        doc.drawText(QRectF(expected.x, y0 + 6, expected.w, 15), QStringLiteral("Expected"), f, Qt::white);
        doc.drawText(QRectF(counted.x, y0 + 6, counted.w, 15), QStringLiteral("Counted"), f, Qt::white);
        doc.drawText(QRectF(variance.x, y0 + 6, variance.w, 15), QStringLiteral("Variance"), f, Qt::white);
        doc.drawText(QRectF(value.x, y0 + 6, value.w, 15), QStringLiteral("Value"), f, Qt::white);
        return y0 + 27;
    };
    qreal top = header(40);
    // Pointers into the report's own list, which spares copying the lines; the report must stay
    // unchanged while the page is drawn.
    QList<const StockTakeItem*> rows;
    for (const StockTakeItem& i : in.report->items)
        if (i.hasVariance()) rows.append(&i);
    // Sorted by size of value before the cut below, so that the rows left out are the smallest
    // ones. Lines of equal value keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const StockTakeItem* a, const StockTakeItem* b) {
        return std::abs(a->varianceValue()) > std::abs(b->varianceValue());
    });
    const QFont f = Doc::regular(9);
    for (int i = 0; i < rows.size() && i < kMaxDiscrepancies; ++i) {
        const StockTakeItem& item = *rows[i];
        const double v = item.variance();
        // The rows hold no zero variance, so what is not a surplus is a shortage.
        const QColor tone = v > 0 ? kGreen : kRed;
        const QList<QPair<Col, QString>> cells = {{product, stocktake::itemDisplayName(item)},
                                                  {expected, stocktake::quantityText(item.snapshotQuantity)},
                                                  {counted, stocktake::quantityText(item.countedQuantity)},
                                                  {variance, stocktake::signedWhole(v)},
                                                  {value, stocktake::moneyText(std::abs(item.varianceValue()), in.currency)}};
        const qreal h = rowHeightOf(cells, f, 22);
        // Breaks before the row is drawn, so no row is split; the new page starts with the header
        // at its top edge.
        if (top + h > doc.height() - kFooterRoom) {
            doc.newPage();
            top = header(0);
        }
        if (i % 2 == 1) doc.fillRect(QRectF(0, top, w, h), kPaleGreen);
        for (int c = 0; c < cells.size(); ++c)
            doc.drawText(QRectF(cells[c].first.x, top + 5, cells[c].first.w, 15), cells[c].second, f, c < 3 ? kDark : tone);
        top += h;
    }
}

namespace stock_take_report_cpp {
// Starts from the frame's stock take preset and changes only the title, which takes the loaded
// name, the opened name or "Stock Take", in that order.
ReportFrameMember memberFor(const StockTakeReport& r) {
    ReportFrameMember m = ReportFrameMember::stockTake();
    m.title = QStringLiteral("Stock Take Report: ") + r.title();
    return m;
}
// Shared by render() and exportPdf(), so both give the same pages. The summary is always drawn;
// the other two pages are left out when they would have no rows.
bool content(const StockTakeReportPdf::Input& in, ReportDocumentFrame& frame) {
    StockTakeReportPdf::addSummaryPage(frame, in);
    if (!in.report->performance.isEmpty()) StockTakeReportPdf::addStaffPerformancePage(frame, in);
    // Judged by the lines: a report whose figures come from adjustments alone has totals on the
    // summary but no discrepancies page.
    const bool anyVariance =
        std::any_of(in.report->items.begin(), in.report->items.end(), [](const StockTakeItem& i) { return i.hasVariance(); });
    if (anyVariance) StockTakeReportPdf::addDiscrepanciesPage(frame, in);
    return true;
}
}  // namespace stock_take_report_cpp

// Gives the PDF as bytes. The report must have been computed beforehand, since drawing reads its
// stats and ranking and does not work them out. A null report ends in nullopt before a frame is
// made.
std::optional<QByteArray> StockTakeReportPdf::render(const Input& in, QString* error) {
    using namespace stock_take_report_cpp;
    if (!in.report) return std::nullopt;
    // A caller may set the time itself, which gives a repeatable document; an invalid one stands
    // for the current moment.
    const QDateTime now = in.now.isValid() ? in.now : QDateTime::currentDateTime();
    return ReportDocumentFrame::render([&](ReportDocumentFrame& frame, QString*) { return content(in, frame); },
                                       memberFor(*in.report), in.logo, now, error);
}

// The same document as render(), handed to the frame's export with `savedPath` and answered with a
// bool. The lambda captures `in` by reference, so `in` has to last until the export returns.
bool StockTakeReportPdf::exportPdf(const Input& in, QString* savedPath) {
    using namespace stock_take_report_cpp;
    if (!in.report) return false;
    const QDateTime now = in.now.isValid() ? in.now : QDateTime::currentDateTime();
    return ReportDocumentFrame::exportPdf([&](ReportDocumentFrame& frame, QString*) { return content(in, frame); },
                                          memberFor(*in.report), in.logo, now, savedPath);
}

}  // namespace app
