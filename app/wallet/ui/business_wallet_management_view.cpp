/*
 * Builds the form that moves money into or out of a business wallet by mobile money, and carries
 * the move from the tap to its settlement. A deposit is confirmed and sent, while a withdrawal
 * first fetches its fees and is confirmed with those figures. Both meet in _processWalletUpdate,
 * which looks for an earlier unsettled move before sending; a deposit with a payment id is then
 * polled. The flags processing_, fetchingFee_ and confirming_ keep a second submit out. Callbacks
 * hold a QPointer, because the page may be gone when they run.
 */
#include "wallet/ui/business_wallet_management_view.h"
#include "widgets/shared_kit.h"
#include "widgets/amount_field.h"

#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "country/ui/country_picker.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/requests_in_flight.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/user_model.h"
#include "wallet/ui/wallet_ui_kit.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace wallet_ui;
namespace wr = wallet_rules;

namespace {

QFrame* sectionCard(QWidget* parent) {
    auto c = new QFrame(parent);
    c->setObjectName(QStringLiteral("businessWalletSection"));
    // The object name in the selector keeps the border on the card itself. Style sheets pass down
    // to children, so a bare rule would draw a border round the labels and fields inside too.
    c->setStyleSheet(QStringLiteral("#businessWalletSection { background: palette(base); border: 1px solid #E0E0E0; border-radius: 14px; }"));
    return c;
}

QString row(const QString& name, const QString& value) { return name + QStringLiteral(": ") + value; }

}  // namespace

