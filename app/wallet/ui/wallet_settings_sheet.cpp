/*
 * Builds the sheet that edits a wallet's limits and sends the change. wallet_ is the baseline and
 * limits_ the working copy: each edit changes limits_ and then calls refresh(), which rewrites the
 * two value rows and the Save button. The date and minimum balance dialogs run through
 * DialogService::ask, one callback showing the dialog and another applying its answer. Saving
 * builds a body from the difference and sends it through UnsettledPayments, first asking when a
 * different change is still pending. Callbacks that can come late hold a QPointer and test it
 * before touching the sheet.
 */
#include "wallet/ui/wallet_settings_sheet.h"
#include "widgets/amount_field.h"
#include "widgets/shared_kit.h"
#include "services_and_utils/amount_input.h"

#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "wallet/ui/wallet_ui_kit.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace wallet_ui;
namespace wr = wallet_rules;

namespace {

// A card row that runs its action when clicked anywhere.
QFrame* card(QWidget* parent, QFrame* frame = nullptr) {
    auto c = frame ? frame : new QFrame(parent);
    // The style sheet selects by this name and not by class. QLabel is a QFrame too, so a class
    // selector would draw the border around the labels inside the card as well. A frame passed in
    // by the caller is styled the same way and must keep this name.
    c->setObjectName(QStringLiteral("settingsCard"));
    c->setStyleSheet(QStringLiteral("#settingsCard { background: palette(base); border: 1px solid #E0E0E0; border-radius: 14px; }"));
    return c;
}

QLabel* note(const QString& text, QWidget* parent) {
    auto l = label(text, 9, false, QColor(0x75, 0x75, 0x75), parent);
    // Starts from the label's own font, so the 9 point size set by label() stays and the slant is
    // added to it.
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

}  // namespace

// A null wallet is replaced by an empty one, so the rest of the class can dereference wallet_
// without a test. limits_ is read from the member and not from the parameter, which may have been
// moved from; this relies on wallet_ being declared before limits_.
WalletSettingsSheet::WalletSettingsSheet(std::shared_ptr<const Wallet> wallet, QWidget* parent)
    : QWidget(parent), wallet_(wallet ? std::move(wallet) : std::make_shared<const Wallet>()), limits_(wr::Limits::of(*wallet_)) {
    setObjectName(QStringLiteral("walletSettingsSheet"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto title = new QHBoxLayout;
    auto gear = new QLabel(this);
    gear->setPixmap(icons::pixmap(icons::Glyph::Settings, kGreen, 24));
    title->addWidget(gear);
    title->addWidget(label(translation().walletSettings(), 16, true, {}, this), 1);
    column->addLayout(title);
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);

    // A change of these limits sent before without a certain answer comes
    // first; Check again finding it saved closes the sheet as saved.
    notice_ = new UnsettledPaymentNotice(limitsSubject(), this);
    connect(notice_, &UnsettledPaymentNotice::earlierMade, this, [this] {
        // The result true is the same one a normal save gives, so whoever opened the sheet needs
        // no separate case for a change confirmed late.
        if (stillOpen(this)) NavigationService::pop(this, true);
    });
    column->addWidget(notice_);

    auto scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto inner = new QWidget;
    auto list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);

    // 1. Blocked.
    auto blockCard = card(inner);
    auto blockRow = new QHBoxLayout(blockCard);
    blockRow->setContentsMargins(14, 12, 14, 12);
    auto blockText = new QVBoxLayout;
    blockText->addWidget(label(translation().blockWallet(), 12, true, {}, blockCard));
    blockText->addWidget(label(translation().blockWalletDescription(), 9, false, QColor(0x75, 0x75, 0x75), blockCard));
    blockRow->addLayout(blockText, 1);
    block_ = new QCheckBox(blockCard);
    block_->setObjectName(QStringLiteral("blockWalletSwitch"));
    // Set before the signal is connected. Otherwise a blocked wallet would emit toggled here and
    // run refresh() while deadline_, minimum_ and save_ are still null.
    block_->setChecked(limits_.blocked);
    connect(block_, &QCheckBox::toggled, this, [this](bool on) {
        limits_.blocked = on;
        refresh();
    });
    blockRow->addWidget(block_);
    list->addWidget(blockCard);

    // 2. The deadline.
    auto deadlineCard = card(inner, new TapFrame([this] { _selectDeadline(); }, inner));
    deadlineCard->setObjectName(QStringLiteral("settingsCard"));
    auto dv = new QVBoxLayout(deadlineCard);
    dv->setContentsMargins(14, 12, 14, 12);
    auto dRow = new QHBoxLayout;
    auto cal = new QLabel(deadlineCard);
    cal->setPixmap(icons::pixmap(icons::Glyph::Clock, kGreen, 22));
    dRow->addWidget(cal);
    auto dText = new QVBoxLayout;
    dText->addWidget(label(translation().positiveDeadline(), 12, true, {}, deadlineCard));
    // Left empty here, like the minimum balance label further down; refresh() fills both once all
    // the widgets exist.
    deadline_ = label(QString(), 10, false, QColor(0x61, 0x61, 0x61), deadlineCard, QStringLiteral("deadlineText"));
    dText->addWidget(deadline_);
    dRow->addLayout(dText, 1);
    clearDeadline_ = new QToolButton(deadlineCard);
    clearDeadline_->setObjectName(QStringLiteral("clearDeadlineButton"));
    clearDeadline_->setIcon(icons::icon(icons::Glyph::Close, kRed, 18));
    clearDeadline_->setAutoRaise(true);
    connect(clearDeadline_, &QToolButton::clicked, this, &WalletSettingsSheet::_clearDeadline);
    dRow->addWidget(clearDeadline_);
    auto chevron = new QLabel(deadlineCard);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18));
    dRow->addWidget(chevron);
    dv->addLayout(dRow);
    dv->addWidget(note(translation().positiveDeadlineDescription(), deadlineCard));
    list->addWidget(deadlineCard);

    // 3. The minimum balance.
    auto minCard = card(inner, new TapFrame([this] { _showMinimumBalanceDialog(); }, inner));
    minCard->setObjectName(QStringLiteral("settingsCard"));
    auto mv = new QVBoxLayout(minCard);
    mv->setContentsMargins(14, 12, 14, 12);
    auto mRow = new QHBoxLayout;
    auto wi = new QLabel(minCard);
    wi->setPixmap(icons::pixmap(icons::Glyph::Wallet, kGreen, 22));
    mRow->addWidget(wi);
    auto mText = new QVBoxLayout;
    mText->addWidget(label(translation().minimumBalanceLimit(), 12, true, {}, minCard));
    minimum_ = label(QString(), 10, false, QColor(0x61, 0x61, 0x61), minCard, QStringLiteral("minimumBalanceText"));
    mText->addWidget(minimum_);
    mRow->addLayout(mText, 1);
    auto chevron2 = new QLabel(minCard);
    chevron2->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18));
    mRow->addWidget(chevron2);
    mv->addLayout(mRow);
    mv->addWidget(note(translation().minimumBalanceLimitDescription(), minCard));
    list->addWidget(minCard);
    list->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = translation().save();
    b.onTap = [this] { _saveSettings(); };
    save_ = new ProceedButton(b, this);
    save_->setObjectName(QStringLiteral("saveWalletSettingsButton"));
    column->addWidget(save_);
    // Has to come after the last widget is created, since refresh() uses the two labels, the clear
    // button and the Save button without testing them for null.
    refresh();
    // It may have been saved: the sheet shows the wallet as the back end has it.
    if (notice_->showing()) readBackEndState();
}

