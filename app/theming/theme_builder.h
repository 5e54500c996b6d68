#pragma once
// Holds the interface's brightness for the whole application. The root
// creates one; its builder (by default AppTheme::apply) runs again at every
// change, so every open page takes the new look at once.

#include "app_theme.h"

#include <QObject>

#include <functional>

namespace app {

class ThemeBuilder : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<void(Brightness)>;

    // Starts dark and reads the stored choice before the first build.
    explicit ThemeBuilder(Builder builder = &AppTheme::apply, QObject* parent = nullptr);
    ~ThemeBuilder() override;

    // The live builder, or nullptr when there is none.
    static ThemeBuilder* of();

    Brightness brightness() const { return brightness_; }

    // Set the brightness and build again; nothing is stored.
    void makeLight();
    void makeDark();
    // "brightness_preference": exactly "light" (or nothing stored) gives
    // light, any other value dark.
    void getThemePref();

signals:
    void brightnessChanged(app::Brightness brightness);

private:
    void set(Brightness b);
    Builder builder_;
    Brightness brightness_ = Brightness::Dark;
};

}  // namespace app
