#pragma once
// The signed-in user's notifications in a paged list (15 a page, "Load
// More"), filtered by all, unread or read, with an action that marks all as
// read. A change of filter makes a new list keyed by the filter; a mark, the
// refresh control and the return from a notification reload from page 1.

#include <QPointer>
#include <QWidget>

class QMenu;
class QStackedWidget;
class QToolButton;

namespace app {

class APIPaginateRefreshChangeListener;
class CircularSpinner;
class OnlyWhenLoggedIn;
class PaginateLaravel;

class NotificationsView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsView(QWidget* parent = nullptr);
    ~NotificationsView() override;

    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    bool isMarkingAll() const { return markingAll_; }
    // The list now shown (none while signed out).
    PaginateLaravel* list() const { return list_; }
    OnlyWhenLoggedIn* guard() const { return guard_; }
    QToolButton* markAllButton() const { return markAll_; }
    QMenu* filterMenu() const { return menu_; }

    void _refreshNotifications();
    void _markAllAsRead();

private:
    QWidget* buildBody();
    void rebuildList();
    QWidget* header() const;
    QWidget* emptyView() const;

    QString filter_ = QStringLiteral("all");
    bool markingAll_ = false;
    APIPaginateRefreshChangeListener* refresh_;
    QToolButton* markAll_;
    CircularSpinner* markSpinner_;
    QMenu* menu_;
    OnlyWhenLoggedIn* guard_;
    QPointer<QWidget> listHost_;
    QPointer<PaginateLaravel> list_;
};

}  // namespace app
