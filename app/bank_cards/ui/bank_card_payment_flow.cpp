/*
 * Shows a card payment as one page at a time, picked from the state of a payment machine that the
 * widget owns as a child. Buttons and callbacks pass the user's actions to the machine, and its
 * changed signal comes back to render, which either refreshes the live widgets or has rebuild swap
 * the whole body. The machine starts with the first show, not with construction. Error messages
 * appear in a timed bar below the scroll area, and the 3D Secure step uses a dialog that belongs
 * to the top-level window.
 */
#include "bank_cards/ui/bank_card_payment_flow.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "bank_cards/widgets/card_input_form.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "bank_cards/widgets/commission_notice.h"
#include "bank_cards/widgets/saved_cards_list.h"
#include "theming/app_theme.h"
#include "widgets/circular_spinner.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

// The scale multiplies the label's default point size, so 1.5 on a 10 pt font gives 15 pt. An
// empty colour sets no style sheet.
QLabel* flowText(const QString& text, QWidget* parent, double scale = 1.0, bool bold = false, const QString& color = {}) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(bold);
    l->setFont(f);
    if (!color.isEmpty()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}

// Returns the widget and, through v, its layout with a stretch of 1 on top. Callers close the
// column with a stretch of 2, which leaves the content a third of the way down the spare height.
QWidget* centred(QWidget* parent, QVBoxLayout*& v) {
    auto w = new QWidget(parent);
    v = new QVBoxLayout(w);
    v->setContentsMargins(24, 40, 24, 24);
    v->setSpacing(12);
    v->addStretch(1);
    return w;
}

}  // namespace

