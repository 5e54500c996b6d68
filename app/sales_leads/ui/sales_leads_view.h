#pragma once
// The home of the sales-leads module: the business's leads in three tabs by
// state ("pending", "closed", "failed"), 15 a page with a load-more button,
// a card per lead with a shortcut to record an engagement, and a button that
// adds a lead. After an add only the tab on show reloads.

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;
class SalesLead;

// One tab: the leads of one mode.
class SingleLeadsListPage : public QWidget {
    Q_OBJECT
public:
    SingleLeadsListPage(const QString& mode, APIPaginateRefreshChangeListener* refresh, QWidget* parent = nullptr);
    const QString& mode() const { return mode_; }
    PaginateLaravel* list() const { return list_; }
    void handleRefresh();

    static constexpr int kPerPage = 15;

private:
    void openDetails(const SalesLead& lead);
    void openNewEngagement(const SalesLead& lead);

    QString mode_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
};

class SalesLeadsView : public QWidget {
    Q_OBJECT
public:
    explicit SalesLeadsView(QWidget* parent = nullptr);

    static QStringList modes();
    static QString getModeLabel(const QString& mode);

    bool isAllowed() const { return allowed_; }
    QTabBar* tabBar() const { return tabBar_; }
    SingleLeadsListPage* page(const QString& mode) const;
    QPushButton* addButton() const { return add_; }
    void showTab(const QString& mode);
    void refreshCurrentTab();
    void addLead();

private:
    bool allowed_ = false;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* add_ = nullptr;
    QList<APIPaginateRefreshChangeListener*> refresh_;
    QList<SingleLeadsListPage*> pages_;
};

}  // namespace app