// Built from wallet_ at each call. The notice and the save both go through here, so that they name
// the same entry in the record; a different kind text in one of them would stop them from finding
// each other's pending change.
PaymentSubject WalletSettingsSheet::limitsSubject() const { return walletSubject(*wallet_, QStringLiteral("limits"), false); }

void WalletSettingsSheet::readBackEndState() {
    // Both ids are needed to ask for the wallet. Without them, as with the empty wallet put in for
    // a null one, the sheet keeps what it was given.
    if (!wallet_->businessId || !wallet_->userId) return;
    QPointer<WalletSettingsSheet> self(this);
    WalletClient(this).fetchThisWallet(*wallet_->businessId, *wallet_->userId, [self](ReadRecord<Wallet> read) {
        // A failed read leaves the sheet as it is. A read that arrives during a save is dropped
        // too, so the baseline does not change under a request already on its way.
        if (!self || !read.record || self->isSaving_) return;
        // The baseline and the working copy are replaced together. If only wallet_ changed,
        // hasChanges() would compare the new wallet with the old limits and could offer to save
        // differences nobody made.
        self->wallet_ = std::make_shared<const Wallet>(std::move(*read.record));
        self->limits_ = wr::Limits::of(*self->wallet_);
        // This emits toggled only when the state really changes, so refresh() is still called
        // below for the deadline and the minimum balance.
        self->block_->setChecked(self->limits_.blocked);
        self->refresh();
    });
}

