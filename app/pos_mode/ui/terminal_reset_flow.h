#pragma once
// The full reset as a screen runs it (more options, kiosk admin): the
// confirmation with what has not been uploaded, the progress while it runs,
// the error toast or the desk-mode choice as the only page. One reset at a
// time per screen.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace app {

class TerminalResetFlow : public QObject {
    Q_OBJECT
public:
    struct Confirmation {
        QString kind;          // the question's name ("reset_terminal", "sign_out")
        QString title;
        QString body;          // the warning text of the screen
        QString confirmLabel;  // "Reset Terminal" or "Sign out"
        QColor color;
        bool signOutIcon = false;
    };

    // Answers of the confirmation.
    static constexpr const char* kCancel = "cancel";
    static constexpr const char* kConfirm = "confirm";    // nothing waiting, or "Reset Anyway"
    static constexpr const char* kUploadNow = "upload";

    TerminalResetFlow(QWidget* screen, std::optional<int64_t> businessId);

    bool isResetting() const { return resetting_; }
    // Counts what has not been uploaded and asks; the answer may start the reset.
    void confirm(const Confirmation& c);
    void perform(bool deleteUnsent, bool uploadFirst);

Q_SIGNALS:
    void resettingChanged(bool resetting);

private:
    void setResetting(bool on);
    void run(bool deleteUnsent);
    void fail(const QString& error);

    QPointer<QWidget> screen_;
    std::optional<int64_t> businessId_;
    QPointer<QWidget> progress_;
    bool resetting_ = false;
};

}  // namespace app