// A null wallet is replaced by an empty one, so wallet_ can be dereferenced everywhere without a
// check. The mode is fixed for the life of the page and decides the colours, texts and glyph here,
// and later the route through _handleSubmit. The widgets are built first and filled last.
BusinessWalletManagementView::BusinessWalletManagementView(std::shared_ptr<const Wallet> wallet, WalletManagementMode mode,
                                                           QWidget* parent)
    : QWidget(parent), wallet_(wallet ? std::move(wallet) : std::make_shared<const Wallet>()), mode_(mode),
      country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("businessWalletManagementView"));
    const bool deposit = mode_ == WalletManagementMode::deposit;
    color_ = deposit ? kBlue : kRed;
    lightColor_ = deposit ? QColor(0x15, 0x65, 0xC0, 26) : kPaleRed;
    const auto modeGlyph = deposit ? icons::Glyph::Plus : icons::Glyph::Minus;
    const auto& t = translation();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The top bar.
    auto bar = topBar(this, color_, modeGlyph);
    // The cast is unchecked: it relies on topBar giving its bar a QHBoxLayout, and another layout
    // there would make the calls below undefined.
    auto barRow = static_cast<QHBoxLayout*>(bar->layout());
    auto titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(label(deposit ? t.deposit() : t.withdraw(), 15, true, Qt::white, bar, QStringLiteral("walletModeTitle")));
    titles->addWidget(label(QStringLiteral("Business Wallet"), 10, false, Qt::white, bar));
    barRow->addLayout(titles, 1);
    column->addWidget(bar);

    auto scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto inner = new QWidget;
    auto form = new QVBoxLayout(inner);
    form->setContentsMargins(20, 16, 20, 16);
    form->setSpacing(14);

    // The header card with the balance and its refresh.
    auto header = new QFrame(inner);
    header->setObjectName(QStringLiteral("businessWalletHeader"));
    header->setStyleSheet(QStringLiteral("#businessWalletHeader { border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                         "stop:0 %1, stop:1 %2); }").arg(css(color_), css(color_.lighter(125))));
    auto hv = new QVBoxLayout(header);
    hv->setContentsMargins(20, 16, 20, 16);
    auto hTop = new QHBoxLayout;
    auto bi = new QLabel(header);
    bi->setPixmap(icons::pixmap(icons::Glyph::Business, Qt::white, 20));
    hTop->addWidget(bi);
    hTop->addWidget(label(QStringLiteral("Business Wallet Balance"), 11, true, Qt::white, header), 1);
    refresh_ = new QToolButton(header);
    refresh_->setObjectName(QStringLiteral("businessWalletRefresh"));
    refresh_->setAutoRaise(true);
    refresh_->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    refresh_->setToolTip(t.refresh());
    connect(refresh_, &QToolButton::clicked, this, &BusinessWalletManagementView::_refreshWallet);
    hTop->addWidget(refresh_);
    hv->addLayout(hTop);
    auto balanceRow = new QHBoxLayout;
    balanceRow->addStretch(1);
    // The tag and the blocked badge are always created and only shown or hidden by renderHeader,
    // so a refresh can change them without rebuilding the header.
    negative_ = label(QStringLiteral("NEGATIVE"), 9, true, Qt::white, header, QStringLiteral("negativeTag"));
    negative_->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 3px 8px;").arg(css(kOrange)));
    negative_->setWordWrap(false);
    balanceRow->addWidget(negative_);
    balance_ = label(QString(), 26, true, Qt::white, header, QStringLiteral("walletBalance"));
    balance_->setWordWrap(false);
    balanceRow->addWidget(balance_);
    balanceRow->addStretch(1);
    hv->addLayout(balanceRow);
    blocked_ = label(t.walletBlocked(), 10, true, Qt::white, header, QStringLiteral("walletBlockedBadge"));
    blocked_->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 4px 10px;").arg(css(kDarkRed)));
    hv->addWidget(blocked_, 0, Qt::AlignHCenter);
    form->addWidget(header);
    // A move of this kind sent before without a certain answer comes first.
    notice_ = new UnsettledPaymentNotice(subject(), inner);
    connect(notice_, &UnsettledPaymentNotice::earlierMade, this, [this] {
        // The earlier move went through after all, so the page closes with the same `true` result
        // that finishUpdate gives.
        if (stillOpen(this)) NavigationService::pop(this, true);
    });
    form->addWidget(notice_);

    // Amount.
    auto amountCard = sectionCard(inner);
    auto av = new QVBoxLayout(amountCard);
    av->setContentsMargins(14, 12, 14, 12);
    av->addLayout(sectionHeading(modeGlyph, color_, t.amount(), amountCard));
    auto aRow = new QHBoxLayout;
    const QString code = wr::currencyCode(*wallet_);
    // A wallet without a currency code gets no prefix label, rather than an empty one that would
    // still take up room in the row.
    if (!code.isEmpty()) aRow->addWidget(label(code, 14, true, color_, amountCard, QStringLiteral("amountPrefix")));
    amount_ = new AmountField(wr::amountRules(code), amountCard);
    amount_->setObjectName(QStringLiteral("walletAmountField"));
    amount_->setPlaceholderText(QStringLiteral("0.00"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 8px; padding: 8px; font-size: 16pt; font-weight: 700; }")
                               .arg(css(lightColor_)));
    aRow->addWidget(amount_, 1);
    av->addLayout(aRow);
    amountError_ = label(QString(), 10, false, kRed, amountCard, QStringLiteral("walletAmountError"));
    amountError_->hide();
    // The field is given the label so that check() in _handleSubmit can show its sentence there;
    // the phone field has no such link and gets its sentence through showFieldSentence.
    amount_->adoptSentenceLabel(amountError_);
    av->addWidget(amountError_);
    form->addWidget(amountCard);

    // Phone.
    auto phoneCard = sectionCard(inner);
    auto pv = new QVBoxLayout(phoneCard);
    pv->setContentsMargins(14, 12, 14, 12);
    pv->addLayout(sectionHeading(icons::Glyph::Phone, color_, t.phoneNumber(), phoneCard));
    pv->addWidget(label(QStringLiteral("Enter the phone number to receive the mobile money prompt"), 10, false, QColor(0x75, 0x75, 0x75), phoneCard));
    auto pRow = new QHBoxLayout;
    countryButton_ = new QToolButton(phoneCard);
    countryButton_->setObjectName(QStringLiteral("countryButton"));
    countryButton_->setMinimumHeight(38);
    countryButton_->setCursor(Qt::PointingHandCursor);
    pRow->addWidget(countryButton_);
    phone_ = new QLineEdit(phoneCard);
    phone_->setObjectName(QStringLiteral("walletPhoneField"));
    phone_->setPlaceholderText(QStringLiteral("7XXXXXXXX"));
    phone_->setMaxLength(10);
    // Typing is limited to digits, since the calling code belongs to the country button and is
    // joined on only in _getFullPhoneNumber. Zero digits are allowed so that the field can be
    // cleared.
    phone_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), phone_));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    pRow->addWidget(phone_, 1);
    pv->addLayout(pRow);
    phoneError_ = label(QString(), 10, false, kRed, phoneCard, QStringLiteral("walletPhoneError"));
    phoneError_->hide();
    pv->addWidget(phoneError_);
    setDefault_ = new QCheckBox(QStringLiteral("Set as default payment phone number"), phoneCard);
    setDefault_->setObjectName(QStringLiteral("setDefaultPhoneBox"));
    pv->addWidget(setDefault_);
    form->addWidget(phoneCard);
    QPointer<BusinessWalletManagementView> self(this);
    connect(countryButton_, &QToolButton::clicked, this, [self] {
        if (!self) return;
        UIServices::showDatSheet(new CountryPicker, true, self, 500, [self](const QVariant& r) {
            // An invalid QVariant means that no country came back, and the present choice stays.
            // The page is checked again because the sheet answers after this click has returned.
            if (!self || !r.isValid()) return;
            if (const auto c = CountryList::byCountryCode(r.toString())) self->selectCountry(*c);
        });
    });

    // Reason.
    auto reasonCard = sectionCard(inner);
    auto rv = new QVBoxLayout(reasonCard);
    rv->setContentsMargins(14, 12, 14, 12);
    auto rh = new QHBoxLayout;
    auto ri = new QLabel(reasonCard);
    ri->setPixmap(icons::pixmap(icons::Glyph::Document, color_, 18));
    rh->addWidget(ri);
    rh->addWidget(label(t.reason(), 12, true, {}, reasonCard));
    rh->addWidget(label(QStringLiteral(" (") + t.optional() + u')', 11, false, QColor(0x9E, 0x9E, 0x9E), reasonCard), 1);
    rv->addLayout(rh);
    reason_ = new QPlainTextEdit(reasonCard);
    reason_->setObjectName(QStringLiteral("walletReasonField"));
    reason_->setPlaceholderText(t.enterReasonOptional());
    // Room for three lines of text plus 24 pixels for the frame and margins: a line spacing of 16
    // gives 16 * 3 + 24 = 72.
    reason_->setFixedHeight(reason_->fontMetrics().lineSpacing() * 3 + 24);
    rv->addWidget(reason_);
    form->addWidget(reasonCard);
    form->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = deposit ? t.confirmDeposit() : t.confirmWithdrawal();
    b.color = color_;
    b.onTap = [this] { _handleSubmit(); };
    submit_ = new ProceedButton(b, this);
    submit_->setObjectName(QStringLiteral("walletSubmitButton"));
    auto foot = new QHBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(submit_);
    column->addLayout(foot);

    // These three calls need the widgets above, so they stay at the end. The default country goes
    // first, because _initializePhoneNumber returns early when nobody is signed in and the button
    // would then have no text.
    selectCountry(country_);
    _initializePhoneNumber();
    renderHeader();
}

