/*
 * Takes an amount and an optional reason and puts that sum into a customer's wallet or takes it
 * out, depending on mode_. The button runs _handleSubmit, which checks the amount and asks for
 * confirmation, and then _processWalletUpdate, which has an earlier unanswered move settled before
 * it sends a new one through UnsettledPayments. subject() names the wallet and the kind of move
 * for the notice, the pending check and the send alike, and that shared name ties a resend to its
 * first attempt. When an earlier move proves to have been made, the screen closes with true so
 * that its opener can load again.
 */
#include "wallet/ui/wallet_management_view.h"
#include "widgets/amount_field.h"

#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "wallet/ui/wallet_ui_kit.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace wallet_ui;
namespace wr = wallet_rules;

// A null wallet becomes an empty one, so wallet_ can be dereferenced throughout. wording_ is built
// from wallet_ and not from the parameter, which has been moved from by then; this needs wallet_
// declared before wording_ in the class, since members are initialised in declaration order.
WalletManagementView::WalletManagementView(std::shared_ptr<const Wallet> wallet, WalletManagementMode mode, QWidget* parent)
    : QWidget(parent), wallet_(wallet ? std::move(wallet) : std::make_shared<const Wallet>()), mode_(mode),
      wording_(wr::customerWording(mode, wallet_->isAdminWallet.value_or(false))) {
    setObjectName(QStringLiteral("walletManagementView"));
    const bool deposit = mode_ == WalletManagementMode::deposit;
    color_ = deposit ? kGreen : kRed;
    // An alpha of 26 out of 255 is about 10%, so the amount and reason boxes of a deposit get a
    // faint green over the page colour.
    lightColor_ = deposit ? QColor(0, 0xAD, 0x30, 26) : kPaleRed;
    setAttribute(Qt::WA_StyledBackground);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto bar = topBar(this, color_, deposit ? icons::Glyph::Plus : icons::Glyph::Minus);
    // The cast is unchecked and holds only while topBar gives its bar a QHBoxLayout.
    static_cast<QHBoxLayout*>(bar->layout())->addWidget(label(wording_.title, 15, true, Qt::white, bar, QStringLiteral("walletModeTitle")), 1);
    column->addWidget(bar);

    auto scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto inner = new QWidget;
    auto form = new QVBoxLayout(inner);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(16);
    // A move of this kind sent before without a certain answer comes first.
    notice_ = new UnsettledPaymentNotice(subject(), inner);
    // The earlier move went through, so the wallet has changed although nothing was sent this
    // time. Closing with true lets the wallet card refresh just as after a new move.
    connect(notice_, &UnsettledPaymentNotice::earlierMade, this, [this] {
        if (stillOpen(this)) NavigationService::pop(this, true);
    });
    form->addWidget(notice_);
    form->addWidget(_buildHeaderCard());
    form->addWidget(_buildAmountSection());
    form->addWidget(_buildReasonSection());
    form->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = wording_.submit;
    b.color = color_;
    // Capturing this is sound because the button is a child of the view and cannot outlive it.
    b.onTap = [this] { _handleSubmit(); };
    submit_ = new ProceedButton(b, this);
    submit_->setObjectName(QStringLiteral("walletSubmitButton"));
    // The button's row goes into the outer column, not the scroll area, so it stays in sight
    // however long the form grows.
    auto foot = new QHBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(submit_);
    column->addLayout(foot);
}

QWidget* WalletManagementView::_buildHeaderCard() {
    const Wallet& w = *wallet_;
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("walletHeaderCard"));
    card->setStyleSheet(QStringLiteral("#walletHeaderCard { background: %1; border-radius: 16px; }").arg(css(color_)));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(8);
    column->addWidget(label(w.name && !w.name->isEmpty() ? *w.name : translation().wallet(), 12, false, Qt::white, card));
    auto line = new QHBoxLayout;
    // A missing balance counts as 0 and gets no tag; -0.01 does.
    if (w.balance.value_or(0) < 0) {
        auto tag = label(QStringLiteral("NEGATIVE"), 9, true, Qt::white, card, QStringLiteral("negativeTag"));
        tag->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 3px 8px;").arg(css(kOrange)));
        tag->setWordWrap(false);
        line->addWidget(tag);
    }
    auto balance = label(wr::balanceText(w), 26, true, Qt::white, card, QStringLiteral("walletBalance"));
    balance->setWordWrap(false);
    line->addWidget(balance, 1);
    column->addLayout(line);
    if (w.isBlocked.value_or(false)) {
        auto badge = label(translation().walletBlocked(), 10, true, Qt::white, card, QStringLiteral("walletBlockedBadge"));
        badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 4px 10px;").arg(css(kDarkRed)));
        column->addWidget(badge, 0, Qt::AlignLeft);
    }
    // The test is for a limit being set, not for its amount, so a minimum of 0 is shown too.
    if (w.minimumBalance) {
        auto box = new QFrame(card);
        box->setObjectName(QStringLiteral("minimumBalanceBox"));
        box->setStyleSheet(QStringLiteral("#minimumBalanceBox { background: %1; border-radius: 10px; }").arg(css(kOrange)));
        auto v = new QVBoxLayout(box);
        v->setContentsMargins(12, 8, 12, 8);
        v->addWidget(label(translation().minimumBalanceLimit(), 10, false, Qt::white, box));
        v->addWidget(label(wr::limitText(*w.minimumBalance, wr::currencyCode(w)), 12, true, Qt::white, box,
                           QStringLiteral("minimumBalanceText")));
        column->addWidget(box);
    }
    return card;
}

