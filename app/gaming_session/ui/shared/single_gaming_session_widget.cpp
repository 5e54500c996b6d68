/*
 * Builds one session row from a shared, read-only session model and turns clicks on it into page
 * navigation or a print request. The constructor fills every label once; afterwards only the print
 * button changes, disabled while a print is pending. The QR page and the details page get their
 * data through a map of named arguments handed to the page factory. A session without an id is
 * still drawn, but showing, printing and opening it all return early.
 */
#include "gaming_session/ui/shared/single_gaming_session_widget.h"

#include "bluetooth/services/bluetooth_service.h"
#include "gaming_session/ui/shared/gaming_session_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/screen_context.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace single_gaming_session_impl {

// A missing date becomes an invalid QDateTime, which englishText turns into empty text, so the
// time and date labels stay blank together.
QDateTime shownTime(const GamingSessionModel& s) { return s.localSessionDate().value_or(QDateTime()); }

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent) { return gaming_ui::badge(text, colour, parent); }

// Uses rich text because one label needs two colours: the word is green or grey, the mark a green
// tick or a red cross. `word` goes into the markup as it is, so pass plain text without markup
// characters, as the constructor does with "Green" and "Range".
QLabel* feeMark(const QString& word, bool paid, icons::Glyph glyph, QWidget* parent) {
    auto l = new QLabel(parent);
    const QColor c = paid ? QColor(0x2E, 0x7D, 0x32) : QColor(0x9E, 0x9E, 0x9E);
    l->setText(QStringLiteral("<span style='color:%1'>%2</span> <span style='color:%3'>%4</span>")
                   .arg(c.name(), word, paid ? QStringLiteral("#2E7D32") : QStringLiteral("#D32F2F"),
                        paid ? QStringLiteral("\u2713") : QStringLiteral("\u2717")));
    l->setToolTip(word + QStringLiteral(": ") + (paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid")));
    Q_UNUSED(glyph);
    return l;
}

}  // namespace single_gaming_session_impl

using namespace single_gaming_session_impl;

QString SingleGamingSessionWidget::timeText(const GamingSessionModel& s) {
    return gaming_ui::englishText(shownTime(s), QStringLiteral("h:mm AP"));
}

QString SingleGamingSessionWidget::dateText(const GamingSessionModel& s) {
    return gaming_ui::englishText(shownTime(s), QStringLiteral("MMM d"));
}

// The label is created without a parent, so the caller must place it in a layout or own it in some
// other way. The reason shows only as a tooltip.
QWidget* SingleGamingSessionWidget::unreadableRow(const QString& why) {
    auto l = new QLabel(QStringLiteral("This session could not be read"));
    l->setObjectName(QStringLiteral("unreadableSession"));
    l->setToolTip(why);
    l->setStyleSheet(QStringLiteral("QLabel { color: #9E9E9E; border: 1px dashed #E0E0E0; border-radius: 10px; padding: 10px 12px; }"));
    return l;
}

// `session` must not be null: it is dereferenced here at once and again by each action, without a
// check.
SingleGamingSessionWidget::SingleGamingSessionWidget(std::shared_ptr<const GamingSessionModel> session, bool showActions,
                                                     QWidget* parent)
    : QFrame(parent), session_(std::move(session)) {
    setObjectName(QStringLiteral("gamingSessionRow"));
    const GamingSessionModel& s = *session_;
    // The selector must match the object name set above. It confines the border to this row; a
    // bare QFrame rule would also reach the labels inside, since QLabel is a QFrame.
    setStyleSheet(QStringLiteral("#gamingSessionRow { background: palette(base); border: 1px solid %1; border-radius: 10px; }")
                      .arg(s.isPaid() ? QStringLiteral("#A5D6A7") : QStringLiteral("#FFCC80")));
    setCursor(Qt::PointingHandCursor);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto row = new QHBoxLayout;
    outer->addLayout(row);
    auto avatar = new QLabel(this);
    avatar->setObjectName(QStringLiteral("sessionAvatar"));
    const QString name = s.userName.value_or(QString());
    std::vector<ImageSource> pictures;
    // A missing or empty path adds no picture, which leaves showAvatar just the letter: "anna"
    // gives "A", and no name gives "?".
    if (s.profileImage && !s.profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*s.profileImage));
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 44);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto column = new QVBoxLayout;
    auto first = new QHBoxLayout;
    auto title = new QLabel(s.userName ? *s.userName : QStringLiteral("Unknown"), this);
    title->setObjectName(QStringLiteral("sessionName"));
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    // The stretch of 1 lets the title take the spare width, so the time sits at the right edge.
    first->addWidget(title, 1);
    auto time = new QLabel(timeText(s), this);
    time->setObjectName(QStringLiteral("sessionTime"));
    first->addWidget(time);
    column->addLayout(first);
    auto second = new QHBoxLayout;
    second->addWidget(s.isMember ? badge(QStringLiteral("MEMBER"), QColor(0x2E, 0x7D, 0x32), this)
                                 : badge(QStringLiteral("NON-MEMBER"), QColor(0xF5, 0x7C, 0x00), this));
    second->addWidget(s.isPaid() ? badge(QStringLiteral("PAID"), QColor(0x2E, 0x7D, 0x32), this)
                                 : badge(QStringLiteral("PENDING"), QColor(0xD3, 0x2F, 0x2F), this));
    second->addStretch(1);
    auto date = new QLabel(dateText(s), this);
    date->setObjectName(QStringLiteral("sessionDate"));
    second->addWidget(date);
    column->addLayout(second);
    auto third = new QHBoxLayout;
    third->addWidget(feeMark(QStringLiteral("Green"), s.isGreenFeesPaid, icons::Glyph::Golf, this));
    third->addWidget(feeMark(QStringLiteral("Range"), s.isRangeFeesPaid, icons::Glyph::Golf, this));
    third->addStretch(1);
    column->addLayout(third);
    row->addLayout(column, 1);
    auto chevron = new QLabel(this);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18));
    row->addWidget(chevron);
    // Rows without actions end here, so print_ stays null for them and later code has to check it.
    if (!showActions) return;
    auto line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    outer->addWidget(line);
    auto actions = new QHBoxLayout;
    auto show = new QPushButton(icons::icon(icons::Glyph::QrCode, gaming_ui::kPaidGreen, 18), QStringLiteral("Show QR"), this);
    show->setObjectName(QStringLiteral("showQrButton"));
    show->setFlat(true);
    show->setStyleSheet(QStringLiteral("QPushButton { color: #2E7D32; font-weight: 600; border: none; padding: 6px; }"));
    connect(show, &QPushButton::clicked, this, &SingleGamingSessionWidget::_showQRCode);
    actions->addWidget(show, 1);
    auto split = new QFrame(this);
    split->setFrameShape(QFrame::VLine);
    split->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    actions->addWidget(split);
    // Kept in a member, unlike the other button, because _printQRCode disables it and its callback
    // enables it again.
    print_ = new QPushButton(icons::icon(icons::Glyph::Print, QColor(0x42, 0x42, 0x42), 18), QStringLiteral("Print QR"), this);
    print_->setObjectName(QStringLiteral("printQrButton"));
    print_->setFlat(true);
    print_->setStyleSheet(QStringLiteral("QPushButton { color: #424242; font-weight: 600; border: none; padding: 6px; }"));
    connect(print_, &QPushButton::clicked, this, &SingleGamingSessionWidget::_printQRCode);
    actions->addWidget(print_, 1);
    outer->addLayout(actions);
}

