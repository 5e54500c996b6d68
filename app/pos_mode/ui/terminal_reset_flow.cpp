/*
 * Runs a terminal reset from the question to its outcome. confirm() counts the unsent work and
 * asks; the answer leads to perform(), which raises the resetting flag, shows the progress dialog
 * and uploads first if asked. run() then hands the work to TerminalResetService. An error goes to
 * fail(), which lowers the flag so that a new try is possible, while success leaves the mode
 * selection as the only page. Screen, progress dialog and flow are watched through QPointer, since
 * they can be gone when a callback arrives.
 */
#include "pos_mode/ui/terminal_reset_flow.h"

#include "auth/ui/shared/auth_ui.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/terminal_reset_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "language/locale_controller.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace terminal_reset_flow {

// The parent owns the button; the caller still has to put it in a layout and connect it.
QPushButton* filledButton(const QString& text, const QColor& color, const char* name, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                                    " padding: 6px 14px; font-weight: 600; }")
                         .arg(color.name()));
    return b;
}

// Each button closes the dialog by popping it with one of the flow's answer strings, which
// confirm() compares afterwards. Unsent work adds the orange warning and the upload button.
QWidget* confirmationDialog(const TerminalResetFlow::Confirmation& c, const TerminalResetService::Unsent& unsent) {
    auto dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("terminalResetDialog"));
    dialog->setAutoFillBackground(true);
    dialog->setMinimumWidth(420);
    dialog->setMaximumWidth(560);
    auto column = new QVBoxLayout(dialog);
    column->setContentsMargins(22, 18, 22, 16);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(dialog);
    icon->setPixmap(icons::pixmap(c.signOutIcon ? icons::Glyph::Logout : icons::Glyph::Warning, c.color, 26));
    head->addWidget(icon);
    auto title = new QLabel(c.title, dialog);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold;"));
    head->addWidget(title, 1);
    column->addLayout(head);
    auto body = new QLabel(c.body, dialog);
    body->setObjectName(QStringLiteral("resetBody"));
    body->setWordWrap(true);
    column->addWidget(body);
    if (unsent.any()) {
        auto warning = new QLabel(unsent.text(), dialog);
        warning->setObjectName(QStringLiteral("unsentWarning"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 6px; padding: 8px;")
                                   .arg(widgets::warningOrange().name()));
        column->addWidget(warning);
    }
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = new QPushButton(translation().cancel(), dialog);
    cancel->setObjectName(QStringLiteral("resetCancel"));
    cancel->setFlat(true);
    buttons->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog,
                     [dialog] { NavigationService::pop(dialog, QString::fromLatin1(TerminalResetFlow::kCancel)); });
    if (unsent.any()) {
        auto upload = filledButton(QStringLiteral("Upload Now"), QColor(0x00, 0xAD, 0x30), "uploadNow", dialog);
        buttons->addWidget(upload);
        QObject::connect(upload, &QPushButton::clicked, dialog,
                         [dialog] { NavigationService::pop(dialog, QString::fromLatin1(TerminalResetFlow::kUploadNow)); });
    }
    // Only the label changes with unsent work. The answer stays kConfirm, and confirm() tells the
    // two cases apart by the count it captured.
    auto go = filledButton(unsent.any() ? QStringLiteral("Reset Anyway") : c.confirmLabel, c.color, "resetConfirm", dialog);
    buttons->addWidget(go);
    QObject::connect(go, &QPushButton::clicked, dialog,
                     [dialog] { NavigationService::pop(dialog, QString::fromLatin1(TerminalResetFlow::kConfirm)); });
    column->addLayout(buttons);
    return dialog;
}

// It has no button of its own: run() or fail() pops it through progress_.
QWidget* progressDialog() {
    auto dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("resetProgress"));
    dialog->setAutoFillBackground(true);
    auto row = new QHBoxLayout(dialog);
    row->setContentsMargins(24, 20, 24, 20);
    row->addWidget(new CircularSpinner(24, 3, QColor(0x00, 0xAD, 0x30), dialog));
    row->addWidget(new QLabel(QStringLiteral("Resetting terminal..."), dialog));
    return dialog;
}

}  // namespace terminal_reset_flow

