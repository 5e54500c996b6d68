#pragma once
// The card of one category in the category list and among a category's
// subcategories: picture, name, description, counts, theme, and a
// trailing control given by the caller.

#include "categories/category.h"

#include <QFrame>

#include <functional>

namespace app {

class SingleCategory : public QFrame {
    Q_OBJECT
public:
    SingleCategory(const Category& category, std::function<void()> onTap, QWidget* trailing = nullptr,
                   QWidget* parent = nullptr);
    const Category& category() const { return category_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Category category_;
    std::function<void()> onTap_;
};

}  // namespace app
