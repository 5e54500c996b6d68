#pragma once
// The rules of the category screens without their widgets: the answer of
// the category choice, the listing save body, the category editor's body
// and the texts that count what was chosen or added.

#include "categories/category.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class CategoryForms {
public:
    using Json = nlohmann::ordered_json;

    // The categories whose ids are chosen, walking the tree depth first (a
    // category, then its children); ids not in the tree are left out.
    static QList<Category> selectedInTreeOrder(const QList<Category>& tree, const QList<int64_t>& ids);
    // The payload, key by key, with "category_ids" set to the chosen ids
    // (in the order chosen) when any are chosen.
    static Json saveBody(const Json& payload, const QList<int64_t>& ids);
    // "Submit with 1 category", "Submit with 3 categories", or "Select categories to submit".
    static QString submitLabel(int selected);

    struct EditorInput {
        QString name, description;
        std::optional<int64_t> categoryId;  // editing
        std::optional<int64_t> parentId;    // a new subcategory
        QList<int64_t> listingIds;
        QStringList imageLinks;
        int64_t businessId = 0;
    };
    // "categories/create": name and description trimmed, "category_id"
    // always (null when creating), "parent_id" only under a parent, the
    // listing ids as decimal texts.
    static Json editorBody(const EditorInput& in);

    // Adding listings to a category.
    static QString addConfirmText(int count, const QString& productName);
    static QString addingText(int count);
    enum class Outcome { success, warning, error };
    static Outcome addOutcome(int added, int failed);
    static QString addSummary(int added, int failed);

};

}  // namespace app
