/*
 * Shows the printer set-up instructions as pages in a fixed-size dialog, one page per entry of
 * steps(). The pages lie side by side on a strip inside a scroll area with hidden bars, and
 * turning a page animates the horizontal scroll value. Buttons and sideways swipes go through
 * goToPage, which changes current_, starts the slide and calls refresh to bring marks, counter and
 * buttons into line. layoutPages keeps each page as large as the viewport whenever that is
 * resized, because the scroll positions are multiples of its width.
 */
#include "bluetooth/ui/usb_printer_setup_guide.h"

#include "language/locale_controller.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace app {

// The list is built once, on first use. Pages, marks and counter all follow its length, but the
// texts refer to each other by number ("the address from step 2", "go on with step 8"), so
// inserting or moving a step means correcting those numbers and the order of the pictures too.
const QList<UsbPrinterSetupGuide::GuideStep>& UsbPrinterSetupGuide::steps() {
    // The Linux meaning of each step: the printer is seen by CUPS, gets a raw
    // queue (the receipt bytes go to it unchanged) and is then chosen here.
    static const QList<GuideStep> s{
        {"Open the Printer Service",
         "Make sure the printing service (CUPS) is running: in a terminal, \"lpstat -r\" should answer \"scheduler is "
         "running\". You can also open http://localhost:631 in a web browser to see the printers it knows.",
         "assets/images/printer_guide/step_1.png"},
        {"Connect Your Printer",
         "Plug your USB thermal printer into your computer using a USB cable. Make sure the printer is powered on. In a "
         "terminal, run \"lpinfo -v\" as administrator: you should see a new line starting with \"usb://\" (like "
         "\"usb://80Series2\").",
         "assets/images/printer_guide/step_2.png"},
        {"Open Printer Settings",
         "Open the system's printer settings (Settings \u2192 \"Printers\", or \"Print Settings\"), then click "
         "\"Add Printer\" (or \"Add\"). The CUPS page at http://localhost:631 offers the same under "
         "\"Administration\" \u2192 \"Add Printer\".",
         "assets/images/printer_guide/step_3.png"},
        {"Add Printer Manually",
         "When the printer is not offered, add it by its device: choose to enter the device address yourself, or add the "
         "queue in a terminal with \"sudo lpadmin -p Receipt-Printer -E -v usb://... -m raw\" (the address from step 2) "
         "and go on with step 8.",
         "assets/images/printer_guide/step_4.png"},
        {"Select USB Port",
         "Choose the printer's USB device, the \"usb://\" address seen in step 2. If several are listed, pick the one "
         "whose name matches your printer. Click Forward.",
         "assets/images/printer_guide/step_5.png"},
        {"Select Printer Driver",
         "For Manufacturer, select \"Generic\". For the driver, select \"Raw Queue\", so the receipts reach the "
         "printer unchanged. Click Forward.",
         "assets/images/printer_guide/step_6.png"},
        {"Name Your Printer",
         "Enter a name for your printer, such as \"Receipt-Printer\" or \"E-POS-Printer\" (letters, digits and dashes, "
         "no spaces). Click Apply.",
         "assets/images/printer_guide/step_7.png"},
        {"Select Printer in Korvo",
         "Go back to Devid Avererud Adurave. Navigate to Business Settings \u2192 Printing & Receipts section. Tap "
         "\"Select Printer\" \u2014 your printer should now appear in the list. Select it and tap \"Test Print\" to "
         "verify.",
         "assets/images/printer_guide/step_8.png"},
    };
    return s;
}

void UsbPrinterSetupGuide::show(QWidget* context) { DialogService::showDialog(context, new UsbPrinterSetupGuide, {}); }

