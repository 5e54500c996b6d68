#pragma once
// The first screen of a point-of-sale terminal once a business is open: the
// business with a clock, one tile per active operator, and the PIN pad for
// the chosen one. A right PIN starts the desk session and opens the till's
// grid. Works from the local operator cache alone, so it needs no network.

#include "business/business.h"
#include "pos_mode/models/pos_operator.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace app {

class PinInputWidget;

class OperatorLoginView : public QWidget {
    Q_OBJECT
public:
    OperatorLoginView(int64_t businessId, bool showBackButton, QWidget* parent = nullptr);

    // What the screen shows: "loading", "none", "tiles" or "pin".
    QString state() const;
    PinInputWidget* pinPad() const { return pad_; }
    const std::optional<PosOperator>& selectedOperator() const { return selected_; }

    // Hour and minute, two digits each.
    static QString clockText(const QTime& time);

protected:
    // Shown again (back from the till, after an operator was added): the
    // operators are read again.
    void showEvent(QShowEvent* event) override;
    // A window too short for the whole screen gets its compact form, so the
    // Login button stays in view (1280x720 included).
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadData();
    void checkMultipleBusinesses();
    void rebuild();
    QWidget* operatorTile(const PosOperator& op);
    void selectOperator(const std::optional<PosOperator>& op);
    void handlePinSubmit(const QString& pin);
    void showWait();
    void switchBusiness();
    void runSetupAgain();
    QString guardKey() const;

    int64_t businessId_;
    bool showBackButton_;
    std::optional<QList<PosOperator>> operators_;
    std::optional<PosOperator> selected_;
    std::optional<Business> business_;
    bool busy_ = false;
    bool severalBusinesses_ = false;
    bool shownBefore_ = false;
    bool compact_ = false;
    bool compactSet_ = false;

    QPushButton* back_ = nullptr;
    QPushButton* switchBusiness_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* clock_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* tiles_ = nullptr;
    QLabel* pinAvatar_ = nullptr;
    QLabel* pinName_ = nullptr;
    PinInputWidget* pad_ = nullptr;
    QTimer* waitTimer_ = nullptr;
};

}  // namespace app