// The one place that sets the country after construction. It changes the button and country_
// together, so the calling code on screen is the one _getFullPhoneNumber uses. A phoneCode of
// "256" reads as the flag, then "+256" and a small arrow.
void BusinessWalletManagementView::selectCountry(const Country& country) {
    country_ = country;
    countryButton_->setText(CountryList::flagEmoji(country.countryCode) + QStringLiteral(" +") + country.phoneCode + QStringLiteral(" \u25BE"));
}

// Without a signed-in user the default country and an empty phone field remain. The account's
// default payment number and its ordinary number are both offered to phonePrefill, which returns
// the country and local part together, so both have to be applied.
void BusinessWalletManagementView::_initializePhoneNumber() {
    const auto user = AuthService::getCurrentUser();
    if (!user) return;
    // Shown split by its calling code; the stored number stays as it is.
    const auto prefill = wr::phonePrefill(user->defaultPaymentPhoneNumber, user->phoneNumber);
    selectCountry(prefill.country);
    phone_->setText(prefill.localNumber);
}

QString BusinessWalletManagementView::balanceText() const { return wr::balanceText(*wallet_); }
// isHidden() tells whether the label itself was hidden, not whether it can be seen now, so the
// answer also holds while the page is not on screen. The text alone would not do, since a hidden
// label may still hold an old sentence.
QString BusinessWalletManagementView::amountError() const { return amountError_->isHidden() ? QString() : amountError_->text(); }
QString BusinessWalletManagementView::phoneError() const { return phoneError_->isHidden() ? QString() : phoneError_->text(); }

