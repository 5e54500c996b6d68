#pragma once
// Puts the customer-card sheets into a scan flow's hooks.

class QWidget;

namespace app {

struct ScanEnvironment;

// Fills showExistingCustomerSheet and showAddNewCustomerConfirmation with
// the sheets shown over `screen`.
void attachCustomerCardSheets(ScanEnvironment& env, QWidget* screen);

}  // namespace app
