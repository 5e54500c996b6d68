/*
 * Shows the user's identity code in a dialog and watches its document to learn of a scan. The
 * constructor puts up a spinner page and starts the write; the answer either shows the code page
 * and starts the watch, or closes the dialog with an error. The state both sides need sits in a
 * Shared block held by the dialog and by the callbacks, since an answer can come after the dialog
 * is gone. Whichever comes second, the close or the write's answer, deletes an unscanned document.
 */
#include "quick_identity_qr_dialog.h"

#include "auth/auth_service.h"
#include "qr_code_display_page.h"
#include "qr_code_display_widget.h"
#include "services_and_utils/cloud/cloud_reply.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/scanning/quick_identity_qr_service.h"
#include "users/user_model.h"
#include "widgets/circular_spinner.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

// What outlives the dialog: the write of a code may land after it closed.
struct QuickIdentityQRDialog::Shared {
    // Turns false when the write is answered, with success or failure, but stays true if the
    // dialog closed first.
    bool loading = true;
    // Set before the dialog closes on a scan, because _cleanup() reads it to decide whether a
    // document is left to delete.
    bool scanned = false;
    // Tells late callbacks that the dialog is finished, even while the widget itself still exists.
    bool closed = false;
    // Set only once the document's id is known, so a cleanup that ran too early does not block a
    // later one.
    bool cleaned = false;
    // Both are filled together, after the written code has been parsed; until then _cleanup() has
    // no id to delete by.
    std::optional<QString> code, qrcodeId;
    std::unique_ptr<CloudSubscription> subscription;
};