UsbPrinterSetupGuide::UsbPrinterSetupGuide(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("usbPrinterSetupGuide"));
    setAutoFillBackground(true);
    // With the 20-pixel side margins set below, a width of 700 leaves 660 for the pages, enough
    // for the 600-pixel pictures and their margins.
    setFixedSize(700, 550);
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto header = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(icons::Glyph::Print, widgets::brandGreen(), 26));
    header->addWidget(icon);
    auto title = new QLabel(t.usbPrinterSetupGuide(), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    header->addWidget(title, 1);
    auto close = new QToolButton(this);
    close->setObjectName(QStringLiteral("guideClose"));
    close->setIcon(icons::icon(icons::Glyph::Close, palette().windowText().color(), 20));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
    header->addWidget(close);
    column->addLayout(header);

    pages_ = new QScrollArea(this);
    pages_->setFrameShape(QFrame::NoFrame);
    pages_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bars only removes them from view; the horizontal one still holds the position and
    // is moved by the slide. It also leaves the viewport as wide as the scroll area.
    pages_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip must keep the size that layoutPages gives it, several viewports wide, so the
    // scroll area must not manage its size.
    pages_->setWidgetResizable(false);
    strip_ = new QWidget;
    auto row = new QHBoxLayout(strip_);
    row->setContentsMargins(0, 0, 0, 0);
    // Any spacing or margin in this row would shift the pages away from the multiples of the
    // viewport width that goToPage scrolls to.
    row->setSpacing(0);
    for (int i = 0; i < steps().size(); ++i) {
        QWidget* page = buildStepPage(i, steps()[i]);
        pageWidgets_.append(page);
        row->addWidget(page);
    }
    pages_->setWidget(strip_);
    // The viewport's size is known only once the dialog is laid out, so the pages are sized from
    // its resize events. layoutPages also reads slide_, which therefore has to exist before the
    // first of those events arrives.
    pages_->viewport()->installEventFilter(this);
    column->addWidget(pages_, 1);

    auto markRow = new QHBoxLayout;
    markRow->addStretch(1);
    for (int i = 0; i < steps().size(); ++i) {
        auto mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("guideMark_%1").arg(i));
        mark->setFixedHeight(8);
        marks_.append(mark);
        markRow->addWidget(mark);
    }
    markRow->addStretch(1);
    column->addLayout(markRow);

    auto footer = new QHBoxLayout;
    previous_ = new QPushButton(icons::icon(icons::Glyph::Back, widgets::brandGreen(), 18), t.previous(), this);
    previous_->setObjectName(QStringLiteral("guidePrevious"));
    // A blank of the same width takes the place of the Back button on the first page, so the left
    // end of the footer does not collapse and pull the counter aside.
    previousSpace_ = new QWidget(this);
    previousSpace_->setFixedWidth(previous_->sizeHint().width());
    footer->addWidget(previous_);
    footer->addWidget(previousSpace_);
    footer->addStretch(1);
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("guideCounter"));
    footer->addWidget(counter_);
    footer->addStretch(1);
    next_ = new QPushButton(t.next(), this);
    next_->setObjectName(QStringLiteral("guideNext"));
    next_->setIcon(icons::icon(icons::Glyph::Chevron, Qt::white, 18));
    // Reversing the direction puts the arrow after the word; a push button otherwise draws its
    // icon in front.
    next_->setLayoutDirection(Qt::RightToLeft);
    done_ = new QPushButton(t.done(), this);
    done_->setObjectName(QStringLiteral("guideDone"));
    for (auto* b : {next_, done_})
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; "
                                        "padding: 8px 18px; font-weight: bold; }")
                             .arg(widgets::brandGreen().name()));
    footer->addWidget(next_);
    footer->addWidget(done_);
    column->addLayout(footer);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(300);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step writes straight to the hidden scroll bar, and that is what moves the
    // strip.
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { pages_->horizontalScrollBar()->setValue(v.toInt()); });
    connect(previous_, &QPushButton::clicked, this, [this] { goToPage(current_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { goToPage(current_ + 1); });
    connect(done_, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    // Comes last because refresh touches the marks, the counter and all the footer buttons, which
    // must exist by then.
    refresh();
}

// Each page is a scroll area of its own, so a long text or tall picture scrolls up and down inside
// the page while the outer area moves only sideways. The page is returned without a parent; adding
// it to the strip's layout gives it one.
QWidget* UsbPrinterSetupGuide::buildStepPage(int index, const GuideStep& step) {
    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("guideStep_%1").arg(index));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto body = new QWidget;
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 12, 4);
    column->setSpacing(12);

    auto head = new QHBoxLayout;
    // The index counts from 0 and the printed number from 1, which is the number the step texts
    // refer to.
    auto number = new QLabel(QString::number(index + 1), body);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(32, 32);
    // A radius of 16 on a 32 by 32 label draws a full circle; change the two together.
    number->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 16px; font-weight: bold;")
                              .arg(widgets::brandGreen().name()));
    head->addWidget(number);
    auto title = new QLabel(step.title, body);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.15);
    title->setFont(tf);
    head->addWidget(title, 1);
    column->addLayout(head);

    auto info = new QFrame(body);
    info->setObjectName(QStringLiteral("guideInfo"));
    // The rule is tied to the object name because QLabel is itself a QFrame: a rule for frames in
    // general would also draw the border around the icon and the text inside.
    info->setStyleSheet(QStringLiteral("#guideInfo { background: rgba(71,175,255,0.12); border: 1px solid "
                                       "rgba(71,175,255,0.45); border-radius: 8px; }"));
    auto infoRow = new QHBoxLayout(info);
    auto infoIcon = new QLabel(info);
    infoIcon->setPixmap(icons::pixmap(icons::Glyph::Info, QColor(0x1E, 0x88, 0xE5), 20));
    infoIcon->setAlignment(Qt::AlignTop);
    infoRow->addWidget(infoIcon);
    auto text = new QLabel(step.description, info);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    infoRow->addWidget(text, 1);
    column->addWidget(info);

    const QString file = UIServices::assetPath(step.picture);
    QPixmap picture(file);
    // A picture that is absent or cannot be read loads as a null pixmap. The page then shows a
    // grey box 200 pixels high instead and stays usable.
    if (!picture.isNull()) {
        auto pic = new QLabel(body);
        pic->setObjectName(QStringLiteral("guidePicture"));
        pic->setAlignment(Qt::AlignCenter);
        // The height follows the proportions: 1200 by 800 becomes 600 by 400. A narrower picture
        // is enlarged to the same width.
        pic->setPixmap(picture.scaledToWidth(600, Qt::SmoothTransformation));
        column->addWidget(pic);
    } else {
        auto missing = new QFrame(body);
        missing->setObjectName(QStringLiteral("guidePictureMissing"));
        missing->setFixedHeight(200);
        missing->setStyleSheet(QStringLiteral("#guidePictureMissing { background: rgba(0,0,0,0.05); border-radius: 8px; }"));
        auto m = new QVBoxLayout(missing);
        auto icon = new QLabel(missing);
        icon->setPixmap(icons::pixmap(icons::Glyph::PhotoLibrary, widgets::disabledGrey(), 40));
        icon->setAlignment(Qt::AlignCenter);
        auto soon = new QLabel(QStringLiteral("Screenshot coming soon"), missing);
        soon->setAlignment(Qt::AlignCenter);
        soon->setProperty("muted", true);
        m->addStretch(1);
        m->addWidget(icon);
        m->addWidget(soon);
        m->addStretch(1);
        column->addWidget(missing);
    }
    // Takes up the spare height, so a short step stays at the top of the page instead of being
    // spread out.
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

