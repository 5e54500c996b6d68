#pragma once
// The expense form: name, whole amount, one or more categories (with a
// chooser that can add a category) and, with the custom-orders module, the
// custom order the expense belongs to. A new expense, an edit, or a new
// expense of one custom order; closes with true after a successful save.

#include "services_and_utils/support/action_key.h"
#include "widgets/amount_field.h"
#include "custom_orders/models/custom_order_model.h"
#include "expense_management/models/expense.h"
#include "pagination/page_loop_end.h"
#include "services_and_utils/support/answer_reader.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class CircularSpinner;
class FlowLayout;

class AddEditExpenseView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditExpenseView(std::optional<Expense> expense = std::nullopt,
                                std::optional<int64_t> customOrderId = std::nullopt,
                                const QString& customOrderName = {}, QWidget* parent = nullptr);

    bool isEditing() const { return expense_.has_value(); }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* amountField() const { return amount_; }
    QLabel* nameError() const { return nameError_; }
    QLabel* amountError() const { return amountError_; }
    QPushButton* saveButton() const { return save_; }
    QWidget* categoryBox() const { return categoryBox_; }
    QWidget* customOrderSection() const { return orderSection_; }
    const QList<ExpenseCategory>& categories() const { return categories_; }
    const QList<int64_t>& chosenCategoryIds() const { return chosenIds_; }
    const QList<CustomOrderModel>& customOrders() const { return orders_; }
    // Every row of the answers as read, the unreadable ones in their place.
    const QList<ReadRow<ExpenseCategory>>& categoryRows() const { return categoryRows_; }
    const QList<ReadRow<CustomOrderModel>>& customOrderRows() const { return orderRows_; }
    // Why the orders could not be read; empty when they were.
    const QString& customOrdersError() const { return ordersError_; }
    std::optional<int64_t> chosenCustomOrderId() const { return chosenOrderId_; }
    bool categoriesLoading() const { return categoriesLoading_; }
    bool isSaving() const { return saving_; }
    bool moreCustomOrders() const { return ordersMore_; }

    void _initializeForm();
    void _loadCategories();
    void _loadCustomOrders();
    void _showCategorySelector();
    void _showCustomOrderSelector();
    void _saveExpense();

    // The chooser's actions, as its rows and buttons run them.
    void toggleCategory(int64_t id, bool chosen);
    void chooseCustomOrder(const CustomOrderModel& order);
    void clearCustomOrder();
    // The next page of ongoing orders, or the first page of those matching
    // `search` when it differs from the last search.
    void loadMoreCustomOrders();
    void searchCustomOrders(const QString& search);

Q_SIGNALS:
    void categoriesLoaded();
    void customOrdersLoaded();

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // An edit's own: the same change sent again is harmless, and a later
    // change back must not be taken for it.
    ActionKey updateKey_;  // rules: allow form-key-made - an update, not a creation
    void build();
    void refreshCategoryBox();
    void refreshOrderSection();
    void setSaving(bool saving);
    void fetchOrders(int page, const QString& search);
    QWidget* categorySheet();
    QWidget* orderSheet();

    std::optional<Expense> expense_;
    std::optional<int64_t> customOrderId_;
    QString customOrderName_;
    QList<ExpenseCategory> categories_;  // the readable ones of categoryRows_
    QList<ReadRow<ExpenseCategory>> categoryRows_;
    QList<int64_t> chosenIds_;
    QList<CustomOrderModel> orders_;  // the readable ones of orderRows_
    QList<ReadRow<CustomOrderModel>> orderRows_;
    QString ordersError_;
    int ordersFailedPage_ = 1;  // the page Retry asks for again
    std::optional<int64_t> chosenOrderId_;
    // The edited expense's own order, shown while it is not among the loaded ones.
    std::optional<CustomOrderModel> linkedOrder_;
    bool categoriesLoading_ = true;
    // Why the categories could not be read; shown with Retry, never as none.
    std::optional<QString> categoriesError_;
    bool saving_ = false;
    int ordersPage_ = 0;
    bool ordersMore_ = false;
    int ordersRun_ = 0;
    QString ordersSearch_;
    PageLoopEnd ordersEnd_{CustomOrderModel::kPageSize};

    QLineEdit* name_ = nullptr;
    AmountField* amount_ = nullptr;
    QLabel* nameError_ = nullptr;
    QLabel* amountError_ = nullptr;
    QWidget* categoryBox_ = nullptr;
    QWidget* categoryChips_ = nullptr;
    FlowLayout* chipsLayout_ = nullptr;
    QWidget* orderSection_ = nullptr;
    QLabel* orderText_ = nullptr;
    QPushButton* orderClear_ = nullptr;
    QPushButton* save_ = nullptr;
    CircularSpinner* saveSpinner_ = nullptr;
    QPointer<QWidget> sheet_;
    std::function<void()> sheetRefresh_;
};

}  // namespace app

