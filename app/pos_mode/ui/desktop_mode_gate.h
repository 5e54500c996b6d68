#pragma once
// Stands between start-up and the page it wraps: a computer whose desk mode
// has not been chosen shows the mode choice first (once that screen exists),
// every other computer the page.

#include <QPointer>
#include <QWidget>

namespace app {

class DesktopModeGate : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the page.
    explicit DesktopModeGate(QWidget* page, QWidget* parent = nullptr);

    // What the gate shows: the page, or the desk-mode page in its place.
    QWidget* shown() const { return shown_; }

private:
    QPointer<QWidget> shown_;
};

}  // namespace app