namespace quick_identity_qr_dialog_detail {

QLabel* whiteText(const QString& text, QWidget* parent, bool italic = false) {
    auto l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: white;"));
    if (italic) {
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace quick_identity_qr_dialog_detail

QuickIdentityQRDialog::QuickIdentityQRDialog(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)), s_(std::make_shared<Shared>()) {
    namespace d = quick_identity_qr_dialog_detail;
    setObjectName(QStringLiteral("quickIdentityQRDialog"));
    setMaximumWidth(400);
    stack_ = new QStackedLayout(this);
    auto loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("quickIdentityLoading"));
    auto column = new QVBoxLayout(loading);
    column->setContentsMargins(24, 40, 24, 40);
    auto spinner = new CircularSpinner(36, 3, Qt::white, loading);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addWidget(d::whiteText(QStringLiteral("Generating QR Code..."), loading));
    stack_->addWidget(loading);
    // Comes last because the answer adds its page to stack_, which must exist by then.
    _initializeQRCode();
}

QuickIdentityQRDialog::~QuickIdentityQRDialog() { _cleanup(); }

bool QuickIdentityQRDialog::isLoading() const { return s_->loading; }
bool QuickIdentityQRDialog::wasScanned() const { return s_->scanned; }
std::optional<QString> QuickIdentityQRDialog::code() const { return s_->code; }
std::optional<QString> QuickIdentityQRDialog::qrcodeId() const { return s_->qrcodeId; }

QSize QuickIdentityQRDialog::sizeHint() const { return QWidget::sizeHint().boundedTo(QSize(400, 10000)); }

void QuickIdentityQRDialog::_initializeQRCode() {
    std::shared_ptr<Shared> shared = s_;
    QPointer<QuickIdentityQRDialog> self(this);
    // Copied out of o_ because the answer may run after the dialog and its options are destroyed.
    // A store passed in must therefore outlive the pending write.
    CloudDocuments* documents = o_.documents;
    const int interval = o_.watchIntervalMs;
    QuickIdentityQRService::createQuickIdentityQR(
        o_.userId,
        [shared, self, documents, interval](std::optional<QString> code, const CloudReply&) {
            // The document's id is taken from the code text itself, so a code that does not parse
            // is treated as a failed write: it could be neither watched nor deleted.
            const auto parsed = code ? QuickIdentityQRService::parseQuickIdentityQR(*code) : std::nullopt;
            if (shared->closed) {
                // Closed while the code was being written: the code was never
                // shown, so its document goes at once.
                if (parsed) QuickIdentityQRService::deleteQRCodeEntry(parsed->qrcodeId, {}, documents);
                return;
            }
            if (!code || !parsed) {
                shared->loading = false;
                CommunicationServices::showErrorToast(QStringLiteral("Failed to create QR code"));
                if (self) self->closeDialog();
                return;
            }
            shared->subscription = QuickIdentityQRService::listenForDeletion(
                parsed->qrcodeId,
                [shared, self](bool exists) {
                    // The watch reports whether the document still exists; its absence counts as a
                    // scan only while the dialog is open, so the dialog's own deletion is not
                    // mistaken for one.
                    if (exists || shared->closed || !self) return;
                    // Must precede closeDialog(): _cleanup() would otherwise ask to delete a
                    // document that is already gone.
                    shared->scanned = true;
                    self->_showScannedMessage();
                    self->closeDialog();
                },
                documents, interval);
            shared->code = code;
            // From here on the duty to delete the document passes from this answer to _cleanup().
            shared->qrcodeId = parsed->qrcodeId;
            shared->loading = false;
            // The guard covers a widget that is already destroyed; the state above is recorded
            // either way.
            if (self) self->showCode(*code);
        },
        documents);
}

// Builds the code page on top of the spinner page, which stays in the stack but is no longer
// current. It is reached once per dialog, from the successful write.
void QuickIdentityQRDialog::showCode(const QString& code) {
    namespace d = quick_identity_qr_dialog_detail;
    auto page = new QWidget(this);
    page->setObjectName(QStringLiteral("quickIdentityCode"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(20, 12, 20, 20);
    auto close = new QToolButton(page);
    close->setObjectName(QStringLiteral("quickIdentityCloseButton"));
    close->setText(QStringLiteral("\u2715"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setFixedSize(32, 32);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton{background:rgba(255,255,255,50);color:white;border:none;"
                                        "border-radius:16px;font-weight:bold;}"));
    connect(close, &QToolButton::clicked, this, &QuickIdentityQRDialog::closeDialog);
    column->addWidget(close, 0, Qt::AlignRight);
    QRCodeDisplayWidget::Options o;
    o.data = code;
    o.title = o_.name;
    o.subtitle = QStringLiteral("Scan to add me");
    o.profileImage = o_.profileImage;
    o.name = o_.name;
    card_ = new QRCodeDisplayWidget(o, page);
    column->addWidget(card_, 0, Qt::AlignHCenter);
    auto info = d::whiteText(QStringLiteral("Ask them to scan this QR code from the 'Add Employee' screen"), page);
    info->setObjectName(QStringLiteral("quickIdentityInfo"));
    // Replaces the sheet whiteText() set, so the white text colour has to be repeated here.
    info->setStyleSheet(QStringLiteral("color: white; background: rgba(255,255,255,38); border-radius: 8px; padding: 10px;"));
    column->addSpacing(8);
    column->addWidget(info);
    auto waiting = new QHBoxLayout;
    waiting->addStretch(1);
    auto spinner = new CircularSpinner(16, 2, Qt::white, page);
    waiting->addWidget(spinner);
    waiting->addWidget(d::whiteText(QStringLiteral("Waiting for scan..."), page, true));
    waiting->addStretch(1);
    column->addLayout(waiting);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    // The code page has other measures than the spinner page, so the surrounding layout must ask
    // for the size hint again.
    updateGeometry();
}

void QuickIdentityQRDialog::_showScannedMessage() {
    CommunicationServices::showSuccessToast(QStringLiteral("Your QR code was scanned!"));
}

void QuickIdentityQRDialog::closeDialog() {
    // Cleaning up before the pop marks the dialog closed first, so a deletion reported during or
    // after the pop is ignored.
    _cleanup();
    NavigationService::pop(this);
}

// Reached from closeDialog(), from the callback of showDialog() and from the destructor, in
// whatever order they come, so it has to bear repeated calls.
void QuickIdentityQRDialog::_cleanup() {
    // Set even on the early returns below, because the write's answer looks at this flag to learn
    // that nobody will see the code.
    s_->closed = true;
    if (s_->cleaned) return;
    // The watch stops before the deletion below, which it would otherwise report.
    if (s_->subscription) s_->subscription->cancel();
    // Before the write has landed there is nothing to delete yet; the
    // write's answer deletes it then.
    if (!s_->qrcodeId) return;
    s_->cleaned = true;
    if (!s_->scanned) QuickIdentityQRService::deleteQRCodeEntry(*s_->qrcodeId, {}, o_.documents);
}

void QuickIdentityQRDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Lightness runs from 0 to 255, so a window colour in the darker half passes true for the
    // backdrop.
    QRCodeDisplayPage::paintBackdrop(p, rect(), palette().color(QPalette::Window).lightness() < 128, 16);
}

// Runs `done` on both paths: at once when nobody is signed in, otherwise after the dialog has
// closed.
void showQuickIdentityQRDialog(QWidget* context, std::function<void()> done, CloudDocuments* documents,
                               int watchIntervalMs) {
    const auto user = AuthService::getCurrentUser();
    if (!user) {
        CommunicationServices::showErrorToast(QStringLiteral("Please sign in to show your QR code"));
        if (done) done();
        return;
    }
    QuickIdentityQRDialog::Options o;
    o.userId = user->id;
    o.name = user->name;
    // A missing or empty picture leaves the option at its default, and the card can fall back to
    // the name's letter.
    if (user->profileImage && !user->profileImage->isEmpty()) o.profileImage = *user->profileImage;
    o.documents = documents;
    o.watchIntervalMs = watchIntervalMs;
    auto dialog = new QuickIdentityQRDialog(o);
    // The close callback may run after the dialog was destroyed; the guard is then null and the
    // destructor has already cleaned up.
    QPointer<QuickIdentityQRDialog> guard(dialog);
    DialogService::showDialog(context, dialog, [guard, done](const QVariant&) {
        // A tap outside closes it too; the cleanup runs either way.
        if (guard) guard->_cleanup();
        if (done) done();
    });
}

}  // namespace app
