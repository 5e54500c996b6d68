#include "reminders/ui/reminder_ui_kit.h"

#include "widgets/screen_context.h"

#include <QLabel>
#include <QLocale>

namespace app {

RemindersAccess RemindersAccess::of(const QWidget* widget) {
    const auto business = currentBusiness(widget);
    const PermissionChecker acting = actingRights(widget);
    RemindersAccess a;
    a.businessId = currentBusinessId(widget);
    a.mayView = Reminder::mayView(business.get(), acting);
    a.mayManage = Reminder::mayManage(business.get(), acting);
    return a;
}

namespace reminderui {

QColor reminderColor(unsigned value) { return QColor::fromRgba(value); }

icons::Glyph reminderGlyph(const std::optional<QString>& type) {
    const QString t = ReminderType::known(type);
    if (t == QLatin1String("customer_birthday")) return icons::Glyph::Star;
    if (t == QLatin1String("payment_due")) return icons::Glyph::Card;
    if (t == QLatin1String("license_renewal")) return icons::Glyph::Document;
    if (t == QLatin1String("stock_take")) return icons::Glyph::Box;
    return icons::Glyph::Alarm;
}

QColor reminderTypeColor(const std::optional<QString>& type) { return reminderColor(ReminderType::color(type)); }

QLabel* reminderStatusChip(const Reminder& reminder, QWidget* parent) {
    const ReminderChip chip = reminder.statusChip();
    auto label = new QLabel(chip.text, parent);
    label->setObjectName(QStringLiteral("statusChip"));
    label->setStyleSheet(reminderStatusChipRule(reminder, QStringLiteral("QLabel")));
    return label;
}

QString reminderStatusChipRule(const Reminder& reminder, const QString& selector) {
    const ReminderChip chip = reminder.statusChip();
    return selector + QStringLiteral("{color:%1;background:%2;border-radius:10px;padding:2px 10px;font-size:12px;"
                                     "font-weight:600;}")
                          .arg(reminderColor(chip.foreground).name(), reminderColor(chip.background).name());
}

QString reminderDateText(const QDate& date) { return QLocale(QLocale::English).toString(date, QStringLiteral("MMM d, yyyy")); }

QString reminderTimeText(const QTime& time) { return QLocale(QLocale::English).toString(time, QStringLiteral("h:mm AP")); }

QString reminderDateTimeText(const std::optional<QDateTime>& when) {
    if (!when) return {};
    return reminderDateText(when->date()) + QStringLiteral(" at ") + reminderTimeText(when->time());
}

}  // namespace reminderui
}  // namespace app
