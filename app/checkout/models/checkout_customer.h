#pragma once
// The customers the sale is charged to and, for a sale split by amounts, what
// each of them pays. One instance lives at the root.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace app {

class BusinessUser;

class CheckoutCustomer : public QObject {
    Q_OBJECT
public:
    explicit CheckoutCustomer(QObject* parent = nullptr);
    ~CheckoutCustomer() override;

    // Added unless a customer with the same id is there; notifies either way.
    void addCustomer(std::shared_ptr<const BusinessUser> member);
    // Removes the member and its amount.
    void removeItem(int64_t memberId);
    void setCustomerAmount(int64_t memberId, double amount);
    // The member pays an equal share again.
    void clearCustomerAmount(int64_t memberId);
    std::optional<double> getCustomerAmount(int64_t memberId) const;
    double totalCustomAmounts() const;
    // A recorded 0 counts.
    bool hasCustomAmounts() const;
    // Null when no amount is recorded; else [{"business_user_id", "amount"}]
    // in recording order (the order body's "customer_amounts").
    nlohmann::ordered_json buildCustomerAmountsForApi() const;
    QList<std::shared_ptr<const BusinessUser>> customers() const;
    bool isEmpty() const { return customers_.isEmpty(); }
    // Emptying is always allowed: it ends a sale, never edits one.
    void clear();

    // While a checkout sends this sale, its customers and their amounts do
    // not change: edits are ignored.
    void setFrozen(bool frozen) { frozen_ = frozen; }
    bool isFrozen() const { return frozen_; }

Q_SIGNALS:
    void changed();

private:
    bool frozen_ = false;
    QList<std::pair<std::optional<int64_t>, std::shared_ptr<const BusinessUser>>> customers_;
    QList<std::pair<int64_t, double>> amounts_;
};

}  // namespace app
