/*
 * Shows a scrolling strip of day tiles followed by a calendar tile that opens a date picker. A
 * tapped tile or an accepted pick only calls the callback; the selection changes when the owner
 * calls setSelectedDate. That runs rebuild, which keeps the existing tiles while today is still
 * the same day, makes new ones otherwise, and then sets every look again. Day tiles paint
 * themselves and fade between fills, and the calendar tile is highlighted when the selected day is
 * not among them.
 */
#include "end_of_day_report/ui/widgets/eod_date_selector.h"

#include "documents/report_figures.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QCalendarWidget>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace app {

using namespace eodui;

namespace eod_date_selector_cpp {

// Mixes each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b, and a
// channel going from 1.0 to 0.2 is 0.6 at t = 0.5. Callers keep t between 0 and 1.
QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QToolButton* arrowButton(icons::Glyph glyph, const char* name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icons::icon(glyph, indigo(), 18));
    b->setFixedSize(32, 32);
    b->setCursor(Qt::PointingHandCursor);
    // The radius is half the fixed size of 32, which makes the button a circle.
    b->setStyleSheet(QStringLiteral("QToolButton { border-radius:16px; background:%1; border:none; }")
                         .arg(palette::css(palette::withAlpha(indigo(), 0.1))));
    return b;
}

// A calendar page: a rounded sheet with its top band and two rings.
QPixmap calendarPixmap(const QColor& color, int size) {
    // Drawn at twice the logical size to stay sharp on dense screens: size 22 gives a 44 by 44
    // pixmap that still occupies 22 by 22.
    const qreal dpr = 2;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // With the pixel ratio set before the painter opens, coordinates are logical, so each shape is
    // a fraction of the size. At 22 the sheet starts 3.08 from the left and is 15.84 wide.
    const qreal s = size;
    p.setPen(QPen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.14 * s, 0.22 * s, 0.72 * s, 0.64 * s), 0.1 * s, 0.1 * s);
    p.drawLine(QPointF(0.14 * s, 0.42 * s), QPointF(0.86 * s, 0.42 * s));
    p.drawLine(QPointF(0.34 * s, 0.12 * s), QPointF(0.34 * s, 0.28 * s));
    p.drawLine(QPointF(0.66 * s, 0.12 * s), QPointF(0.66 * s, 0.28 * s));
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    for (qreal x : {0.32, 0.5, 0.68}) p.drawEllipse(QPointF(x * s, 0.6 * s), 0.05 * s, 0.05 * s);
    return pm;
}

// The calendar tile: a tap opens the picker.
class CalendarTile : public QFrame {
public:
    // May be left empty; the release handler checks it before calling.
    std::function<void()> onTap;
    using QFrame::QFrame;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release has to be the left button and still inside the tile, so dragging off before
        // letting go cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap();
    }
};

// The picker: one month calendar limited to the offered days.
class DayPicker : public QFrame {
public:
    DayPicker(const QDate& first, const QDate& last, const QDate& shown, QWidget* parent = nullptr) : QFrame(parent) {
        setObjectName(QStringLiteral("eodDayPicker"));
        setStyleSheet(QStringLiteral("QFrame#eodDayPicker { background: palette(base); border-radius: 12px; }"));
        auto c = new QVBoxLayout(this);
        auto cal = new QCalendarWidget(this);
        cal->setObjectName(QStringLiteral("eodCalendar"));
        cal->setMinimumDate(first);
        cal->setMaximumDate(last);
        // A shown day outside the range moves to its nearest end. std::clamp requires first not to
        // be after last, which holds because openPicker passes a day 30 days back and today.
        cal->setSelectedDate(std::clamp(shown, first, last));
        cal->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: %1; }").arg(indigo().name()));
        c->addWidget(cal);
        auto row = new QHBoxLayout;
        row->addStretch(1);
        auto cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setStyleSheet(QStringLiteral("color:%1; font-weight:700;").arg(indigo().name()));
        row->addWidget(cancel);
        row->addWidget(ok);
        c->addLayout(row);
        // Cancel closes without a date, while OK returns the marked day. Activating a day in the
        // calendar, by double-click or Enter, returns it at once without OK.
        connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        connect(ok, &QPushButton::clicked, this, [this, cal] { NavigationService::pop(this, cal->selectedDate()); });
        connect(cal, &QCalendarWidget::activated, this, [this](QDate d) { NavigationService::pop(this, d); });
    }
};

}  // namespace eod_date_selector_cpp

