#pragma once
// One expense: header, its rows, the custom order it belongs to, and the
// notice when it can no longer change. Edit and Delete show only while it
// is editable (under 30 minutes old, not made by the system) and never to
// a director. Closes with true after a successful edit or delete.

#include "expense_management/models/expense.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace app {

class ExpenseDetailsView : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseDetailsView(Expense expense, QWidget* parent = nullptr);

    const Expense& expense() const { return expense_; }
    bool _canEdit() const;
    bool _isDirector() const;
    QString _currencyCode() const { return expense_.currencyCode(); }
    QString _formattedAmount() const;
    void _confirmDelete();
    void _deleteExpense();

    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    bool isDeleting() const { return deleting_; }

private:
    void build();
    QWidget* infoRow(const QString& icon, const QString& label, const QString& value, const QString& valueStyle = {});
    void edit();

    Expense expense_;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool deleting_ = false;
};

}  // namespace app