// Requests beyond either end, or for the page already shown, are ignored, so callers may pass
// current_ plus or minus 1 without checking. current_ changes at once, not when the slide ends, so
// two quick clicks on Next move two pages.
void UsbPrinterSetupGuide::goToPage(int page) {
    if (page < 0 || page >= pageWidgets_.size() || page == current_) return;
    current_ = page;
    // start() does nothing on an animation that is already running, so the old slide has to be
    // stopped before the new one can begin.
    slide_->stop();
    // Starting from the actual position lets a turn made in mid-slide carry on from there without
    // a jump. With a viewport 660 wide, going from page index 2 at rest to 3 moves the value from
    // 1320 to 1980.
    slide_->setStartValue(pages_->horizontalScrollBar()->value());
    slide_->setEndValue(page * pages_->viewport()->width());
    slide_->start();
    refresh();
}

// Derives everything shown around the pages from current_, and can be repeated without harm. With
// 8 pages and current_ at 7, the counter reads "8 / 8", the last mark is the wide one and Done
// replaces Next.
void UsbPrinterSetupGuide::refresh() {
    const int last = int(pageWidgets_.size()) - 1;
    for (int i = 0; i < marks_.size(); ++i) {
        const bool on = i == current_;
        // The current mark is a bar 24 wide, the others are 8 by 8 and look like dots because of
        // the radius of 4.
        marks_[i]->setFixedWidth(on ? 24 : 8);
        marks_[i]->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                                     .arg(on ? widgets::brandGreen().name() : QStringLiteral("#C8C8C8")));
    }
    counter_->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(pageWidgets_.size()));
    previous_->setVisible(current_ > 0);
    // The exact opposite of the line above: one of the two always fills the left end of the
    // footer.
    previousSpace_->setVisible(current_ == 0);
    next_->setVisible(current_ < last);
    done_->setVisible(current_ == last);
}

bool UsbPrinterSetupGuide::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pages_->viewport() && event->type() == QEvent::Resize) layoutPages();
    // The event is only observed. Passing it on to the base class lets the viewport still handle
    // its own resize.
    return QWidget::eventFilter(watched, event);
}

void UsbPrinterSetupGuide::layoutPages() {
    const QSize page = pages_->viewport()->size();
    for (QWidget* w : pageWidgets_) w->setFixedSize(page);
    // The strip is sized before the scroll bar is set, because the bar's range follows the strip
    // and a value outside it would be cut off. Eight pages of 660 make 5280, and the last page
    // starts at 4620.
    strip_->setFixedSize(page.width() * int(pageWidgets_.size()), page.height());
    // After a resize the old scroll value no longer falls on a page edge, so the current page is
    // put back in place. While a slide is running the animation owns the value, and it is left
    // alone.
    if (slide_->state() != QAbstractAnimation::Running) pages_->horizontalScrollBar()->setValue(current_ * page.width());
}

void UsbPrinterSetupGuide::wheelEvent(QWheelEvent* event) {
    // A sideways swipe on the touch pad turns the page.
    const int dx = event->angleDelta().x();
    // The move must be more sideways than vertical and at least 60 units, which is 7.5 degrees
    // since Qt counts in eighths of a degree. A delta of (-80, 20) turns to the next page; (-80,
    // 100) and (-30, 0) go to the base class.
    if (std::abs(dx) > std::abs(event->angleDelta().y()) && std::abs(dx) >= 60) {
        // A negative value means forward. At the first or last page goToPage ignores the request,
        // but the event still counts as handled.
        goToPage(current_ + (dx < 0 ? 1 : -1));
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

}  // namespace app