// Compares with the wallet as last read, not with the previous edit: switching the block on and
// off again leaves no change from the switch.
bool WalletSettingsSheet::hasChanges() const { return wr::limitsChanged(*wallet_, limits_); }

QString WalletSettingsSheet::deadlineText() const { return deadline_->text(); }
QString WalletSettingsSheet::minimumBalanceText() const { return minimum_->text(); }

// Every change to limits_, wallet_ or isSaving_ that should show must be followed by this call, as
// nothing here watches the fields. It only reads them, so calling it once too often does no harm.
void WalletSettingsSheet::refresh() {
    deadline_->setText(wr::deadlineRowText(limits_.deadline));
    clearDeadline_->setVisible(limits_.deadline.has_value());
    minimum_->setText(limits_.minimumBalance ? wr::limitText(*limits_.minimumBalance, wr::currencyCode(*wallet_))
                                             : translation().noLimitSet());
    // Save needs a difference and no request in progress. _saveSettings() tests the same two
    // conditions again for itself.
    save_->setActionEnabled(!isSaving_ && hasChanges());
    save_->setBusy(isSaving_);
}

void WalletSettingsSheet::_clearDeadline() {
    limits_.deadline.reset();
    refresh();
}

void WalletSettingsSheet::_selectDeadline() {
    // Worked out once and shared by both callbacks below, so the day is judged by the same bounds
    // the calendar offered, even if midnight passes while the picker is open.
    const auto range = wr::DeadlineRange::from(QDate::currentDate(), limits_.deadline);
    QPointer<WalletSettingsSheet> self(this);
    DialogService::ask(
        this, {QStringLiteral("date"), translation().positiveDeadline(), QString()},
        [self, range](DialogService::Completion answer) {
            // The question is completed with an empty answer even when the sheet has gone, rather
            // than left waiting for a dialog that will not be shown.
            if (!self) return answer(QVariant());
            auto dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("deadlinePicker"));
            // Light, in the brand green, whatever the theme.
            dialog->setStyleSheet(QStringLiteral("#deadlinePicker { background: white; } QCalendarWidget QWidget { color: #212121; }"));
            auto column = new QVBoxLayout(dialog);
            auto calendar = new QCalendarWidget(dialog);
            calendar->setObjectName(QStringLiteral("deadlineCalendar"));
            calendar->setMinimumDate(range.first);
            calendar->setMaximumDate(range.last);
            calendar->setSelectedDate(range.initial);
            column->addWidget(calendar);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto cancel = new QPushButton(translation().cancel(), dialog);
            auto ok = new QPushButton(QStringLiteral("OK"), dialog);
            ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 18px; }")
                                  .arg(css(kGreen)));
            buttons->addWidget(cancel);
            buttons->addWidget(ok);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
            QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, calendar] { NavigationService::pop(dialog, calendar->selectedDate()); });
            // When the dialog could not be shown, no button will ever give an answer, so an empty
            // one is given here.
            if (!DialogService::showDialog(self, dialog, answer)) answer(QVariant());
        },
        [self, range](const QVariant& answer) {
            if (!self || !stillOpen(self)) return;
            // An empty answer turns into an invalid QDate here, so the range test below also
            // stands between a picker closed without a date and the stored deadline.
            const QDate day = answer.toDate();
            // Only a day the picker offers: today to a year ahead.
            if (!range.offers(day)) return;
            // Changes the working copy only; the date goes to the back end with the next save.
            self->limits_.deadline = wr::pickedDeadline(day);
            self->refresh();
        });
}

