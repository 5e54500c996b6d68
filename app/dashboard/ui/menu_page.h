#pragma once
// The main menu, the last page of the home pages: the profile, the open
// business, the management tiles the acting person may use, the installed
// modules, this computer's settings, the about links, and sign-in or
// sign-out at the bottom. With neither the internet nor the local network
// it shows the reduced offline menu; the choice is made each time the page
// is shown or rebuilt.

#include "dashboard/device_settings.h"
#include "dashboard/models/menu_model.h"
#include "language/retranslatable.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace app {

class OnlyWhenLoggedIn;
class ProceedButton;

class MenuPage : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit MenuPage(bool showBackButton, QWidget* parent = nullptr);

    bool showBackButton() const { return showBack_; }
    bool showsOfflineMenu() const { return content_.offline; }
    const MenuContent& content() const { return content_; }
    QLineEdit* searchField() const { return search_; }
    DeviceSettings* deviceSettings() { return &settings_; }
    OnlyWhenLoggedIn* bottomActions() const { return guard_; }

    // Builds again from the current business, rights and connection.
    void rebuild();
    // The texts of the current language.
    void retranslate() override;
    // Opens a tile's target page, or its web link.
    void openTile(const MenuTile& tile);
    void showSignOutConfirmation();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MenuInputs inputs() const;
    void buildSections();
    QWidget* buildOnlinePage();
    QWidget* buildOfflinePage();
    OnlyWhenLoggedIn* buildBottomActions();
    QWidget* sectionTitle(const QString& text);

    bool showBack_;
    DeviceSettings settings_;
    MenuContent content_;
    QStackedLayout* pages_ = nullptr;
    QWidget* online_ = nullptr;
    QPointer<QWidget> offline_;
    QLineEdit* search_ = nullptr;
    QWidget* sections_ = nullptr;
    QVBoxLayout* sectionsColumn_ = nullptr;
    OnlyWhenLoggedIn* guard_ = nullptr;
    QPointer<QWidget> addBusiness_;
    QPointer<ProceedButton> signIn_, addBusinessButton_, signOut_;
};

}  // namespace app