using namespace eod_date_selector_cpp;

EODDayTile::EODDayTile(const QDateTime& day, bool isToday, QWidget* parent) : QFrame(parent), day_(day), isToday_(isToday) {
    setObjectName(QStringLiteral("eodDayTile"));
    setFixedWidth(60);
    setCursor(Qt::PointingHandCursor);
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(200);
    // The animation does no drawing itself: it moves mix_, and paintEvent derives the fill and
    // text colours from it.
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        mix_ = v.toDouble();
        update();
    });
}

// Plain and today share the target 0, so only selected fills the tile. An interrupted fade goes on
// from its present value: a tile at 0.4 that loses the selection runs from 0.4 to 0, without a
// jump.
void EODDayTile::setLook(Look look) {
    if (look == look_) return;
    const double target = look == Look::selected ? 1.0 : 0.0;
    look_ = look;
    anim_->stop();
    anim_->setStartValue(mix_);
    anim_->setEndValue(target);
    // A tile that is not visible takes the final fill directly, so a newly built strip does not
    // fade in.
    if (isVisible())
        anim_->start();
    else
        mix_ = target;
    // The border follows look_ and not mix_, so a change between plain and today needs this
    // repaint even though the fill stays the same.
    update();
}

void EODDayTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 4, -2, -4);
    const QColor base = palette().color(QPalette::Base);
    p.setBrush(blend(base, indigo(), mix_));
    const bool thick = look_ == Look::today;
    p.setPen(QPen(look_ == Look::plain ? grey300() : indigo(), thick ? 2.0 : 1.0));
    p.drawRoundedRect(r, 12, 12);
    const QColor fg = blend(palette().color(QPalette::WindowText), Qt::white, mix_);
    const QColor small = blend(textGrey(), Qt::white, mix_);
    QFont f = font();
    f.setPointSize(8);
    p.setFont(f);
    p.setPen(small);
    const QString top = isToday_ ? QStringLiteral("Today") : ReportFigures::format(day_, QStringLiteral("ddd"));
    // The three text rows start 4, 20 and 46 below the frame's top, and the last ends at 62. The
    // selector's height of 84 less its margins of 8 leaves 76, and the inset of 8 leaves 68, so
    // they fit. A change to that height must take these offsets into account.
    p.drawText(QRectF(r.left(), r.top() + 4, r.width(), 16), Qt::AlignCenter, top);
    QFont big = font();
    big.setPointSize(15);
    big.setBold(true);
    p.setFont(big);
    p.setPen(fg);
    p.drawText(QRectF(r.left(), r.top() + 20, r.width(), 26), Qt::AlignCenter, QString::number(day_.date().day()));
    p.setFont(f);
    p.setPen(small);
    p.drawText(QRectF(r.left(), r.top() + 46, r.width(), 16), Qt::AlignCenter, ReportFigures::format(day_, QStringLiteral("MMM")));
}

void EODDayTile::mouseReleaseEvent(QMouseEvent* e) {
    // Passes on the tile's full moment, which carries the time of day at which the strip was
    // built, not midnight.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) onTap(day_);
}

