#pragma once
// The current business's appointments in three tabs sharing one list:
// today's ("date"), the upcoming ones ("pending,accepted") and all of them
// with a status chip. Only the newest load's answer is shown; a failed load
// is the error with Retry, and a record that cannot be read is one row that
// says so while the others stay.

#include "appointment/appointment_service.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QTabBar;
namespace app::appointments_list_view_cpp { class RowsModel; }
class QToolButton;
class QVBoxLayout;

namespace app {

class LazyCellView;

class AppointmentsListView : public QWidget {
    Q_OBJECT
public:
    explicit AppointmentsListView(QWidget* parent = nullptr);
    ~AppointmentsListView() override;

    enum class State { loading, error, empty, rows };
    State state() const { return state_; }
    int currentTab() const;
    void setTab(int index);
    // The "All" tab's chips: a status, or none for "All". Choosing the
    // chosen one again clears it.
    void chooseChip(const std::optional<QString>& status);
    std::optional<QString> chosenStatus() const { return chosen_; }
    const AppointmentRecords& shown() const { return list_; }
    QTabBar* tabBar() const { return tabs_; }

    void _loadAppointments();
    void _openAppointmentDetails(const AppointmentModel& appointment);

    static QStringList tabLabels() { return {QStringLiteral("Today"), QStringLiteral("Upcoming"), QStringLiteral("All")}; }

private:
    void _onTabChanged(int index);
    void rebuildChips();
    void rebuildBody();
    QWidget* buildRow(int index);
    void buildRowsPage(QWidget* holder);

    QTabBar* tabs_;
    QWidget* chips_;
    QVBoxLayout* body_;
    QWidget* rowsPage_ = nullptr;
    LazyCellView* cells_ = nullptr;
    appointments_list_view_cpp::RowsModel* rowsModel_ = nullptr;
    State state_ = State::loading;
    AppointmentRecords list_;
    std::optional<QString> chosen_;
    quint64 generation_ = 0;
};

}  // namespace app
