#pragma once
// Fetches every order a sales report file lists: POST "orders/list?page=N"
// with the report's orders query and 50 a page, until the answer's last
// page, a page shorter than 50, total / 50 + 1 pages, or a page that
// repeats the previous one. A page that fails fails the whole fetch (a file
// with only some orders would pass for complete). A cancel drops the answer
// on its way and ends with nothing.

#include "order/models/order_model.h"
#include "pagination/page_loop_end.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class SalesOrdersFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPerPage = 50;

    struct Result {
        bool failed = false;
        bool cancelled = false;
        QString error;
        QList<OrderModel> orders;
        int requests = 0;
    };

    explicit SalesOrdersFetch(nlohmann::ordered_json ordersQuery, QObject* parent = nullptr);

    void start();
    void cancel();
    bool isCancelled() const { return cancelled_; }
    int count() const { return int(result_.orders.size()); }
    std::optional<int64_t> total() const { return total_; }

Q_SIGNALS:
    void progress(int count, std::optional<int64_t> total);
    void finished(const app::SalesOrdersFetch::Result& result);

private:
    void requestPage();
    void end();

    nlohmann::ordered_json query_;
    int page_ = 1;
    bool cancelled_ = false;
    bool running_ = false;
    std::optional<int64_t> total_;
    PageLoopEnd pageEnd_{kPerPage};
    Result result_;
};

}  // namespace app
