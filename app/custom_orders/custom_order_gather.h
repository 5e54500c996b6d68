#pragma once
// Reads every expense, payment and timeline entry of one order, page after
// page (100 a page), for the order's report. Each list ends on the first of
// its last page, a page shorter than asked, total / 100 + 1 pages, or a page
// repeating the one before. A page that fails or a record that cannot be
// read fails the whole gathering with the reason: a report with only some
// pages would pass for complete.

#include "custom_orders/custom_order_records.h"
#include "pagination/page_loop_end.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace app {

class CustomOrderGather : public QObject {
    Q_OBJECT
public:
    static constexpr int kPerPage = 100;

    struct Result {
        bool failed = false;
        QString error;
        QList<CustomOrderExpense> expenses;
        QList<CustomOrderPayment> payments;
        QList<CustomOrderUpdate> updates;
        int requests = 0;
    };

    CustomOrderGather(int64_t businessId, int64_t orderId, QObject* parent = nullptr);
    void start();
    const Result& result() const { return result_; }

Q_SIGNALS:
    void finished(const app::CustomOrderGather::Result& result);

private:
    enum class List { expenses, payments, updates };
    void requestPage();
    void nextList();
    void fail(const QString& why);

    int64_t businessId_;
    int64_t orderId_;
    List list_ = List::expenses;
    int page_ = 1;
    PageLoopEnd end_{kPerPage};
    bool running_ = false;
    Result result_;
};

}  // namespace app
