#pragma once
// Fetches every order a sales report file lists: POST "orders/list?page=N"
// with the report's orders query (paging and failure as every report list
// fetch has them).

#include "order/models/order_model.h"
#include "reports/report_list_fetch.h"

#include <QList>

namespace app {

class SalesOrdersFetch : public ReportListFetch {
    Q_OBJECT
public:
    struct Result {
        bool failed = false;
        bool cancelled = false;
        QString error;
        QList<OrderModel> orders;
        int requests = 0;
    };

    explicit SalesOrdersFetch(nlohmann::ordered_json ordersQuery, QObject* parent = nullptr);
    int count() const override { return int(result_.orders.size()); }

Q_SIGNALS:
    void finished(const app::SalesOrdersFetch::Result& result);

private:
    reportpages::Step readInto(const ApiResponse& r, int page, QString* error) override;
    void ended(bool failed, bool cancelled, const QString& error, int requests) override;
    void dropRecords() override { result_.orders.clear(); }

    Result result_;
};

}  // namespace app
