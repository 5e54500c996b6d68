#pragma once
// One reminder in a bottom sheet: chips, title and type, the lead it
// concerns, date and countdown, repeat, description and details, and for
// whoever may manage reminders the edit button (never for an auto-generated
// one) and "Mark as Complete" while it is pending. Closes with true after a
// change. While a completion runs only a progress indicator shows.

#include "reminders/reminder.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace app {

class ReminderDetailsView : public QWidget {
    Q_OBJECT
public:
    explicit ReminderDetailsView(const Reminder& reminder, QWidget* parent = nullptr);

    const Reminder& reminder() const { return reminder_; }
    bool isBusy() const { return busy_; }
    bool canManageReminders() const { return canManage_; }
    QString getRepeatDescription() const { return reminder_.repeatDescription(); }
    QToolButton* editButton() const { return edit_; }
    QPushButton* completeButton() const { return complete_; }
    QWidget* leadCard() const { return leadCard_; }

    void editReminder();
    void markComplete();

private:
    QWidget* buildContent();
    QWidget* buildInfoCard(const QString& name, const QString& title, const QColor& iconColor, int glyph,
                           QWidget* content, QWidget* parent);

    Reminder reminder_;
    bool busy_ = false;
    bool canManage_ = false;
    QStackedWidget* stack_;
    QToolButton* edit_ = nullptr;
    QPushButton* complete_ = nullptr;
    QWidget* leadCard_ = nullptr;
};

}  // namespace app
