#pragma once
// Shared pieces of the reminder screens: who acts, the type icons, the
// status chip and the date texts.

#include "reminders/reminder.h"
#include "theming/icons.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace app {

struct RemindersAccess {
    std::optional<int64_t> businessId;
    bool mayView = false;
    bool mayManage = false;
    static RemindersAccess of(const QWidget* widget);
};

namespace reminderui {

QColor reminderColor(unsigned value);
icons::Glyph reminderGlyph(const std::optional<QString>& type);
QColor reminderTypeColor(const std::optional<QString>& type);
// The chip of the status rule, 12-point semi-bold in a pill.
QLabel* reminderStatusChip(const Reminder& reminder, QWidget* parent = nullptr);
// The chip's style rule under a selector, for a card that styles its parts in one sheet.
QString reminderStatusChipRule(const Reminder& reminder, const QString& selector);
// "MMM d, yyyy" and "h:mm AM" in English.
QString reminderDateText(const QDate& date);
QString reminderTimeText(const QTime& time);
// "Dec 17, 2026 at 9:00 AM"; empty without a date.
QString reminderDateTimeText(const std::optional<QDateTime>& when);
// "Failed to ..." toasts and "Exception: " texts come from Reminder::failureText.

}  // namespace reminderui
}  // namespace app
