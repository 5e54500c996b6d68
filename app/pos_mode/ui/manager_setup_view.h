#pragma once
// The first opening of a business on a point-of-sale or kiosk terminal with
// no operator cached: the signed-in person picks a PIN and becomes the
// business's manager operator, then the login (or the kiosk) follows.

#include "business_user/business_user.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace app {

class ProceedButton;

class ManagerSetupView : public QWidget {
    Q_OBJECT
public:
    ManagerSetupView(std::shared_ptr<const BusinessUser> businessUser, bool showBackButton, bool isKioskMode,
                     QWidget* parent = nullptr);

    // The name the manager operator gets, decided when the screen opens.
    static QString operatorNameFor(const BusinessUser* member);
    QString operatorName() const { return operatorName_; }
    QLineEdit* pinField() const { return pin_; }
    QLineEdit* confirmField() const { return confirm_; }
    QString errorText() const;
    bool isBusy() const { return busy_; }

    void handleOperatorSetup();
    void confirmExit();

private:
    void setBusy(bool busy);
    void showError(const QString& text);
    void finish(int64_t businessId);

    std::shared_ptr<const BusinessUser> member_;
    bool showBack_;
    bool kiosk_;
    QString operatorName_;
    QLineEdit* pin_;
    QLineEdit* confirm_;
    QLabel* error_;
    ProceedButton* button_;
    bool busy_ = false;
};

}  // namespace app
