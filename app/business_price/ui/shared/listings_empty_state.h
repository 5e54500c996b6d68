#pragma once
// What the listing grid shows when a business has no listings yet: a
// growing icon, the title and text fading in, the tip box, and the add
// button when the page gives it an action.

#include <QWidget>

#include <functional>

class QPushButton;

namespace app {

class ListingsEmptyState : public QWidget {
    Q_OBJECT
public:
    // No action: no button.
    explicit ListingsEmptyState(std::function<void()> addAction, QWidget* parent = nullptr);
    QPushButton* addButton() const { return add_; }

private:
    QPushButton* add_ = nullptr;
};

}  // namespace app
