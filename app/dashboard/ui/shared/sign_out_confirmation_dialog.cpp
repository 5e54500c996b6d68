/*
 * Asks before signing out, lists what this computer still holds unsent, and offers to upload it
 * first. showSignOutConfirmation() asks each time and signs out itself; warnBeforeSignOut() asks
 * only when something is pending and leaves the sign-out to its callback. Both give DialogService
 * a text form of the question and this dialog. Inside the dialog an upload runs as a chain:
 * uploadPendingOrders(), runUpload(), checkUnsettled() and uploadEnded(). refresh() derives the
 * visible parts from the stored counts and uploading_, so it must follow any change to them.
 */
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"

#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "lan/sync/owed_upload.h"
#include "language/locale_controller.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/unsettled_payments.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/theme_builder.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {


QColor signOutErrorColor() {
    // Without a theme builder the light theme's darker red is used.
    const bool dark = ThemeBuilder::of() && ThemeBuilder::of()->brightness() == Brightness::Dark;
    return dark ? QColor(0xEF, 0x53, 0x50) : QColor(0xD3, 0x2F, 0x2F);
}

// Returns 0 both for an empty queue and for a count that could not be read. A caller that has to
// tell them apart passes ok, as uploadEnded() does.
int signOutCountOrders(bool* ok = nullptr) {
    // Each unsent sale once, whichever queue holds it.
    const auto count = DatabaseHelper::instance().countUnsentSales();
    if (ok) *ok = bool(count);
    return count ? int(count.value) : 0;
}

int signOutCountReceipts() { return SyncService::instance().getSyncStatus().unsyncedReceipts; }

int signOutCountStockTakeCounts() {
    const auto count = DatabaseHelper::instance().getUnsyncedStockTakeItemsCount();
    return count ? int(count.value) : 0;
}

// A sale the queue holds under its key is counted with the orders, once.
QList<UnsettledPayment> signOutUnsettled() { return UnsettledPayments::instance().outsideQueue(); }

