#pragma once
// One module's details in the store's bottom sheet: its picture, name and
// category, rating and installs, description and features, and, for a
// manager acting, the install or uninstall button.

#include "business/module.h"

#include <QWidget>

namespace app {

class ProceedButton;

class ModuleDetailsBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit ModuleDetailsBottomSheet(Module module, QWidget* parent = nullptr);

    const Module& module() const { return module_; }
    bool isLoading() const { return isLoading_; }
    // Null when the person acting may not change the business's modules.
    ProceedButton* actionButton() const { return action_; }

private:
    void installModule();
    void refreshButton();
    Module module_;
    bool isLoading_ = false;
    ProceedButton* action_ = nullptr;
};

}  // namespace app
