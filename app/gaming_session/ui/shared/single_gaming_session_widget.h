#pragma once
// One row of a session list: the player, when the session was recorded,
// member and paid badges, and the two fee marks. A tap opens the session's
// page; the QR actions appear only where the list asks for them. Times are
// local: a stamp with a zone keeps its instant.

#include "gaming_session/models/gaming_session_model.h"

#include <QFrame>

#include <memory>

namespace app {

class SingleGamingSessionWidget : public QFrame {
    Q_OBJECT
public:
    SingleGamingSessionWidget(std::shared_ptr<const GamingSessionModel> session, bool showActions,
                              QWidget* parent = nullptr);

    const GamingSessionModel& session() const { return *session_; }
    // "h:mm AP" and "MMM d" of "created_at" in English, empty when it does
    // not read.
    static QString timeText(const GamingSessionModel& s);
    static QString dateText(const GamingSessionModel& s);
    // A row for an element that does not read as a session.
    static QWidget* unreadableRow(const QString& why);

    void _showQRCode();
    void _printQRCode();
    bool printing() const { return printing_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const GamingSessionModel> session_;
    class QPushButton* print_ = nullptr;
    bool printing_ = false;
};

}  // namespace app
