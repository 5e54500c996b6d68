#pragma once
// The printing facade that selling, orders, gaming and settings call; it
// forwards to UsbPrintService and has no printer transport of its own.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QString;

namespace app {

class Business;
class CustomReceipt;
class OrderModel;
class OrderProduct;

class BluetoothService {
public:
    using Done = std::function<void(bool ok)>;

    static constexpr const char* kReceiptTextSizeKey = "receipt_text_size";
    static constexpr const char* kReceiptCopyCountKey = "receipt_copy_count";
    static constexpr int kMinTextSize = 1;
    static constexpr int kMaxTextSize = 5;

    // `screen` shows the messages; `currentBusiness` is the open business.
    BluetoothService(QObject* screen, std::shared_ptr<const Business> currentBusiness);

    // The copies of the order's receipt ("receipt_copy_count", else the
    // business's count, else 1), then one receipt for each custom receipt
    // group that shares a line with the order. True when a copy was printed,
    // or when the count asks for none (the business chose no receipt).
    // Without a business nothing is printed and the answer is false.
    void printFullReceiptFlow(const OrderModel& order, std::shared_ptr<const Business> business, Done done);
    void printOrderReceipt(const OrderModel& order, Done done);
    void printGamingSessionQR(int64_t sessionId, const QString& playerName, Done done);
    void feedPaper();

    // Stores the size under "receipt_text_size", kept within 1..5.
    static void setReceiptTextSize(int size, std::function<void(bool ok, const QString& error)> done = {});

private:
    void printCustomReceipt(const CustomReceipt& receipt, const QList<OrderProduct>& lines, Done done);

    QPointer<QObject> screen_;
    std::shared_ptr<const Business> business_;
};

}  // namespace app
