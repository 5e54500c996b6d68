#pragma once
// What the program does between the host handing over and the first page:
// the process-wide services made ready in one fixed order, then the root.

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace embedding {
struct AppStartContext;
}

namespace app {

class StartupSequence;

struct StartupContext {
    QString assetsDir;                          // the program's own assets
    std::function<void(QWidget* root)> showRoot;  // puts the root into the window
    std::function<void()> hideWindow;             // a failed start shows only its error
    // Set by the host's start: calls its argument once after the next frame
    // with content. The root then goes up with the splash page right after
    // the preference store, and the steps the splash does not need (the
    // database and everything after it, the rest of the root's pages) run
    // after the splash's first frame.
    std::function<void(std::function<void()>)> afterNextFrame;
};

// Every feature's pages under their names (the page factory).
void registerAllPages();
// The splash screen, the sign-in page and the business list: registered
// before the root is created.
void registerOnboardingAndAuthPages();
// Every page but the onboarding and sign-in ones, which the splash needs first.
void registerPagesBeyondSplash();

// The thirteen steps, not yet started.
StartupSequence* buildStartupSequence(const StartupContext& context, QObject* parent = nullptr);

// Builds and runs the sequence. A failing step shows one error window that
// names the step and the failure; closing it ends the program with code 1.
StartupSequence* startApplication(const StartupContext& context, QObject* parent = nullptr);

// What the library's entry point does with the engine's hand-over: the
// channels, the view the root goes into, the assets; then the sequence (as
// startApplication runs it) with the splash first. Returns the sequence,
// running; nullptr (and nothing started) when the hand-over lacks the
// messenger or the view.
StartupSequence* startFromHost(const embedding::AppStartContext* context);

}  // namespace app
