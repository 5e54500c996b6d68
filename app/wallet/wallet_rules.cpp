/*
 * Holds the wallet screens' decisions as free functions without state: texts, checks, request
 * bodies and phone handling. A body is built in layers, the business update on the customer update
 * and limitsChanged on limitsBody, so a change in the lower function reaches the upper one.
 * Missing optionals are given a defined meaning here, such as a balance of 0 or a wallet that is
 * not blocked.
 */
#include "wallet/wallet_rules.h"

#include "services_and_utils/money_text.h"

#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"
#include "wallet/models/wallet.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace app::wallet_rules {

WalletManagementMode modeFromText(const QString& text) {
    // Spaces and case are ignored, so " Reduce " means reduce, while an empty or unknown text
    // falls to deposit.
    return text.trimmed().compare(QLatin1String("reduce"), Qt::CaseInsensitive) == 0 ? WalletManagementMode::reduce
                                                                                     : WalletManagementMode::deposit;
}

QString modeText(WalletManagementMode mode) {
    return mode == WalletManagementMode::reduce ? QStringLiteral("reduce") : QStringLiteral("deposit");
}

QString currencyCode(const Wallet& wallet) { return wallet.currency ? wallet.currency->code : QString(); }

QString money(double value, const QString& code, int decimals) {
    return MoneyText::of(value, code, MoneyText::Format{decimals, false, false});
}

QString balanceText(const Wallet& wallet) { return money(wallet.balance.value_or(0), currencyCode(wallet), 2); }

QString limitText(double limit, const QString& code) { return money(limit, code, 0); }

AmountRules amountRules(const QString& code) {
    return AmountRules::money(code).positive().saying(translation().pleaseEnterAmount(), translation().pleaseEnterValidAmount());
}

Proximity balanceProximity(const Wallet& wallet) {
    if (!wallet.minimumBalance) return Proximity::none;
    const double limit = *wallet.minimumBalance;
    // The warning zone is a fifth of the minimum's size, taken with abs because a minimum may be
    // negative. With a minimum of -50000 the zone is 10000 wide: -51000 is below, -45000 is
    // approaching and -39000 is neither. A minimum of 0 has no zone, since the comparison is
    // strict.
    const double d = wallet.balance.value_or(0) - limit;
    if (d < 0) return Proximity::below;
    if (std::abs(d) < 0.2 * std::abs(limit)) return Proximity::approaching;
    return Proximity::none;
}

std::optional<QString> proximityWarning(const Wallet& wallet) {
    switch (balanceProximity(wallet)) {
    case Proximity::below: return translation().balanceBelowMinimum();
    case Proximity::approaching: return translation().balanceNearMinimum();
    case Proximity::none: break;
    }
    return std::nullopt;
}

ModeWording customerWording(WalletManagementMode mode, bool adminWallet) {
    const auto& t = translation();
    if (mode == WalletManagementMode::deposit) return {t.deposit(), t.confirmDeposit(), t.confirmDepositMessage()};
    if (adminWallet) return {t.withdraw(), t.confirmWithdrawal(), t.confirmWithdrawalMessage()};
    return {t.reduce(), t.confirmReduction(), t.confirmReductionMessage()};
}

QString moveNotConfirmed(WalletManagementMode mode, bool withdrawal) {
    const QString what = mode == WalletManagementMode::deposit ? QStringLiteral("Deposit")
                         : withdrawal                         ? QStringLiteral("Withdrawal")
                                                              : QStringLiteral("Reduction");
    return what + QStringLiteral(" not confirmed: no certain answer came and it may have been made. "
                                 "Look at the wallet's balance before sending another.");
}

QString limitsNotConfirmed() {
    return QStringLiteral("Limits not confirmed: no certain answer came and the change may have been saved. "
                          "Look at the wallet's limits before changing them again.");
}

namespace {

Json signedAmount(WalletManagementMode mode, double amount) {
    const double v = mode == WalletManagementMode::reduce ? -amount : amount;
    // A whole amount goes as an integer (-2500), as the person typed it.
    if (std::abs(v) < 9.0e15 && v == std::trunc(v)) return Json(int64_t(v));
    return Json(v);
}

}  // namespace