BankCardPaymentFlow::BankCardPaymentFlow(BankCardPaymentMachine::Inputs inputs, QWidget* parent)
    : QWidget(parent), machine_(new BankCardPaymentMachine(std::move(inputs), this)) {
    setObjectName(QStringLiteral("bankCardPaymentFlow"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto holder = new QWidget(scroll_);
    column_ = new QVBoxLayout(holder);
    column_->setContentsMargins(20, 16, 20, 20);
    scroll_->setWidget(holder);
    outer->addWidget(scroll_, 1);
    snack_ = new QLabel(this);
    snack_->setObjectName(QStringLiteral("cardSnackBar"));
    snack_->setStyleSheet(QStringLiteral("background: #D32F2F; color: white; padding: 12px 16px;"));
    snack_->setWordWrap(true);
    // Hidden, the bar takes no room. It sits outside the scroll area, so a message stays in view
    // however the page is scrolled.
    snack_->setVisible(false);
    outer->addWidget(snack_);
    snackTimer_ = new QTimer(this);
    snackTimer_->setSingleShot(true);
    snackTimer_->setInterval(4000);
    connect(snackTimer_, &QTimer::timeout, snack_, &QLabel::hide);

    connect(machine_, &BankCardPaymentMachine::changed, this, &BankCardPaymentFlow::render);
    connect(machine_, &BankCardPaymentMachine::snackError, this, &BankCardPaymentFlow::showSnack);
    connect(machine_, &BankCardPaymentMachine::threeDsDialogRequested, this, &BankCardPaymentFlow::showThreeDsDialog);
    askOnEarlierPayment(this, machine_);
    render();
}

// The machine is shut down while this widget is still whole, since children are destroyed only
// after this body has run. The 3D Secure dialog is a child of the top-level window and could
// outlive the flow, so it is released by hand.
BankCardPaymentFlow::~BankCardPaymentFlow() {
    machine_->shutDown();
    if (dialog_) dialog_->deleteLater();
}

// Qt sends a show event whenever the widget reappears, for example after its page was hidden. The
// flag lets only the first one start the machine.
void BankCardPaymentFlow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    machine_->start();
}

QString BankCardPaymentFlow::snackText() const { return snack_->isVisible() ? snack_->text() : QString(); }
QString BankCardPaymentFlow::timeRemainingText() const { return time_ ? time_->text() : QString(); }

// Starting a running timer restarts it: a message that comes 3 seconds after another replaces its
// text and still gets its own full 4 seconds.
void BankCardPaymentFlow::showSnack(const QString& text) {
    snack_->setText(text);
    snack_->show();
    snackTimer_->start();
}

// Rebuilds the body if loading, step or selected card differ from what it was built for; otherwise
// only the pay button and the remaining time are refreshed. The light path matters while a card is
// typed: a rebuild would throw away the form with its text and focus.
void BankCardPaymentFlow::render() {
    const auto& sel = machine_->selectedCard();
    // Presence and id are compared separately because the id is itself optional: a selected card
    // without an id and no selection at all would both be stored as nullopt.
    const bool stale = builtStep_ != int(machine_->step()) || builtLoading_ != machine_->isLoading() ||
                       builtSelectionSet_ != sel.has_value() || (sel && builtSelection_ != sel->id);
    if (stale) return rebuild();
    if (pay_) pay_->setEnabled(machine_->canPay());
    if (time_) time_->setText(machine_->timeRemainingText());
}

// Records what the new body stands for, retires the old one and builds the next. Loading wins over
// the step, whichever step the machine is in.
void BankCardPaymentFlow::rebuild() {
    builtStep_ = int(machine_->step());
    builtLoading_ = machine_->isLoading();
    builtSelectionSet_ = machine_->selectedCard().has_value();
    builtSelection_ = builtSelectionSet_ ? machine_->selectedCard()->id : std::nullopt;
    if (body_) {
        // The click that led here may come from a button inside the old body, so deletion waits
        // for the event loop; deleting at once would destroy the sender while its signal is still
        // running. Hiding keeps the old page out of sight until then.
        body_->hide();
        body_->deleteLater();
    }
    // The old widgets exist until that deferred deletion, so the QPointers would not clear
    // themselves yet. Reset here, they stay null on pages that have no such widget, and render
    // skips them.
    pay_ = nullptr;
    form_ = nullptr;
    time_ = nullptr;
    QWidget* body = nullptr;
    if (machine_->isLoading()) {
        body = buildLoading();
    } else {
        switch (machine_->step()) {
        case BankCardPaymentStep::selectCard: body = buildCardSelection(); break;
        case BankCardPaymentStep::enterNewCard: body = buildNewCardEntry(); break;
        case BankCardPaymentStep::initiatingPayment:
            body = buildBusy(QStringLiteral("Processing payment..."), QStringLiteral("Please do not close this page"), false);
            break;
        case BankCardPaymentStep::threeDsAuth:
            body = buildBusy(QStringLiteral("Completing authentication..."), QStringLiteral("Please do not close this page"), false);
            break;
        case BankCardPaymentStep::waitingForPayment:
            body = buildBusy(QStringLiteral("Verifying payment..."), QStringLiteral("Please wait while we confirm your payment"), true);
            break;
        case BankCardPaymentStep::success: body = buildSuccess(); break;
        case BankCardPaymentStep::failed: body = buildFailure(); break;
        }
    }
    body_ = body;
    column_->addWidget(body);
}

QWidget* BankCardPaymentFlow::buildLoading() {
    QVBoxLayout* v = nullptr;
    QWidget* w = centred(this, v);
    v->addWidget(new CircularSpinner(36, 3, AppTheme::brandGreen(), w), 0, Qt::AlignHCenter);
    v->addWidget(flowText(QStringLiteral("Loading payment options..."), w));
    v->addStretch(2);
    return w;
}

// Also records the button in pay_, so that render can switch it on and off as canPay changes
// without building the page anew.
QPushButton* BankCardPaymentFlow::buildPayButton(QWidget* parent) {
    auto b = new QPushButton(icons::icon(icons::Glyph::Lock, Qt::white, 18), machine_->payLabel(), parent);
    b->setObjectName(QStringLiteral("cardPayButton"));
    b->setMinimumHeight(50);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 12px; font-weight: 600; font-size: 16px; }"
                                    "QPushButton:disabled { background: #BDBDBD; color: #F5F5F5; }"));
    b->setEnabled(machine_->canPay());
    connect(b, &QPushButton::clicked, machine_, &BankCardPaymentMachine::pay);
    pay_ = b;
    return b;
}

QPushButton* BankCardPaymentFlow::buildCancelButton(QWidget* parent) {
    auto b = new QPushButton(translation().cancel(), parent);
    b->setObjectName(QStringLiteral("cardCancelButton"));
    b->setFlat(true);
    b->setMinimumHeight(40);
    connect(b, &QPushButton::clicked, machine_, &BankCardPaymentMachine::cancel);
    return b;
}