namespace {
// The minimum balance in the wallet's currency; below zero allowed, empty
// meaning no limit.
AmountRules minimumRules(const QString& code) {
    // Used by the dialog's field and again when its answer is read. Both have to apply the same
    // rules, or a text accepted in the dialog could be refused after it has closed.
    return AmountRules::money(code).signedAmount().optional().named(QStringLiteral("The minimum balance"));
}
}  // namespace

void WalletSettingsSheet::_showMinimumBalanceDialog() {
    // The exact stored value, decimals kept, so an untouched save changes nothing.
    const QString prefill = limits_.minimumBalance ? wr::plainNumber(*limits_.minimumBalance) : QString();
    const bool hasLimit = limits_.minimumBalance.has_value();
    // Captured by value for both callbacks, so the field and the later reading keep one currency
    // even if readBackEndState() replaces wallet_ while the dialog is open.
    const QString code = wr::currencyCode(*wallet_);
    QPointer<WalletSettingsSheet> self(this);
    DialogService::ask(
        this, {QStringLiteral("minimumBalance"), translation().setMinimumBalance(), prefill},
        [self, prefill, hasLimit, code](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            auto dialog = new QFrame;
            dialog->setObjectName(QStringLiteral("minimumBalanceDialog"));
            dialog->setStyleSheet(QStringLiteral("#minimumBalanceDialog { background: palette(base); border-radius: 14px; }"));
            dialog->setMinimumWidth(420);
            auto column = new QVBoxLayout(dialog);
            column->setContentsMargins(20, 18, 20, 14);
            auto title = new QHBoxLayout;
            auto wi = new QLabel(dialog);
            wi->setPixmap(icons::pixmap(icons::Glyph::Wallet, kGreen, 22));
            title->addWidget(wi);
            title->addWidget(label(translation().setMinimumBalance(), 14, true, {}, dialog), 1);
            column->addLayout(title);
            column->addWidget(label(translation().minimumBalanceDialogDescription(), 10, false, {}, dialog));
            column->addWidget(label(translation().amount(), 10, true, {}, dialog));
            auto fieldRow = new QHBoxLayout;
            fieldRow->addWidget(label(code + u' ', 12, true, {}, dialog));
            auto field = new AmountField(minimumRules(code), dialog);
            field->setText(prefill);
            field->setObjectName(QStringLiteral("minimumBalanceField"));
            // Only a hint: text() stays empty while it shows, and an empty text is read as no
            // limit.
            field->setPlaceholderText(QStringLiteral("0"));
            fieldRow->addWidget(field, 1);
            column->addLayout(fieldRow);
            column->addWidget(field->sentenceLabel(dialog));
            column->addWidget(label(translation().minimumBalanceHelperText(), 9, false, QColor(0x75, 0x75, 0x75), dialog));
            auto buttons = new QHBoxLayout;
            // Without a stored or edited limit there is nothing to remove, so the button is left
            // out.
            if (hasLimit) {
                auto remove = new QPushButton(translation().removeLimit(), dialog);
                remove->setStyleSheet(QStringLiteral("color: %1;").arg(css(kRed)));
                // Removing answers with a map that names the action, which keeps it apart from
                // Cancel, whose answer carries no map.
                QObject::connect(remove, &QPushButton::clicked, dialog,
                                 [dialog] { NavigationService::pop(dialog, QVariantMap{{"action", QStringLiteral("remove")}}); });
                buttons->addWidget(remove);
            }
            buttons->addStretch(1);
            auto cancel = new QPushButton(translation().cancel(), dialog);
            QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
            buttons->addWidget(cancel);
            auto save = new QPushButton(translation().save(), dialog);
            save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 18px; }")
                                    .arg(css(kGreen)));
            // A text equal to the prefill closes without being checked. A stored limit that the
            // typing rules might refuse, for instance one with more decimals than they allow,
            // therefore does not hold the person in the dialog.
            QObject::connect(save, &QPushButton::clicked, dialog, [dialog, field, prefill] {
                // A text that does not read stays in the dialog with its sentence.
                if (field->text().trimmed() != prefill && !field->check()) return;
                NavigationService::pop(dialog, QVariantMap{{"action", QStringLiteral("save")}, {"text", field->text()}});
            });
            buttons->addWidget(save);
            column->addLayout(buttons);
            if (!DialogService::showDialog(self, dialog, answer)) answer(QVariant());
        },
        [self, prefill, code](const QVariant& answer) {
            // An answer that is not a map, such as the empty one given when the dialog could not
            // be shown, changes nothing.
            if (!self || !stillOpen(self) || answer.typeId() != QMetaType::QVariantMap) return;
            const QVariantMap m = answer.toMap();
            const QString action = m.value(QStringLiteral("action")).toString();
            if (action == QLatin1String("remove")) {
                self->limits_.minimumBalance.reset();
            } else if (action == QLatin1String("save")) {
                const QString text = m.value(QStringLiteral("text")).toString().trimmed();
                const AmountReading typed = readAmount(text, minimumRules(code));
                // Tested before the reading is looked at, so an unchanged text is never parsed
                // back into the limit. With a prefill of -250.5, " -250.5 " is trimmed to the same
                // text and keeps the stored number; "-300" replaces it; an emptied field ends at
                // reset(). An empty prefill left empty also goes to reset(), which changes
                // nothing.
                if (text == prefill.trimmed() && !text.isEmpty()) {
                    // Untouched: the stored limit stays exactly as it is.
                } else if (!typed.ok()) {
                    // Changes nothing, and says why.
                    CommunicationServices::showErrorToast(typed.problem);
                } else if (!typed.value) {
                    self->limits_.minimumBalance.reset();
                } else {
                    self->limits_.minimumBalance = *typed.value;
                }
            }
            self->refresh();
        });
}

