#pragma once
// Fetches every payment of a payments report for its file or printout:
// POST "payments/list" with the report's parameters, 50 a page, until the
// answer's last page, a page shorter than 50, total / 50 + 1 pages, or a
// page repeating the one before. A page that fails fails the whole fetch,
// so no file passes for complete with some payments missing. A cancel
// drops the answer on its way and asks for no further page.

#include "pagination/page_loop_end.h"
#include "payments/models/payment_model.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace app {

class UserPaymentsFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPerPage = 50;
    struct Result {
        bool failed = false;
        bool cancelled = false;
        QString error;
        QList<PaymentModel> payments;
        int requests = 0;
    };

    explicit UserPaymentsFetch(nlohmann::ordered_json queryParams, QObject* parent = nullptr);
    void start();
    void cancel();
    bool isRunning() const { return running_; }
    int count() const { return int(result_.payments.size()); }
    std::optional<int64_t> total() const { return total_; }

Q_SIGNALS:
    void progress(int count, std::optional<int64_t> total);
    void finished(const app::UserPaymentsFetch::Result& result);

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
