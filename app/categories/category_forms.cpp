/*
 * Stateless helpers that turn what was chosen or typed on the category screens into request
 * bodies, labels and messages. Selection runs through a recursive walk of the tree, and the body
 * builders assemble ordered JSON from plain inputs. The summary text takes its case from the same
 * outcome function that callers use to pick a toast, so the words and the kind of toast agree.
 */
#include "categories/category_forms.h"

#include <nlohmann/json.hpp>

namespace app {

namespace category_forms {

// Appends to one shared list on the way down, so a parent lands before its descendants whatever
// the order of ids. A category without an id is skipped, but its children are still visited. With
// category 1 holding 2 and 3, and ids 3, 1, the result is 1, 3.
void walk(const QList<Category>& level, const QList<int64_t>& ids, QList<Category>& out) {
    for (const Category& c : level) {
        if (c.id && ids.contains(*c.id)) out << c;
        walk(c.children, ids, out);
    }
}

}  // namespace category_forms

QList<Category> CategoryForms::selectedInTreeOrder(const QList<Category>& tree, const QList<int64_t>& ids) {
    QList<Category> out;
    category_forms::walk(tree, ids, out);
    return out;
}

CategoryForms::Json CategoryForms::saveBody(const Json& payload, const QList<int64_t>& ids) {
    // Null or an array gives way to an empty object, since setting a named key on an array would
    // throw.
    Json body = payload.is_object() ? payload : Json::object();
    // With nothing chosen the key is not touched, so a "category_ids" already in the payload stays
    // as it was.
    if (!ids.isEmpty()) {
        Json list = Json::array();
        for (int64_t id : ids) list.push_back(id);
        body["category_ids"] = list;
    }
    return body;
}

QString CategoryForms::submitLabel(int selected) {
    if (selected <= 0) return QStringLiteral("Select categories to submit");
    return QStringLiteral("Submit with ") + QString::number(selected) +
           (selected == 1 ? QStringLiteral(" category") : QStringLiteral(" categories"));
}

CategoryForms::Json CategoryForms::editorBody(const EditorInput& in) {
    Json b = Json::object();
    b["name"] = in.name.trimmed().toStdString();
    b["description"] = in.description.trimmed().toStdString();
    if (in.categoryId) b["category_id"] = *in.categoryId;
    else b["category_id"] = nullptr;
    if (in.parentId) b["parent_id"] = *in.parentId;
    Json products = Json::array();
    // Ids go out as text here, 12 as "12", whereas saveBody sends them as numbers.
    for (int64_t id : in.listingIds) products.push_back(std::to_string(id));
    b["products"] = products;
    Json images = Json::array();
    for (const QString& l : in.imageLinks) images.push_back(l.toStdString());
    b["provided_images"] = images;
    b["business_id"] = in.businessId;
    return b;
}

QString CategoryForms::addConfirmText(int count, const QString& productName) {
    if (count == 1) return QStringLiteral("Are you sure you want to add ") + productName + QStringLiteral(" to this menu?");
    return QStringLiteral("Are you sure you want to add ") + QString::number(count) +
           QStringLiteral(" products to this menu?");
}

QString CategoryForms::addingText(int count) {
    return QStringLiteral("Adding ") + QString::number(count) + QStringLiteral(" product") +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral("...");
}

CategoryForms::Outcome CategoryForms::addOutcome(int added, int failed) {
    // Tested first, so 0 added and 0 failed is a success; 0 and 2 is an error, 3 and 1 a warning.
    if (failed == 0) return Outcome::success;
    if (added == 0) return Outcome::error;
    return Outcome::warning;
}

QString CategoryForms::addSummary(int added, int failed) {
    // Zero takes the plural too.
    const QString s = added == 1 ? QString() : QStringLiteral("s");
    switch (addOutcome(added, failed)) {
    case Outcome::success:
        return QStringLiteral("Successfully added ") + QString::number(added) + QStringLiteral(" product") + s +
               QStringLiteral(" to this menu");
    case Outcome::error:
        return QStringLiteral("Failed to add products to this menu. Please try again");
    case Outcome::warning:
        // Leaves the switch for the shared return below: 3 and 1 give "Added 3 products, 1
        // failed".
        break;
    }
    return QStringLiteral("Added ") + QString::number(added) + QStringLiteral(" product") + s + QStringLiteral(", ") +
           QString::number(failed) + QStringLiteral(" failed");
}

}  // namespace app