QWidget* WalletManagementView::_buildAmountSection() {
    auto section = new QWidget(this);
    auto column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(sectionHeading(mode_ == WalletManagementMode::deposit ? icons::Glyph::Plus : icons::Glyph::Minus, color_,
                                     translation().amount(), section));

    auto field = new QFrame(section);
    field->setObjectName(QStringLiteral("amountBox"));
    field->setStyleSheet(QStringLiteral("#amountBox { background: %1; border-radius: 12px; }").arg(css(lightColor_)));
    auto row = new QHBoxLayout(field);
    row->setContentsMargins(14, 6, 14, 6);
    const QString code = wr::currencyCode(*wallet_);
    row->addWidget(label(code + u' ', 18, true, color_, field, QStringLiteral("amountPrefix")));
    // The field takes its rules from the wallet's currency code, the same code that stands before
    // it and in the confirmation. Changing one of them alone would let the typed and the confirmed
    // sums disagree.
    amount_ = new AmountField(wr::amountRules(code), field);
    amount_->setObjectName(QStringLiteral("walletAmountField"));
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; font-size: 22pt; "
                                          "font-weight: 700; }").arg(css(color_)));
    row->addWidget(amount_, 1);
    column->addWidget(field);
    amountError_ = label(QString(), 10, false, kRed, section, QStringLiteral("walletAmountError"));
    amountError_->hide();
    // The field is given the label for its error sentence, and amountError() reads the same label
    // back, so the label has to be created first.
    amount_->adoptSentenceLabel(amountError_);
    column->addWidget(amountError_);
    // Worked out once from the wallet as it was when the screen opened; it does not follow the
    // amount being typed.
    if (const auto warning = wr::proximityWarning(*wallet_)) {
        auto box = new QFrame(section);
        box->setObjectName(QStringLiteral("proximityBox"));
        box->setStyleSheet(QStringLiteral("#proximityBox { background: #FFF3E0; border-radius: 8px; }"));
        auto h = new QHBoxLayout(box);
        h->setContentsMargins(10, 6, 10, 6);
        auto wi = new QLabel(box);
        wi->setPixmap(icons::pixmap(icons::Glyph::Warning, kOrange, 16));
        h->addWidget(wi);
        h->addWidget(label(*warning, 11, false, QColor(0xE6, 0x51, 0x00), box, QStringLiteral("proximityWarning")), 1);
        column->addWidget(box);
    }
    return section;
}

QWidget* WalletManagementView::_buildReasonSection() {
    auto section = new QWidget(this);
    auto column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(sectionHeading(icons::Glyph::Document, color_,
                                     translation().reason() + QStringLiteral(" (") + translation().optional() + u')', section));
    reason_ = new QPlainTextEdit(section);
    reason_->setObjectName(QStringLiteral("walletReasonField"));
    reason_->setPlaceholderText(translation().enterReasonOptional());
    // Three lines of the field's font plus 24 pixels: a line spacing of 16 gives 72. A longer
    // reason scrolls inside the box.
    reason_->setFixedHeight(reason_->fontMetrics().lineSpacing() * 3 + 24);
    reason_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: none; border-radius: 12px; padding: 6px; }")
                               .arg(css(lightColor_)));
    column->addWidget(reason_);
    return section;
}

// isHidden() tells whether the label itself was hidden, while isVisible() would also be false when
// the screen around it is not shown. The error can therefore be read before the view is on screen.
QString WalletManagementView::amountError() const { return amountError_ && !amountError_->isHidden() ? amountError_->text() : QString(); }

QString WalletManagementView::confirmationText(double amount) const {
    QString text = wording_.message + QStringLiteral("\n\n") + translation().amount() + QStringLiteral(": ") +
                   wr::money(amount, wr::currencyCode(*wallet_), 2);
    // The reason is taken as typed, without trimming, so one made only of spaces still gets its
    // line; an empty one gets none.
    const QString reason = reason_->toPlainText();
    if (!reason.isEmpty()) text += u'\n' + translation().reason() + QStringLiteral(": ") + reason;
    return text;
}

