#pragma once
// Creates a reminder or edits one: title, description, one of the four
// manual types, date (today to five years ahead, local time) and time (the
// system's 12/24-hour form), repeat period and interval, and a preview card.
// An edit starts from the reminder; a date and time left alone go back as
// the same instant. Closes with true after a save.

#include "widgets/amount_field.h"
#include "services_and_utils/support/action_key.h"
#include "reminders/reminder.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class AddEditReminderView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditReminderView(std::optional<Reminder> reminder, QWidget* parent = nullptr);

    bool isEditing() const { return reminder_.has_value(); }
    bool isSaving() const { return saving_; }
    // The chosen date at the chosen time, zero seconds; the stored instant
    // itself while neither was changed.
    QDateTime combinedDateTime() const;
    QString getIntervalLabel() const;

    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QComboBox* typeBox() const { return typeBox_; }
    QComboBox* periodBox() const { return periodBox_; }
    QLineEdit* intervalField() const { return interval_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* dateButton() const { return dateButton_; }
    QPushButton* timeButton() const { return timeButton_; }
    QWidget* previewCard() const { return preview_; }
    QWidget* intervalRow() const { return intervalRow_; }
    QLabel* titleError() const { return titleError_; }

    const QString& type() const { return type_; }
    const QDate& date() const { return date_; }
    const QTime& time() const { return time_; }
    const std::optional<QString>& period() const { return period_; }
    int64_t interval() const { return intervalValue_; }

    void setType(const QString& type);
    void setPeriod(const std::optional<QString>& period);
    void setDate(const QDate& date);
    void setTime(const QTime& time);
    void selectDate();
    void selectTime();
    void saveReminder();

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void redraw();
    void setSaving(bool saving);

    std::optional<Reminder> reminder_;
    QString type_;
    QDate date_;
    QTime time_;
    std::optional<QString> period_;
    int64_t intervalValue_ = 1;
    bool saving_ = false;
    std::optional<QDateTime> stored_;  // the edited reminder's own instant
    QLineEdit* title_;
    QLabel* titleError_;
    QPlainTextEdit* description_;
    QComboBox* typeBox_;
    QPushButton* dateButton_;
    QPushButton* timeButton_;
    QComboBox* periodBox_;
    QWidget* intervalRow_;
    AmountField* interval_;
    QLabel* unitWord_;
    QWidget* preview_;
    QLabel* previewIcon_;
    QLabel* previewHead_;
    QLabel* previewTitle_;
    QLabel* previewWhen_;
    QLabel* previewRepeat_;
    QPushButton* save_;
    QWidget* spinner_;
};

}  // namespace app