// Brings the header in line with wallet_ and refreshing_, so it has to run after a change to
// either. A missing balance counts as 0 and a missing blocked flag as false: -500 shows the
// negative tag, while 0 or no balance hides it.
void BusinessWalletManagementView::renderHeader() {
    balance_->setText(balanceText());
    negative_->setVisible(wallet_->balance.value_or(0) < 0);
    blocked_->setVisible(wallet_->isBlocked.value_or(false));
    refresh_->setEnabled(!refreshing_);
    refresh_->setIcon(icons::icon(refreshing_ ? icons::Glyph::Hourglass : icons::Glyph::Refresh, Qt::white, 20));
}

// Has to follow each change of processing_ or fetchingFee_, as the button does not watch them.
// Both are joined here so that the end of one cannot clear the busy state while the other still
// runs. confirming_ is left out: an open dialog blocks a second submit but shows no progress.
void BusinessWalletManagementView::renderBusy() { submit_->setBusy(processing_ || fetchingFee_); }

QString BusinessWalletManagementView::_getFullPhoneNumber() const { return wr::fullPhoneNumber(phone_->text(), country_.phoneCode); }

// The phone is shown in full, calling code included, because that is the number the request
// carries and the prompt goes to.
QString BusinessWalletManagementView::depositConfirmationText(double amount) const {
    const auto& t = translation();
    QString text = QStringLiteral("You're about to deposit to your business wallet. A mobile money prompt will be sent to the phone number below.\n\n");
    // The amount exactly as it is sent, with its decimals.
    text += row(t.amount(), wr::money(amount, wr::currencyCode(*wallet_), 2));
    text += u'\n' + row(t.phoneNumber(), _getFullPhoneNumber());
    if (!reason_->toPlainText().isEmpty()) text += u'\n' + row(t.reason(), reason_->toPlainText());
    return text;
}

// The wallet's own currency code wins, and the preview's is used only when the wallet has none, so
// that the amounts in a dialog are not left without a currency.
QString BusinessWalletManagementView::dialogCode(const WithdrawalFeePreview& preview) const {
    const QString code = wr::currencyCode(*wallet_);
    return code.isEmpty() ? preview.currency : code;
}

