/*
 * Sends the wallet requests and turns each raw answer into a typed record or a three-way outcome.
 * The two public wallet fetches only choose a path, a body and a debug prefix, and fetch does the
 * posting and reading; update hands the raw answer on, so that WalletUpdateOutcome::of can sort
 * it. A guarded context pointer decides whether a late answer still reaches its callback.
 */
#include "wallet/wallet_client.h"

#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>

namespace app {

bool WalletUpdateOutcome::namesTheWallet(const ApiResponse& r) {
    return AnswerReader::createdRecord(r).ok() && ActionKey::namesARecord(r);
}

PaymentSubject walletSubject(const Wallet& wallet, const QString& move, bool businessWallet,
                             std::optional<int64_t> currentBusiness) {
    // The wallet's own business wins over currentBusiness, and 0 stands for neither. With wallet
    // 12 and move "deposit" the subject's last part is "12:deposit", so a deposit and a withdrawal
    // on one wallet never share a subject.
    const int64_t business = wallet.businessId.value_or(currentBusiness.value_or(0));
    return PaymentSubject::of(business, businessWallet ? QStringLiteral("business_wallet") : QStringLiteral("wallet"),
                              QString::number(wallet.id.value_or(0)) + QLatin1Char(':') + move);
}

WalletUpdateOutcome WalletUpdateOutcome::of(const ApiResponse& r, const QString& refusedFallback, const QString& unansweredText) {
    // Done only with the wallet it changed in the answer; no answer, a 5xx or
    // a 2xx that names no wallet leaves the change open (it may have been made).
    switch (ActionKey::outcomeOf(r, namesTheWallet(r))) {
    case ActionKey::Outcome::made: return {Kind::saved, {}};
    case ActionKey::Outcome::refused: return {Kind::refused, r.messageToShow(refusedFallback)};
    // Falls out to the unanswered return below the switch, which also takes any value the cases do
    // not name.
    case ActionKey::Outcome::unknown: break;
    }
    return {Kind::unanswered, unansweredText};
}

namespace {

template <typename T>
std::optional<T> recordOf(const ApiResponse& r, QString* why) {
    auto read = readRecord<T>(r);
    // Written only on failure, so a text the caller already holds in why survives a good read.
    if (!read.ok() && why) *why = read.error;
    return std::move(read.record);
}

}  // namespace

std::optional<Wallet> WalletClient::walletOf(const ApiResponse& r, QString* why) { return recordOf<Wallet>(r, why); }

std::optional<WithdrawalFeePreview> WalletClient::previewOf(const ApiResponse& r, QString* why) {
    return recordOf<WithdrawalFeePreview>(r, why);
}

void WalletClient::fetch(const QString& path, const Json& body, const char* debugPrefix, WalletDone done) const {
    QPointer<QObject> context = context_;
    // Noted before sending, because a null QPointer later has two meanings: there never was a
    // context, or it has been destroyed. Only the second may drop the answer; without this flag a
    // client built on a null context would never call back.
    const bool guarded = !context.isNull();
    ApiService(context_).post(path, body, [context, guarded, debugPrefix, done](const ApiResponse& r) {
        if (guarded && !context) return;
        auto wallet = readRecord<Wallet>(r);
        // The log is selective but the callback is not: a record that did not read still goes to
        // done with its error.
        if (!wallet.ok() && (r.succeeded() || r.error())) qDebug().noquote() << QString::fromLatin1(debugPrefix) + wallet.error;
        if (done) done(std::move(wallet));
    });
}

void WalletClient::fetchThisWallet(int64_t businessId, int64_t userId, WalletDone done) const {
    Json body = Json::object();
    body["business_id"] = businessId;
    body["user_id"] = userId;
    fetch(QStringLiteral("wallets/fetch_this_wallet"), body, "Error fetching wallet: ", std::move(done));
}

void WalletClient::fetchBusinessWallet(int64_t businessId, WalletDone done) const {
    Json body = Json::object();
    body["business_id"] = businessId;
    fetch(QStringLiteral("wallets/fetch_business_wallet"), body, "Error refreshing wallet: ", std::move(done));
}

void WalletClient::update(const Json& body, const QString& idempotencyKey, std::function<void(const ApiResponse&)> done) const {
    ApiService::PostOptions options;
    options.idempotencyKey = idempotencyKey;
    QPointer<QObject> context = context_;
    const bool guarded = !context.isNull();
    ApiService(context_).post(QString::fromLatin1(kUpdatePath), body, [context, guarded, done](const ApiResponse& r) {
        if (guarded && !context) return;
        if (done) done(r);
    }, options);
}

void WalletClient::withdrawalFee(const Json& body, FeeDone done) const {
    QPointer<QObject> context = context_;
    const bool guarded = !context.isNull();
    ApiService(context_).post(QStringLiteral("wallets/withdrawal-fee"), body, [context, guarded, done](const ApiResponse& r) {
        if (guarded && !context) return;
        auto preview = readRecord<WithdrawalFeePreview>(r);
        if (!preview.ok() && (r.succeeded() || r.error()))
            qDebug().noquote() << QStringLiteral("Error fetching withdrawal fee: ") + preview.error;
        if (done) done(std::move(preview));
    });
}

}  // namespace app
