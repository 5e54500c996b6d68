/*
 * Connects the print sequence to the screens: it offers the listed printers in a dialog and hands
 * the person's choice back as a UsbPrinter. The dialog widget closes with the printer's name as
 * its result, and showPrinterSelectionDialog looks that name up in the list, stores it and then
 * calls back. installPrinterChooser must have run before a print job that has to ask, since
 * UsbPrintService reaches this dialog only through the chooser set there. The remaining methods
 * create the printing services with a screen and its current business.
 */
#include "bluetooth/ui/usb_printer_dialogs.h"

#include "widgets/screen_context.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include "auth/ui/shared/auth_ui.h"
#include "bluetooth/services/usb_print_service.h"
#include "business/entity_management.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

UsbPrinterSelectionDialog::UsbPrinterSelectionDialog(const QList<UsbPrinter>& printers, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("usbPrinterSelectionDialog"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(10);
    auto title = new QLabel(QStringLiteral("Select USB Printer"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.25);
    title->setFont(tf);
    column->addWidget(title);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto list = new QWidget;
    auto rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int i = 0; i < printers.size(); ++i) {
        const UsbPrinter& p = printers[i];
        auto row = new QPushButton(list);
        row->setObjectName(QStringLiteral("printerRow_%1").arg(i));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        auto inner = new QHBoxLayout(row);
        inner->setContentsMargins(10, 6, 10, 6);
        auto icon = new QLabel(row);
        icon->setPixmap(icons::pixmap(icons::Glyph::Print, widgets::brandGreen(), 22));
        inner->addWidget(icon);
        auto texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto name = new QLabel(p.name, row);
        QFont nf = name->font();
        nf.setBold(true);
        name->setFont(nf);
        auto model = new QLabel(p.model, row);
        model->setProperty("muted", true);
        texts->addWidget(name);
        texts->addWidget(model);
        inner->addLayout(texts, 1);
        // The labels lie on top of the button. Letting mouse events pass through them makes the
        // whole row act as one button, including its hover and pressed look.
        for (auto* l : {icon, name, model}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button works out its size from its own text and icon, not from a layout placed
        // inside it. Without this minimum the two text lines would be squeezed.
        row->setMinimumHeight(inner->sizeHint().height() + 4);
        // The name is copied for the click handler, because the printers reference is not valid
        // after the constructor returns.
        const QString chosen = p.name;
        connect(row, &QPushButton::clicked, this, [this, chosen] { NavigationService::pop(this, chosen); });
        rows->addWidget(row);
    }
    rows->addStretch(1);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = new QPushButton(translation().cancel(), this);
    cancel->setObjectName(QStringLiteral("printerCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

// The height follows the content up to half the window but is capped no lower than 160. In a
// window 600 high, content of 500 gets 300 and content of 200 keeps 200; in one 200 high the cap
// is 160, not 100. The width is at least 360.
QSize UsbPrinterSelectionDialog::sizeHint() const {
    // At most half the window high.
    const QSize area = window() ? window()->size() : QSize(800, 600);
    const QSize want = QWidget::sizeHint();
    return {std::max(want.width(), 360), std::min(want.height(), std::max(160, area.height() / 2))};
}

void UsbPrinterDialogs::showPrinterSelectionDialog(QWidget* context, const QList<UsbPrinter>& printers, Chosen done) {
    DialogService::ask(
        context, {QStringLiteral("select_printer"), QStringLiteral("Select USB Printer"), QString()},
        [context, printers](DialogService::Completion answer) {
            // When the dialog cannot be shown, an invalid QVariant is given as the answer so that
            // the waiting print sequence still ends.
            if (!DialogService::showDialog(context, new UsbPrinterSelectionDialog(printers), answer, false))
                answer(QVariant());
        },
        [printers, done](const QVariant& answer) {
            std::optional<UsbPrinter> chosen;
            // Only a string that matches a listed name counts as a choice. Any other answer, such
            // as an invalid value, leaves chosen empty, and the remembered printer is not touched.
            if (answer.typeId() == QMetaType::QString)
                for (const UsbPrinter& p : printers)
                    if (p.name == answer.toString()) chosen = p;
            if (chosen) UsbPrintService::savePrinterName(chosen->name);
            if (done) done(chosen);
        });
}

void UsbPrinterDialogs::printTestReceipt(QWidget* context, std::function<void(bool)> done) {
    // The service is a temporary; runSequence keeps its own copy for the replies. The lambda
    // around done is needed because the sequence calls its callback unchecked, while here done may
    // be empty.
    UsbPrintService(context, currentBusiness(context)).printTestReceipt([done](bool sent) {
        if (done) done(sent);
    });
}

BluetoothService UsbPrinterDialogs::printingFor(QWidget* screen) { return BluetoothService(screen, currentBusiness(screen)); }

void UsbPrinterDialogs::installPrinterChooser() {
    UsbPrintService::setPrinterChooser(
        [](QObject* screen, const QList<UsbPrinter>& printers, UsbPrintService::Answer answer) {
            // The service knows the screen only as a QObject. If it is null or not a widget there
            // is nothing to open the dialog over, so the answer is no printer and the job ends
            // without a message.
            auto* page = qobject_cast<QWidget*>(screen);
            if (!page) return answer(std::nullopt);
            showPrinterSelectionDialog(page, printers, std::move(answer));
        });
}

}  // namespace app
