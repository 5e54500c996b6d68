#include "checkout/ui/kiosk_admin_pin_dialog.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "checkout/kiosk_admin_gate.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace app {

void KioskAdminPinDialog::open(QWidget* screen, int64_t businessId) {
    QPointer<QWidget> s(screen);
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
    setMinimumWidth(320);
    auto col = new QVBoxLayout(this);
    auto title = new QLabel(QStringLiteral("\U0001F512  Admin Access"));
    title->setStyleSheet("font-weight:bold;font-size:16px;");
    col->addWidget(title);
    col->addWidget(new QLabel(QStringLiteral("Enter admin PIN")));
    pin_ = new QLineEdit;
    pin_->setObjectName("pinField");
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setMaxLength(6);
    pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), pin_));
    col->addWidget(pin_);
    error_ = new QLabel;
    error_->setObjectName("error");
    error_->setStyleSheet("color:#F44336;");
    col->addWidget(error_);
    auto buttons = new QHBoxLayout;
    auto cancel = new QPushButton(translation().cancel());
    unlock_ = new QPushButton(QStringLiteral("Unlock"));
    unlock_->setObjectName("unlock");
    buttons->addWidget(cancel);
    buttons->addWidget(unlock_);
    col->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this, false); });
    connect(unlock_, &QPushButton::clicked, this, &KioskAdminPinDialog::submit);
    connect(pin_, &QLineEdit::returnPressed, this, &KioskAdminPinDialog::submit);
    connect(pin_, &QLineEdit::textChanged, this, &KioskAdminPinDialog::refresh);
    refresh();
}

void KioskAdminPinDialog::refresh() { unlock_->setEnabled(!busy_ && pin_->text().size() >= 4); }

void KioskAdminPinDialog::submit() {
    if (busy_ || pin_->text().size() < 4) return;
    busy_ = true;
    error_->clear();
    refresh();
    const KioskAdminGate::Result r = KioskAdminGate(businessId_).tryPin(pin_->text());
    busy_ = false;
    pin_->clear();
    if (r.verdict == KioskAdminGate::Verdict::opened) {
        NavigationService::pop(this, true);
        return;
    }
    error_->setText(r.waitSeconds > 0
                        ? QStringLiteral("Incorrect PIN. Try again in %1 s.").arg(r.waitSeconds)
                        : QStringLiteral("Incorrect PIN"));
    if (r.verdict == KioskAdminGate::Verdict::waiting)
        error_->setText(QStringLiteral("Too many wrong PINs. Try again in %1 s.").arg(r.waitSeconds));
    refresh();
}

}  // namespace app
