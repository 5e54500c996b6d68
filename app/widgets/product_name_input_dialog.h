#pragma once
// Asked when a scanned code matches no product and the member is not a
// manager: the product's name, sent to the back end as a suggestion
// ("suggestions/create"). Completes with true once a suggestion was
// accepted, false when cancelled or closed. A refused or failed request
// keeps the dialog open with what was typed.

#include "services_and_utils/support/action_key.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace app {

class CircularSpinner;

class ProductNameInputDialog : public QWidget {
    Q_OBJECT
public:
    explicit ProductNameInputDialog(const QString& barcode, QWidget* parent = nullptr);

    static void show(QWidget* context, const QString& barcode, std::function<void(bool accepted)> done);

    // The request body, keys in the back end's order.
    static nlohmann::ordered_json suggestionBody(const std::optional<QString>& userId,
                                                 const std::optional<int64_t>& businessId, const QString& barcode,
                                                 const QString& name);

    bool isSubmitting() const { return isSubmitting_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* submitButton() const { return submit_; }
    QPushButton* cancelButton() const { return cancel_; }
    QToolButton* closeButton() const { return close_; }

private:
    void submitSuggestion();
    void setSubmitting(bool submitting);

    QString barcode_;
    QLineEdit* name_;
    QPushButton* cancel_;
    QPushButton* submit_;
    QToolButton* close_;
    CircularSpinner* spinner_;
    bool isSubmitting_ = false;
    ActionKey sendKey_ = ActionKey::creation();  // the record keeps its key by body
};

}  // namespace app
