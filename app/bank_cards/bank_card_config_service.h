#pragma once
// The card configuration the back end serves at "bank-cards/config": above
// all the processing fee in percent. One holder for the process; a load that
// brought a key stays good for five minutes. The key is kept in memory only
// and never written anywhere.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class BankCardConfigService : public QObject {
    Q_OBJECT
public:
    static constexpr int kCacheSeconds = 300;
    static constexpr double kDefaultCommission = 3.0;

    static BankCardConfigService& instance();

    // Completes with true when a configuration with a key is held.
    void fetchConfig(std::function<void(bool)> done);
    bool hasCachedConfig() const;
    std::optional<double> commissionPercentage() const { return commissionPercentage_; }
    bool hasEncryptionKey() const { return encryptionKey_.has_value(); }
    // The text to show for the last load when it failed; empty otherwise.
    const QString& loadError() const { return loadError_; }

    // Tests: the clock, and a fresh start.
    void setClock(std::function<QDateTime()> clock);
    void reset();

    // No value gives 3.0; a number as it is; anything else from its text.
    static double parseDouble(const nlohmann::ordered_json* value);

private:
    BankCardConfigService() = default;
    QDateTime now() const;

    std::optional<QString> encryptionKey_;
    std::optional<double> commissionPercentage_;
    std::optional<QDateTime> lastFetchedAt_;
    QString loadError_;
    std::function<QDateTime()> clock_;
};

}  // namespace app
