#pragma once
// Step 3 of the setup wizard: the sub-types of the chosen main type, picked
// in order; at least one is needed to go on.

#include "business/setup/business_creation.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;

namespace app {

class ProceedButton;

class Step3MoreBusinessTypes : public QWidget {
    Q_OBJECT
public:
    Step3MoreBusinessTypes(BusinessType mainType, WizardValues values, QWidget* parent = nullptr);
    // Removes a selected type, else adds it at the end.
    void toggle(const BusinessType& type);
    QList<BusinessType> selection() const;
    void proceed();

Q_SIGNALS:
    void selectionChanged();

private:
    void refreshSummary();
    BusinessType mainType_;
    WizardValues values_;
    QList<QPair<QString, BusinessType>> selection_;  // by id text, in insertion order
    QLabel* summary_;
    ProceedButton* proceed_;
};

}  // namespace app
