#pragma once
// A sports club manager's home: today's visitors, revenue by type, the
// members' fee status and the people counts, with the check-in scan and the
// buttons that start a session or enrol a member.

#include <QWidget>

class QPushButton;

namespace app {

class CheckInScanFlow;
class RequestWatcher;

class GolfClubManagerDashboard : public QWidget {
    Q_OBJECT
public:
    explicit GolfClubManagerDashboard(bool showBackButton, QWidget* parent = nullptr);

    void refreshData();
    bool isWideScreen() const;
    bool wideLayoutShown() const { return wide_; }
    bool showingNoConnection() const;
    CheckInScanFlow* scanFlow() const { return flow_; }
    void redraw();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initFutures();
    QWidget* buildNormal();
    QWidget* membersStatus(const class ApiResponse& r, QWidget* parent);
    QWidget* people(const class ApiResponse& r, QWidget* parent);
    QWidget* revenue(const class ApiResponse& r, QWidget* parent);
    void openMembers(int tab, const QString& status);

    bool showBack_;
    bool started_ = false;
    bool wide_ = false;
    int refreshCounter_ = 0;
    CheckInScanFlow* flow_;
    QWidget* body_ = nullptr;
    RequestWatcher* visitors_;
    RequestWatcher* revenue_;
    RequestWatcher* status_;
    RequestWatcher* people_;
    QPushButton* scanButton_ = nullptr;
};

}  // namespace app
