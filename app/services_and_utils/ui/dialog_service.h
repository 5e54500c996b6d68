#pragma once
// The one road of every modal question (confirmations, message boxes, code
// entry, file choices). A test answers in advance with setNextAnswer: the
// question is then recorded, nothing is shown, and the answer arrives on the
// next turn of the event loop, as a real answer would. Without a preset
// answer the question opens as an overlay in the window; nothing ever blocks.

#include "page_stack.h"

#include <QList>
#include <QVariant>

#include <functional>

namespace app {

struct CustomDialogBoxOptions;

class DialogService {
public:
    using Completion = PageStack::Completion;

    struct Question {
        QString kind;  // "confirm", "message", "code", "file", ...
        QString title;
        QString text;
    };

    // --- the test seam ---
    // Answers are used in the order they were set, one per question.
    static void setNextAnswer(const QVariant& answer);
    static int pendingAnswers();
    static void clearAnswers();
    // Questions asked since the last clearAsked (answered in advance or not).
    static QList<Question> asked();
    static void clearAsked();

    // Asks the question: a preset answer when there is one, else `present`,
    // which shows the dialog and passes the answer on. The answer reaches
    // `done` only while the context (when given) still exists.
    static void ask(QWidget* context, const Question& question, std::function<void(Completion)> present,
                    Completion done);

    // Shows a dialog widget centred over the page of the context. The widget
    // closes itself with NavigationService::pop(widget, result); a tap beside
    // it or Escape closes it with none when dismissible.
    static bool showDialog(QWidget* context, QWidget* dialog, Completion done, bool dismissible = true);

    // Yes/no question: true when confirmed, false when refused or closed.
    // The message dialog (CustomDialogBox): true when its action button was
    // used (its action has then run), none when closed.
    static void showMessage(QWidget* context, const CustomDialogBoxOptions& options, Completion done = {});

    // A destructive question shows its confirm button in red.
    static void confirm(QWidget* context, const QString& title, const QString& text, const QString& confirmLabel,
                        const QString& cancelLabel, std::function<void(bool confirmed)> done, bool destructive = false);
};

}  // namespace app