EODDateSelector::EODDateSelector(const QDateTime& selectedDate, std::function<void(const QDateTime&)> onDateSelected,
                                 QWidget* parent)
    : QFrame(parent), selected_(selectedDate), onDateSelected_(std::move(onDateSelected)) {
    setObjectName(QStringLiteral("eodDateSelector"));
    setFixedHeight(84);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    left_ = arrowButton(icons::Glyph::Back, "stripLeft", this);
    right_ = arrowButton(icons::Glyph::Chevron, "stripRight", this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("dayStrip"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // The bars are hidden but still work: the arrows scroll by setting the horizontal bar's value.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    row->addWidget(left_, 0, Qt::AlignVCenter);
    row->addWidget(scroll_, 1);
    row->addWidget(right_, 0, Qt::AlignVCenter);
    scrollAnim_ = new QVariantAnimation(this);
    scrollAnim_->setDuration(300);
    scrollAnim_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(scrollAnim_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { scroll_->horizontalScrollBar()->setValue(v.toInt()); });
    // Today is the first tile, so the left arrow moves toward newer days and the right one toward
    // older days. A tile takes 60 plus 6 of spacing, so a step of 200 passes about three.
    connect(left_, &QToolButton::clicked, this, [this] { scrollBy(-200); });
    connect(right_, &QToolButton::clicked, this, [this] { scrollBy(200); });
    // Has to come after the scroll area is created, because rebuild reads its scroll bar first.
    rebuild();
}

// Compares calendar days in local time, so 00:10 and 23:50 of one day match, and a UTC moment is
// converted before it is compared.
bool EODDateSelector::_isSameDay(const QDateTime& a, const QDateTime& b) {
    return a.toLocalTime().date() == b.toLocalTime().date();
}

// 2592000 is 30 times 86400 seconds. With no clock change in between, 31 March at noon gives 1
// March, one day further back than the oldest tile, 2 March.
QDate EODDateSelector::earliestDay(const QDateTime& now) { return now.addSecs(-2592000).date(); }

// Does not call onDateSelected_, so the owner can call this from that callback without starting a
// loop. It rebuilds even for an unchanged day, which lets the strip notice that midnight has
// passed.
void EODDateSelector::setSelectedDate(const QDateTime& selected) {
    selected_ = selected;
    rebuild();
}

void EODDateSelector::scrollBy(int delta) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    // The target counts from where the strip is now, not from the earlier target. A second click
    // at 60, on the way from 0 to 200, heads for 260. Near an end the target is held at the limit,
    // so 100 less 200 gives 0.
    const int target = std::clamp(bar->value() + delta, bar->minimum(), bar->maximum());
    scrollAnim_->stop();
    scrollAnim_->setStartValue(bar->value());
    scrollAnim_->setEndValue(target);
    scrollAnim_->start();
}

// Reads back the properties that rebuild stores on the calendar tile, so these answers match its
// last run.
bool EODDateSelector::calendarHighlighted() const { return calendar_ && calendar_->property("highlighted").toBool(); }

QString EODDateSelector::calendarLabel() const { return calendar_ ? calendar_->property("label").toString() : QString(); }

void EODDateSelector::rebuild() {
    // Read before anything changes, so that the position can be put back at the end.
    const int keep = scroll_->horizontalScrollBar()->value();
    const QDateTime now = EODReportService::now();
    const bool firstBuild = row_ == nullptr;
    if (!row_) {
        row_ = new QWidget;
        row_->setObjectName(QStringLiteral("dayRow"));
        row_->setAttribute(Qt::WA_TranslucentBackground);
        rowLayout_ = new QHBoxLayout(row_);
        rowLayout_->setContentsMargins(0, 0, 0, 0);
        rowLayout_->setSpacing(6);
        // The scroll area takes ownership of the row here, which is why the row was created
        // without a parent.
        scroll_->setWidget(row_);
    }
    // The same day tiles stay while the strip still starts on the same day,
    // so their looks can change with their animation.
    const bool sameStart = !tiles_.isEmpty() && _isSameDay(tiles_.front()->day(), now);
    if (!sameStart) {
        // Deleting a widget also takes it out of rowLayout_, so the new tiles go into an empty
        // layout. The calendar tile is remade too, because it must come after the last day.
        qDeleteAll(tiles_);
        tiles_.clear();
        delete calendar_;
        calendar_ = nullptr;
        QPointer<EODDateSelector> self(this);
        for (int i = 0; i < kDays; ++i) {
            // Tile 0 is the current moment and tile 29 lies 2505600 seconds earlier.
            const QDateTime day = now.addSecs(-qint64(i) * 86400);
            auto tile = new EODDayTile(day, i == 0, row_);
            tile->onTap = [self](const QDateTime& d) {
                if (self && self->onDateSelected_) self->onDateSelected_(d);
            };
            rowLayout_->addWidget(tile);
            tiles_ << tile;
        }
        auto cal = new CalendarTile(row_);
        cal->setObjectName(QStringLiteral("calendarTile"));
        cal->setFixedWidth(60);
        cal->setCursor(Qt::PointingHandCursor);
        cal->onTap = [self] {
            if (self) self->openPicker();
        };
        auto c = new QVBoxLayout(cal);
        c->setContentsMargins(4, 8, 4, 8);
        c->setSpacing(2);
        auto icon = new QLabel(cal);
        icon->setObjectName(QStringLiteral("calendarIcon"));
        icon->setAlignment(Qt::AlignCenter);
        auto label = new QLabel(cal);
        label->setObjectName(QStringLiteral("calendarLabel"));
        label->setAlignment(Qt::AlignCenter);
        c->addWidget(icon);
        c->addWidget(label);
        rowLayout_->addWidget(cal);
        calendar_ = cal;
    }
    bool inStrip = false;
    for (EODDayTile* t : tiles_) {
        // Selected wins over today, so today's tile shows its thick border only while another day
        // is chosen. If no tile matches, inStrip stays false and the calendar tile shows the date
        // instead: on 31 March, a selected 1 March reads "1 Mar" there.
        const bool selected = _isSameDay(t->day(), selected_);
        inStrip = inStrip || selected;
        t->setLook(selected ? EODDayTile::Look::selected
                            : (t == tiles_.front() ? EODDayTile::Look::today : EODDayTile::Look::plain));
    }
    const bool highlighted = !inStrip;
    const QString label = highlighted ? ReportFigures::format(selected_, QStringLiteral("d MMM")) : QStringLiteral("Pick");
    calendar_->setProperty("highlighted", highlighted);
    calendar_->setProperty("label", label);
    calendar_->setStyleSheet(QStringLiteral("QFrame#calendarTile { background:%1; border:1px solid %2; border-radius:12px; }"
                                            " QLabel { color:%3; font-weight:600; background: transparent; border: none; }")
                                 .arg(highlighted ? indigo().name() : palette::css(palette::withAlpha(indigo(), 0.08)),
                                      indigo().name(), highlighted ? QStringLiteral("white") : indigo().name()));
    // Both labels are found by the object names given when the tile was made, and the result is
    // used directly, so a name changed there must be changed here too.
    calendar_->findChild<QLabel*>(QStringLiteral("calendarIcon"))
        ->setPixmap(calendarPixmap(highlighted ? QColor(Qt::white) : indigo(), 22));
    calendar_->findChild<QLabel*>(QStringLiteral("calendarLabel"))->setText(label);
    // Only kept tiles get their old scroll position back; after new ones are made, the saved
    // offset is not applied.
    if (!firstBuild && sameStart) scroll_->horizontalScrollBar()->setValue(keep);
}

// The limits come from the moment of opening, not from when the strip was last built.
void EODDateSelector::openPicker() {
    const QDateTime now = EODReportService::now();
    const QDate first = earliestDay(now), last = now.date(), shown = selected_.date();
    QPointer<EODDateSelector> self(this);
    DialogService::ask(
        this, {QStringLiteral("date"), QStringLiteral("Pick a day"), QString()},
        [self, first, last, shown](DialogService::Completion answer) {
            if (!self) return;
            DialogService::showDialog(self, new DayPicker(first, last, shown), std::move(answer));
        },
        [self, first, last](const QVariant& answer) {
            // An invalid answer means that no day was chosen, and the callback is not called. The
            // range is tested here as well as in the calendar, so whatever answer arrives is held
            // to the same days.
            if (!self || !answer.isValid()) return;
            const QDate d = answer.toDate();
            if (!d.isValid() || d < first || d > last) return;
            // Hands over local midnight of the day, whereas a tile hands over a time of day;
            // _isSameDay ignores the difference. The selection itself still waits for
            // setSelectedDate.
            if (self->onDateSelected_) self->onDateSelected_(QDateTime(d, QTime(0, 0)));
        });
}

}  // namespace app
