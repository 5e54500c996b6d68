#pragma once
// The three review dialogs of an adjustment: approve with a reason, modify
// the quantity and approve, reject with notes. The answer is a map with
// "category" (only when one was chosen), "notes" (trimmed) and, for modify,
// "quantity" (a number). The confirm button answers once and is then
// disabled, so a double press sends one request.

#include <QVariant>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class StockTakeAdjustment;

class AdjustmentReviewDialog : public QWidget {
    Q_OBJECT
public:
    enum class Kind { approve, modify, reject };
    AdjustmentReviewDialog(Kind kind, const StockTakeAdjustment& adjustment, QWidget* parent = nullptr);

    static QString titleOf(Kind kind);
    QPushButton* confirmButton() const { return confirm_; }
    QLineEdit* quantityField() const { return quantity_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QComboBox* categoryBox() const { return category_; }

    // Reads a corrected quantity ("Invalid quantity" when not a number).
    static std::optional<double> readQuantity(const QString& text);

private:
    void confirm();

    Kind kind_;
    QComboBox* category_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* cancel_;
    QPushButton* confirm_;
    bool answered_ = false;
};

}  // namespace app