// The list gets the cards and the selection when it is built. Picking another card goes to the
// machine; render then finds a different selection id and rebuilds the page, which is how the list
// gets the new choice.
QWidget* BankCardPaymentFlow::buildCardSelection() {
    auto w = new QWidget(this);
    auto v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    auto title = new QLabel(QStringLiteral("Select Payment Card"), w);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    title->setFont(f);
    v->addWidget(title);
    addLoadError(v, w);
    // The callbacks hold a guarded pointer, so a call that arrives after the machine is gone does
    // nothing.
    QPointer<BankCardPaymentMachine> m(machine_);
    v->addWidget(new SavedCardsList(
        machine_->savedCards(), machine_->selectedCard(),
        [m](const SavedBankCard& c) {
            if (m) m->selectCard(c);
        },
        [m] {
            if (m) m->addNewCard();
        },
        w));
    v->addWidget(new CommissionNotice(machine_->inputs().amount, machine_->commissionPercentage(), machine_->inputs().currency, w));
    v->addWidget(buildPayButton(w));
    v->addWidget(buildCancelButton(w));
    v->addStretch(1);
    return w;
}

QWidget* BankCardPaymentFlow::buildNewCardEntry() {
    auto w = new QWidget(this);
    auto v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    if (!machine_->savedCards().isEmpty()) {
        auto back = new QPushButton(icons::icon(icons::Glyph::Back, AppTheme::brandGreen(), 18), QStringLiteral("Back to saved cards"), w);
        back->setObjectName(QStringLiteral("backToSavedCards"));
        back->setFlat(true);
        back->setStyleSheet(QStringLiteral("QPushButton { color: #00AD30; text-align: left; }"));
        connect(back, &QPushButton::clicked, machine_, &BankCardPaymentMachine::backToSavedCards);
        v->addWidget(back, 0, Qt::AlignLeft);
    }
    addLoadError(v, w);
    QPointer<BankCardPaymentMachine> m(machine_);
    auto form = new CardInputForm(
        [m](const CardInputData& d) {
            if (m) m->setCardData(d);
        },
        w);
    form_ = form;
    v->addWidget(form);
    v->addWidget(new CommissionNotice(machine_->inputs().amount, machine_->commissionPercentage(), machine_->inputs().currency, w));
    v->addWidget(buildPayButton(w));
    v->addWidget(buildCancelButton(w));
    v->addStretch(1);
    return w;
}

// Used by both card pages. With an empty loadError the column is left untouched; otherwise a line
// with the message and a way to reload joins the page without replacing its other widgets.
void BankCardPaymentFlow::addLoadError(QVBoxLayout* column, QWidget* parent) {
    if (machine_->loadError().isEmpty()) return;
    QPointer<BankCardPaymentMachine> machine(machine_);
    const FailedReadLine line = addFailedReadLine(parent, QStringLiteral("cardLoadError"), [machine] {
        if (machine) machine->reloadOptions();
    });
    line.say(machine_->loadError());
    column->addWidget(line.line);
}

// Serves the three waiting steps. Only waitingForPayment passes withTime, and only then is time_
// set, so render's text update skips the other two.
QWidget* BankCardPaymentFlow::buildBusy(const QString& title, const QString& note, bool withTime) {
    QVBoxLayout* v = nullptr;
    QWidget* w = centred(this, v);
    v->addWidget(new CircularSpinner(44, 3, AppTheme::brandGreen(), w), 0, Qt::AlignHCenter);
    auto t = flowText(title, w, 1.3, true);
    t->setObjectName(QStringLiteral("cardBusyTitle"));
    v->addWidget(t);
    if (withTime) {
        auto time = flowText(machine_->timeRemainingText(), w, 1.0, false, QStringLiteral("#00AD30"));
        time->setObjectName(QStringLiteral("cardTimeRemaining"));
        time_ = time;
        v->addWidget(time);
    }
    v->addWidget(flowText(note, w, 0.95, false, QStringLiteral("#757575")));
    v->addStretch(2);
    return w;
}

QWidget* BankCardPaymentFlow::buildSuccess() {
    QVBoxLayout* v = nullptr;
    QWidget* w = centred(this, v);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::SuccessCircle, AppTheme::brandGreen(), 84));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto t = flowText(QStringLiteral("Payment Successful!"), w, 1.5, true, QStringLiteral("#00AD30"));
    t->setObjectName(QStringLiteral("cardResultTitle"));
    v->addWidget(t);
    v->addWidget(flowText(QStringLiteral("Your card payment has been processed"), w, 1.0, false, QStringLiteral("#616161")));
    v->addStretch(2);
    return w;
}

