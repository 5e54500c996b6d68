#pragma once
// Step 2 of the setup wizard: the root business types as picture cards; a
// tap opens Step 3 for that type.

#include "business/setup/business_creation.h"

#include <QWidget>

namespace app {

class Step2BusinessTypes : public QWidget {
    Q_OBJECT
public:
    explicit Step2BusinessTypes(WizardValues values, QWidget* parent = nullptr);
    void chooseType(const BusinessType& type);

private:
    WizardValues values_;
};

}  // namespace app
