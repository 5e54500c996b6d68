#pragma once
// The first step of a stock-in: where the stock comes from, a supplier of
// the business or another branch of its franchise. Closes with a map of
// "type" ("supplier" or "business"), "id" and "name"; leaving it gives none.

#include <nlohmann/json.hpp>

#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace app {

class SelectTransferPartyView : public QWidget {
    Q_OBJECT
public:
    explicit SelectTransferPartyView(QWidget* parent = nullptr);

    bool checkingFranchise() const { return checkingFranchise_; }
    bool loadingParties() const { return loadingParties_; }
    bool hasFranchise() const { return hasFranchise_; }
    const std::optional<QString>& kind() const { return kind_; }
    const std::vector<nlohmann::ordered_json>& parties() const { return parties_; }

    void _loadParties(const QString& kind);
    void _selectParty(const nlohmann::ordered_json& party);
    void backToKinds();
    void addSupplier();

    // The result for a party, or none when its id is not a whole number.
    static std::optional<QVariantMap> resultFor(const QString& kind, const nlohmann::ordered_json& party);

private:
    void _checkFranchiseAvailability();
    void rebuild();
    QWidget* kindChoice();
    QWidget* partyList();

    std::optional<QString> kind_;
    std::vector<nlohmann::ordered_json> franchise_;
    std::vector<nlohmann::ordered_json> parties_;
    // Why the branches or the suppliers could not be read; empty when read.
    QString franchiseError_;
    QString partiesError_;
    bool hasFranchise_ = false;
    bool checkingFranchise_ = true;
    bool loadingParties_ = false;
    int generation_ = 0;
    QVBoxLayout* body_ = nullptr;
    QWidget* shown_ = nullptr;
    QWidget* fab_ = nullptr;
};

}  // namespace app
