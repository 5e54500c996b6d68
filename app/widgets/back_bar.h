#pragma once
// The top bar of a page: a round back button, the title (at most two lines),
// an optional action and trailing item, and the notifications bell.

#include <QIcon>
#include <QWidget>

#include <functional>

class QToolButton;

namespace app {

class ElidedLabel;

class BackBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title{};
        std::function<void()> onBack{};  // default: close the current page
        QWidget* action = nullptr;
        QWidget* trailing = nullptr;
        bool showNotifications = false;
        QIcon backIcon{};  // default: a back arrow
    };

    explicit BackBar(Options options, QWidget* parent = nullptr);

    QToolButton* backButton() const { return back_; }
    ElidedLabel* titleLabel() const { return title_; }
    QWidget* notificationsButton() const { return bell_; }

private:
    void goBack();

    std::function<void()> onBack_;
    QToolButton* back_;
    ElidedLabel* title_;
    QWidget* bell_ = nullptr;
};

}  // namespace app
