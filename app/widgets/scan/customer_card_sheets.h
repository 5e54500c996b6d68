#pragma once
// Puts the interface of a scan flow into its hooks: the code-entry dialog and
// the customer-card sheets.

class QWidget;

namespace app {

struct ScanEnvironment;

// Fills openScanner, showExistingCustomerSheet and
// showAddNewCustomerConfirmation with the dialogs shown over `screen`.
void attachScanScreens(ScanEnvironment& env, QWidget* screen);

}  // namespace app
