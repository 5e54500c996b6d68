#pragma once
// Registers the expense screens with the page factory.

namespace app {

// "ExpenseManagementView" (no arguments), "ExpenseDetailsView" ("expense",
// an Expense) and "AddEditExpenseView" ("expense", "customOrderId",
// "customOrderName").
void registerExpensePages();

}  // namespace app