// Joins the warnings that apply, one under the other. The warning functions return an empty string
// when there is nothing to warn of, and those are skipped: with 2 orders, 0 counts and no payments
// the text is the orders warning alone, without blank lines.
QString signOutQuestionText(int orders, int counts, const QList<UnsettledPayment>& payments) {
    QStringList lines;
    for (const QString& line : {SignOutConfirmationDialog::ordersWarning(orders),
                                SignOutConfirmationDialog::stockTakeCountsWarning(counts),
                                SignOutConfirmationDialog::unsettledPaymentsWarning(payments)})
        if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString SignOutConfirmationDialog::ordersWarning(int orders) {
    return orders > 0 ? translation().pendingOrdersWarning(orders) : QString();
}

QString SignOutConfirmationDialog::stockTakeCountsWarning(int counts) {
    // The counting screen uploads them; signing out here deletes them.
    return counts > 0 ? QStringLiteral("%1 stock-take counts have not been uploaded yet and will be lost").arg(counts)
                      : QString();
}

// Maps the kind of a payment's subject to a translated phrase. Only "wallet" also looks at the id:
// one ending in ":limits" gives the limits phrase, any other the wallet move. An unknown kind
// falls through to the general payment phrase, so a new kind still gets a readable line.
QString SignOutConfirmationDialog::paysForText(const PaymentSubject& subject) {
    const auto& t = translation();
    const QString& kind = subject.kind;
    if (kind == QLatin1String("sale")) return t.paysForSale();
    if (kind == QLatin1String("order")) return t.paysForOrder();
    if (kind == QLatin1String("wallet"))
        return subject.id.endsWith(QLatin1String(":limits")) ? t.paysForWalletLimits() : t.paysForWalletMove();
    if (kind == QLatin1String("business_wallet")) return t.paysForBusinessWalletMove();
    if (kind == QLatin1String("fee")) return t.paysForFee();
    if (kind == QLatin1String("check_in")) return t.paysForCheckIn();
    if (kind == QLatin1String("custom_order")) return t.paysForCustomOrder();
    if (kind == QLatin1String("invoice")) return t.paysForInvoice();
    if (kind == QLatin1String("card")) return t.paysForCardPayment();
    return t.paysForPayment();
}

QString SignOutConfirmationDialog::unsettledPaymentsWarning(const QList<UnsettledPayment>& payments) {
    // They stay on this computer through the sign-out, beside the queued
    // sales; each is named by what it pays for.
    if (payments.isEmpty()) return {};
    const auto& t = translation();
    // The heading comes first, then one bullet line for each payment.
    QStringList lines{t.unsettledPaymentsHeading()};
    for (const UnsettledPayment& p : payments) {
        QString line = QStringLiteral("\u2022 ") + paysForText(p.subject);
        // The amount is optional. Without it the line goes straight from what is paid for to the
        // "not confirmed" remark.
        if (p.amount) line += QStringLiteral(": ") + MoneyText::of(*p.amount, p.currency, MoneyText::cents());
        lines << line + QStringLiteral(" \u2014 ") + t.notConfirmedYet();
    }
    return lines.join(QLatin1Char('\n'));
}

QString SignOutConfirmationDialog::receiptsWarning(int receipts) {
    return receipts > 0 ? translation().pendingReceiptsWarning(receipts) : QString();
}

// The caller passes the order and receipt counts; the stock-take counts and unsettled payments are
// read here, as the dialog is made. The labels are created without text, and the retranslate() at
// the end fills them and decides which are visible.
SignOutConfirmationDialog::SignOutConfirmationDialog(int pendingOrders, int unsyncedReceipts, QWidget* parent)
    : QWidget(parent), orders_(pendingOrders), receipts_(unsyncedReceipts), counts_(signOutCountStockTakeCounts()),
      payments_(signOutUnsettled()) {
    setObjectName(QStringLiteral("signOutConfirmationDialog"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 18);
    column->setSpacing(14);

    auto titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    icon_ = new QLabel(this);
    titleRow->addWidget(icon_, 0, Qt::AlignTop);
    auto title = title_ = new QLabel(this);
    title->setObjectName(QStringLiteral("signOutTitle"));
    title->setWordWrap(true);
    QFont tf = title->font();
    tf.setPointSizeF(18);
    tf.setBold(true);
    title->setFont(tf);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto message = message_ = new QLabel(this);
    message->setWordWrap(true);
    column->addWidget(message);

    warning_ = new Card(this);
    warning_->setObjectName(QStringLiteral("pendingWarning"));
    QColor tint = widgets::warningOrange();
    // An alpha of 28 out of 255 is about 11 percent, so the card is a faint tint behind a border
    // in the full colour.
    tint.setAlpha(28);
    warning_->setFill(tint);
    warning_->setBorder(widgets::warningOrange());
    auto box = new QVBoxLayout(warning_);
    box->setContentsMargins(12, 10, 12, 10);
    box->setSpacing(8);
    auto lines = new QHBoxLayout;
    auto warnIcon = new QLabel(warning_);
    warnIcon->setPixmap(icons::pixmap(icons::Glyph::Warning, widgets::warningOrange(), 20));
    lines->addWidget(warnIcon, 0, Qt::AlignTop);
    auto texts = new QVBoxLayout;
    ordersLine_ = new QLabel(warning_);
    ordersLine_->setObjectName(QStringLiteral("ordersWarning"));
    receiptsLine_ = new QLabel(warning_);
    receiptsLine_->setObjectName(QStringLiteral("receiptsWarning"));
    countsLine_ = new QLabel(warning_);
    countsLine_->setObjectName(QStringLiteral("stockTakeCountsWarning"));
    paymentsLine_ = new QLabel(warning_);
    paymentsLine_->setObjectName(QStringLiteral("unsettledPaymentsWarning"));
    // Each warning has its own label, so refresh() can hide those that do not apply and leave the
    // others in this order.
    for (QLabel* l : {ordersLine_, receiptsLine_, countsLine_, paymentsLine_}) {
        l->setWordWrap(true);
        texts->addWidget(l);
    }
    lines->addLayout(texts, 1);
    box->addLayout(lines);
    upload_ = new QPushButton(warning_);
    upload_->setObjectName(QStringLiteral("uploadNowButton"));
    // The disabled rule repeats the orange because the button is disabled while it uploads; its
    // "uploading" text should not turn grey then.
    upload_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; background: transparent; }"
                                          "QPushButton:disabled { color: %1; }")
                               .arg(widgets::warningOrange().name()));
    // While uploading a small orange ring turns in the button's place of the icon.
    auto uploadRow = new QHBoxLayout(upload_);
    // A layout laid over the button itself: the spinner sits 10 pixels from the left edge and the
    // stretch takes up the rest.
    uploadRow->setContentsMargins(10, 0, 0, 0);
    spinner_ = new CircularSpinner(16, 2, widgets::warningOrange(), upload_);
    uploadRow->addWidget(spinner_);
    uploadRow->addStretch(1);
    box->addWidget(upload_);
    column->addWidget(warning_);

    auto actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("signOutCancel"));
    cancel_->setFlat(true);
    // Signing out empties this computer's store: Enter keeps the user in.
    cancel_->setDefault(true);
    confirm_ = new QPushButton(this);
    confirm_->setObjectName(QStringLiteral("signOutConfirm"));
    confirm_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-weight: 600; }"
                                           "QPushButton:disabled { background: #BDBDBD; }")
                                .arg(signOutErrorColor().name()));
    actions->addWidget(cancel_);
    actions->addWidget(confirm_);
    column->addLayout(actions);

    connect(upload_, &QPushButton::clicked, this, &SignOutConfirmationDialog::uploadPendingOrders);
    // The value given to pop() is the dialog's answer: false here keeps the user signed in, true
    // from the confirm button lets the sign-out go on.
    connect(cancel_, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    connect(confirm_, &QPushButton::clicked, this, [this] { NavigationService::pop(this, true); });
    // The width limits follow the font: with an average character of 7 pixels the dialog is 392 to
    // 560 pixels wide.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    setMaximumWidth(fontMetrics().averageCharWidth() * 80);
    retranslate();
}

