#pragma once
// The rules of the selling screens that need no window: which product page a
// category tile or chip shows, where the sell button leads without chosen
// customers, and how running totals read.

#include "categories/category.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class Business;

class SaleRules {
public:
    // Page 0 lists every listing; then each top-level category followed by
    // its direct subcategories. The category id of each page (none for 0).
    static QList<std::optional<int64_t>> pageCategories(const QList<Category>& categories);
    // The page of a tile or chip key ("all", or a category id as text); a
    // key found nowhere gives 0.
    static int pageIndex(const QList<Category>& categories, const QString& key, bool isSubcategory = false);

    enum class SellRoute { walkIn, customerRequired, noPaymentMethods };
    // Without chosen customers: a walk-in sale when cash, mobile money or
    // bank is on; else a customer when the credit system is on; else none.
    static SellRoute routeWithoutCustomers(const Business* business);

    // The shortest decimal text with commas: 1500 reads "1,500.0".
    static QString amountText(double amount);
    // The same labelled with its code: "1,500.0 UGX"; the figure alone without one.
    static QString money(double amount, const QString& code);
};

}  // namespace app
