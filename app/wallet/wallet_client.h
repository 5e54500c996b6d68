#pragma once
// The wallet requests of the back end: one customer's wallet, the business's
// own wallet, the one update road of every wallet change, and the withdrawal
// fee preview. Every update carries an "Idempotency-Key" that its resends
// share, taken from the record of unsettled payments for the wallet and its
// kind of move, so an answer lost to a time-out never moves the money twice,
// even after the screen that sent it has gone.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/unsettled_payments.h"
#include "wallet/models/wallet.h"
#include "wallet/withdrawal_fee_preview.h"

#include <nlohmann/json_fwd.hpp>

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace app {

// What a wallet change pays for: the wallet and its kind of move
// ("deposit", "reduce", "withdrawal", "limits"), in the wallet's business
// (else `currentBusiness`). Its key is the record's, so the same body sent
// again (a second press, the screen opened again) goes with the same key
// until the back end has answered it for certain.
PaymentSubject walletSubject(const Wallet& wallet, const QString& move, bool businessWallet,
                             std::optional<int64_t> currentBusiness = std::nullopt);

struct WalletUpdateOutcome {
    enum class Kind { saved, refused, unanswered };
    Kind kind = Kind::unanswered;
    QString message;  // what to tell the person when not saved
    bool saved() const { return kind == Kind::saved; }
    // A 2xx that names the wallet it changed.
    static bool namesTheWallet(const ApiResponse& response);
    // Saved: a 2xx that names the wallet it changed. Refused: a definite
    // refusal, with the answer's "message", else the given fallback.
    // Unanswered: the outcome is not known (no answer, a time-out, a 5xx, a
    // 2xx that names nothing): it may have been made.
    static WalletUpdateOutcome of(const ApiResponse& response, const QString& refusedFallback,
                                  const QString& unansweredText);
};

class WalletClient {
public:
    using Json = nlohmann::ordered_json;
    // The wallet read, or the error to show with Retry.
    using WalletDone = std::function<void(ReadRecord<Wallet>)>;
    using FeeDone = std::function<void(ReadRecord<WithdrawalFeePreview>)>;

    // Answers are dropped once the context is gone.
    explicit WalletClient(QObject* context) : context_(context) {}

    void fetchThisWallet(int64_t businessId, int64_t userId, WalletDone done) const;
    void fetchBusinessWallet(int64_t businessId, WalletDone done) const;
    // The route of every wallet change, which its key belongs to.
    static constexpr const char* kUpdatePath = "wallets/update";
    void update(const Json& body, const QString& idempotencyKey, std::function<void(const ApiResponse&)> done) const;
    void withdrawalFee(const Json& body, FeeDone done) const;

    // A wallet from an answer: 200 with an object body that reads.
    static std::optional<Wallet> walletOf(const ApiResponse& response, QString* why = nullptr);
    static std::optional<WithdrawalFeePreview> previewOf(const ApiResponse& response, QString* why = nullptr);

private:
    void fetch(const QString& path, const Json& body, const char* debugPrefix, WalletDone done) const;
    QPointer<QObject> context_;
};

}  // namespace app
