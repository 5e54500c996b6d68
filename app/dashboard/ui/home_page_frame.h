#pragma once
// The frame the dashboards share: the pinned home top bar, then one
// scrolling column under a refresh control, ending with the footer.

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace app {

class DesktopRefreshIndicator;

class HomePageFrame : public QWidget {
    Q_OBJECT
public:
    HomePageFrame(const QString& title, bool showBackButton, std::function<void()> refresh, QWidget* parent = nullptr);
    // Where the page's parts go, top to bottom; the footer comes last.
    QVBoxLayout* content() const { return content_; }
    void addFooter();
    DesktopRefreshIndicator* refreshControl() const { return refresh_; }

private:
    QVBoxLayout* content_;
    DesktopRefreshIndicator* refresh_;
};

// The plain page shown offline or off the cloud road.
QWidget* buildNoConnectionPage(const QString& title, const QString& featureName, bool showBackButton, QWidget* parent);

}  // namespace app
