#pragma once
// A category of a business's products and services. Categories form a tree
// per business, carried only by nesting: a category's subcategories are the
// records in its `children`. Restaurants use the tree as their menus.

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class Category {
public:
    std::optional<int64_t> id;
    QString name;  // empty when absent
    std::optional<QString> description;
    std::optional<int64_t> inOrderOf;
    std::optional<int64_t> businessId;
    std::optional<int64_t> parentId;
    QStringList images;          // full links, in the server's order
    QStringList providedImages;  // full links; what the category editor shows and sends
    std::optional<QString> theme;
    // "total_business_prices_count" when sent, else "business_prices_count",
    // else 0; unreadable counts give 0.
    int64_t totalListingCount = 0;
    QList<Category> children;

    bool hasChildren() const { return !children.isEmpty(); }
    // The first image, else the first provided image, else empty.
    QString thumbnail() const;

    // The whole subtree at once. nullopt, with the reason, when "name",
    // "description" or "theme" is no text, an image list is no list, or
    // "children" is no list of objects (at any depth).
    static std::optional<Category> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "id", "name", "description", "in_order_of", "business_id", "parent_id",
    // "theme", "children"; never the images or the count.
    nlohmann::ordered_json toJson() const;

    // Every category of a business. `categories` is nullopt when the fetch
    // failed (a refused request toasts "Error " and the message; a 500 or a
    // transport failure toasts nothing; an answer that is not a category
    // list toasts "Error " and why), so a caller can tell a failure from an
    // empty tree. The serving till's {"data": [...]} is read like a bare list.
    struct MyCategories {
        std::optional<QList<Category>> categories;
        QString error;  // why, when it failed
        bool noAnswer = false;  // refused, cut off or timed out: no status at all
    };
    static void getMyCategories(QObject* context, std::optional<int64_t> businessId,
                                std::function<void(const MyCategories&)> done);
    // The reading of that answer's body (also for a cached copy).
    static MyCategories readCategoryList(const nlohmann::ordered_json& body);
};

}  // namespace app
