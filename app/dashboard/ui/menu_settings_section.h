#pragma once
// The Settings section of the main menu: this computer's own choices
// (theme, sounds, printing, receipt text size and copies, the USB printer)
// and the tiles to the business settings, the Offline Center, the language
// and help, as the menu model lists them.

#include "dashboard/models/menu_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace app {

class Business;
class DeviceSettings;
class ToggleSwitch;

class MenuSettingsSection : public QWidget {
    Q_OBJECT
public:
    // `open` opens a tile's target; the settings object belongs to the page.
    MenuSettingsSection(const QList<MenuSettingsItem>& items, DeviceSettings* settings,
                        std::shared_ptr<const Business> business, std::function<void(const MenuTile&)> open,
                        QWidget* parent = nullptr);

    // The menu's printer operations.
    void selectUsbPrinter();
    void clearUsbPrinter();
    void testUsbPrint();

private:
    void refresh();
    QWidget* heading(const QString& text);
    QWidget* themeCard();
    QWidget* switchRow(const char* id, const QString& icon, const QString& title, const QString& subtitle,
                       std::function<bool()> value, std::function<void(bool)> set);
    QWidget* textSizeCard();
    QWidget* printerCard();
    QWidget* copiesCard();
    QWidget* tile(const MenuTile& tile);

    DeviceSettings* settings_;
    std::shared_ptr<const Business> business_;
    std::function<void(const MenuTile&)> open_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace app
