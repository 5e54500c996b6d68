/*
 * Turns a status string into a label, a colour and an icon name. The three public methods share
 * one lookup in a static table, so a status has its whole look in a single row. When the lookup
 * finds nothing, each method applies its own fallback: a label made from the string, grey, or the
 * help icon.
 */
#include "procurement/models/procurement_status.h"

#include <QHash>
#include <QStringList>

namespace app {

namespace procurement_status_cpp {

// The pointers refer to string literals, which live as long as the program, so nothing here is
// owned or freed.
struct StatusLook {
    const char* label;
    unsigned color;
    const char* icon;
};

// Keys are matched exactly, including case: "paid" is found, "Paid" is not. A status added here
// gains its label, colour and icon together.
const QHash<QString, StatusLook>& looks() {
    static const QHash<QString, StatusLook> table{
        {"draft", {"Draft", ProcurementStatus::kGrey, "edit_note"}},
        {"pending_approval", {"Pending Approval", ProcurementStatus::kOrange, "hourglass_empty"}},
        {"rejected", {"Rejected", ProcurementStatus::kRed, "cancel"}},
        {"sent", {"Sent", ProcurementStatus::kBlue, "send"}},
        {"confirmed", {"Confirmed", ProcurementStatus::kBlue, "thumb_up"}},
        {"processing", {"Processing", ProcurementStatus::kOrange, "autorenew"}},
        {"shipped", {"Shipped", ProcurementStatus::kGrey, "local_shipping"}},
        {"delivered", {"Delivered", ProcurementStatus::kGreen, "check_circle"}},
        {"completed", {"Completed", ProcurementStatus::kGreen, "done_all"}},
        {"failed", {"Failed", ProcurementStatus::kRed, "error"}},
        {"cancelled", {"Cancelled", ProcurementStatus::kRed, "block"}},
        {"paid", {"Paid", ProcurementStatus::kGreen, "payments"}},
        {"accepted", {"Accepted", ProcurementStatus::kGreen, "handshake"}},
        {"responded", {"Responded", ProcurementStatus::kGreen, "reply"}},
        {"dispatched", {"Dispatched", ProcurementStatus::kBlue, "local_shipping"}},
        {"released", {"Released", ProcurementStatus::kBlue, "publish"}},
        {"partially_fulfilled", {"Partially Fulfilled", ProcurementStatus::kTeal, "pie_chart"}},
        {"fulfilled", {"Fulfilled", ProcurementStatus::kGreen, "check_circle_outline"}},
        {"approved", {"Approved", ProcurementStatus::kTeal, "verified"}},
        {"applied", {"Applied", ProcurementStatus::kGreen, "done"}},
    };
    return table;
}

// Returns null for an unknown status, so callers must test the result. The pointer stays valid
// because the table is static and const and is not changed after it is built.
const StatusLook* lookOf(const QString& status) {
    auto it = looks().constFind(status);
    return it == looks().constEnd() ? nullptr : &*it;
}

}  // namespace procurement_status_cpp

// Unknown strings: "_" becomes a blank and every word (empty words kept)
// gets its first letter in capitals, the rest untouched.
QString ProcurementStatus::displayName(const QString& status) {
    if (const auto* look = procurement_status_cpp::lookOf(status)) return QString::fromLatin1(look->label);
    // Works on a copy because replace changes the string in place and status is const. For example
    // "on_hold" becomes "on hold", then the words "on" and "hold", and finally "On Hold".
    QStringList words = QString(status).replace('_', ' ').split(' ');
    for (QString& w : words) {
        // Doubled underscores give an empty word, which has no first character to index. "a__b"
        // therefore becomes "A  B", with both blanks kept.
        if (!w.isEmpty()) w[0] = w[0].toUpper();
    }
    return words.join(' ');
}

QColor ProcurementStatus::color(const QString& status) {
    const auto* look = procurement_status_cpp::lookOf(status);
    // fromRgba takes the top byte as alpha, and the constants have 0xFF there, so the colours are
    // opaque. Grey is also the colour of draft and shipped, so it does not by itself mark an
    // unknown status.
    return QColor::fromRgba(look ? look->color : kGrey);
}

QString ProcurementStatus::icon(const QString& status) {
    const auto* look = procurement_status_cpp::lookOf(status);
    return QString::fromLatin1(look ? look->icon : "help_outline");
}

}  // namespace app
