#pragma once
// The check-ins of a golf or sports business: today's sessions (all, members,
// guests) and the history, one paged list per tab, and the way to a new
// check-in for whoever may create sessions.

#include <QWidget>

#include <nlohmann/json_fwd.hpp>

class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class APIPaginateFilterChangeListener;
class PaginateLaravel;
class ScrollController;

// One tab's list; it keeps its pages and scroll position while hidden.
class GamingSessionsTab : public QWidget {
    Q_OBJECT
public:
    GamingSessionsTab(const QString& filter, const QString& emptyHeading, std::optional<int64_t> businessId,
                      QWidget* parent = nullptr);
    QString filter() const { return filter_; }
    PaginateLaravel* list() const { return list_; }
    static nlohmann::ordered_json requestParams(std::optional<int64_t> businessId, const QString& filter);
    void _handleRefresh();

private:
    QString filter_;
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filterListener_;
    ScrollController* scroll_;
    PaginateLaravel* list_ = nullptr;
};

class GamingSessionsListPage : public QWidget {
    Q_OBJECT
public:
    struct TabInfo {
        const char* label;
        const char* filter;
        const char* emptyHeading;
    };
    static const TabInfo kTabs[4];
    static int clampedTab(int index) { return index < 0 ? 0 : index > 3 ? 3 : index; }

    GamingSessionsListPage(bool showBackButton, bool isPosMode, int initialTabIndex, QWidget* parent = nullptr);

    int currentTab() const;
    void selectTab(int index);
    // The tab's list, built when the tab is first shown; null before.
    GamingSessionsTab* tab(int index) const { return tabs_[clampedTab(index)]; }
    QWidget* newSessionButton() const { return newSession_; }

private:
    void showTab(int index);
    QWidget* header(bool showBackButton, bool isPosMode);

    QTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    GamingSessionsTab* tabs_[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* placeholders_[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* newSession_ = nullptr;
};

}  // namespace app
