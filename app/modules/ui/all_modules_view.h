#pragma once
// The module store: the categories strip under the title bar, and two tabs,
// "EXPLORE" (featured and new modules) and "ALL" (every module), each keeping
// its loaded pages and scroll position while the other is shown.

#include "language/retranslatable.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace app {

class BackBar;
class PaginateLaravel;

class AllModulesView : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit AllModulesView(QWidget* parent = nullptr);
    void retranslate() override;

    QTabWidget* tabs() const { return tabs_; }
    PaginateLaravel* categories() const { return categories_; }
    PaginateLaravel* featured() const { return featured_; }
    PaginateLaravel* newModules() const { return new_; }
    PaginateLaravel* allModules() const { return all_; }
    QPushButton* helpButton() const { return help_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildExploreTab();
    QWidget* buildAllModulesTab();
    void placeHelp();
    QTabWidget* tabs_;
    PaginateLaravel* categories_ = nullptr;
    PaginateLaravel* featured_ = nullptr;
    PaginateLaravel* new_ = nullptr;
    PaginateLaravel* all_ = nullptr;
    QPushButton* help_;
    BackBar* bar_;
    QLabel* featuredHeading_ = nullptr;
    QLabel* newHeading_ = nullptr;
};

// Registers the module list as "AllModulesView" (start-up calls it once).
void registerModulePages();

}  // namespace app
