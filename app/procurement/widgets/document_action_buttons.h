#pragma once
// The workflow buttons at the foot of a procurement detail screen: the set
// that the status and the viewer call for, each step confirmed before the
// screen's action runs. While the screen is busy, or a question is open,
// every button is disabled and a press does nothing.

#include "procurement/models/document_view_rules.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace app {

class DocumentActionButtons : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    struct Inputs {
        QString status;
        bool manager = false;
        Action submit;
        Action approve;
        Action reject;
        Action edit;
        Action duplicate;
        Action advance;
        std::optional<QString> advanceLabel;
        bool busy = false;
        // A step the document is not ready for: true when it was refused
        // (and said why), before any question is asked.
        std::function<bool(procurement_view::ActionButton)> refuses;
    };

    explicit DocumentActionButtons(Inputs inputs, QWidget* parent = nullptr);

    const procurement_view::ActionRow& row() const { return row_; }
    QList<QPushButton*> buttons() const { return buttons_; }
    QStringList labels() const;
    bool showsWaitingNotice() const { return row_.waitingNotice; }
    void setBusy(bool busy);
    bool isBusy() const { return in_.busy; }
    // Presses the button with that label, as a tap does.
    void press(const QString& label);

private:
    void pressed(const procurement_view::ActionSpec& entry);
    Action actionOf(procurement_view::ActionButton b) const;
    void updateEnabled();

    Inputs in_;
    procurement_view::ActionRow row_;
    QList<QPushButton*> buttons_;
    bool asking_ = false;
};

}  // namespace app