// Every figure comes from the preview, so the person agrees to the back end's numbers and not to
// sums made here, except for the fee when it has to be added up.
QString BusinessWalletManagementView::withdrawalConfirmationText(const WithdrawalFeePreview& p) const {
    const auto& t = translation();
    const QString code = dialogCode(p);
    QString fee;
    // The first case that fits wins: an absorbed fee hides any description, and a description
    // hides the numbers. With neither, the two fees are added, so 300 and 200 show as 500 with two
    // decimals.
    if (p.korvoAbsorbsFee) fee = t.freeFeeCoveredByKorvo();
    else if (p.feeDescription) fee = *p.feeDescription;
    else fee = wr::money(p.korvoFee + p.zoriFee, code, 2);
    QString text = t.confirmWithdrawalMessage() + QStringLiteral("\n\n");
    text += row(t.youWillReceive(), wr::money(p.userReceives, code, 2));
    // What the request sends, beside what it costs.
    text += u'\n' + row(t.amount(), wr::money(p.requestedAmount, code, 2));
    text += u'\n' + row(t.withdrawalFee(), fee);
    text += QStringLiteral("\n\u2014\n") + row(t.totalFromWallet(), wr::money(p.totalDeduction, code, 2));
    text += u'\n' + row(t.phoneNumber(), _getFullPhoneNumber());
    if (!reason_->toPlainText().isEmpty()) text += u'\n' + row(t.reason(), reason_->toPlainText());
    return text;
}

// Balance, total and shortfall are all taken from the preview and none is worked out from wallet_,
// so they agree with each other even when the header shows an older balance. The shortfall appears
// twice, in the sentence and as the last row.
QString BusinessWalletManagementView::insufficientBalanceText(const WithdrawalFeePreview& p) const {
    const auto& t = translation();
    const QString code = dialogCode(p);
    QString text = t.insufficientBalance() + QStringLiteral("\n\n") + t.youNeedMoreToWithdraw(wr::money(p.insufficientAmount, code, 2));
    text += QStringLiteral("\n\n") + row(t.currentBalance(), wr::money(p.walletBalance, code, 2));
    text += u'\n' + row(t.totalRequired(), wr::money(p.totalDeduction, code, 2));
    text += QStringLiteral("\n\u2014\n") + row(t.shortfall(), wr::money(p.insufficientAmount, code, 2));
    return text;
}

void BusinessWalletManagementView::_handleSubmit() {
    // The button's busy state does not cover an open dialog, so confirming_ is tested here as
    // well; otherwise a second tap could open a second confirmation.
    if (processing_ || fetchingFee_ || confirming_) return;
    // Both fields are checked before either can stop the submit, so two mistakes are shown at
    // once. An empty sentence is passed when the phone is fine, which replaces the one from an
    // earlier try.
    const bool amountProblem = !amount_->check();
    const auto phoneProblem = wr::phoneFieldError(phone_->text());
    showFieldSentence(phone_, phoneError_, phoneProblem.value_or(QString()));
    if (amountProblem || phoneProblem) return;
    if (!wr::phoneLengthOk(phone_->text())) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number"));
        return;
    }
    // value() may be dereferenced only because check() passed above.
    const double amount = *amount_->value();
    // A withdrawal is not confirmed yet: its dialog needs the fees, which the back end has to work
    // out first.
    if (mode_ == WalletManagementMode::reduce) return _fetchWithdrawalFee(amount);
    confirming_ = true;
    QPointer<BusinessWalletManagementView> self(this);
    DialogService::confirm(this, QStringLiteral("Confirm Business Deposit"), depositConfirmationText(amount), translation().confirm(),
                           translation().cancel(), [self, amount](bool yes) {
                               if (!self) return;
                               // Cleared for yes and no alike, and before the move starts; left
                               // set, it would make _handleSubmit ignore every later tap.
                               self->confirming_ = false;
                               if (yes && stillOpen(self)) self->_processWalletUpdate(amount);
                           });
}

