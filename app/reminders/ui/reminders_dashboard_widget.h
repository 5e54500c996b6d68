#pragma once
// The reminders module's dashboard card: the business's next reminders (at
// most five asked for), a refresh button and "View All"; a line opens the
// reminder in a sheet. A failed load shows "Failed to load reminders" with
// "Retry", never an empty list.

#include "dashboard/ui/shared/home_card.h"

#include "reminders/reminder.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class RemindersDashboardWidget : public QWidget, public HomeCard {
    Q_OBJECT
public:
    explicit RemindersDashboardWidget(QWidget* parent = nullptr);

    // "hidden", "loading", "error", "empty" or "list".
    QString look() const;
    bool isLoading() const { return loading_; }
    const QList<Reminder>& reminders() const { return reminders_; }
    const std::optional<QString>& error() const { return error_; }
    static bool allowedNow(const QWidget* context);

    void refresh();  // Refresh and Retry: the loading look, then a load
    void reloadWithHome() override { refresh(); }
    void loadUpcomingReminders();
    void openAll();
    void openDetails(const Reminder& reminder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildContent(QWidget* parent);
    QWidget* buildReminderTile(const Reminder& reminder, QWidget* parent);

    QList<Reminder> reminders_;
    bool loading_ = true;
    bool visible_ = false;
    std::optional<QString> error_;
    int generation_ = 0;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_;
};

}  // namespace app
