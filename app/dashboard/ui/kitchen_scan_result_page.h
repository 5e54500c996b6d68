#pragma once
// The kitchen's full-screen verdict on a scanned receipt: valid (green) or
// not (red), and for a valid order whether it is old, whether it is paid, who
// ordered it and which items to hand over. It shows only what it is given.

#include "order/models/order_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace app {

enum class KitchenScanResultType { orderValid, orderInvalid, error };

class KitchenScanResultPage : public QWidget {
    Q_OBJECT
public:
    KitchenScanResultPage(KitchenScanResultType resultType, std::optional<OrderModel> order,
                          std::optional<QString> message, std::function<void()> onScanAgain, QWidget* parent = nullptr);
    ~KitchenScanResultPage() override;

    static QString typeText(KitchenScanResultType type);
    static QString titleOf(KitchenScanResultType type);
    static QString messageOf(KitchenScanResultType type, const std::optional<OrderModel>& order,
                             const std::optional<QString>& message);
    // "" below one day; "OLD ORDER - 1 DAY AGO"; "OLD ORDER - 3 DAYS AGO".
    static QString oldOrderText(int daysAgo);
    static QString quantityTag(const std::optional<int64_t>& quantity);
    // Whether the scan sound plays ("play_scan_sound" not false).
    static bool soundOn();

    KitchenScanResultType resultType() const { return type_; }
    bool animationRunning() const;
    int animationDuration() const;

private:
    void scanAnother();
    void goToDashboard();
    void navigateToDetails();
    QWidget* buildOrderParts(QWidget* parent);

    KitchenScanResultType type_;
    std::optional<OrderModel> order_;
    std::optional<QString> message_;
    std::function<void()> onScanAgain_;
    QVariantAnimation* animation_;
    QLabel* disc_ = nullptr;
};

}  // namespace app
