#pragma once
// What the procurement document screens decide without drawing anything:
// how amounts read, the discount a footer shows, the gap between two
// history events, and which workflow buttons a status and a viewer get,
// with their words. The screens only draw what these give.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace app::procurement_view {

// Whole values as integers, others with exactly two decimals, then
// thousands separators in the whole part: 1234 "1,234", 1234.5 "1,234.50".
QString number(double value);
// "KES 1,500" (the amount alone without a currency); "-" without an amount.
QString money(std::optional<double> amount, const std::optional<QString>& currency);
QString currencyOf(const std::optional<QString>& currency);

// The amount a discount takes off: a percentage of the subtotal when the
// type is "percentage" and a subtotal is known, else the value itself; none
// for no value or 0.
std::optional<double> calculatedDiscount(std::optional<double> subtotal, std::optional<double> value,
                                         const std::optional<QString>& type);

// The time between two events: "2d 5h later", "1h 5min later", "0min later".
QString formatDuration(qint64 milliseconds);

// An English date or time in local time ("MMM dd, yyyy", "MMM dd, yyyy - HH:mm").
QString englishDate(const QDateTime& when, const QString& pattern);

enum class ActionButton { edit, submit, resubmit, reject, approve, duplicate, advance };

struct ActionSpec {
    ActionButton button;
    QString label;
    QString confirmTitle;   // empty: runs without asking (edit)
    QString confirmText;
    QString confirmLabel;
    bool destructive = false;
};

// Which actions the screen handed in.
struct ActionInputs {
    QString status;
    bool manager = false;
    bool submit = false;
    bool approve = false;
    bool reject = false;
    bool edit = false;
    bool advance = false;
    std::optional<QString> advanceLabel;
};

struct ActionRow {
    QList<ActionSpec> buttons;
    bool waitingNotice = false;  // "Waiting for manager approval"
};

// The set by exact status: "draft", "rejected", "pending_approval", else
// the follow-up set (duplicate, then the advance step when given).
ActionRow actionRow(const ActionInputs& in);

}  // namespace app::procurement_view