// Asks what a withdrawal would cost and goes on to one of two dialogs, by the back end's
// canWithdraw and not by the balance held here. No money moves in this step. Both ways out, with
// and without a request, end in the same `done`, which clears fetchingFee_.
void BusinessWalletManagementView::_fetchWithdrawalFee(double amount) {
    fetchingFee_ = true;
    renderBusy();
    QPointer<BusinessWalletManagementView> self(this);
    auto done = [self](ReadRecord<WithdrawalFeePreview> preview) {
        if (!self || !stillOpen(self)) return;
        self->fetchingFee_ = false;
        self->renderBusy();
        // The back end's own words; words of the network only when it did not answer.
        if (!preview.ok())
            return CommunicationServices::showErrorToast(preview.failure == AnswerReader::Failure::noAnswer ? translation().networkError()
                                                                                                           : preview.error);
        if (preview.record->canWithdraw) self->_showWithdrawalConfirmationDialog(*preview.record);
        else self->_showInsufficientBalanceError(*preview.record);
    };
    // Written as a negation so that NaN is caught too, since every comparison with NaN is false.
    // Such an amount is answered on the spot and no request goes out.
    if (!(amount > 0)) {
        ReadRecord<WithdrawalFeePreview> none;
        none.failure = AnswerReader::Failure::noAnswer;
        return done(std::move(none));
    }
    WalletClient(this).withdrawalFee(wr::feePreviewBody(wallet_->id.value_or(0), amount, _getFullPhoneNumber()), done);
}

void BusinessWalletManagementView::_showWithdrawalConfirmationDialog(const WithdrawalFeePreview& preview) {
    confirming_ = true;
    // Copied out because `preview` is a reference into the fee answer, which may be gone by the
    // time the person decides.
    const double requested = preview.requestedAmount;
    QPointer<BusinessWalletManagementView> self(this);
    DialogService::confirm(this, translation().confirmWithdrawal(), withdrawalConfirmationText(preview), translation().confirm(),
                           translation().cancel(), [self, requested](bool yes) {
                               if (!self) return;
                               self->confirming_ = false;
                               // What leaves is the back end's requested amount.
                               if (yes && stillOpen(self)) self->_processWalletUpdate(requested);
                           }, true);
}

// Ends the withdrawal without a request. No flag is set, so the person can change the amount and
// submit again once the message is closed.
void BusinessWalletManagementView::_showInsufficientBalanceError(const WithdrawalFeePreview& preview) {
    CustomDialogBoxOptions d;
    d.text = insufficientBalanceText(preview);
    d.showButton = true;
    d.buttonText = translation().done();
    DialogService::showMessage(this, d);
}

// Names the move for the record of unsettled payments: wallet, direction and current business. The
// notice, the check before sending, the request and the poller all use this one method, because a
// subject built differently would not find the same entry. Without entities the business is left
// out.
PaymentSubject BusinessWalletManagementView::subject() const {
    const EntityManagement* entities = entitiesOf(this);
    return walletSubject(*wallet_, mode_ == WalletManagementMode::deposit ? QStringLiteral("deposit") : QStringLiteral("withdrawal"),
                         true, entities ? entities->getCurrentBusinessID() : std::nullopt);
}

