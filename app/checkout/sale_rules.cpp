/*
 * Turns the category tree and the business's settings into plain answers for the selling screens,
 * keeping no state. pageCategories and pageIndex walk the tree in the same order and must change
 * together, or a tile would open another category's page.
 */
#include "checkout/sale_rules.h"

#include "business/business.h"
#include "services_and_utils/money_text.h"

namespace app {

QList<std::optional<int64_t>> SaleRules::pageCategories(const QList<Category>& categories) {
    QList<std::optional<int64_t>> pages{std::nullopt};
    for (const Category& c : categories) {
        pages.append(c.id);
        for (const Category& child : c.children) pages.append(child.id);
    }
    return pages;
}

int SaleRules::pageIndex(const QList<Category>& categories, const QString& key, bool isSubcategory) {
    if (key == QLatin1String("all")) return 0;
    auto idText = [](const Category& c) { return c.id ? QString::number(*c.id) : QString(); };
    // Page 0 is taken by "all". With category 5 holding 8 and 9, followed by category 6, the pages
    // are none, 5, 8, 9, 6, so key "6" gives 4.
    int counter = 1;
    for (const Category& c : categories) {
        if (idText(c) == key && !isSubcategory) return counter;
        ++counter;
        for (const Category& child : c.children) {
            const bool same = idText(child) == key;
            ++counter;
            if (same) return counter - 1;
        }
    }
    return 0;
}

SaleRules::SellRoute SaleRules::routeWithoutCustomers(const Business* business) {
    // A payment setting without a value counts as on, while a credit system without one counts as
    // off below. A null business ends at noPaymentMethods.
    if (business && (business->isCashEnabled.value_or(true) || business->isMobileMoneyEnabled.value_or(true) ||
                     business->isBankEnabled.value_or(true)))
        return SellRoute::walkIn;
    if (business && business->enableCreditSystem.value_or(false)) return SellRoute::customerRequired;
    return SellRoute::noPaymentMethods;
}

QString SaleRules::amountText(double amount) { return MoneyText::figure(amount, MoneyText::listing()); }
QString SaleRules::money(double amount, const QString& code) { return MoneyText::of(amount, code, MoneyText::listing()); }

}  // namespace app