// Optional values are left out of the map instead of being inserted empty. The id check comes
// first because the subtitle may dereference it: without a user name, id 42 gives "Session #42".
void SingleGamingSessionWidget::_showQRCode() {
    const GamingSessionModel& s = *session_;
    if (!s.id) return;
    PageArgs args;
    args.insert(QStringLiteral("data"), s.getQRCodeData());
    args.insert(QStringLiteral("title"), QStringLiteral("Gaming Session"));
    args.insert(QStringLiteral("subtitle"), s.userName ? *s.userName : QStringLiteral("Session #%1").arg(*s.id));
    if (s.profileImage) args.insert(QStringLiteral("profileImage"), *s.profileImage);
    if (s.userName) args.insert(QStringLiteral("name"), *s.userName);
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kQRCodeDisplayPage), args));
}

void SingleGamingSessionWidget::_printQRCode() {
    const GamingSessionModel& s = *session_;
    // One ticket per press: the button waits for the printer's answer.
    if (!s.id || printing_) return;
    // Set before the request goes out, so that an answer arriving before the call returns still
    // clears the flag last; setting it afterwards could leave the row blocked.
    printing_ = true;
    // This method is public and can run on a row built without actions, where there is no button.
    if (print_) print_->setEnabled(false);
    // The row may be deleted while the printer works, for instance when its list is rebuilt. The
    // QPointer then reads null and the callback stops, without even the error toast.
    QPointer<SingleGamingSessionWidget> self(this);
    BluetoothService(this, currentBusiness(this))
        .printGamingSessionQR(*s.id, s.userName.value_or(QStringLiteral("Guest")), [self](bool ok) {
            if (!self) return;
            self->printing_ = false;
            if (self->print_) self->print_->setEnabled(true);
            if (!ok) CommunicationServices::showErrorToast(QStringLiteral("Failed to print QR code"));
        });
}

// Qt sends the release to the widget that took the press, even if the pointer has left it. The
// rect test therefore lets the user cancel by sliding off the row before letting go.
void SingleGamingSessionWidget::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !session_->id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Gaming Session"));
    // The cast fixes the type stored in the QVariant, whatever integer type the id has.
    args.insert(QStringLiteral("sessionId"), qlonglong(*session_->id));
    // Passes the shared pointer, not a copy of the model, so the arguments keep the session alive
    // even if this row is deleted.
    args.insert(QStringLiteral("session"), QVariant::fromValue(session_));
    NavigationService::push(this, PageFactory::create(QStringLiteral("GamingSessionDetailsPage"), args));
}

}  // namespace app
