#pragma once
// A "Refresh" bar above scrolling content. Pressing it, or pulling the
// content down from its top with the wheel, runs the refresh once; while it
// runs the button shows a spinner and "Refreshing..." and ignores presses.

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class LoadingWidget;

class DesktopRefreshIndicator : public QWidget {
    Q_OBJECT
public:
    // The operation calls `finished` when it ends, whether or not it failed;
    // the caller reports its own failures.
    using Refresh = std::function<void(std::function<void()> finished)>;

    DesktopRefreshIndicator(QWidget* content, Refresh refresh, const QColor& color = QColor(), QWidget* parent = nullptr);

    bool isRefreshing() const { return refreshing_; }
    QPushButton* button() const { return button_; }
    // Starts the refresh unless one is running.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setRefreshing(bool refreshing);

    Refresh refresh_;
    QPushButton* button_;
    LoadingWidget* spinner_;
    QWidget* content_;
    bool refreshing_ = false;
    int generation_ = 0;
};

}  // namespace app
