#pragma once
// Shows its content only to a signed-in person: the cloud platform reports a
// user and the back end's user is stored. Until the first sign-in state
// arrives it shows a waiting view.

#include "language/retranslatable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QStackedLayout;

namespace app {

class CloudAuth;
class CloudSubscription;

class OnlyWhenLoggedIn : public QWidget {
    Q_OBJECT
public:
    using ViewMaker = std::function<QWidget*()>;
    struct Options {
        ViewMaker signedOutView;                             // default NotSignedInView
        std::function<QWidget*(const QString& uid)> builder;  // from the stored user's id
        ViewMaker waitingView;                               // default LoadingWidget
        CloudAuth* cloudAuth = nullptr;                      // default: the default cloud app's
    };

    explicit OnlyWhenLoggedIn(Options options, QWidget* parent = nullptr);
    ~OnlyWhenLoggedIn() override;

    enum class Showing { waiting, signedIn, signedOut };
    Showing showing() const { return showing_; }
    QWidget* current() const;

    // Draws the guard again from the latest state and the stored user.
    void redraw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Options o_;
    std::unique_ptr<CloudSubscription> authStream_;
    bool active_ = false;
    bool cloudUser_ = false;
    Showing showing_ = Showing::waiting;
    QStackedLayout* stack_;
    QPointer<QWidget> waiting_, signedOut_, content_;
    QString contentUid_;
};

// The guard's default signed-out view: a notice and a button to sign in.
class NotSignedInView : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit NotSignedInView(QWidget* parent = nullptr);
    void retranslate() override;

private:
    QPushButton* signIn_;
};

// Signs the person out after a confirmation, or opens the sign-in page when
// nobody is signed in.
class SignOutButton : public QWidget {
    Q_OBJECT
public:
    explicit SignOutButton(QWidget* parent = nullptr);
    OnlyWhenLoggedIn* label() const { return label_; }
    // What the confirmed action does, from the screen that shows the button.
    static void signOut(QWidget* context);
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OnlyWhenLoggedIn* label_;
};

}  // namespace app
