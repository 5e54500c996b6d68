/*
 * Keeps one brightness value and passes it to the build function, then to listeners. The most
 * recently constructed object is the one that of() returns.
 */
#include "theme_builder.h"

#include "services_and_utils/support/preference_hooks.h"

#include <QPointer>

namespace app {

namespace {
QPointer<ThemeBuilder>& currentThemeBuilder() {
    static QPointer<ThemeBuilder> b;
    return b;
}
}  // namespace

ThemeBuilder::ThemeBuilder(Builder builder, QObject* parent) : QObject(parent), builder_(std::move(builder)) {
    currentThemeBuilder() = this;
    getThemePref();
}

ThemeBuilder::~ThemeBuilder() {
    // A newer object may have taken the slot, and must not be cleared by an older one's end.
    if (currentThemeBuilder() == this) currentThemeBuilder() = nullptr;
}

ThemeBuilder* ThemeBuilder::of() { return currentThemeBuilder().data(); }

void ThemeBuilder::makeLight() { set(Brightness::Light); }
void ThemeBuilder::makeDark() { set(Brightness::Dark); }

void ThemeBuilder::getThemePref() {
    const QString stored = preferenceString(QStringLiteral("brightness_preference")).value_or(QStringLiteral("light"));
    set(stored == QLatin1String("light") ? Brightness::Light : Brightness::Dark);
}

void ThemeBuilder::set(Brightness b) {
    const bool changed = b != brightness_;
    brightness_ = b;
    // The build runs even when the value is the same, so the first one happens in any case;
    // listeners hear only real changes, after the build.
    if (builder_) builder_(b);
    if (changed) emit brightnessChanged(b);
}

}  // namespace app