void WalletManagementView::_handleSubmit() {
    if (isProcessing_ || confirming_) return;
    // The next line dereferences value(), so an entry that fails the check has to stop here.
    if (!amount_->check()) return;
    const double amount = *amount_->value();
    // Set before the dialog opens and cleared by either answer, so a second press opens no second
    // dialog and a refusal leaves the button usable.
    confirming_ = true;
    QPointer<WalletManagementView> self(this);
    DialogService::confirm(this, translation().confirmAction(), confirmationText(amount), translation().confirm(),
                           translation().cancel(), [self, amount](bool yes) {
                               if (!self) return;
                               self->confirming_ = false;
                               // The amount travels by value from the check to the send, so the
                               // sum that goes out is the one the dialog showed, even if the field
                               // has changed since.
                               if (yes && stillOpen(self)) self->_processWalletUpdate(amount);
                           }, mode_ == WalletManagementMode::reduce);
}

// The flag and the button's busy look change together here; setting isProcessing_ alone would
// block presses without showing why.
void WalletManagementView::setProcessing(bool on) {
    isProcessing_ = on;
    submit_->setBusy(on);
}

// Deposit and reduce give different subjects for the same wallet, so an unanswered deposit does
// not stand in the way of a reduction. With no entity management found, the business is left
// empty.
PaymentSubject WalletManagementView::subject() const {
    const EntityManagement* entities = entitiesOf(this);
    return walletSubject(*wallet_, mode_ == WalletManagementMode::deposit ? QStringLiteral("deposit") : QStringLiteral("reduce"),
                         false, entities ? entities->getCurrentBusinessID() : std::nullopt);
}

void WalletManagementView::_processWalletUpdate(double amount) {
    if (isProcessing_) return;  // one request per confirmed action
    // Built once per pass and used for both the pending check and the send, so what is compared is
    // exactly what goes out.
    const auto body = wr::customerUpdateBody(wallet_->id.value_or(0), mode_, amount, reason_->toPlainText());
    const QString route = QString::fromLatin1(WalletClient::kUpdatePath);
    const PaymentSubject moved = subject();
    const QString code = wr::currencyCode(*wallet_);
    QPointer<WalletManagementView> self(this);
    if (UnsettledPayments::pendingWithOther(moved, route, body)) {
        // The move sent before may have been made: asked (with Check again)
        // before another one goes out under a new key.
        settleEarlierPayment(this, moved, wr::money(amount, code, 2), [self, moved, amount](bool sendNew) {
            if (!self || !sendNew || !stillOpen(self)) return;
            // The hold is taken before the second call, which starts again from the top and meets
            // the same pending check. It is kept in a member so that it outlives this callback.
            self->sendNewHold_ = UnsettledPayments::instance().sendNewOver(moved, moved);
            self->_processWalletUpdate(amount);
        }, [self](const UnsettledPayments::CheckAnswer& c) {
            // The check showed that the earlier move was made, so the new one is not sent and the
            // screen closes as after a success.
            if (c.result == UnsettledPayments::Check::made && self && stillOpen(self)) NavigationService::pop(self, true);
        });
        return;
    }
    // Reached only when no other move is pending, so the button never turns busy while the
    // question about an earlier move is open.
    setProcessing(true);
    UnsettledPayments::instance().show(moved, amount, code, QString());
    // The record settles the move even when the screen has gone meanwhile.
    UnsettledPayments::send(
        moved, route, body,
        [body](const QString& key, UnsettledPayments::Reply reply) { WalletClient(nullptr).update(body, key, std::move(reply)); },
        [self](const ApiResponse& r, const UnsettledPayments::Sent&) {
            if (!self) return;
            // Busy ends before the stillOpen test, so a view that still exists but is no longer
            // open does not keep a locked button. Only an open one goes on to tell the outcome.
            self->setProcessing(false);
            if (!stillOpen(self)) return;
            // Two texts go in: one for an update that failed, and one for a move that could not be
            // confirmed, worded by mode and by whether this is an admin wallet. The second case
            // matters because the money may have moved.
            const auto outcome = WalletUpdateOutcome::of(
                r, translation().errorUpdatingWallet(),
                wr::moveNotConfirmed(self->mode_, self->wallet_->isAdminWallet.value_or(false)));
            tellUpdateOutcome(self, outcome, r, QStringLiteral("Error updating wallet: "));
        },
        UnsettledPayments::Settling::named(&WalletUpdateOutcome::namesTheWallet));
}

}  // namespace app
