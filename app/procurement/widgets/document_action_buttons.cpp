/*
 * Builds a row of workflow buttons, or a waiting notice in their place, from the document's status
 * and the callbacks supplied. The rules in procurement_view decide which buttons appear; this code
 * gives them their look and runs them. A click and a call by label take the same path: guards,
 * then the refusal check, then an optional question, then the action. Two flags, busy and asking,
 * block that path and disable the buttons while either is set.
 */
#include "procurement/widgets/document_action_buttons.h"

#include "widgets/details_look.h"
#include "services_and_utils/ui/dialog_service.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace app {

using procurement_view::ActionButton;
using procurement_view::ActionSpec;

namespace document_action_buttons_cpp {

struct ActionLook {
    icons::Glyph glyph;
    unsigned color;
    bool filled;
};

// Submitting, approving and advancing are filled, while editing, rejecting and duplicating are
// only outlined. The return after the switch covers a value outside the enum.
ActionLook actionLookOf(ActionButton b) {
    switch (b) {
    case ActionButton::edit: return {icons::Glyph::Edit, look::kBlue, false};
    case ActionButton::submit: return {icons::Glyph::Send, look::kGreen, true};
    case ActionButton::resubmit: return {icons::Glyph::Refresh, look::kGreen, true};
    case ActionButton::reject: return {icons::Glyph::Close, look::kRed, false};
    case ActionButton::approve: return {icons::Glyph::Check, look::kOk, true};
    case ActionButton::duplicate: return {icons::Glyph::Document, look::kTextGrey, false};
    case ActionButton::advance: return {icons::Glyph::Chevron, look::kGreen, true};
    }
    return {icons::Glyph::Info, look::kGrey, false};
}

}  // namespace document_action_buttons_cpp

using namespace document_action_buttons_cpp;

DocumentActionButtons::DocumentActionButtons(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
    setObjectName(QStringLiteral("documentActionButtons"));
    procurement_view::ActionInputs rules;
    rules.status = in_.status;
    rules.manager = in_.manager;
    // The rules learn only whether a callback is set, not the callback itself, so what the screen
    // supplies influences which buttons are offered.
    rules.submit = bool(in_.submit);
    rules.approve = bool(in_.approve);
    rules.reject = bool(in_.reject);
    rules.edit = bool(in_.edit);
    rules.advance = bool(in_.advance);
    rules.advanceLabel = in_.advanceLabel;
    row_ = procurement_view::actionRow(rules);

    auto h = new QHBoxLayout(this);
    h->setContentsMargins(16, 10, 16, 12);
    h->setSpacing(12);
    if (row_.waitingNotice) {
        // The notice takes the place of the buttons: the constructor returns early and buttons_
        // stays empty, so later calls to updateEnabled have nothing to change.
        const QColor orange = look::argb(look::kOrange);
        auto panel = look::tintedCard(orange, 0.1, 1.0, this);
        panel->setObjectName(QStringLiteral("waitingNotice"));
        auto p = new QHBoxLayout(panel);
        p->setContentsMargins(12, 10, 12, 10);
        p->addWidget(look::iconLabel(icons::Glyph::Hourglass, orange, 20, panel));
        p->addWidget(look::text(QStringLiteral("Waiting for manager approval"), 11, 600, orange, panel), 1);
        h->addWidget(panel);
        return;
    }
    for (const ActionSpec& entry : row_.buttons) {
        const ActionLook l = actionLookOf(entry.button);
        QPushButton* b = l.filled ? look::filledButton(entry.label, l.glyph, look::argb(l.color), this)
                                  : look::outlinedButton(entry.label, l.glyph, look::argb(l.color), this);
        b->setObjectName(QStringLiteral("action_") + entry.label);
        b->setMinimumHeight(44);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The entry is captured by value, because the loop reference would not be valid when the
        // click comes.
        connect(b, &QPushButton::clicked, this, [this, entry] { pressed(entry); });
        h->addWidget(b, 1);
        buttons_ << b;
    }
    // The inputs may already say busy, so the new buttons must take on that state at once.
    updateEnabled();
}

QStringList DocumentActionButtons::labels() const {
    QStringList out;
    for (const auto& s : row_.buttons) out << s.label;
    return out;
}

void DocumentActionButtons::setBusy(bool busy) {
    in_.busy = busy;
    updateEnabled();
}

// Both flags are combined in this one place, so clearing one cannot undo the other: setBusy(false)
// during an open question leaves the buttons disabled.
void DocumentActionButtons::updateEnabled() {
    for (auto* b : buttons_) b->setEnabled(!in_.busy && !asking_);
}

// The first button with that label wins, and an unknown label does nothing. This does not go
// through the widget, so the guard in pressed() is what stops it while the buttons are disabled.
void DocumentActionButtons::press(const QString& label) {
    for (int i = 0; i < row_.buttons.size(); ++i)
        if (row_.buttons[i].label == label) return pressed(row_.buttons[i]);
}

// Submit and resubmit differ in label and look but run the same callback.
DocumentActionButtons::Action DocumentActionButtons::actionOf(ActionButton b) const {
    switch (b) {
    case ActionButton::edit: return in_.edit;
    case ActionButton::submit:
    case ActionButton::resubmit: return in_.submit;
    case ActionButton::reject: return in_.reject;
    case ActionButton::approve: return in_.approve;
    case ActionButton::duplicate: return in_.duplicate;
    case ActionButton::advance: return in_.advance;
    }
    return {};
}

void DocumentActionButtons::pressed(const ActionSpec& entry) {
    // One question and one request at a time.
    if (in_.busy || asking_) return;
    const Action action = actionOf(entry.button);
    if (!action) return;
    // A refusal comes before the question, so the user is not asked to confirm a step that cannot
    // go ahead.
    if (in_.refuses && in_.refuses(entry.button)) return;
    if (entry.confirmTitle.isEmpty()) return action();
    // The flag is set before the dialog opens, so a second press during the question is turned
    // away.
    asking_ = true;
    updateEnabled();
    QPointer<DocumentActionButtons> self(this);
    DialogService::confirm(this, entry.confirmTitle, entry.confirmText, entry.confirmLabel, QStringLiteral("Cancel"),
                           [self, action](bool yes) {
                               // The widget may be destroyed while the question is open; the
                               // answer is then dropped.
                               if (!self) return;
                               self->asking_ = false;
                               self->updateEnabled();
                               // The screen may have become busy during the question, so a yes is
                               // checked again. The flag is cleared first, so that the buttons
                               // recover after a no as well and a busy state set by the action is
                               // not overwritten.
                               if (yes && !self->in_.busy) action();
                           },
                           entry.destructive);
}

}  // namespace app
