#pragma once
// Shared pieces of the sales-leads screens: who acts in which business, the
// round state-coloured avatar, state chips, a tappable frame, and the body a
// screen shows to someone who may not open it.

#include "services_and_utils/permission_checker.h"

#include <QDate>
#include <QFrame>
#include <QTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace app {

class Business;
class SalesLead;

struct LeadsContext {
    std::optional<int64_t> businessId;
    std::shared_ptr<const Business> business;
    PermissionChecker acting;

    static LeadsContext of(const QWidget* widget);
};

namespace leadsui {

QColor leadColor(unsigned value);
// A circle with the lead's initial in its state colour on a light tint of it.
QLabel* stateAvatar(const SalesLead& lead, int diameter, QWidget* parent = nullptr);
// A pill with a text in `color` on a tint of it.
QLabel* leadPill(const QString& text, const QColor& color, QWidget* parent = nullptr, qreal fillAlpha = 0.15);
// A page body for someone without the module or its right.
QWidget* noAccessBody(const QString& title, QWidget* parent = nullptr);

// The date and time pickers, asked through the dialog seam (kinds "date"
// and "time") so a test answers with a QDate or QTime; a cancelled picker
// gives nullopt.
void askDate(QWidget* context, const QString& title, const QDate& initial, const QDate& first, const QDate& last,
             std::function<void(std::optional<QDate>)> done);
void askTime(QWidget* context, const QString& title, const QTime& initial, std::function<void(std::optional<QTime>)> done);
// The time of day in the system's own 12- or 24-hour form.
QString systemTimeText(const QTime& time);

// A frame that runs an action when clicked.
class LeadTapFrame : public QFrame {
public:
    LeadTapFrame(std::function<void()> tap, QWidget* parent = nullptr);
    void setTap(std::function<void()> tap) { tap_ = std::move(tap); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> tap_;
};

}  // namespace leadsui
}  // namespace app
