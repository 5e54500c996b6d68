#pragma once
// Prints the receipt of a sale checkout just recorded: at once when the
// business prints every order, else after asking; a failed print offers
// Retry until it works or the cashier skips. The fetch and each print wait
// at most their limits (10 s and 30 s unless set otherwise); a retry waits
// for a print that is still running before it starts another.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

class Business;
class OrderModel;

class SaleReceiptPrinter : public QObject {
    Q_OBJECT
public:
    // The printer as checkout uses it (tests put a fake in its place; an
    // empty one puts the device printer back).
    using PrintFn = std::function<void(QWidget* screen, const OrderModel& order, std::shared_ptr<const Business> business,
                                       std::function<void(bool)> done)>;
    static void setPrinter(PrintFn print);
    static void setLimits(std::chrono::milliseconds fetch, std::chrono::milliseconds print);

    SaleReceiptPrinter(QWidget* screen, std::shared_ptr<const Business> business);
    // The screen faces a customer (a kiosk): a receipt prints as the
    // business says, and no printer question or failure is put to them.
    void faceCustomer() { customerFacing_ = true; }

    // A recorded order: `done` runs when checkout may close.
    void printRecorded(const QString& orderId, std::function<void()> done);
    // The same once the person chose Print elsewhere: not asked again.
    void printChosen(const QString& orderId, std::function<void()> done);
    // A sale queued on this computer, from an order built in memory.
    void printQueued(const OrderModel& order, std::function<void()> done);

private:
    void handle(const QString& orderId, std::function<void(bool)> done);
    void askFirst(const OrderModel& order, std::function<void()> done);
    void failureDialog(const QString& orderId, std::function<void()> done);
    void print(const OrderModel& order, std::function<void(bool)> done);
    bool screenOpen() const { return !screen_.isNull(); }

    QPointer<QWidget> screen_;
    std::shared_ptr<const Business> business_;
    std::shared_ptr<bool> printRunning_ = std::make_shared<bool>(false);
    std::function<void()> afterRunningPrint_;
    bool chosen_ = false;
    bool customerFacing_ = false;
};

}  // namespace app
