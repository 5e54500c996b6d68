#pragma once
// One row of a session list: the player, when the session was recorded,
// member and paid badges, and the two fee marks. A tap opens the session's
// page; the QR actions appear only where the list asks for them.

#include "gaming_session/gaming_session_model.h"

#include <QFrame>

#include <memory>

namespace app {

class SingleGamingSessionWidget : public QFrame {
    Q_OBJECT
public:
    SingleGamingSessionWidget(std::shared_ptr<const GamingSessionModel> session, bool showActions,
                              QWidget* parent = nullptr);

    const GamingSessionModel& session() const { return *session_; }
    // "h:mm a" and "MMM d" of "created_at", empty when it does not read.
    static QString timeText(const GamingSessionModel& s);
    static QString dateText(const GamingSessionModel& s);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const GamingSessionModel> session_;
};

}  // namespace app
