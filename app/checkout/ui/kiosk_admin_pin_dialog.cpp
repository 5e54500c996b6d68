/*
 * Asks for a PIN before the kiosk administration page opens. open() shows the dialog and handles
 * its result; submit() has KioskAdminGate judge each entry and closes the dialog with true only
 * when the gate opens. Cancel closes it with false, and a wrong PIN keeps it open with a message.
 */
#include "checkout/ui/kiosk_admin_pin_dialog.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "checkout/kiosk_admin_gate.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

void KioskAdminPinDialog::open(QWidget* screen, int64_t businessId) {
    QPointer<QWidget> s(screen);
    // The screen may be gone by the time the result arrives, so it is held in a QPointer, and the
    // panel is pushed only if the screen still exists and the result is true.
    DialogService::showDialog(screen, new KioskAdminPinDialog(screen, businessId), [s, businessId](const QVariant& r) {
        if (!s || !r.toBool()) return;
        NavigationService::push(s, PageFactory::create(pages::kKioskAdminPanelView,
                                                       {{"title", QStringLiteral("Kiosk Admin")},
                                                        {"businessId", QVariant::fromValue<qlonglong>(businessId)}}));
    });
}

KioskAdminPinDialog::KioskAdminPinDialog(QWidget* screen, int64_t businessId, QWidget* parent)
    : QWidget(parent), screen_(screen), businessId_(businessId) {
    setObjectName("KioskAdminPinDialog");
    setAutoFillBackground(true);
    setMinimumWidth(340);
    auto col = new QVBoxLayout(this);
    auto title = new QLabel(QStringLiteral("\U0001F512  Admin Access"));
    title->setStyleSheet("font-weight:bold;font-size:16px;");
    col->addWidget(title);
    PinInputWidget::Options options;
    options.maxLength = 6;
    options.minLength = 4;
    options.title = QStringLiteral("Enter admin PIN");
    options.submitLabel = QStringLiteral("Unlock");
    pad_ = new PinInputWidget(options, this);
    pad_->setObjectName("adminPinPad");
    col->addWidget(pad_);
    auto cancel = new QPushButton(translation().cancel());
    cancel->setObjectName("cancel");
    col->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    connect(pad_, &PinInputWidget::submitted, this, &KioskAdminPinDialog::submit);
}

void KioskAdminPinDialog::submit(const QString& pin) {
    // The length is tested here as well as in the pad's options, because submit() is public and
    // can be called without the pad; a PIN of 3 digits does not reach the gate.
    if (pad_->isLoading() || pin.size() < 4) return;
    pad_->setLoading(true);
    pad_->setErrorText(QString());
    const KioskAdminGate::Result r = KioskAdminGate(businessId_).tryPin(pin);
    pad_->setLoading(false);
    // Cleared after each attempt, right or wrong, so the next entry starts empty.
    pad_->clear();
    if (r.verdict == KioskAdminGate::Verdict::opened) {
        NavigationService::pop(this, true);
        return;
    }
    // For a wrong PIN, a waitSeconds of 30 gives "Incorrect PIN. Try again in 30 s.", while 0
    // gives just "Incorrect PIN".
    if (r.verdict == KioskAdminGate::Verdict::waiting)
        pad_->setErrorText(QStringLiteral("Too many wrong PINs. Try again in %1 s.").arg(r.waitSeconds));
    else
        pad_->setErrorText(r.waitSeconds > 0 ? QStringLiteral("Incorrect PIN. Try again in %1 s.").arg(r.waitSeconds)
                                             : QStringLiteral("Incorrect PIN"));
}

}  // namespace app
