#pragma once
// The home shell a member lands on after opening a business: the pages of the
// member's role in this business type behind a bottom bar. Opening it also
// routes the REST client for the business, starts the background refresh of
// the offline data and, a few seconds later, looks for a newer build.

#include "dashboard/models/home_rules.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>

class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace app {

class Dashboard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::chrono::milliseconds offlineSyncDelay{500};
        std::chrono::milliseconds updateCheckDelay{5000};
        // Starts the background download (business id, membership id).
        std::function<void(int64_t, int64_t)> startOfflineSync;
    };
    Dashboard(const QString& roleSlug, const QString& businessId, const QString& businessTypeSlug, bool showBackButton,
              Options options = defaultOptions(), QWidget* parent = nullptr);

    static Options defaultOptions();
    // The delays every shell made through the page factory uses from now on.
    static void setDefaultDelays(std::chrono::milliseconds offlineSync, std::chrono::milliseconds updateCheck);

    // The permissions of whoever acts, as the decision table reads them.
    HomePermissions permissions() const;
    const QList<HomePage>& homePages() const { return pageKinds_; }
    QStringList pageNames() const;
    QStringList barLabels() const;
    bool barShown() const;
    int selectedIndex() const { return selected_; }
    QWidget* currentPage() const;
    void onItemTapped(int index);
    bool showingMandatoryUpdate() const { return mandatory_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupPages();
    void triggerOfflineSync();
    void showUpdateDialog();
    QString labelOf(HomePage page) const;

    QString role_, businessId_, type_;
    bool showBack_;
    Options options_;
    QList<HomePage> pageKinds_;
    QList<QWidget*> pages_;
    QStackedWidget* pager_ = nullptr;
    QWidget* bar_ = nullptr;
    QList<QToolButton*> items_;
    int selected_ = 0;
    bool updateScheduled_ = false;
    bool mandatory_ = false;
};

}  // namespace app
