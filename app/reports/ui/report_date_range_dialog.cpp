/*
 * Builds the two-calendar dialog and runs it as a question with one answer. pick() asks through
 * DialogService; the dialog keeps its two calendars in order while the user clicks, and OK pops a
 * list of two dates, which the answer handler in pick() turns into a ReportDateRange. Cancel pops
 * with no value, which reaches the caller as an empty optional.
 */
#include "reports/ui/report_date_range_dialog.h"

#include "language/locale_controller.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ReportDateRangeDialog::ReportDateRangeDialog(const ReportDateRange& initial, const QDate& today, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("reportDateRangeDialog"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    auto title = new QLabel(translation().customRange(), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    title->setFont(bold);
    column->addWidget(title);
    auto calendars = new QHBoxLayout;
    const QDate first(2020, 1, 1);
    auto makeCalendar = [&](const QString& label, const QDate& selected, const char* name) {
        auto box = new QVBoxLayout;
        box->addWidget(new QLabel(label, this));
        auto c = new QCalendarWidget(this);
        c->setObjectName(QLatin1String(name));
        c->setMinimumDate(first);
        c->setMaximumDate(today);
        c->setGridVisible(false);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // A day outside the limits moves to the nearest one: with a start of 10 May 2019 the
        // calendar opens on 1 January 2020. std::clamp needs its limits in order, so today must
        // not lie before first.
        c->setSelectedDate(std::clamp(selected, first, today));
        c->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: %1; }")
                             .arg(AppTheme::brandGreen().name()));
        box->addWidget(c);
        calendars->addLayout(box);
        return c;
    };
    from_ = makeCalendar(QStringLiteral("From"), initial.start.date(), "rangeFrom");
    to_ = makeCalendar(QStringLiteral("To"), initial.end.date(), "rangeTo");
    // The range never runs backwards.
    connect(from_, &QCalendarWidget::selectionChanged, this, [this] {
        // Moving one end past the other drags the other along: from on 10 March with to on 5 March
        // puts both on 10 March. Setting the date fires the other calendar's handler, which finds
        // the two equal and stops there.
        if (to_->selectedDate() < from_->selectedDate()) to_->setSelectedDate(from_->selectedDate());
    });
    connect(to_, &QCalendarWidget::selectionChanged, this, [this] {
        if (from_->selectedDate() > to_->selectedDate()) from_->setSelectedDate(to_->selectedDate());
    });
    column->addLayout(calendars);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = new QPushButton(translation().cancel(), this);
    cancel->setObjectName(QStringLiteral("rangeCancel"));
    auto ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("rangeOk"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    connect(ok, &QPushButton::clicked, this, [this] {
        NavigationService::pop(this, QVariantList{from_->selectedDate(), to_->selectedDate()});
    });
}

void ReportDateRangeDialog::pick(QWidget* context, const ReportDateRange& initial,
                                 std::function<void(const std::optional<ReportDateRange>&)> done) {
    const QDate today = SalesReportService::now().date();
    DialogService::ask(
        context, {QStringLiteral("dateRange"), translation().customRange(), {}},
        [context, initial, today](DialogService::Completion answer) {
            DialogService::showDialog(context, new ReportDateRangeDialog(initial, today), std::move(answer));
        },
        [done](const QVariant& answer) {
            // Without a value toList() gives an empty list, so a cancelled dialog, a wrong count
            // and an unreadable date all end in the same empty answer.
            const QVariantList days = answer.toList();
            if (days.size() != 2 || !days[0].toDate().isValid() || !days[1].toDate().isValid()) {
                done(std::nullopt);
                return;
            }
            QDate a = days[0].toDate(), b = days[1].toDate();
            // The dialog keeps its days in order, but an answer given as a bare list need not, so
            // the earlier day is made the start here.
            if (b < a) std::swap(a, b);
            done(ReportDateRange{QDateTime(a, QTime(0, 0)), QDateTime(b, QTime(0, 0))});
        });
}

}  // namespace app
