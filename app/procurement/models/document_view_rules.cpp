/*
 * Computes the texts, amounts and button sets the document screens draw, as free functions without
 * shared state. The amount functions leave rounding and separators to MoneyText and add the rules
 * for missing values. actionRow() chooses a set of buttons by status, then narrows it by the
 * viewer's role and the actions handed in; the small builders above it hold the wording that
 * depends on the role.
 */
#include "procurement/models/document_view_rules.h"

#include "services_and_utils/money_text.h"

#include "services_and_utils/text_service.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace app::procurement_view {

QString number(double value) {
    return MoneyText::figure(value, MoneyText::wholeOrCents(value));
}

QString currencyOf(const std::optional<QString>& currency) {
    return MoneyText::currency(currency.value_or(QString()));
}

// Only a missing amount reads "-"; a zero is a real amount and is formatted as one.
QString money(std::optional<double> amount, const std::optional<QString>& currency) {
    if (!amount) return QStringLiteral("-");
    return MoneyText::of(*amount, currencyOf(currency), MoneyText::wholeOrCents(*amount));
}

std::optional<double> calculatedDiscount(std::optional<double> subtotal, std::optional<double> value,
                                         const std::optional<QString>& type) {
    if (!value || *value == 0) return std::nullopt;
    // With a subtotal of 200 and a value of 10, "percentage" gives 200 * (10 / 100) = 20, any
    // other type gives 10. A percentage without a subtotal also falls through and gives the bare
    // 10.
    if (type && *type == QLatin1String("percentage") && subtotal) return *subtotal * (*value / 100.0);
    return *value;
}

QString formatDuration(qint64 milliseconds) {
    // The sign is dropped, so the two events may be subtracted in either order.
    const qint64 d = std::llabs(milliseconds);
    const qint64 days = d / 86400000;
    const qint64 hours = d / 3600000;
    const qint64 minutes = d / 60000;
    // Each total counts the whole span, and the remainder gives the smaller unit: 190800000 ms is
    // 53 hours, so 2 days and 53 % 24 = 5, "2d 5h later". Minutes are left out once a day is
    // reached.
    if (days > 0) return QStringLiteral("%1d %2h later").arg(days).arg(hours % 24);
    if (hours > 0) return QStringLiteral("%1h %2min later").arg(hours).arg(minutes % 60);
    return QStringLiteral("%1min later").arg(minutes);
}

QString englishDate(const QDateTime& when, const QString& pattern) {
    if (!when.isValid()) return {};
    // The fixed locale keeps month names English whatever language the application or system uses.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when.toLocalTime(), pattern);
}

namespace {

ActionSpec edit() { return {ActionButton::edit, QStringLiteral("Edit"), {}, {}, {}}; }

// The role changes only the label and the question; the action, title and confirming button stay
// the same for both.
ActionSpec submit(bool manager) {
    return {ActionButton::submit, manager ? QStringLiteral("Submit") : QStringLiteral("Submit for Approval"),
            QStringLiteral("Submit Document"),
            manager ? QStringLiteral("Are you sure you want to submit this document?")
                    : QStringLiteral("This will submit the document for manager approval. Continue?"),
            QStringLiteral("Submit")};
}

ActionSpec resubmit(bool manager) {
    return {ActionButton::resubmit, manager ? QStringLiteral("Submit") : QStringLiteral("Resubmit for Approval"),
            QStringLiteral("Resubmit Document"),
            manager ? QStringLiteral("Are you sure you want to resubmit this document?")
                    : QStringLiteral("This will resubmit the document for manager approval. Continue?"),
            QStringLiteral("Resubmit")};
}

}  // namespace

// The status match is exact and case-sensitive, so "Draft" or an unknown status lands in the last
// branch and gets the follow-up buttons. The order of insertion is the order of the buttons.
ActionRow actionRow(const ActionInputs& in) {
    ActionRow row;
    auto& b = row.buttons;
    if (in.status == QLatin1String("draft") || in.status == QLatin1String("rejected")) {
        const bool draft = in.status == QLatin1String("draft");
        if (in.edit) b << edit();
        if (in.submit) b << (draft ? submit(in.manager) : resubmit(in.manager));
    } else if (in.status == QLatin1String("pending_approval")) {
        // Returns before the flags are read: a viewer who is no manager gets the notice and no
        // buttons, even with approve or reject handed in.
        if (!in.manager) {
            row.waitingNotice = true;
            return row;
        }
        if (in.reject)
            b << ActionSpec{ActionButton::reject, QStringLiteral("Reject"), QStringLiteral("Reject Document"),
                            QStringLiteral("Are you sure you want to reject this document?"), QStringLiteral("Reject"),
                            true};
        if (in.approve)
            b << ActionSpec{ActionButton::approve, QStringLiteral("Approve"), QStringLiteral("Approve Document"),
                            QStringLiteral("Are you sure you want to approve this document?"),
                            QStringLiteral("Approve")};
    } else {
        // Duplicate has no flag in ActionInputs, so it appears for every status that reaches this
        // branch.
        b << ActionSpec{ActionButton::duplicate, QStringLiteral("Duplicate"), QStringLiteral("Duplicate Document"),
                        QStringLiteral("This will create a copy of this document. Continue?"),
                        QStringLiteral("Duplicate")};
        if (in.advance) {
            // An empty label counts as none. "Confirm" gives that button and title and asks "Are
            // you sure you want to confirm this document?"; without a label the button reads
            // "Advance" and the title "Advance Status".
            const bool named = in.advanceLabel && !in.advanceLabel->isEmpty();
            const QString label = named ? *in.advanceLabel : QStringLiteral("Advance");
            b << ActionSpec{ActionButton::advance, label, named ? label : QStringLiteral("Advance Status"),
                            QStringLiteral("Are you sure you want to %1 this document?")
                                .arg(named ? label.toLower() : QStringLiteral("advance")),
                            label};
        }
    }
    return row;
}

}  // namespace app::procurement_view
