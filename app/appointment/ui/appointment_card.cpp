#include "appointment/ui/appointment_card.h"

#include "appointment/appointment_texts.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "users/user_model.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>

#include <algorithm>

namespace app {

using namespace appointmenttexts;

namespace appointment_card_cpp {

// The card's measures: its margins, the gap between its lines, an icon
// and the gap after it, the gap between the two times and between chips.
constexpr int kMarginX = 14, kMarginY = 12;
constexpr int kGap = 8;
constexpr int kIcon = 16, kIconGap = 6;
constexpr int kTimesGap = 12;
constexpr int kChipGap = 6;
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kChipFill(0, 173, 48, 26);
const QColor kChipText(0x00, 0x7A, 0x22);
constexpr int kChipRadius = 8;
const QMargins kChipPadding(8, 2, 8, 2);

QFont sized(const QFont& base, qreal points, int weight) {
    QFont f = base;
    f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// A plain label's flags: its alignment, wrapped or not.
int labelFlags(Qt::Alignment alignment, bool wrap) { return int(alignment) | (wrap ? int(Qt::TextWordWrap) : 0); }

// What a plain QLabel of this text answers: its height at a width when it
// wraps, else its preferred size (an empty label one line of its font).
QSize preferred(FormattedText& t) {
    if (t.text().isEmpty()) {
        const QFontMetrics fm(t.font());
        return {fm.averageCharWidth(), fm.lineSpacing()};
    }
    return t.size(2000);
}
int heightAt(FormattedText& t, int width) {
    if (t.text().isEmpty() || !(t.flags() & Qt::TextWordWrap)) return preferred(t).height();
    return t.size(width).height();
}

// The sizes a box layout gives items whose smallest sizes do not fit in
// `space` (spacing already taken off): as Qt's layout engine hands them
// out, the biggest giving up pixels first until all fit.
std::vector<int> shrunk(const std::vector<int>& minimums, int space) {
    std::vector<int> sorted = minimums;
    std::sort(sorted.begin(), sorted.end());
    const int count = int(sorted.size());
    int sum = 0, index = 0, used = 0, current = 0;
    while (index < count && used < space) {
        current = sorted[size_t(index)];
        used = sum + current * (count - index);
        sum += current;
        ++index;
    }
    --index;
    const int items = count - index;
    const int deficit = used - space;
    const int perItem = deficit / items, remainder = deficit % items;
    const int maximum = current - perItem;
    std::vector<int> out;
    int rest = 0;
    for (int m : minimums) {
        int most = maximum;
        rest += remainder;
        if (rest >= items) {
            --most;
            rest -= items;
        }
        out.push_back(std::min(m, most));
    }
    return out;
}

// An icon as a label of that pixmap shows it.
QPixmap iconPixmap(icons::Glyph glyph, qreal dpr) {
    const QString key = QStringLiteral("tavu-card-icon:%1@%2").arg(int(glyph)).arg(dpr);
    QPixmap shown;
    if (QPixmapCache::find(key, &shown)) return shown;
    shown = QIcon(icons::pixmap(glyph, kGrey, kIcon)).pixmap(QSize(kIcon, kIcon), dpr);
    QPixmapCache::insert(key, shown);
    return shown;
}

}  // namespace appointment_card_cpp

using namespace appointment_card_cpp;

PillLabel::PillLabel(const QString& text, const QColor& fill, const QColor& textColor, qreal points, QFont::Weight weight,
                     int radius, const QMargins& padding, QWidget* parent)
    : WrapLabel(text, parent), fill_(fill), textColor_(textColor), radius_(radius) {
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPointSizeF(points);
    f.setWeight(weight);
    setFont(f);
    setContentsMargins(padding);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillLabel::paint(QPainter& p, const QRect& rect, FormattedText& text, const QColor& fill, const QColor& textColor,
                      int radius, const QMargins& padding) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const qreal r = std::min<qreal>(radius, rect.height() / 2.0);
    p.drawRoundedRect(QRectF(rect), r, r);
    p.restore();
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setPen(textColor);
    text.draw(&p, rect.marginsRemoved(padding));
    p.restore();
}

void PillLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    text_.set(text(), font(), Qt::AlignCenter);
    paint(p, rect(), text_, fill_, textColor_, radius_, contentsMargins());
}

StatusBadge::StatusBadge(const std::optional<QString>& status, QWidget* parent)
    : PillLabel(badgeFor(status).label, QColor::fromRgba(badgeFor(status).background), QColor::fromRgba(badgeFor(status).text),
                8.5, QFont::DemiBold, 10, QMargins(10, 3, 10, 3), parent) {
    setObjectName(QStringLiteral("statusBadge"));
    const BadgeLook look = badgeFor(status);
    setProperty("background", QColor::fromRgba(look.background).name(QColor::HexArgb));
    setProperty("textColor", QColor::fromRgba(look.text).name(QColor::HexArgb));
}

AppointmentCard::AppointmentCard(AppointmentModel appointment, std::function<void()> tap, QWidget* parent)
    : QFrame(parent), a_(std::move(appointment)), tap_(std::move(tap)) {
    setObjectName(QStringLiteral("appointmentCard"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QString name = a_.customer && !a_.customer->name.isEmpty() ? a_.customer->name : QStringLiteral("Customer");
    const int wrapped = labelFlags(Qt::AlignLeft | Qt::AlignVCenter, true);
    const int oneLine = labelFlags(Qt::AlignLeft | Qt::AlignVCenter, false);
    name_.text.set(name, font(), wrapped);
    hasPhone_ = a_.customer && a_.customer->phoneNumber && !a_.customer->phoneNumber->isEmpty();
    if (hasPhone_) {
        phone_.text.set(*a_.customer->phoneNumber, font(), wrapped);
        phone_.color = kGrey;
    }
    badge_ = new StatusBadge(a_.status, this);
    time_.text.set(timeText(), font(), oneLine);
    hasDuration_ = a_.totalDurationMinutes.has_value();
    if (hasDuration_) {
        duration_.text.set(a_.formattedDuration(), font(), oneLine);
        duration_.color = kGrey;
    }
    for (const auto& s : a_.services) {
        const QString label = s && s->product && !s->product->name.isEmpty() ? s->product->name : QStringLiteral("Service");
        chips_.push_back(Chip{FormattedText(label, font(), Qt::AlignCenter), {}});
    }
    hasStaff_ = a_.assignedStaff != nullptr;
    if (hasStaff_) {
        const QString staff = a_.assignedStaff->user && !a_.assignedStaff->user->name.isEmpty() ? a_.assignedStaff->user->name
                                                                                                 : QStringLiteral("Unassigned");
        staff_.text.set(QStringLiteral("Staff: ") + staff, font(), wrapped);
        staff_.color = kGrey;
    }
    hasPrice_ = a_.totalPrice.has_value();
    if (hasPrice_) {
        price_.text.set(amount(a_.currencySymbol(), *a_.totalPrice), font(), labelFlags(Qt::AlignRight, true));
        price_.color = QColor(0x00, 0xAD, 0x30);
    }
    // The texts read by assistive tools, as the labels were.
    QStringList words{name};
    if (hasPhone_) words << phone_.text.text();
    words << badge_->text() << time_.text.text();
    if (hasDuration_) words << duration_.text.text();
    for (const Chip& c : chips_) words << c.text.text();
    if (hasStaff_) words << staff_.text.text();
    if (hasPrice_) words << price_.text.text();
    setAccessibleName(name);
    setAccessibleDescription(words.mid(1).join(QLatin1Char('\n')));
}

void AppointmentCard::updateFonts() const {
    // In the card's font as it is now (inherited once the card is in the
    // list), sized and weighted as each label was.
    const QFont base = font();
    auto refont = [](FormattedText& t, const QFont& f) { t.set(t.text(), f, t.flags()); };
    refont(name_.text, sized(base, 12, 700));
    if (hasPhone_) refont(phone_.text, sized(base, 10, 400));
    refont(time_.text, sized(base, 10, 500));
    if (hasDuration_) refont(duration_.text, sized(base, 10, 400));
    for (Chip& c : chips_) refont(c.text, sized(base, 9, QFont::Medium));
    if (hasStaff_) refont(staff_.text, sized(base, 10, 400));
    if (hasPrice_) refont(price_.text, sized(base, 12, 700));
}

int AppointmentCard::place(int width, bool apply) const {
    // As the card's layouts placed them: a column of lines inside the
    // margins, kGap apart: the name (and phone) beside the badge at the top
    // right, the divider, the start time and the duration behind their
    // icons, the service chips wrapping from line to line, the staff behind
    // its icon, the price at the right. A text is as tall as it wraps at its
    // width, and a line's icon sits at its top.
    updateFonts();
    const int x = kMarginX;
    const int column = std::max(0, width - 2 * kMarginX);
    int y = kMarginY;

    const QSize badge = badge_->sizeHint();
    const int who = std::max(0, column - badge.width() - kGap);
    const int nameHeight = heightAt(name_.text, who);
    const int phoneHeight = hasPhone_ ? heightAt(phone_.text, who) : 0;
    const int top = std::max(hasPhone_ ? nameHeight + kGap + phoneHeight : nameHeight, badge.height());
    if (apply) {
        // Alone in its column the name takes the line's height.
        name_.rect = QRect(x, y, who, hasPhone_ ? nameHeight : top);
        if (hasPhone_) phone_.rect = QRect(x, y + nameHeight + kGap, who, phoneHeight);
        badge_->setGeometry(x + column - badge.width(), y, badge.width(), std::min(top, badge.height()));
    }
    y += top + kGap;
    if (apply) divider_ = QRect(x, y, column, 1);
    y += 1 + kGap;

    // Each time as wide as its text behind its icon; the line as tall as
    // the taller. Too narrow for both, the wider gives way.
    const QSize time = preferred(time_.text);
    const QSize duration = hasDuration_ ? preferred(duration_.text) : QSize();
    const int when = std::max({kIcon, time.height(), duration.height()});
    int timeRow = kIcon + kIconGap + time.width();
    int durationRow = hasDuration_ ? kIcon + kIconGap + duration.width() : 0;
    if (hasDuration_ && timeRow + kGap + kTimesGap + durationRow > column) {
        const std::vector<int> sizes = shrunk({timeRow, kTimesGap, durationRow, 0}, column - kGap);
        timeRow = sizes[0];
        durationRow = sizes[2];
    }
    if (apply) {
        clock_.rect = QRect(x, y, kIcon, kIcon);
        time_.rect = QRect(x + kIcon + kIconGap, y, std::max(0, timeRow - kIcon - kIconGap), when);
        if (hasDuration_) {
            const int at = x + timeRow + kGap + kTimesGap;
            hourglass_.rect = QRect(at, y, kIcon, kIcon);
            duration_.rect = QRect(at + kIcon + kIconGap, y, std::max(0, durationRow - kIcon - kIconGap), when);
        }
    }
    y += when;

    if (!chips_.empty()) {
        // Left to right, a chip that does not fit starting the next line.
        y += kGap;
        int cx = 0, cy = 0, line = 0;
        for (Chip& c : chips_) {
            const QSize size = preferred(c.text).grownBy(kChipPadding);
            if (cx + size.width() > column && line > 0) {
                cx = 0;
                cy += line + kChipGap;
                line = 0;
            }
            if (apply) c.rect = QRect(QPoint(x + cx, y + cy), size);
            cx += size.width() + kChipGap;
            line = std::max(line, size.height());
        }
        y += cy + line;
    }
    if (hasStaff_) {
        y += kGap;
        const int textWidth = std::max(0, column - kIcon - kIconGap);
        const int staff = std::max(kIcon, heightAt(staff_.text, textWidth));
        if (apply) {
            person_.rect = QRect(x, y, kIcon, kIcon);
            staff_.rect = QRect(x + kIcon + kIconGap, y, textWidth, staff);
        }
        y += staff;
    }
    if (hasPrice_) {
        y += kGap;
        const int price = heightAt(price_.text, column);
        if (apply) price_.rect = QRect(x, y, column, price);
        y += price;
    }
    return y + kMarginY;
}

int AppointmentCard::heightForWidth(int width) const { return place(width, false); }

void AppointmentCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    place(width(), true);
}

void AppointmentCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.setBrush(palette().base());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillRect(divider_, QColor(0xEE, 0xEE, 0xEE));
    p.restore();
    // Each text as its label drew it: in its colour, within its rectangle.
    const QColor textColor = palette().color(QPalette::WindowText);
    auto text = [&](Text& t) {
        p.save();
        p.setClipRect(t.rect, Qt::IntersectClip);
        p.setPen(t.color.isValid() ? t.color : textColor);
        t.text.draw(&p, t.rect);
        p.restore();
    };
    text(name_);
    if (hasPhone_) text(phone_);
    text(time_);
    if (hasDuration_) text(duration_);
    for (Chip& c : chips_) PillLabel::paint(p, c.rect, c.text, kChipFill, kChipText, kChipRadius, kChipPadding);
    if (hasStaff_) text(staff_);
    if (hasPrice_) text(price_);
    const qreal dpr = devicePixelRatioF();
    auto icon = [&](const Icon& i) {
        const QPixmap pm = iconPixmap(i.glyph, dpr);
        const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                             (QSizeF(pm.size()) / pm.devicePixelRatio()).toSize(), i.rect);
        p.drawPixmap(at.topLeft(), pm);
    };
    icon(clock_);
    if (hasDuration_) icon(hourglass_);
    if (hasStaff_) icon(person_);
}

QString AppointmentCard::timeText() const { return cardTime(a_.scheduledStartDateTime(), appointmenttexts::now()); }

void AppointmentCard::mouseReleaseEvent(QMouseEvent* event) {
    if (tap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap_();
}

}  // namespace app
