#pragma once
// The dialog that creates a stock take: a required name and an optional
// description. It closes with the created stock take's JSON text, or nothing.
// While it submits it cannot be closed, so a created stock take is never
// reported as an error.

#include "services_and_utils/support/action_key.h"
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class CircularSpinner;

class CreateStockTakeDialog : public QWidget {
    Q_OBJECT
public:
    explicit CreateStockTakeDialog(int64_t businessId, QWidget* parent = nullptr);

    void submit();
    bool isSubmitting() const { return submitting_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }

private:
    void setSubmitting(bool on);

    int64_t businessId_;
    bool submitting_ = false;
    ActionKey key_ = ActionKey::creation();  // the record keeps its key by body
    QLineEdit* name_;
    QLabel* nameError_;
    QPlainTextEdit* description_;
    QPushButton* cancel_;
    QPushButton* create_;
    CircularSpinner* spinner_;
};

}  // namespace app
