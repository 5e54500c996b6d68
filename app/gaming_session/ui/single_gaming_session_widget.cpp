/*
 * Builds one clickable session row from a shared, read-only session model. The constructor fills
 * the labels once, with the time and date both taken from shownTime so that they agree on the
 * clock used. Releasing the mouse inside the row opens the details page and passes the same model
 * along. A session without an id is drawn but does not open.
 */
#include "gaming_session/ui/single_gaming_session_widget.h"

#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

namespace {

// Chooses the clock the row shows: a local-time stamp stays as it is, and one in UTC or with an
// offset is converted to UTC. A stamp of 14:30 at +02:00 therefore shows as "12:30 PM". Without a
// date the result is an invalid QDateTime, which the callers turn into empty text.
QDateTime shownTime(const GamingSessionModel& s) {
    const auto d = s.sessionDate();
    if (!d) return {};
    return d->timeSpec() == Qt::LocalTime ? *d : d->toUTC();
}

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QColor wash = colour;
    // Alpha 36 of 255 gives a faint background in the text's own colour. HexArgb is needed below
    // because the plain colour name carries no alpha.
    wash.setAlpha(36);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 6px; font-size: 9pt; font-weight: 600; }")
                         .arg(colour.name(), wash.name(QColor::HexArgb)));
    return l;
}

// One rich-text label carries two colours, one for the word and one for the tick or cross. `word`
// is placed in the markup unchanged, so it has to be plain text.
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

}  // namespace

// The locale is fixed, so the AM or PM marker does not follow the system language: 14:05 gives
// "2:05 PM".
QString SingleGamingSessionWidget::timeText(const GamingSessionModel& s) {
    const QDateTime t = shownTime(s);
    return t.isValid() ? QLocale(QLocale::English).toString(t, QStringLiteral("h:mm AP")) : QString();
}

// Takes the day from the same converted time as timeText, so a stamp near midnight can show the
// neighbouring day: 5 March 00:30 at +02:00 gives "Mar 4".
QString SingleGamingSessionWidget::dateText(const GamingSessionModel& s) {
    const QDateTime t = shownTime(s);
    return t.isValid() ? QLocale(QLocale::English).toString(t, QStringLiteral("MMM d")) : QString();
}

// `session` must not be null, since the model is dereferenced without a check here, in session()
// and on a click.
SingleGamingSessionWidget::SingleGamingSessionWidget(std::shared_ptr<const GamingSessionModel> session, bool showActions,
                                                     QWidget* parent)
    : QFrame(parent), session_(std::move(session)) {
    Q_UNUSED(showActions);  // the list's QR actions come with the sessions list itself
    setObjectName(QStringLiteral("gamingSessionRow"));
    const GamingSessionModel& s = *session_;
    // The rule is tied to the object name set above; without the name it would match nothing, and
    // a general QFrame rule would put borders on the child labels too. Paid sessions get the green
    // border, others the orange one.
    setStyleSheet(QStringLiteral("#gamingSessionRow { background: palette(base); border: 1px solid %1; border-radius: 10px; }")
                      .arg(s.isPaid() ? QStringLiteral("#A5D6A7") : QStringLiteral("#FFCC80")));
    setCursor(Qt::PointingHandCursor);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    auto avatar = new QLabel(this);
    const QString name = s.userName.value_or(QString());
    std::vector<ImageSource> pictures;
    // An empty path counts as no picture, so showAvatar is left with the upper-case initial, or
    // "?" when the name is empty.
    if (s.profileImage && !s.profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*s.profileImage));
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 44);
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto column = new QVBoxLayout;
    auto first = new QHBoxLayout;
    // A missing name and an empty one both read "Unknown", because `name` already folds the two
    // together.
    auto title = new QLabel(name.isEmpty() ? QStringLiteral("Unknown") : name, this);
    title->setObjectName(QStringLiteral("sessionName"));
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    first->addWidget(title, 1);
    first->addWidget(new QLabel(timeText(s), this));
    column->addLayout(first);
    auto second = new QHBoxLayout;
    second->addWidget(s.isMember ? badge(QStringLiteral("MEMBER"), QColor(0x2E, 0x7D, 0x32), this)
                                 : badge(QStringLiteral("NON-MEMBER"), QColor(0xF5, 0x7C, 0x00), this));
    second->addWidget(s.isPaid() ? badge(QStringLiteral("PAID"), QColor(0x2E, 0x7D, 0x32), this)
                                 : badge(QStringLiteral("PENDING"), QColor(0xD3, 0x2F, 0x2F), this));
    second->addStretch(1);
    second->addWidget(new QLabel(dateText(s), this));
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
}

// The release reaches this row even when the pointer has moved off it, so the rect test makes
// sliding away a cancel. The id check must precede the dereference below.
void SingleGamingSessionWidget::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (!rect().contains(event->position().toPoint()) || !session_->id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Gaming Session"));
    args.insert(QStringLiteral("sessionId"), qlonglong(*session_->id));
    // The argument shares ownership of the model, so the session stays valid even if this row is
    // deleted.
    args.insert(QStringLiteral("session"), QVariant::fromValue(session_));
    NavigationService::push(this, PageFactory::create(QStringLiteral("GamingSessionDetailsPage"), args));
}

}  // namespace app
