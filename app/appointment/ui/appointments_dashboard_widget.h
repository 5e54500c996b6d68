#pragma once
// The manager home's "Today's Appointments" card: today's count, the
// pending and in-progress ones, a banner when some wait for confirmation, and
// the way into the appointments list. Asks once when made and again when the
// current business changes; a failed request is the error box with Refresh.

#include "dashboard/ui/shared/home_card.h"

#include "appointment/appointment_service.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace app {

class EntityManagement;

class AppointmentsDashboardWidget : public QWidget, public HomeCard {
    Q_OBJECT
public:
    explicit AppointmentsDashboardWidget(QWidget* parent = nullptr);

    enum class State { none, loading, error, shown };
    State state() const { return state_; }
    int todayCount() const { return today_; }
    int pendingCount() const { return pending_; }
    int inProgressCount() const { return inProgress_; }
    void load();
    void reloadWithHome() override { load(); }
    void openList();

private:
    void rebuild();
    void follow(EntityManagement* entities);

    QVBoxLayout* column_;
    State state_ = State::none;
    int today_ = 0, pending_ = 0, inProgress_ = 0;
    quint64 generation_ = 0;
    QPointer<EntityManagement> followed_;
    std::optional<int64_t> loadedFor_;
};

}  // namespace app