// Sets the texts that depend on the language alone and leaves those that also depend on the counts
// to refresh().
void SignOutConfirmationDialog::retranslate() {
    const auto& t = translation();
    title_->setText(t.signOutConfirmation());
    message_->setText(t.signOutConfirmationMessage());
    cancel_->setText(t.cancel());
    refresh();
}

void SignOutConfirmationDialog::refresh() {
    const auto& t = translation();
    // Any one kind is enough: 0 orders, 0 receipts, 3 counts and no payments add up to 3, so the
    // warning card, the warning icon and "sign out anyway" appear.
    const bool waiting = orders_ + receipts_ + counts_ + payments_.size() > 0;
    icon_->setPixmap(waiting ? icons::pixmap(icons::Glyph::Warning, widgets::amber(), 24)
                             : icons::pixmap(icons::Glyph::Logout, signOutErrorColor(), 24));
    warning_->setVisible(waiting);
    ordersLine_->setText(ordersWarning(orders_));
    ordersLine_->setVisible(orders_ > 0);
    receiptsLine_->setText(receiptsWarning(receipts_));
    receiptsLine_->setVisible(receipts_ > 0);
    countsLine_->setText(stockTakeCountsWarning(counts_));
    countsLine_->setVisible(counts_ > 0);
    paymentsLine_->setText(unsettledPaymentsWarning(payments_));
    paymentsLine_->setVisible(!payments_.isEmpty());
    upload_->setText(uploading_ ? t.uploading() : t.uploadNow());
    upload_->setIcon(uploading_ ? QIcon() : icons::icon(icons::Glyph::CloudUpload, widgets::warningOrange(), 18));
    spinner_->setVisible(uploading_);
    // All three buttons are locked during an upload, so the user can neither start a second one
    // nor confirm the sign-out while sales are still being sent. uploadEnded() must clear
    // uploading_ to unlock them.
    upload_->setEnabled(!uploading_);
    cancel_->setEnabled(!uploading_);
    confirm_->setEnabled(!uploading_);
    confirm_->setText(waiting ? t.signOutAnyway() : t.signOut());
    // Lines that appear or vanish change the height the dialog needs.
    adjustSize();
}

