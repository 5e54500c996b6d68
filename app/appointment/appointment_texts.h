#pragma once
// The texts and tables the appointment screens share: the start time on a
// card (against an injectable clock), amounts, the pending banner and which
// actions a status offers.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace app {

class AppointmentModel;

namespace appointmenttexts {

using Clock = std::function<QDateTime()>;
// The clock of the screens: the device's local time unless a test set one.
QDateTime now();
void setClock(Clock clock);

// "Not scheduled"; "Today at 2:05 PM" on the current local day; else
// "Mar 5, 2025 at 9:00 AM". The start is in local time.
QString cardTime(const std::optional<QDateTime>& start, const QDateTime& now);
// The details' schedule: "Thursday, March 5, 2026" / "Not scheduled";
// "9:00 AM - 10:30 AM", the start alone, or "No time".
QString scheduleDate(const std::optional<QDateTime>& start);
QString scheduleTime(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
// The symbol, a blank and the amount with thousands separators and no
// decimals: "UGX 150,000".
QString amount(const QString& symbol, double value);
// "1 appointment waiting for confirmation", "2 appointments waiting ...".
QString pendingBanner(int pending);

// The action bar of a status: whether the cancel icon shows, the secondary
// and main buttons' texts (empty when none). No bar when all are empty.
struct ActionBar {
    bool cancel = false;
    QString secondary;
    QString main;
    bool shown() const { return cancel || !secondary.isEmpty() || !main.isEmpty(); }
};
ActionBar actionsFor(const std::optional<QString>& status);

// The status badge's background and text colours (ARGB).
struct BadgeLook {
    QString label;
    unsigned background;
    unsigned text;
};
BadgeLook badgeFor(const std::optional<QString>& status);

}  // namespace appointmenttexts
}  // namespace app
