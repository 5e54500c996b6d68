#pragma once
// One appointment of the list, and the pill with its status.

#include "appointment/appointment_model.h"

#include <QFrame>
#include <QLabel>

#include <functional>

namespace app {

// A label on a rounded fill, painted (a list builds many of them; a style
// sheet per label costs more than the drawing).
class PillLabel : public QLabel {
    Q_OBJECT
public:
    PillLabel(const QString& text, const QColor& fill, const QColor& textColor, qreal points, QFont::Weight weight,
              int radius, const QMargins& padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor textColor_;
    int radius_;
};

class StatusBadge : public PillLabel {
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
    void paintEvent(QPaintEvent* event) override;

private:
    AppointmentModel a_;
    std::function<void()> tap_;
    QWidget* divider_ = nullptr;
};

}  // namespace app