Json customerUpdateBody(int64_t walletId, WalletManagementMode mode, double amount, const QString& reason) {
    Json body = Json::object();
    body["wallet_id"] = walletId;
    body["amount"] = signedAmount(mode, amount);
    if (!reason.isEmpty()) body["reason"] = reason.toStdString();
    return body;
}

Json businessUpdateBody(int64_t walletId, WalletManagementMode mode, double amount, const QString& reason,
                        const QString& phone) {
    Json body = customerUpdateBody(walletId, mode, amount, reason);
    if (!phone.isEmpty()) body["phone_number"] = phone.toStdString();
    return body;
}

Json feePreviewBody(int64_t walletId, double amount, const QString& phone) {
    Json body = Json::object();
    body["wallet_id"] = walletId;
    // Unlike the update bodies, the preview sends the amount as given, with no sign from a mode,
    // and sends the phone even when it is empty.
    body["amount"] = amount;
    body["phone_number"] = phone.toStdString();
    return body;
}

// ---- limits

Limits Limits::of(const Wallet& wallet) {
    Limits l;
    l.blocked = wallet.isBlocked.value_or(false);
    l.deadline = wallet.positiveDeadline;
    l.minimumBalance = wallet.minimumBalance;
    return l;
}

bool sameDeadline(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    // With at least one side missing, they are equal only when both are.
    if (!a || !b) return !a && !b;
    const bool aLocal = a->timeSpec() == Qt::LocalTime, bLocal = b->timeSpec() == Qt::LocalTime;
    return aLocal == bLocal && *a == *b;
}

Json limitsBody(const Wallet& wallet, const Limits& edited) {
    const Limits stored = Limits::of(wallet);
    Json body = Json::object();
    // The key is written even without an id, as JSON null, because limitsChanged counts on it
    // being there.
    body["wallet_id"] = wallet.id ? Json(*wallet.id) : Json();
    // An omitted key means unchanged, while a cleared deadline or minimum is sent as an empty
    // text. Unblocking wallet 7 and touching nothing else gives
    // {"wallet_id":7,"is_blocked":false}.
    if (edited.blocked != stored.blocked) body["is_blocked"] = edited.blocked;
    if (!sameDeadline(edited.deadline, stored.deadline))
        body["positive_deadline"] = edited.deadline ? deadlineWire(*edited.deadline).toStdString() : std::string();
    // The limit counts as changed only when its value differs: a dialog saved
    // untouched never rounds a stored limit.
    if (edited.minimumBalance != stored.minimumBalance)
        body["minimum_balance"] = edited.minimumBalance ? minimumBalanceWire(*edited.minimumBalance).toStdString() : std::string();
    return body;
}

bool limitsChanged(const Wallet& wallet, const Limits& edited) { return limitsBody(wallet, edited).size() > 1; }

QString deadlineRowText(const std::optional<QDateTime>& deadline) {
    if (!deadline) return translation().noDeadlineSet();
    // The conversion must come before the date is taken, or the day can be wrong: 22:30 UTC on 21
    // December is already the 22nd at UTC+3. The English locale keeps the month names the same in
    // every app language.
    const QDateTime shown = deadline->timeSpec() == Qt::LocalTime ? *deadline : deadline->toLocalTime();
    return QLocale(QLocale::English).toString(shown.date(), QStringLiteral("MMM dd, yyyy"));
}

QString deadlineWire(const QDateTime& deadline) {
    const QDateTime local = deadline.timeSpec() == Qt::LocalTime ? deadline : deadline.toLocalTime();
    // The text carries no offset, so the deadline has to be in local time before it is formatted.
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime pickedDeadline(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::LocalTime); }