void WalletSettingsSheet::_saveSettings() {
    // Stops a second click while a request is running. It also covers the call made from the
    // question below, by which time the edits may equal the wallet again.
    if (isSaving_ || !hasChanges()) return;
    // One body serves both the pending test and the sending. Edits made after this point are not
    // part of the request.
    const auto body = wr::limitsBody(*wallet_, limits_);
    const QString route = QString::fromLatin1(WalletClient::kUpdatePath);
    // The limits' change belongs to the wallet, not to this sheet: opened
    // again, the same change resends under its key.
    const PaymentSubject limits = limitsSubject();
    QPointer<WalletSettingsSheet> self(this);
    if (UnsettledPayments::pendingWithOther(limits, route, body)) {
        // The change sent before may have been saved: asked before another
        // one goes out under a new key.
        askEarlierChangeNotConfirmed(this, [self, limits](bool sendNew) {
            // Declining sends nothing and leaves the edits in the sheet.
            if (!self || !sendNew || !stillOpen(self)) return;
            // Must be stored before the call below, which runs the same pending test again and
            // relies on this choice having been recorded.
            self->sendNewHold_ = UnsettledPayments::instance().sendNewOver(limits, limits);
            // Starts again from the top, so the body is built from the limits as they are now and
            // not as they were when the question was asked.
            self->_saveSettings();
        });
        return;
    }
    // Set before sending, so that the guard above and the one in readBackEndState() already hold
    // however soon the reply comes.
    isSaving_ = true;
    refresh();
    // The record settles the change even when the sheet has gone meanwhile.
    UnsettledPayments::send(
        limits, route, body,
        [body](const QString& key, UnsettledPayments::Reply reply) { WalletClient(nullptr).update(body, key, std::move(reply)); },
        [self](const ApiResponse& r, const UnsettledPayments::Sent&) {
            if (!self) return;
            // Cleared before the still-open test, so a sheet that is closed but not yet deleted
            // does not stay marked as saving.
            self->isSaving_ = false;
            if (!stillOpen(self)) return;
            self->refresh();
            // After a refused or unanswered change the sheet stays open with its edits, so they
            // still differ from wallet_ and Save can be pressed again. A saved one closes the
            // sheet inside tellUpdateOutcome().
            const auto outcome = WalletUpdateOutcome::of(r, translation().errorUpdatingWallet(), wr::limitsNotConfirmed());
            tellUpdateOutcome(self, outcome, r, QStringLiteral("Error updating wallet settings: "));
        },
        UnsettledPayments::Settling::named(&WalletUpdateOutcome::namesTheWallet));
}

}  // namespace app
