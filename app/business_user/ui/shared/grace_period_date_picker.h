#pragma once
// The grace-period date question: a calendar from tomorrow to a year ahead,
// opened on the day a week ahead. Asked through the dialog seam (kind
// "date"), so a test answers it with a QDate.

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace app {

struct GracePeriodRange {
    QDate first, initial, last;
    static GracePeriodRange from(const QDate& today);
};

void showGracePeriodDatePicker(QWidget* context, std::function<void(std::optional<QDate>)> done);

}  // namespace app