DeadlineRange DeadlineRange::from(const QDate& today, const std::optional<QDateTime>& current) {
    // Opens a week ahead when the wallet has no deadline yet; the last day offered is 365 days
    // from today.
    DeadlineRange r{today, today.addDays(7), today.addDays(365)};
    if (current) {
        // The local day is clamped at both ends. With today 2026-03-10, a deadline in 2030 opens
        // on 2027-03-10, the last day offered.
        const QDate day = (current->timeSpec() == Qt::LocalTime ? *current : current->toLocalTime()).date();
        // A past deadline opens the picker on today.
        r.initial = qBound(r.first, day, r.last);
    }
    return r;
}

QString plainNumber(double value) {
    // Six fixed decimals rule out an exponent and guarantee a point, which stops the trimming of
    // zeros: "100000.000000" becomes "100000." and then "100000". Without the point the zeros of
    // the whole number would go too.
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0". This
    // test therefore has to follow both trims.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString minimumBalanceWire(double value) {
    QString s = plainNumber(value);
    if (!s.contains(u'.')) s += QStringLiteral(".0");
    return s;
}

// ---- phone

PhonePrefill splitStoredPhone(const QString& stored) {
    PhonePrefill p{CountryList::defaultSelectedCountry(), QString()};
    // Without a leading "+" no calling code is assumed: the default country stays and the number
    // is left empty.
    if (!stored.startsWith(u'+')) return p;
    const QString digits = stored.mid(1);
    if (const auto split = CountryList::splitPhoneDigits(digits)) {
        p.country = split->country;
        p.localNumber = split->localNumber;
    } else if (digits.size() > 9) {
        // When no calling code fits, the last nine digits are kept under the default country. Nine
        // digits or fewer leave the number empty.
        p.localNumber = digits.right(9);
    }
    return p;
}

PhonePrefill phonePrefill(const std::optional<QString>& defaultPaymentPhone, const std::optional<QString>& accountPhone) {
    // Only a missing default payment phone lets the account phone in. One that is present but
    // empty gives an empty prefill.
    const std::optional<QString> taken = defaultPaymentPhone ? defaultPaymentPhone : accountPhone;
    if (!taken || taken->isEmpty()) return {CountryList::defaultSelectedCountry(), QString()};
    return splitStoredPhone(*taken);
}

QString fullPhoneNumber(const QString& typed, const QString& callingCode) {
    QString number = typed.trimmed();
    if (number.isEmpty()) return {};
    // One zero goes, not all of them: "0712345678" becomes "712345678" before the calling code is
    // applied. If preparePhoneNumber gives nothing, the result is empty, just as for an empty
    // field.
    if (number.startsWith(u'0')) number.remove(0, 1);
    return TextService().preparePhoneNumber(number, callingCode).value_or(QString());
}

std::optional<QString> phoneFieldError(const QString& typed) {
    if (typed.isEmpty()) return translation().pleaseProvideAPhoneNumber();
    // Counts the text exactly as typed, spaces and leading zero included, and sets no upper limit.
    if (typed.size() <= 8) return translation().pleaseProvideAValidPhoneNumber();
    return std::nullopt;
}

bool phoneLengthOk(const QString& typed) {
    QString number = typed.trimmed();
    // Empty passes here because its message belongs to phoneFieldError. The two checks differ for
    // "071234567": nine characters satisfy phoneFieldError, but the eight left after the zero fail
    // this one.
    if (number.isEmpty()) return true;
    if (number.startsWith(u'0')) number.remove(0, 1);
    return number.size() >= 9 && number.size() <= 10;
}

std::optional<int64_t> paymentIdOf(const Json& answer) {
    // Looks at one level only, with "payment_id" ahead of the "id" in "payment". The caller below
    // tries the top level first and then "data", so {"data":{"payment":{"id":41}}} yields 41 and
    // deeper nesting yields none.
    auto named = [](const Json& o) -> std::optional<int64_t> {
        if (!o.is_object()) return std::nullopt;
        if (auto id = lenient::optIntAt(o, "payment_id")) return id;
        const Json& payment = lenient::at(o, "payment");
        return payment.is_object() ? lenient::optIntAt(payment, "id") : std::nullopt;
    };
    if (auto id = named(answer)) return id;
    return answer.is_object() ? named(lenient::at(answer, "data")) : std::nullopt;
}

}  // namespace app::wallet_rules
