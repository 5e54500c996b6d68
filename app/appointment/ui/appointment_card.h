#pragma once
// One appointment of the list, and the pill with its status.

#include "appointment/appointment_model.h"

#include <QFrame>
#include <QLabel>

#include <functional>

namespace app {

class StatusBadge : public QLabel {
    Q_OBJECT
public:
    explicit StatusBadge(const std::optional<QString>& status, QWidget* parent = nullptr);
};

class AppointmentCard : public QFrame {
    Q_OBJECT
public:
    AppointmentCard(AppointmentModel appointment, std::function<void()> tap, QWidget* parent = nullptr);
    const AppointmentModel& appointment() const { return a_; }
    QString timeText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppointmentModel a_;
    std::function<void()> tap_;
};

}  // namespace app
