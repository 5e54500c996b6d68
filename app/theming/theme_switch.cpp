/*
 * Shows and changes the brightness held by the live ThemeBuilder, keeping no choice of its own. A
 * click goes to the builder, whose signal brings the switch up to date through refresh(), as
 * showing it does.
 */
#include "theme_switch.h"

#include "app_theme.h"
#include "services_and_utils/preference_hooks.h"
#include "theme_builder.h"

#include <QPainter>

namespace app {

ThemeSwitch::ThemeSwitch(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("themeSwitch"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Light theme"));
    if (auto* b = ThemeBuilder::of()) connect(b, &ThemeBuilder::brightnessChanged, this, &ThemeSwitch::refresh);
    refresh();
}

QSize ThemeSwitch::sizeHint() const { return {48, 28}; }

// Checked state is derived from the builder here and nowhere else.
void ThemeSwitch::refresh() {
    auto* b = ThemeBuilder::of();
    setChecked(b && b->brightness() == Brightness::Light);
    update();
}

void ThemeSwitch::showEvent(QShowEvent* event) {
    refresh();
    QAbstractButton::showEvent(event);
}

// Replaces the base class's own flip of the checked state: the wanted value is worked out first,
// because makeLight() or makeDark() can already change isChecked() through the signal.
void ThemeSwitch::nextCheckState() {
    const bool on = !isChecked();
    if (auto* b = ThemeBuilder::of()) on ? b->makeLight() : b->makeDark();
    // Stored even without a builder: the next start uses it.
    storePreferenceString(QStringLiteral("brightness_preference"), on ? QStringLiteral("light") : QStringLiteral("dark"));
    refresh();
}

void ThemeSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At 48 by 28 the track is 44 by 20 from (2, 4), and the knob is 24 across. Its x is 46 - 24 +
    // 2 = 24 when on and 0 when off, so it overhangs the track by 2 on its end yet stays inside
    // the widget.
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? AppTheme::brandGreen() : palette().color(QPalette::Mid));
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() + 4;
    const qreal x = isChecked() ? track.right() - d + 2 : track.left() - 2;
    p.setBrush(Qt::white);
    p.setPen(QPen(palette().color(QPalette::Mid), 0.8));
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
    if (hasFocus()) {
        p.setPen(QPen(AppTheme::brandGreen(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r + 2, r + 2);
    }
}

}  // namespace app
