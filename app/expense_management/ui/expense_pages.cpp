/*
 * Binds three page names to lambdas that unpack PageArgs into constructor arguments;
 * registerExpensePages() must run before PageFactory can build these pages.
 */
#include "expense_management/ui/expense_pages.h"

#include "expense_management/ui/add_edit_expense_view.h"
#include "expense_management/ui/expense_details_view.h"
#include "expense_management/ui/expense_management_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerExpensePages() {
    PageFactory::registerPage(pages::kExpenseManagementView, [](const PageArgs&) { return new ExpenseManagementView; });
    PageFactory::registerPage(QStringLiteral("ExpenseDetailsView"), [](const PageArgs& args) -> QWidget* {
        const QVariant v = args.value(QStringLiteral("expense"));
        // The details page can't exist without an expense, so an invalid or foreign value gives
        // null here, while the edit page below accepts its absence.
        if (!v.canConvert<Expense>()) return nullptr;
        return new ExpenseDetailsView(v.value<Expense>());
    });
    PageFactory::registerPage(QStringLiteral("AddEditExpenseView"), [](const PageArgs& args) {
        std::optional<Expense> expense;
        if (const QVariant v = args.value(QStringLiteral("expense")); v.canConvert<Expense>()) expense = v.value<Expense>();
        std::optional<int64_t> orderId;
        // The id stays unset unless the value reads as an integer: "42" gives 42, while "abc" and
        // null leave it empty.
        if (const QVariant v = args.value(QStringLiteral("customOrderId")); v.isValid() && !v.isNull()) {
            bool ok = false;
            const qlonglong id = v.toLongLong(&ok);
            if (ok) orderId = id;
        }
        return new AddEditExpenseView(expense, orderId, args.value(QStringLiteral("customOrderName")).toString());
    });
}

}  // namespace app
