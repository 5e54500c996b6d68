#include "business_user/ui/shared/grace_period_date_picker.h"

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
    return {today.addDays(1), today.addDays(7), today.addDays(365)};
}

void showGracePeriodDatePicker(QWidget* context, std::function<void(std::optional<QDate>)> done) {
    const GracePeriodRange range = GracePeriodRange::from(QDate::currentDate());
    DialogService::ask(
        context, {QStringLiteral("date"), QString(), translation().selectGracePeriodDate()},
        [context, range](DialogService::Completion answer) {
            auto dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("gracePeriodDatePicker"));
            auto column = new QVBoxLayout(dialog);
            auto help = new QLabel(translation().selectGracePeriodDate(), dialog);
            column->addWidget(help);
            auto calendar = new QCalendarWidget(dialog);
            calendar->setMinimumDate(range.first);
            calendar->setMaximumDate(range.last);
            calendar->setSelectedDate(range.initial);
            column->addWidget(calendar);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto cancel = new QPushButton(translation().cancel(), dialog);
            auto ok = new QPushButton(QStringLiteral("OK"), dialog);
            buttons->addWidget(cancel);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
            QObject::connect(ok, &QPushButton::clicked, dialog,
                             [dialog, calendar] { NavigationService::pop(dialog, calendar->selectedDate()); });
            if (!DialogService::showDialog(context, dialog, answer)) answer(QVariant());
        },
        [done](const QVariant& answer) {
            if (!done) return;
            const QDate d = answer.toDate();
            done(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
        });
}

}  // namespace app
