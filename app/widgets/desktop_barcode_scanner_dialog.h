#pragma once
// The code-entry dialog for keyboard-wedge scanners and typing. Completes
// with the submitted text, trimmed, or nothing when closed without one.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace app {

class DesktopBarcodeScannerDialog {
public:
    using Completion = std::function<void(const std::optional<QString>& code)>;

    static void show(QWidget* context, const QString& title, Completion done);

    // Runs when a code is submitted, before the dialog closes (the scan sound,
    // as the sound settings decide).
    static void setSubmitSound(std::function<void()> sound);
};

}  // namespace app
