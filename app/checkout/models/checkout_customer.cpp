/*
 * Keeps two lists, the chosen customers and the amounts recorded per member id, and signals
 * changed() after edits so that screens can redraw. The lists are joined by id alone: an amount
 * can be recorded for an id that is not among the customers, and removeItem clears both. While
 * frozen_ is set the edits return before touching anything and send no signal; clear() does not
 * look at the flag.
 */
#include "checkout_customer.h"

#include "business_user/business_user.h"

#include <nlohmann/json.hpp>

namespace app {

CheckoutCustomer::CheckoutCustomer(QObject* parent) : QObject(parent) {}
CheckoutCustomer::~CheckoutCustomer() = default;

void CheckoutCustomer::addCustomer(std::shared_ptr<const BusinessUser> member) {
    if (frozen_) return;
    if (member) {
        // The id is copied before member is moved into the list. Optionals compare as a whole, so
        // of several members without an id the first is kept and the rest count as present.
        const std::optional<int64_t> id = member->id;
        bool present = false;
        for (const auto& entry : customers_) present = present || entry.first == id;
        if (!present) customers_.append({id, std::move(member)});
    }
    Q_EMIT changed();
}

void CheckoutCustomer::removeItem(int64_t memberId) {
    if (frozen_) return;
    customers_.removeIf([&](const auto& e) { return e.first == memberId; });
    amounts_.removeIf([&](const auto& e) { return e.first == memberId; });
    Q_EMIT changed();
}

void CheckoutCustomer::setCustomerAmount(int64_t memberId, double amount) {
    if (frozen_) return;
    bool replaced = false;
    for (auto& e : amounts_)
        if (e.first == memberId) {
            e.second = amount;
            replaced = true;
        }
    if (!replaced) amounts_.append({memberId, amount});
    Q_EMIT changed();
}

void CheckoutCustomer::clearCustomerAmount(int64_t memberId) {
    if (frozen_) return;
    const auto before = amounts_.size();
    amounts_.removeIf([&](const auto& e) { return e.first == memberId; });
    // Signals just when an amount really went, unlike removeItem, which signals for an unknown id
    // too.
    if (amounts_.size() != before) Q_EMIT changed();
}

std::optional<double> CheckoutCustomer::getCustomerAmount(int64_t memberId) const {
    for (const auto& e : amounts_)
        if (e.first == memberId) return e.second;
    return std::nullopt;
}

double CheckoutCustomer::totalCustomAmounts() const {
    double total = 0;
    for (const auto& e : amounts_) total += e.second;
    return total;
}

bool CheckoutCustomer::hasCustomAmounts() const { return !amounts_.isEmpty(); }

nlohmann::ordered_json CheckoutCustomer::buildCustomerAmountsForApi() const {
    if (amounts_.isEmpty()) return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : amounts_) list.push_back({{"business_user_id", e.first}, {"amount", e.second}});
    return list;
}

QList<std::shared_ptr<const BusinessUser>> CheckoutCustomer::customers() const {
    QList<std::shared_ptr<const BusinessUser>> out;
    for (const auto& e : customers_) out.append(e.second);
    return out;
}

void CheckoutCustomer::clear() {
    customers_.clear();
    amounts_.clear();
    Q_EMIT changed();
}

}  // namespace app
