#pragma once
// The list of the signed-in user's businesses, behind the sign-in guard: the
// sign-in page while nobody is signed in, the update page while this build
// is too far behind, else the list with the sign-out button.

#include <QWidget>

namespace app {

class OnlyWhenLoggedIn;

class AllMyBusinessesView : public QWidget {
    Q_OBJECT
public:
    explicit AllMyBusinessesView(QWidget* parent = nullptr);
    OnlyWhenLoggedIn* guard() const { return guard_; }

private:
    OnlyWhenLoggedIn* guard_;
};

}  // namespace app
