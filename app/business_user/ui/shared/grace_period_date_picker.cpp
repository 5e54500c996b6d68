/*
 * Asks for a grace-period end date through DialogService and passes the result to a callback. One
 * lambda builds the calendar dialog, the other turns the answer into an optional date.
 */
#include "business_user/ui/shared/grace_period_date_picker.h"
#include "widgets/date_time_pickers.h"

#include "language/locale_controller.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

GracePeriodRange GracePeriodRange::from(const QDate& today) {
    // With today as 10 March 2025 this gives 11 March, 17 March and 10 March 2026.
    return {today.addDays(1), today.addDays(7), today.addDays(365)};
}

void showGracePeriodDatePicker(QWidget* context, std::function<void(std::optional<QDate>)> done) {
    const GracePeriodRange range = GracePeriodRange::from(QDate::currentDate());
    DialogService::ask(
        context, {QStringLiteral("date"), QString(), translation().selectGracePeriodDate()},
        [context, range](DialogService::Completion answer) {
            auto calendar = new QCalendarWidget;
            // The limits go in before the selected date, so the initial day is set within the
            // final range.
            calendar->setMinimumDate(range.first);
            calendar->setMaximumDate(range.last);
            calendar->setSelectedDate(range.initial);
            QWidget* dialog = pickerDialog(QStringLiteral("gracePeriodDatePicker"), translation().selectGracePeriodDate(), calendar,
                                           [calendar] { return QVariant(calendar->selectedDate()); });
            // A dialog that can't be shown is answered with an empty value, so the caller still
            // hears back.
            if (!DialogService::showDialog(context, dialog, answer)) answer(QVariant());
        },
        [done](const QVariant& answer) {
            if (!done) return;
            const QDate d = answer.toDate();
            // An empty answer converts to an invalid date and reaches `done` as nullopt, the same
            // as no choice.
            done(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
        });
}

}  // namespace app
