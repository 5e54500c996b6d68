#pragma once
// The modules of one store category: a title bar over a green gradient with
// the category's icon, its description, the count, and the list of modules.

#include "business/module.h"

#include <QWidget>

namespace app {

class PaginateLaravel;
class ScrollController;

class ModulesByCategoryView : public QWidget {
    Q_OBJECT
public:
    explicit ModulesByCategoryView(ModuleCategory category, QWidget* parent = nullptr);
    const ModuleCategory& category() const { return category_; }
    PaginateLaravel* list() const { return list_; }

private:
    ModuleCategory category_;
    ScrollController* scroll_;
    PaginateLaravel* list_;
};

}  // namespace app
