#pragma once
// A card the back end keeps for the signed-in user: only its brand, the
// first six and last four digits and its expiry, never the full number or
// security code. Loaded afresh for every checkout.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class SavedBankCard {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> userId;
    std::optional<QString> cardLastFour;
    std::optional<QString> cardFirstSix;
    std::optional<QString> cardBrand;
    std::optional<QString> cardExpMonth;
    std::optional<QString> cardExpYear;
    std::optional<QString> cardholderName;
    std::optional<QString> nickname;
    bool isDefault = false;
    bool isActive = false;
    std::optional<QDateTime> createdAt;

    // nullopt when a text field holds another kind.
    static std::optional<SavedBankCard> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // "Visa •••• 4242", with "Card" and "****" for what is missing.
    QString displayName() const;
    // "07/27"; "--" for a missing part.
    QString formattedExpiry() const;

    // The user's cards from GET "bank-cards"; a failure gives none, with the
    // text to show for it (empty when the cards were read).
    static void getAll(std::function<void(QList<SavedBankCard>, QString)> done, QObject* context = nullptr);
    static QList<SavedBankCard> readList(const ApiResponse& answer);
    static QString readError(const ApiResponse& answer);
};

}  // namespace app