void SignOutConfirmationDialog::uploadPendingOrders() {
    // uploading_ stays true through the whole chain, including the wait for a sync that is already
    // running, so a second call does nothing.
    if (uploading_) return;
    uploading_ = true;
    refresh();
    QPointer<SignOutConfirmationDialog> self(this);
    if (SyncService::instance().isSyncing()) {
        // An upload is already running: it is shown running here, and this
        // one follows when it ends (it would otherwise send nothing).
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(&SyncService::instance(), &SyncService::queueChanged, this, [self, waiting] {
            // queueChanged can also arrive while the sync is still busy; such signals are passed
            // over until one comes with the sync at rest.
            if (!self || SyncService::instance().isSyncing()) return;
            // Disconnected before the upload starts, or a later queueChanged would start another
            // one. The handle sits in a shared pointer because connect() returns it only after
            // this lambda has been made.
            disconnect(*waiting);
            self->runUpload();
        });
        return;
    }
    runUpload();
}

void SignOutConfirmationDialog::runUpload() {
    QPointer<SignOutConfirmationDialog> self(this);
    // Every upload the till owes: a serving till's shop-floor sales go up
    // with its cloud sync, which the offline upload never sends.
    OwedUpload::run(this, [self](const OwedUploadResult& owed) {
        // The dialog may have been destroyed while the upload ran; the chain then ends here.
        if (!self) return;
        // Then each payment without a certain answer is looked at again.
        self->checkUnsettled(signOutUnsettled(), [self, owed] {
            if (self) self->uploadEnded(owed);
        });
    });
}

// Works through the list by calling itself from each answer, with a list one shorter each time,
// and calls done once at the end. With payments A, B and C where A is in flight, A is dropped, B
// is checked, then C, then done runs. An empty list calls done at once.
void SignOutConfirmationDialog::checkUnsettled(QList<UnsettledPayment> left, std::function<void()> done) {
    // One at a time, so a check never goes out beside another; one still on
    // its way in this run is left to its own answer.
    while (!left.isEmpty() && UnsettledPayments::inFlight(left.first())) left.removeFirst();
    if (left.isEmpty()) return done();
    // Taken off the list before the lambda copies it; otherwise the next round would check the
    // same payment again and never finish.
    const PaymentSubject subject = left.takeFirst().subject;
    QPointer<SignOutConfirmationDialog> self(this);
    // The answer itself is not used: uploadEnded() reads the list of unsettled payments afresh, so
    // what was settled is simply no longer in it.
    UnsettledPayments::instance().checkAgain(this, subject, [self, left, done](const UnsettledPayments::CheckAnswer&) {
        if (self) self->checkUnsettled(left, done);
    });
}

