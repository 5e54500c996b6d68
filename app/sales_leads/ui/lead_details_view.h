#pragma once
// One sales lead as it was given: a header in its state colour, its details
// and its engagements in two tabs, and its actions: edit, a change of state,
// delete (confirmed) and adding an engagement. After an edit, a change of
// state or a deletion it closes with true. While a change or deletion runs
// the menu takes no second one.

#include "sales_leads/models/sales_lead.h"

#include <QStringList>
#include <QWidget>

class QProgressBar;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class LeadDetailsView : public QWidget {
    Q_OBJECT
public:
    explicit LeadDetailsView(const SalesLead& lead, QWidget* parent = nullptr);

    const SalesLead& lead() const { return lead_; }
    bool isBusy() const { return deleting_ || updating_; }
    // The menu's entries in their order ("-" for the divider).
    QStringList menuEntries() const;
    QTabBar* tabBar() const { return tabBar_; }
    QToolButton* menuButton() const { return menu_; }
    PaginateLaravel* engagementsList() const { return engagements_; }
    QWidget* detailsTab() const { return details_; }
    static QString getTabLabel(const QString& key);

    void markAsClosed() { updateStatus(SalesLead::State::closed); }
    void markAsFailed() { updateStatus(SalesLead::State::failed); }
    void markAsPending() { updateStatus(SalesLead::State::pending); }
    void deleteLead();
    void editLead();
    void addEngagement();
    void refreshEngagements();

private:
    void updateStatus(SalesLead::State state);
    void showMenu();
    void setBusyLook();
    QWidget* buildHeaderCard();
    QWidget* buildDetailsTab();
    QWidget* buildEngagementsTab();

    SalesLead lead_;
    bool deleting_ = false;
    bool updating_ = false;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QToolButton* menu_ = nullptr;
    QToolButton* edit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    PaginateLaravel* engagements_ = nullptr;
    QWidget* details_ = nullptr;
};

// A lead's engagement as a card: stars, date, notes, follow-up, closing chip
// and author.
QWidget* buildEngagementCard(const LeadEngagement& engagement, QWidget* parent = nullptr);

}  // namespace app
