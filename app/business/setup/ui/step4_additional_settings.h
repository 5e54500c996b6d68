#pragma once
// Step 4 of the setup wizard: starting settings for the main type, the web
// links, and "Create My Business", which restarts into the new business.

#include "business/setup/business_creation.h"
#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <chrono>

class QLineEdit;

namespace app {

class ProceedButton;

class Step4AdditionalSettings : public QWidget {
    Q_OBJECT
public:
    Step4AdditionalSettings(QList<BusinessType> subTypes, BusinessType mainType, WizardValues values,
                            QWidget* parent = nullptr);
    // The wait between the success toast and the restart.
    static void setRestartDelay(std::chrono::milliseconds delay);

    void createBusiness();
    nlohmann::ordered_json body() const;
    WizardSettings& settings() { return settings_; }
    bool isBusy() const { return busy_; }

private:
    QList<BusinessType> subTypes_;
    BusinessType mainType_;
    WizardValues values_;
    WizardSettings settings_;
    bool busy_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    QLineEdit* website_;
    QLineEdit* facebook_;
    QLineEdit* instagram_;
    QLineEdit* x_;
    QLineEdit* linkedin_;
    ProceedButton* create_;
};

}  // namespace app