// Reads the remaining work again instead of subtracting what was sent, so the dialog shows what
// the store holds now.
void SignOutConfirmationDialog::uploadEnded(const OwedUploadResult& owed) {
    const SyncResult& result = owed.offline;
    bool read = false;
    const int orders = signOutCountOrders(&read);
    uploading_ = false;
    payments_ = signOutUnsettled();
    // If the orders cannot be counted, the old order and receipt numbers stay on screen. Taking
    // the 0 would claim that nothing is waiting. refresh() still runs, to unlock the buttons.
    if (!read) {
        refresh();
        CommunicationServices::showErrorToast(translation().networkError());
        return;
    }
    orders_ = orders;
    receipts_ = signOutCountReceipts();
    refresh();
    // Stock-take counts are not part of this test, since this upload does not send them; their
    // warning can remain beside the success message. Otherwise at most one error is shown, in the
    // order orders, receipts, cloud. If something is left but no failure was reported, no toast
    // appears and the warning card tells it.
    if (orders_ + receipts_ + payments_.size() == 0) {
        CommunicationServices::showSuccessToast(translation().success());
    } else if (result.ordersFailed > 0) {
        CommunicationServices::showErrorToast(QString::number(result.ordersFailed) + QLatin1Char(' ') +
                                              translation().orders() + QStringLiteral(" failed to upload"));
    } else if (result.receiptsFailed > 0) {
        CommunicationServices::showErrorToast(QString::number(result.receiptsFailed) + QLatin1Char(' ') +
                                              translation().heldReceipts() + QStringLiteral(" failed to upload"));
    } else if (owed.cloudFailed()) {
        CommunicationServices::showErrorToast(owed.cloudFailures());
    }
}

// Asks even when nothing is pending; the dialog then shows the plain sign-out question without the
// warning card.
void SignOutConfirmationDialog::showSignOutConfirmation(QWidget* menu) {
    const int orders = signOutCountOrders();
    const int receipts = signOutCountReceipts();
    QPointer<QWidget> page(menu);
    if (!page) return;
    DialogService::ask(
        menu, {QStringLiteral("sign_out"), translation().signOutConfirmation(), signOutQuestionText(orders, signOutCountStockTakeCounts(), signOutUnsettled())},
        [menu, orders, receipts](DialogService::Completion answer) {
            // If the dialog cannot be shown the question is still answered, with false, so a
            // failure to ask never counts as consent.
            if (!DialogService::showDialog(menu, new SignOutConfirmationDialog(orders, receipts), answer))
                answer(false);
        },
        [page](const QVariant& answer) {
            // Signs out only on a clear yes, and only if the page that asked still exists.
            if (!answer.toBool() || !page) return;
            // Fetched before popToFirst(), since leaving the page may destroy it and the lookup
            // starts from it.
            EntityManagement* entities = entitiesOf(page);
            NavigationService::popToFirst(page);
            // The person saw the warning: this sign-out clears the queue too.
            AuthService().signOut(entities, AuthService::SignOutScope::everything,
                                  [page](const std::optional<QString>&) {
                                      if (page) CommunicationServices::showInfoToast(translation().youHaveBeenLoggedOut());
                                  });
        });
}

// Calls confirmed at once when nothing is pending, so in that case it runs before this method
// returns. Otherwise it runs later, after a yes, and not at all after a no.
void SignOutConfirmationDialog::warnBeforeSignOut(QWidget* page, std::function<void()> confirmed) {
    const int orders = signOutCountOrders();
    const int receipts = signOutCountReceipts();
    const int counts = signOutCountStockTakeCounts();
    const QList<UnsettledPayment> payments = signOutUnsettled();
    if (orders == 0 && receipts == 0 && counts == 0 && payments.isEmpty()) return confirmed();
    // The answer can come much later, so the page is watched; if it is gone by then, confirmed is
    // not called.
    QPointer<QWidget> guard(page);
    DialogService::ask(
        page,
        {QStringLiteral("sign_out"), translation().signOutConfirmation(), signOutQuestionText(orders, counts, payments)},
        [page, orders, receipts](DialogService::Completion answer) {
            if (!DialogService::showDialog(page, new SignOutConfirmationDialog(orders, receipts), answer)) answer(false);
        },
        [guard, confirmed](const QVariant& answer) {
            if (answer.toBool() && guard) confirmed();
        });
}

}  // namespace app
