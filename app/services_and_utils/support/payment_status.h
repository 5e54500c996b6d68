#pragma once
// The one reading of a payment's status text: whether it means paid
// ("successful" or "completed", also "success", in any case), pending or
// failed, and the word and colour of its chip. Lists, chips, totals, reports,
// PDFs and printouts read statuses here; the payment poller and the answer
// of a write that names a prompt do too. Only Qt Core and Gui, so the
// sample back end's summaries share it.

#include <QColor>
#include <QString>

#include <optional>

namespace app {

class PaymentStatus {
public:
    enum class State { paid, pending, failed, other };

    static State of(const QString& status) {
        const QString s = status.trimmed().toLower();
        if (s == u"successful" || s == u"completed" || s == u"success") return State::paid;  // rules: allow payment-status-as-text - the one reading itself
        if (s.isEmpty() || s == u"pending" || s == u"processing" || s == u"initiated" || s == u"requires_action")
            return State::pending;
        if (s == u"failed" || s == u"cancelled" || s == u"canceled" || s == u"declined" || s == u"reversed" || s == u"expired")
            return State::failed;
        return State::other;
    }
    // A status the record does not carry is still waiting.
    static State of(const std::optional<QString>& status) { return of(status.value_or(QString())); }

    static bool isPaid(const QString& status) { return of(status) == State::paid; }
    // A pending payment the provider is already working on ("processing"),
    // which some pills tell apart from one still waiting.
    static bool isProcessing(const std::optional<QString>& status) {
        return status && status->trimmed().compare(u"processing", Qt::CaseInsensitive) == 0;
    }
    static bool isPaid(const std::optional<QString>& status) { return status && isPaid(*status); }

    // The chip's word: the status as the back end names it, first letter
    // capital ("Completed", "Pending"); "Pending" without one.
    static QString word(const std::optional<QString>& status) {
        QString s = status.value_or(QString()).trimmed().toLower();
        if (s.isEmpty()) s = QStringLiteral("pending");
        s.replace(u'_', u' ');
        s[0] = s[0].toUpper();
        return s;
    }
    // Green paid, orange pending, red failed, grey anything else.
    static QColor colour(State state) {
        switch (state) {
        case State::paid: return QColor(0x4C, 0xAF, 0x50);
        case State::pending: return QColor(0xFF, 0x98, 0x00);
        case State::failed: return QColor(0xF4, 0x43, 0x36);
        case State::other: break;
        }
        return QColor(0x9E, 0x9E, 0x9E);
    }
    static QColor colour(const std::optional<QString>& status) { return colour(of(status)); }
};

}  // namespace app
