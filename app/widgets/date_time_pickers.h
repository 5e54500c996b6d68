#pragma once
// The date and time pickers, asked through the dialog seam (kinds "date"
// and "time") so a test answers with a QDate or QTime; a cancelled picker
// gives nullopt.

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class QVariant;
class QWidget;

namespace app {

// A picker's page: `heading` (none when empty) over `input`, then Cancel,
// which closes it with no answer, and OK, which closes it with `value()`.
QWidget* pickerDialog(const QString& name, const QString& heading, QWidget* input, std::function<QVariant()> value);

void askDate(QWidget* context, const QString& title, const QDate& initial, const QDate& first, const QDate& last,
             std::function<void(std::optional<QDate>)> done);
void askTime(QWidget* context, const QString& title, const QTime& initial, std::function<void(std::optional<QTime>)> done);
// The time of day in the system's own 12- or 24-hour form.
QString systemTimeText(const QTime& time);

}  // namespace app
