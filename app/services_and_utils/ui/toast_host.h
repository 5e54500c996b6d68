#pragma once
// Where toasts appear: bottom centre of the interface root, over every page,
// sheet and dialog, above the page's own controls at the bottom edge (a
// full-width save button), so a toast never stands on what the person
// presses next. Only the toasts themselves take clicks; the room around them
// lets clicks through to the page. Toasts shown in quick succession stack
// up; each has a close button and closes by itself after its lifetime (3 s
// unless changed).

#include "services_and_utils/support/communication_services.h"

#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace app {

class Toast : public QWidget {
    Q_OBJECT
public:
    Toast(ToastKind kind, const QString& text, QWidget* parent = nullptr);
    ToastKind kind() const { return kind_; }
    QString text() const;
    QColor color() const;
    QToolButton* closeButton() const { return close_; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToastKind kind_;
    QLabel* icon_;
    QLabel* text_;
    QToolButton* close_;
};

class ToastHost : public QWidget {
    Q_OBJECT
public:
    explicit ToastHost(QWidget* parent = nullptr);

    void showToast(ToastKind kind, const QString& text);
    // Closes the toasts now shown of that kind with that text.
    void closeToasts(ToastKind kind, const QString& text);
    // Room kept free below the toasts (for a page whose controls sit at the
    // bottom); 0 gives the standard margin.
    void setBottomClearance(int pixels);
    // How far above the root's bottom edge the controls under the toasts'
    // span (its left and right edge, in the root) reach; 0 when none. Asked
    // whenever the toasts are placed.
    void setControlsReach(std::function<int(int left, int right)> reach) { reach_ = std::move(reach); }
    // Places the toasts again (the page under them changed).
    void place();
    // Toasts now shown, oldest first.
    QList<Toast*> toasts() const;

    void setLifetime(std::chrono::milliseconds lifetime) { lifetime_ = lifetime; }
    std::chrono::milliseconds lifetime() const { return lifetime_; }
    static constexpr std::chrono::milliseconds kDefaultLifetime{3000};
    static constexpr int kStandardBottomMargin = 24;

Q_SIGNALS:
    void toastShown(app::Toast* toast);
    void toastClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeToast(Toast* toast);
    void updateMask();

    QVBoxLayout* column_;
    std::function<int(int, int)> reach_;
    int clearance_ = 0;
    std::chrono::milliseconds lifetime_ = kDefaultLifetime;
};

// The glyph of a kind, drawn in one style for all four.
QPixmap toastIcon(ToastKind kind, int size, const QColor& color);

}  // namespace app
