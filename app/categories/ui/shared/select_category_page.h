#pragma once
// The category tree as a multi-select list. Selection-only: answers the
// chosen categories in tree order. Save mode: the last step of the product
// and price form, which adds the chosen ids to the form's body and posts it
// to "products/create"; on success it closes with true.

#include "categories/category.h"
#include "services_and_utils/support/action_key.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace app {

class SelectCategoryPage : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Options {
        std::optional<Json> payload;
        bool selectionOnly = false;
        QList<Category> initialCategories;
    };
    explicit SelectCategoryPage(Options options, QWidget* parent = nullptr);

    bool isSelectionOnlyMode() const { return o_.selectionOnly && !o_.payload; }
    bool isLoading() const { return isLoading_; }
    bool isSaving() const { return isSaving_; }
    const QList<Category>& categories() const { return categories_; }
    const QList<int64_t>& selectedIds() const { return selected_; }
    bool isExpanded(int64_t id) const { return expanded_.contains(id); }

    void toggleCategory(int64_t id);
    void toggleExpanded(int64_t id);
    void loadCategories();
    void returnSelectedCategories();
    void saveBusinessPrice();

    QString badgeText() const;  // "2 selected", or empty
    QPushButton* skipButton() const { return skip_; }
    QPushButton* submitButton() const { return submit_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* addNewButton() const { return addNew_; }
    // The tree rows now shown, each named "categoryRow_<id>".
    QList<QWidget*> rows() const;

Q_SIGNALS:
    void loaded();

private:
    void rebuild();
    void refreshButtons();
    void addRow(QVBoxLayout* into, const Category& c, int depth);
    void openEditor();

    Options o_;
    bool isSaving_ = false;
    ActionKey saveKey_ = ActionKey::creation();  // the record keeps its key by body
    bool isLoading_ = true;
    QList<Category> categories_;
    QList<int64_t> selected_;
    QSet<int64_t> expanded_;
    QList<QPointer<QWidget>> rows_;

    QStackedLayout* body_ = nullptr;
    QWidget* treeHolder_ = nullptr;
    QLabel* badge_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* submit_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* addNew_ = nullptr;
};

}  // namespace app
Q_DECLARE_METATYPE(app::Category)
