#pragma once
// Fetches every payment of a payments report for its file or printout:
// POST "payments/list" with the report's parameters and the page in the body
// (paging and failure as every report list fetch has them).

#include "payments/models/payment_model.h"
#include "reports/report_list_fetch.h"

#include <QList>

namespace app {

class UserPaymentsFetch : public ReportListFetch {
    Q_OBJECT
public:
    struct Result {
        bool failed = false;
        bool cancelled = false;
        QString error;
        QList<PaymentModel> payments;
        int requests = 0;
    };

    explicit UserPaymentsFetch(nlohmann::ordered_json queryParams, QObject* parent = nullptr);
    int count() const override { return int(result_.payments.size()); }

Q_SIGNALS:
    void finished(const app::UserPaymentsFetch::Result& result);

private:
    reportpages::Step readInto(const ApiResponse& r, int page, QString* error) override;
    void ended(bool failed, bool cancelled, const QString& error, int requests) override;
    void dropRecords() override { result_.payments.clear(); }

    Result result_;
};

}  // namespace app
