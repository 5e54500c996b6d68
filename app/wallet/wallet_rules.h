#pragma once
// What the wallet screens show and send, kept apart from the widgets: money
// texts, the amount filter and checks, the balance warning, the limits'
// changed keys, the paying phone number and the request bodies.

#include "country/list/country_list.h"
#include "services_and_utils/amount_input.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class Wallet;

// How a wallet screen moves money; the business wallet reads `reduce` as a
// withdrawal.
enum class WalletManagementMode { deposit, reduce };

namespace wallet_rules {

using Json = nlohmann::ordered_json;

WalletManagementMode modeFromText(const QString& text);  // "reduce", else deposit
QString modeText(WalletManagementMode mode);

// The wallet currency's code, empty without one.
QString currencyCode(const Wallet& wallet);
// The code and a space before the number with `decimals` decimals and
// thousands separators; the number alone without a code.
QString money(double value, const QString& code, int decimals);
// The balance with two decimals, 0.00 when missing.
QString balanceText(const Wallet& wallet);
// A limit with no decimals.
QString limitText(double limit, const QString& code);

// A typed wallet amount: more than 0 in the wallet's currency, with
// "Please enter an amount" / "Please enter a valid amount greater than 0"
// for an empty field and for zero.
AmountRules amountRules(const QString& code);

enum class Proximity { none, approaching, below };
Proximity balanceProximity(const Wallet& wallet);
// The warning's text, none for Proximity::none.
std::optional<QString> proximityWarning(const Wallet& wallet);

// The customer screen's texts by mode; an admin wallet reduces as a withdrawal.
struct ModeWording {
    QString title, submit, message;
};
ModeWording customerWording(WalletManagementMode mode, bool adminWallet);
// What a move whose answer did not come says: it is not confirmed, it may
// have been made, and where to look before another is sent. `withdrawal`:
// a reduction read as a withdrawal (the business wallet, an admin wallet).
QString moveNotConfirmed(WalletManagementMode mode, bool withdrawal);
// The same for a change of the limits.
QString limitsNotConfirmed();

// "wallet_id", the signed amount, "reason" only when typed.
Json customerUpdateBody(int64_t walletId, WalletManagementMode mode, double amount, const QString& reason);
// The same with "phone_number" when there is one.
Json businessUpdateBody(int64_t walletId, WalletManagementMode mode, double amount, const QString& reason,
                        const QString& phone);
Json feePreviewBody(int64_t walletId, double amount, const QString& phone);

// ---- limits
struct Limits {
    bool blocked = false;
    std::optional<QDateTime> deadline;
    std::optional<double> minimumBalance;
    static Limits of(const Wallet& wallet);
};
// Same moment and both local or both with a zone; two missing are equal.
bool sameDeadline(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);
// "wallet_id" and only the limits that differ from the wallet's.
Json limitsBody(const Wallet& wallet, const Limits& edited);
bool limitsChanged(const Wallet& wallet, const Limits& edited);
// "Dec 21, 2026" in local time, or "No deadline set".
QString deadlineRowText(const std::optional<QDateTime>& deadline);
// A picked day at local midnight as sent: "2026-12-21T00:00:00.000".
QString deadlineWire(const QDateTime& deadline);
QDateTime pickedDeadline(const QDate& day);
// The days the deadline picker offers, and the one it opens on.
struct DeadlineRange {
    QDate first, initial, last;
    static DeadlineRange from(const QDate& today, const std::optional<QDateTime>& current);
    bool offers(const QDate& day) const { return day.isValid() && day >= first && day <= last; }
};
// The stored value as a person types it, decimals kept: -1500.75, -100000.
QString plainNumber(double value);
// Decimal text with at least one decimal digit: "-50000.0", "2500.5".
QString minimumBalanceWire(double value);

// ---- the paying phone of the business wallet
struct PhonePrefill {
    Country country;
    QString localNumber;
};
// The stored default payment phone, else (only when that is null) the
// account phone, split by its longest calling code; the stored text itself
// is never changed.
PhonePrefill phonePrefill(const std::optional<QString>& defaultPaymentPhone, const std::optional<QString>& accountPhone);
PhonePrefill splitStoredPhone(const QString& stored);
// "+", the calling code and the typed digits less one leading "0"; empty for
// an empty field.
QString fullPhoneNumber(const QString& typed, const QString& callingCode);
std::optional<QString> phoneFieldError(const QString& typed);
// The submit's own check: 9 or 10 characters once one leading "0" is gone.
bool phoneLengthOk(const QString& typed);

// The mobile-money payment a deposit's answer names: "payment_id", or the
// "id" of "payment", at the top or under "data"; none when it names none.
std::optional<int64_t> paymentIdOf(const nlohmann::ordered_json& answer);

}  // namespace wallet_rules
}  // namespace app
