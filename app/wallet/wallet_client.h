#pragma once
// The wallet requests of the back end: one customer's wallet, the business's
// own wallet, the one update road of every wallet change, and the withdrawal
// fee preview. Every update carries an "Idempotency-Key" that its resends
// share (WalletActionKey), so an answer lost to a time-out never moves the
// money twice.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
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

// One key per confirmed action: the same body sent again (a second press
// after a time-out) goes with the same key until the back end has answered
// it for certain; another body, or a new action after an answer, gets a new one.
using WalletActionKey = ActionKey;

struct WalletUpdateOutcome {
    enum class Kind { saved, refused, unanswered };
    Kind kind = Kind::unanswered;
    QString message;  // what to tell the person when not saved
    bool saved() const { return kind == Kind::saved; }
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
