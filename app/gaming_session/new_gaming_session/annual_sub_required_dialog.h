#pragma once
// The sheet shown when a check-in is refused because the member's annual
// fee is unpaid: who, the fee, what is paid and what is left, and the ways
// on (pay now, a grace period for those who may grant one, cancel). Each
// button closes the sheet first and then runs the caller's action.

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <cstdint>
#include <functional>

class QScrollArea;

namespace app {

class AnnualSubRequiredDialog : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    AnnualSubRequiredDialog(const nlohmann::ordered_json& details, Action onCancel, Action onGrantGracePeriod,
                            Action onPayNow, QWidget* parent = nullptr);

    // Opens the sheet over `context`; `onGrantGracePeriod` may be empty
    // (then the sheet has no grant button).
    static void show(QWidget* context, const nlohmann::ordered_json& details, Action onCancel, Action onGrantGracePeriod,
                     Action onPayNow);

    // The lenient readers every number of the system goes through.
    static int64_t _parseInt(const nlohmann::ordered_json& value);
    static double _parseDouble(const nlohmann::ordered_json& value);

    QString memberName;
    double annualFee = 0;
    double amountPaid = 0;
    double balanceRemaining = 0;
    QString currency;

private:
    void finish(const Action& action);
    Action onCancel_, onGrant_, onPayNow_;
    QWidget* info_ = nullptr;
    QWidget* buttons_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

}  // namespace app