// The failed step covers two endings, told apart by outcomeUnknown: a known failure gets a red
// error sign, an unconfirmed payment an orange hourglass and the poller's own title. Icon and
// title share the tint; name() turns the orange into #ef6c00 for the style sheet.
QWidget* BankCardPaymentFlow::buildFailure() {
    QVBoxLayout* v = nullptr;
    QWidget* w = centred(this, v);
    // A payment whose outcome is not known is never shown as failed.
    const bool unknown = machine_->outcomeUnknown();
    const QColor tint = unknown ? QColor(0xEF, 0x6C, 0x00) : QColor(0xD3, 0x2F, 0x2F);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(unknown ? icons::Glyph::Hourglass : icons::Glyph::ErrorCircle, tint, 84));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto t = flowText(unknown ? PaymentStatusPoller::unconfirmedTitle() : QStringLiteral("Payment Failed"), w, 1.5, true,
                      tint.name());
    t->setObjectName(QStringLiteral("cardResultTitle"));
    v->addWidget(t);
    auto reason = flowText(machine_->errorMessage().value_or(QStringLiteral("An error occurred")), w, 1.0, false, QStringLiteral("#616161"));
    reason->setObjectName(QStringLiteral("cardFailureReason"));
    v->addWidget(reason);
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    auto cancel = buildCancelButton(w);
    cancel->setFlat(false);
    row->addWidget(cancel, 1);
    auto again = new QPushButton(translation().tryAgain(), w);
    again->setObjectName(QStringLiteral("cardTryAgain"));
    again->setMinimumHeight(40);
    again->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 10px; font-weight: 600; }"));
    connect(again, &QPushButton::clicked, machine_, &BankCardPaymentMachine::retry);
    row->addWidget(again, 1);
    v->addLayout(row);
    v->addStretch(2);
    return w;
}

// open() does not block, so control returns to the machine while the user works in the browser;
// the click on Done later calls threeDsFinished.
void BankCardPaymentFlow::showThreeDsDialog() {
    // With the flow off screen there would be no one to press Done, so the step ends at once
    // instead of waiting.
    if (!isVisible()) return machine_->threeDsFinished();
    auto dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("threeDsDialog"));
    dialog->setModal(true);
    dialog->setWindowTitle(QStringLiteral("3D Secure Authentication"));
    // Asks the window system for a frame without a close button; a rejection that still comes is
    // met by opening the dialog again.
    dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto v = new QVBoxLayout(dialog);
    v->setContentsMargins(22, 20, 22, 16);
    v->setSpacing(12);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(dialog);
    icon->setPixmap(icons::pixmap(icons::Glyph::Globe, AppTheme::brandGreen(), 24));
    head->addWidget(icon);
    auto title = new QLabel(QStringLiteral("3D Secure Authentication"), dialog);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    head->addWidget(title, 1);
    v->addLayout(head);
    auto text = new QLabel(QStringLiteral("A browser window has opened for you to complete the 3D Secure authentication."), dialog);
    text->setWordWrap(true);
    v->addWidget(text);
    auto note = new QLabel(QStringLiteral("Complete the authentication in your browser, then click \"Done\" below."), dialog);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("background: #FFF8E1; border: 1px solid #FFC107; border-radius: 8px; padding: 10px; color: #8D6E00;"));
    v->addWidget(note);
    auto done = new QPushButton(icons::icon(icons::Glyph::Check, Qt::white, 18), QStringLiteral("Done"), dialog);
    done->setObjectName(QStringLiteral("threeDsDone"));
    done->setMinimumHeight(40);
    done->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 10px; font-weight: 600; }"));
    v->addWidget(done);
    connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    // Escape does not dismiss it: only "Done" ends the step.
    connect(dialog, &QDialog::rejected, dialog, [dialog] { dialog->open(); });
    QPointer<BankCardPaymentMachine> m(machine_);
    // With this widget as the context, the connection ends together with the flow. The dialog is
    // still inside its own signal here, hence deleteLater; dialog_ clears itself once the deletion
    // happens.
    connect(dialog, &QDialog::accepted, this, [m, dialog] {
        dialog->deleteLater();
        if (m) m->threeDsFinished();
    });
    dialog_ = dialog;
    dialog->open();
}

}  // namespace app
