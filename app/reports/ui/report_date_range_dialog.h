#pragma once
// Picks a report period: two calendars (from and to), from 1 January 2020
// to today. Shared by the sales, expenses and payments report filters. The
// chosen days come back as whole days, both ends at 00:00.

#include "reports/services/sales_report_filter.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;

namespace app {

class ReportDateRangeDialog : public QWidget {
    Q_OBJECT
public:
    // The answer's test form: a QVariantList of the two QDates.
    static void pick(QWidget* context, const ReportDateRange& initial,
                     std::function<void(const std::optional<ReportDateRange>&)> done);

    ReportDateRangeDialog(const ReportDateRange& initial, const QDate& today, QWidget* parent = nullptr);
    QCalendarWidget* fromCalendar() const { return from_; }
    QCalendarWidget* toCalendar() const { return to_; }

private:
    QCalendarWidget* from_;
    QCalendarWidget* to_;
};

}  // namespace app
