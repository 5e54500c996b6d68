#pragma once
// One reminder in the list: type icon, title and status chip; description;
// the lead row (opening the lead); date, countdown, repeat chip and "Mark
// Complete"; the type badge. A left border in the type colour.

#include "reminders/reminder.h"
#include "widgets/shared_kit.h"

#include <functional>

class QPushButton;

namespace app {

class SingleReminderCard : public TapFrame {
    Q_OBJECT
public:
    SingleReminderCard(const Reminder& reminder, std::function<void()> onTap,
                       std::function<void()> onMarkComplete = {}, QWidget* parent = nullptr);
    const Reminder& reminder() const { return reminder_; }
    QPushButton* markCompleteButton() const { return markComplete_; }
    QWidget* leadRow() const { return leadRow_; }
    // The date text: "MMM d, yyyy at h:mm AM", empty without a date.
    static QString formatDateTime(const Reminder& reminder);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Reminder reminder_;
    QPushButton* markComplete_ = nullptr;
    QWidget* leadRow_ = nullptr;
};

}  // namespace app
