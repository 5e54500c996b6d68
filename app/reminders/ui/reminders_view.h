#pragma once
// The reminders module's screen: the business's reminders in three tabs
// ("upcoming", "completed", "all"), 15 a page loading on as the list nears
// its end; "Add Reminder" and each pending card's "Mark Complete" for whoever
// may manage reminders; a card opens its details in a sheet.

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;
class Reminder;

class SingleReminderTab : public QWidget {
    Q_OBJECT
public:
    SingleReminderTab(const QString& tabKey, bool mayManage, QWidget* parent = nullptr);

    const QString& tabKey() const { return tabKey_; }
    // "pending" for "upcoming", none for "all", else the key itself.
    static std::optional<QString> apiStatus(const QString& tabKey);
    PaginateLaravel* list() const { return list_; }
    void doRefresh();
    void navigateToDetails(const Reminder& reminder);
    void markComplete(const Reminder& reminder);

    static constexpr int kPerPage = 15;

private:
    QWidget* buildEmptyState();
    void addReminder();

    QString tabKey_;
    bool mayManage_;
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
    QSet<qint64> completing_;  // one request per reminder at a time
};

class RemindersView : public QWidget {
    Q_OBJECT
public:
    explicit RemindersView(QWidget* parent = nullptr);

    static QStringList tabKeys();
    bool isAllowed() const { return allowed_; }
    bool mayManage() const { return mayManage_; }
    QTabBar* tabBar() const { return tabBar_; }
    SingleReminderTab* tab(const QString& key) const;
    QPushButton* addButton() const { return add_; }
    void showTab(const QString& key);
    void addReminder();

private:
    bool allowed_ = false;
    bool mayManage_ = false;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* add_ = nullptr;
    QList<SingleReminderTab*> tabs_;
};

}  // namespace app
