#pragma once
// Free-text feedback about the program, sent to the back end as a
// suggestion ("suggestions/create"). Closes after an accepted feedback; a
// refused or failed request keeps the dialog open with the text.

#include "language/retranslatable.h"
#include "services_and_utils/support/action_key.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class CircularSpinner;

class FeedbackDialog : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit FeedbackDialog(QWidget* parent = nullptr);

    static void show(QWidget* context, std::function<void()> done = {});

    static nlohmann::ordered_json feedbackBody(const std::optional<QString>& userId,
                                               const std::optional<int64_t>& businessId, const QString& text);

    bool isSubmitting() const { return isSubmitting_; }
    QPlainTextEdit* field() const { return field_; }
    QPushButton* submitButton() const { return submit_; }
    QToolButton* closeButton() const { return close_; }
    void retranslate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submitFeedback();
    void setSubmitting(bool submitting);
    void fitField();

    QLabel* title_;
    QLabel* intro_;
    QPlainTextEdit* field_;
    QPushButton* submit_;
    QToolButton* close_;
    CircularSpinner* spinner_;
    bool isSubmitting_ = false;
    ActionKey sendKey_ = ActionKey::creation();  // the record keeps its key by body
    int chrome_ = -1;  // the field's height beyond its text area, once shown
};

}  // namespace app
