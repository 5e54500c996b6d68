/*
 * Declares the page and the state it keeps: one order, three flags and pointers to the widgets
 * that change later. The actions behind the buttons are public, so other code can run them without
 * a click, and the getters give access to the flags and widgets. The refresh listeners join the
 * page to its lists: the page sets a listener as refreshed, and the tab that was given it holds
 * the list concerned.
 */
#pragma once
// The hub of one custom order: a header in the status colour with the edit
// and delete menu, five tabs (overview, timeline, expenses, payments,
// files), the payment and report buttons, the status controls while the
// order is ongoing, and "Add Expense". It closes with true after a deletion.

#include "custom_orders/models/custom_order_model.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace app {

class APIPaginateRefreshChangeListener;
class CustomOrderGather;
class ElidedLabel;
class CustomOrderOverviewTab;
class CustomOrderTimelineTab;
class CustomOrderExpensesTab;
class CustomOrderPaymentsTab;
class CustomOrderFilesTab;

class CustomOrderDetailsView : public QWidget {
    Q_OBJECT
public:
    // The order is taken by value and moved into order_, so later changes to the caller's copy do
    // not reach the page.
    explicit CustomOrderDetailsView(CustomOrderModel customOrder, QWidget* parent = nullptr);

    const CustomOrderModel& customOrder() const { return order_; }
    bool isDenied() const { return denied_; }
    bool isUpdatingStatus() const { return updatingStatus_; }
    bool isExporting() const { return exporting_; }

    static QString _getTabLabel(const QString& key);
    static QStringList tabKeys();
    QTabBar* tabBar() const { return tabs_; }
    void setCurrentTab(int index);
    // Null when the page is denied or the index is out of range.
    QWidget* tabPage(int index) const;
    QToolButton* menuButton() const { return menu_; }
    QPushButton* paymentButton() const { return pay_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* completedButton() const { return completed_; }
    QPushButton* failedButton() const { return failed_; }
    QWidget* controls() const { return controls_; }
    QPushButton* addExpenseButton() const { return addExpense_; }

    APIPaginateRefreshChangeListener* timelineRefresh() const { return timelineRefresh_; }
    APIPaginateRefreshChangeListener* expensesRefresh() const { return expensesRefresh_; }
    APIPaginateRefreshChangeListener* paymentsRefresh() const { return paymentsRefresh_; }
    APIPaginateRefreshChangeListener* filesRefresh() const { return filesRefresh_; }

    void _deleteCustomOrder();
    void _editCustomOrder();
    void _updateStatus(const QString& status);
    void _initiatePayment();
    void _addExpense();
    void _exportReport();
    void _refreshAll();
    void _onPaymentSuccess();

Q_SIGNALS:
    // Ends of the actions, for whoever watches the page.
    void exportEnded(bool written, const QString& error);

private:
    void rebuildHeader();
    void showError(const QString& text);
    void endExport(bool written, const QString& error);

    // Replaced by the server's answer after an edit or a status change; an export reads its own
    // copy and leaves this one alone.
    CustomOrderModel order_;
    // Set in the constructor and not changed afterwards. While it is true, the pointers below are
    // null.
    bool denied_ = false;
    // True from just before a status change is sent until its answer is in. It blocks editing,
    // deleting and a second change, but not the export.
    bool updatingStatus_ = false;
    bool exporting_ = false;
    APIPaginateRefreshChangeListener* timelineRefresh_ = nullptr;
    APIPaginateRefreshChangeListener* expensesRefresh_ = nullptr;
    APIPaginateRefreshChangeListener* paymentsRefresh_ = nullptr;
    APIPaginateRefreshChangeListener* filesRefresh_ = nullptr;
    QWidget* header_ = nullptr;
    ElidedLabel* title_ = nullptr;
    QLabel* statusChip_ = nullptr;
    QLabel* worth_ = nullptr;
    QToolButton* menu_ = nullptr;
    QWidget* menuSpinner_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    CustomOrderOverviewTab* overview_ = nullptr;
    CustomOrderTimelineTab* timeline_ = nullptr;
    CustomOrderExpensesTab* expenses_ = nullptr;
    CustomOrderPaymentsTab* payments_ = nullptr;
    CustomOrderFilesTab* files_ = nullptr;
    QPushButton* pay_ = nullptr;
    QPushButton* export_ = nullptr;
    QWidget* controls_ = nullptr;
    QPushButton* completed_ = nullptr;
    QPushButton* failed_ = nullptr;
    QPushButton* addExpense_ = nullptr;
};

}  // namespace app
