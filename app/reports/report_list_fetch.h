#pragma once
// Fetches every record of a report's list for its file or printout, 50 a
// page, until the answer's last page, a page shorter than 50, total / 50 + 1
// pages, or a page repeating the one before. A page that fails fails the
// whole fetch and keeps nothing, so no file passes for complete with some
// records missing. A cancel drops the answer on its way, asks for no further
// page and ends with nothing. Each list (orders, payments) names its route,
// reads its records and hands out its own result.

#include "pagination/page_loop_end.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

#include <optional>

namespace app {

class ApiResponse;
namespace reportpages {
enum class Step;
}

// What every fetch's result holds besides its records, set as it ends.
template <class Result>
void settleResult(Result& r, bool failed, bool cancelled, const QString& error, int requests) {
    r.failed = failed;
    r.cancelled = cancelled;
    r.error = error;
    r.requests = requests;
}

class ReportListFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPerPage = 50;

    void start();
    void cancel();
    bool isCancelled() const { return cancelled_; }
    bool isRunning() const { return running_; }
    virtual int count() const = 0;
    std::optional<int64_t> total() const { return total_; }

Q_SIGNALS:
    void progress(int count, std::optional<int64_t> total);

protected:
    // The page number goes in the route's query ("route?page=N") or in the body.
    enum class PageGoes { inQuery, inBody };
    ReportListFetch(QString route, PageGoes page, nlohmann::ordered_json query, QObject* parent);

    // One answered page read into the list (reportpages::readPage with this
    // fetch's paging figures).
    virtual reportpages::Step readInto(const ApiResponse& r, int page, QString* error) = 0;
    // The fetch is over; a failed or cancelled one has dropped its records.
    virtual void ended(bool failed, bool cancelled, const QString& error, int requests) = 0;
    virtual void dropRecords() = 0;

    PageLoopEnd pageEnd_{kPerPage};
    std::optional<int64_t> total_;

private:
    void requestPage();
    void end();

    QString route_;
    PageGoes pageGoes_;
    nlohmann::ordered_json query_;
    int page_ = 1;
    int requests_ = 0;
    bool cancelled_ = false;
    bool running_ = false;
    bool failed_ = false;
    QString error_;
};

}  // namespace app