// Sends the confirmed move and sees to its answer. It may run twice for one confirmation: the
// first pass stops to ask about an earlier move, and the second sends. Phone, tick, body and
// currency are read from the widgets up front, since the answer may arrive after the page has
// closed.
void BusinessWalletManagementView::_processWalletUpdate(double amount) {
    if (processing_) return;  // one request per confirmed action
    const QString phone = _getFullPhoneNumber();
    const bool saveDefault = setDefault_->isChecked();
    const auto body = wr::businessUpdateBody(wallet_->id.value_or(0), mode_, amount, reason_->toPlainText(), phone);
    const QString route = QString::fromLatin1(WalletClient::kUpdatePath);
    const PaymentSubject moved = subject();
    const QString code = wr::currencyCode(*wallet_);
    QPointer<BusinessWalletManagementView> self(this);
    // Asked before processing_ is set. The call from the answer below would otherwise stop at the
    // guard at the top and the new move would never be sent.
    if (UnsettledPayments::pendingWithOther(moved, route, body)) {
        // The move sent before may have been made: asked (with Check again)
        // before another one goes out under a new key.
        settleEarlierPayment(this, moved, wr::money(amount, code, 2), [self, moved, amount](bool sendNew) {
            if (!self || !sendNew || !stillOpen(self)) return;
            // The result is kept in a member so that it outlives this callback; the call that
            // follows goes through the whole check again.
            self->sendNewHold_ = UnsettledPayments::instance().sendNewOver(moved, moved);
            self->_processWalletUpdate(amount);
        }, [self](const UnsettledPayments::CheckAnswer& c) {
            // The check found that the earlier move was made, so there is nothing left to send and
            // the page closes as after a success.
            if (c.result == UnsettledPayments::Check::made && self && stillOpen(self)) NavigationService::pop(self, true);
        });
        return;
    }
    processing_ = true;
    // From here the button stays busy until an answer, the poller or finishUpdate clears
    // processing_.
    renderBusy();
    const bool deposit = mode_ == WalletManagementMode::deposit;
    UnsettledPayments::instance().show(moved, amount, code, deposit ? QStringLiteral("mobile_money") : QString());
    // A deposit that names its phone prompt stays open until the prompt's
    // status settles it; any other answer settles it in the record.
    UnsettledPayments::Settling settling = UnsettledPayments::Settling::named(&WalletUpdateOutcome::namesTheWallet);
    if (deposit)
        settling.orPrompt([](const ApiResponse& r) {
            return WalletUpdateOutcome::namesTheWallet(r) ? wr::paymentIdOf(r.data()) : std::nullopt;
        });
    // No context: a ticked default phone is saved, and the move settled,
    // even when the screen has closed.
    UnsettledPayments::send(
        moved, route, body,
        [body](const QString& key, UnsettledPayments::Reply reply) { WalletClient(nullptr).update(body, key, std::move(reply)); },
        [self, phone, saveDefault, deposit](const ApiResponse& r, const UnsettledPayments::Sent& sent) {
            const std::optional<int64_t> prompt = sent.prompt;
            // The prompt is followed from its answer on, also while the default
            // phone is saved before the polling starts: it has not ended.
            std::shared_ptr<RequestsInFlight::Mark> following;
            // The mark is shared with the callbacks below, so it lasts until the last of them is
            // done. Without a saved default it ends with this lambda, after settleDeposit has
            // started the poller.
            if (prompt) following = RequestsInFlight::follow(*prompt);
            const auto outcome = WalletUpdateOutcome::of(r, translation().errorUpdatingWallet(),
                                                         wr::moveNotConfirmed(deposit ? WalletManagementMode::deposit : WalletManagementMode::reduce, true));
            // Only a saved deposit can carry a payment id. A withdrawal gets nullopt here, which
            // settleDeposit takes as nothing to wait for, so it finishes at once.
            const std::optional<int64_t> payment = outcome.saved() && deposit ? wr::paymentIdOf(r.data()) : std::nullopt;
            // The default is saved only after the move was accepted, so a refused move leaves the
            // profile as it was. This branch comes before the test of `self` because it has to
            // work without the page.
            if (outcome.saved() && saveDefault && !phone.isEmpty()) {
                nlohmann::ordered_json profile{{"default_payment_phone_number", phone.toStdString()}};
                ApiService().post(QStringLiteral("users/update_my_profile"), profile, [self, payment, following](const ApiResponse& answer) {
                    if (answer.gotNoAnswer()) qDebug().noquote() << QStringLiteral("Error saving default payment phone: ") + answer.error().value_or(QString());
                    // The wallet moved; only the ticked default was lost, and the person is told.
                    if (!answer.succeeded())
                        CommunicationServices::showWarningToast(QStringLiteral("The default payment phone was not saved: ") +
                                                                answer.messageToShow(QStringLiteral("please try again")));
                    if (!self || !stillOpen(self)) return;
                    // The account is reloaded so that the app's copy can pick up the new default,
                    // and the deposit is settled only afterwards, since finishing closes the page
                    // that this callback needs.
                    AuthService().reloadAccount(entitiesOf(self), [self, payment, following] {
                        if (self && stillOpen(self)) self->settleDeposit(payment);
                    });
                });
                // processing_ stays set on purpose: the move is not finished for this page until
                // settleDeposit runs.
                return;
            }
            if (!self) return;
            if (outcome.saved() && stillOpen(self)) return self->settleDeposit(payment);
            // Reached when the move was refused or unanswered, or when the page is no longer open.
            // The flag is cleared before that last case returns, and messages are shown only on an
            // open page.
            self->processing_ = false;
            self->renderBusy();
            if (!stillOpen(self)) return;
            if (outcome.kind == WalletUpdateOutcome::Kind::unanswered) {
                // Not a failure: the move may have been made.
                qDebug().noquote() << QStringLiteral("Error updating wallet: ") + r.error().value_or(QString());
                return CommunicationServices::showWarningToast(outcome.message);
            }
            CommunicationServices::showErrorToast(outcome.message);
        },
        std::move(settling));
}