// The screen is also the QObject parent, so the flow is destroyed along with it.
TerminalResetFlow::TerminalResetFlow(QWidget* screen, std::optional<int64_t> businessId)
    : QObject(screen), screen_(screen), businessId_(businessId) {}

// Signals only a real change, so listeners get no repeats.
void TerminalResetFlow::setResetting(bool on) {
    if (resetting_ == on) return;
    resetting_ = on;
    Q_EMIT resettingChanged(on);
}

// Does nothing while a reset runs or once the screen is gone. The count is taken once and captured
// by both callbacks, so what the dialog shows and what the answer means rest on the same numbers.
void TerminalResetFlow::confirm(const Confirmation& c) {
    if (!screen_ || resetting_) return;
    const TerminalResetService::Unsent unsent = TerminalResetService::countUnsent();
    QPointer<TerminalResetFlow> self(this);
    QPointer<QWidget> screen = screen_;
    // The question's text carries the unsent summary in its body, while the dialog shows it in a
    // box of its own.
    const QString text = unsent.any() ? c.body + QStringLiteral("\n\n") + unsent.text() : c.body;
    DialogService::ask(
        screen_, {c.kind, c.title, text},
        [screen, c, unsent](DialogService::Completion answer) {
            // If the dialog could not be shown, the question is still answered, with an empty
            // QVariant. That matches neither kConfirm nor kUploadNow, so nothing is reset, just as
            // with kCancel.
            if (!DialogService::showDialog(screen, terminal_reset_flow::confirmationDialog(c, unsent), answer))
                answer(QVariant());
        },
        [self, unsent](const QVariant& answer) {
            if (!self) return;
            const QString a = answer.toString();
            // Unsent work goes only on the answer that named it.
            if (a == QLatin1String(kConfirm)) self->perform(unsent.any(), false);
            else if (a == QLatin1String(kUploadNow)) self->perform(false, true);
        });
}

// With uploadFirst, deleteUnsent plays no part: the reset after the upload runs with false. The
// flag is checked again here because this method is public and can be called without confirm().
void TerminalResetFlow::perform(bool deleteUnsent, bool uploadFirst) {
    if (resetting_) return;
    setResetting(true);
    // progress_ is set in the same call that shows the dialog, so that the later steps can pop it.
    if (screen_) DialogService::showDialog(screen_, progress_ = terminal_reset_flow::progressDialog(), {}, false);
    if (!uploadFirst) return run(deleteUnsent);
    QPointer<TerminalResetFlow> self(this);
    TerminalResetService().uploadUnsent([self] {
        // What could not be uploaded is kept by the sign-out.
        if (self) self->run(false);
    });
}

void TerminalResetFlow::run(bool deleteUnsent) {
    // Session and entities are found through the screen; without it, or without a MyApp for it,
    // the service is given null pointers.
    MyApp* root = screen_ ? MyApp::of(screen_) : nullptr;
    PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    EntityManagement* entities = screen_ ? entitiesOf(screen_) : nullptr;
    QPointer<TerminalResetFlow> self(this);
    QPointer<QWidget> screen = screen_;
    // The predicate holds its own QPointer to the screen and not the flow, so it can be asked even
    // after both are gone.
    TerminalResetService().reset(
        session, entities, deleteUnsent, [screen] { return !screen.isNull(); },
        [self, screen](const std::optional<QString>& error) {
            if (!self || !screen) return;
            if (error) return self->fail(*error);
            if (self->progress_) NavigationService::pop(self->progress_);
            QPointer<PageStack> stack = NavigationService::stackOf(screen);
            if (!stack) return;
            // Going back to the first page and then replacing that one leaves no earlier page to
            // return to. The count is checked because at(0) needs a page. The flag stays raised on
            // this path, so this flow starts no second reset.
            stack->popToFirst();
            if (stack->count() > 0)
                NavigationService::pushReplacement(stack->at(0), PageFactory::create(pages::kModeSelectionView));
        });
}

void TerminalResetFlow::fail(const QString& error) {
    if (progress_) NavigationService::pop(progress_);
    CommunicationServices::showErrorToast(QStringLiteral("Reset failed: ") + error);
    setResetting(false);
}

}  // namespace app
