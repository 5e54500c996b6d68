#pragma once
// A bar above a list that scrolls away as the list scrolls down and starts to
// come back with the first upward scroll, wherever the list is. It follows
// one or more lists (the tabs of one screen); only the list that moves counts.

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace app {

class ScrollController;

class FloatingHeader : public QWidget {
    Q_OBJECT
public:
    explicit FloatingHeader(QWidget* bar, QWidget* parent = nullptr);

    void follow(ScrollController* scroll);
    // Fully shown again (a tab change: the new list has its own position).
    void reveal();
    // How much of the bar shows: its full height down to 0.
    int shownHeight() const { return height_; }
    int fullHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void moved(ScrollController* scroll);
    void setShown(int height);
    void place();

    QWidget* bar_;
    int height_ = -1;
    QHash<ScrollController*, int> last_;
};

}  // namespace app