// The last step for every saved move. Without a payment id it finishes at once; with one it polls,
// and the page stays busy until the poller reports.
void BusinessWalletManagementView::settleDeposit(std::optional<int64_t> paymentId) {
    if (!paymentId) return finishUpdate();
    // Created and connected once, then started again for later deposits. Connecting on each call
    // would run the handlers twice on the second deposit and pop two pages. As a child of the page
    // the poller is destroyed with it, which is why the handlers may use `this`.
    if (!poller_) {
        poller_ = new PaymentStatusPoller(this);
        auto stop = [this](const QString& why) {
            processing_ = false;
            renderBusy();
            CommunicationServices::showErrorToast(why);
        };
        connect(poller_, &PaymentStatusPoller::settled, this, [this, stop](const PaymentStatusPoller::Answer& a) {
            // Paid or failed, the prompt is settled.
            UnsettledPayments::instance().statusRead(subject(), true);
            if (a.outcome == PaymentStatusPoller::Outcome::successful) return finishUpdate();
            stop(a.reasonForFailure.value_or(translation().paymentFailed()));
        });
        // No answer is no failure: the deposit may still go through.
        connect(poller_, &PaymentStatusPoller::timedOut, this, [this] {
            // The page becomes usable again but statusRead is not called, so this handler leaves
            // the deposit unsettled in the record and a later move can still be asked about it.
            processing_ = false;
            renderBusy();
            CommunicationServices::showWarningToast(PaymentStatusPoller::unconfirmedReason(
                QStringLiteral("The wallet shows it once it is confirmed."), false));
        });
    }
    // Set again here so that the method does not depend on its caller having left the page busy.
    processing_ = true;
    renderBusy();
    poller_->start(*paymentId);
}

// Popping comes last because it closes this page. The `true` result lets the page below know that
// the wallet has changed.
void BusinessWalletManagementView::finishUpdate() {
    processing_ = false;
    renderBusy();
    CommunicationServices::showSuccessToast(translation().walletUpdatedSuccessfully());
    NavigationService::pop(this, true);
}

void BusinessWalletManagementView::_refreshWallet() {
    // The request is addressed by the business id, so a wallet without one cannot be refreshed and
    // the click does nothing. A click during a running refresh is dropped as well.
    if (refreshing_ || !wallet_->businessId) return;
    refreshing_ = true;
    renderHeader();
    QPointer<BusinessWalletManagementView> self(this);
    WalletClient(this).fetchBusinessWallet(*wallet_->businessId, [self](ReadRecord<Wallet> wallet) {
        if (!self || !stillOpen(self)) return;
        self->refreshing_ = false;
        // A failed refresh keeps the balance shown and says so.
        if (wallet.ok()) {
            // The whole record is replaced, not just the balance, so the next move uses the
            // refreshed wallet. Others who hold the old one keep it unchanged, as it is shared as
            // const.
            self->wallet_ = std::make_shared<const Wallet>(std::move(*wallet.record));
            CommunicationServices::showSuccessToast(QStringLiteral("Wallet balance updated"));
        } else {
            CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(wallet.error));
        }
        // Runs after success and failure alike, because it also enables the refresh button again
        // and takes the hourglass away.
        self->renderHeader();
    });
}

}  // namespace app
