#pragma once
// Covers a desk grid when its quiet time runs out: the business, a large
// clock, the operator who was working and the PIN pad. The right PIN opens
// the desk session again and runs the grid's unlock action; "Switch
// Operator" hands the terminal to the operator login. Local data only.

#include "business/business.h"
#include "pos_mode/models/pos_operator.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QTimer;

namespace app {

class PinInputWidget;

class LockScreenView : public QWidget {
    Q_OBJECT
public:
    LockScreenView(int64_t businessId, PosOperator op, std::function<void()> onUnlock, QWidget* parent = nullptr);

    PinInputWidget* pinPad() const { return pad_; }
    QString avatarText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadBusinessData();
    void handlePinSubmit(const QString& pin);
    void showWait();
    void switchOperator();
    QString guardKey() const;

    int64_t businessId_;
    PosOperator operator_;
    std::function<void()> onUnlock_;
    bool verifying_ = false;
    std::optional<Business> business_;
    QWidget* content_ = nullptr;
    QBoxLayout* sides_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* clock_ = nullptr;
    QLabel* avatar_ = nullptr;
    PinInputWidget* pad_ = nullptr;
    QTimer* waitTimer_ = nullptr;
};

}  // namespace app
