#pragma once
// The light/dark switch: on means light. It shows the brightness of the live
// ThemeBuilder (off when there is none) and stores every change.

#include "widgets/toggle_switch.h"

namespace app {

class ThemeSwitch : public ToggleSwitch {
    Q_OBJECT
public:
    explicit ThemeSwitch(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
};

}  // namespace app
