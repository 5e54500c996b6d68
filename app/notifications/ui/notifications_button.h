#pragma once
// The bell of the top bars with the live unread badge. Hidden on a desk in
// point-of-sale mode and on a local-network client till (decided once, when
// the button is made); otherwise a plain bell until the sign-in is known, a
// bell that asks to sign in when nobody is, and for a signed-in user the
// bell with the count that every bell shares (NotificationCountWatch).

#include "lan/models/lan_config.h"
#include "pos_mode/models/desktop_mode.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace app {

class OnlyWhenLoggedIn;

// The round bell itself; a count above 0 shows the red badge.
class BellFace : public QWidget {
    Q_OBJECT
public:
    BellFace(std::function<void()> tap, QWidget* parent = nullptr);
    void setCount(std::optional<qint64> count);
    // White on a coloured bar instead of brand green on a light one.
    void setOnDark(bool onDark);
    bool onDark() const { return onDark_; }
    std::optional<qint64> badge() const { return badge_; }
    QSize sizeHint() const override;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> tap_;
    std::optional<qint64> badge_;
    qreal entry_ = 1.0;  // the badge's slide-in, 0 to 1
    bool hover_ = false;
    bool onDark_ = false;
    QVariantAnimation* slide_ = nullptr;
};

class NotificationsButton : public QWidget {
    Q_OBJECT
public:
    // `onDark`: the bell stands on a coloured header and is drawn white.
    explicit NotificationsButton(QWidget* parent = nullptr, bool onDark = false);
    ~NotificationsButton() override;

    // The rule of the decision: hidden in pos mode, and in lan mode when the
    // current business's local-network role is client.
    static bool hiddenFor(DesktopMode mode, std::optional<LanRole> currentBusinessRole);

    bool decided() const { return decided_; }
    bool hidden() const { return hidden_; }
    // "none" (undecided or hidden), "plain", "pleaseLogin" or "live".
    QString form() const;
    // The live bell's badge, none when it shows none.
    std::optional<qint64> badge() const;
    BellFace* face() const;

    void _checkDesktopMode();

    QSize sizeHint() const override;

private:
    void openNotifications();
    void applyDecision(bool hidden);

    bool decided_ = false;
    bool hidden_ = false;
    bool onDark_ = false;
    QHBoxLayout* row_;
    QPointer<OnlyWhenLoggedIn> guard_;
};

// The live form: follows the shared count of one user.
class LiveBell : public QWidget {
    Q_OBJECT
public:
    LiveBell(const QString& userId, std::function<void()> tap, bool onDark = false, QWidget* parent = nullptr);
    BellFace* face() const { return face_; }

private:
    void follow();
    BellFace* face_;
    std::shared_ptr<void> watch_;
};

}  // namespace app
