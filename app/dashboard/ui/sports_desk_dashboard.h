#pragma once
// The home of a sports club's front desk and of its starter: today's
// visitors, the month's most active members and the check-in scan. The two
// desks differ only in their titles and floating buttons.

#include <QWidget>

class QPushButton;

namespace app {

class CheckInScanFlow;
struct VisitorFigures;
class HomePageFrame;
class RequestWatcher;

class SportsDeskDashboard : public QWidget {
    Q_OBJECT
public:
    enum class Desk { receptionist, starter };
    SportsDeskDashboard(Desk desk, bool showBackButton, QWidget* parent = nullptr);

    Desk desk() const { return desk_; }
    QString title() const;
    void refreshData();
    CheckInScanFlow* scanFlow() const { return flow_; }
    bool showingNoConnection() const;
    // Rebuilds the page for the current connection and routing.
    void redraw();
    // Members and walk-ins of today, each opening the day's sessions from `from`.
    static QWidget* visitorCards(const VisitorFigures& v, QWidget* from, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initFutures();
    QWidget* buildNormal();

    Desk desk_;
    bool showBack_;
    bool opened_ = false;
    int refreshCounter_ = 0;
    CheckInScanFlow* flow_;
    QWidget* body_ = nullptr;
    RequestWatcher* visitors_ = nullptr;
    RequestWatcher* leaderboard_ = nullptr;
    QPushButton* scanButton_ = nullptr;
};

}  // namespace app
