/*
 * Asks how this computer is to be used and saves the answer. The constructor makes one card per
 * mode; a click on a card calls select, which keeps the choice in selected_ and marks that card
 * alone. _onContinue saves the choice and then either reports to the callback given by the creator
 * or, without one, opens the next page itself. layoutCards arranges the cards in one or two
 * columns and is called again on each resize.
 */
#include "mode_selection_view.h"
#include "language/locale_controller.h"

#include "auth/auth_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "pos_mode/widgets/mode_option_card.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/proceed_button.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

ModeSelectionView::ModeSelectionView(std::function<void()> onModeSelected, QWidget* parent)
    : QWidget(parent), onModeSelected_(std::move(onModeSelected)) {
    setObjectName(QStringLiteral("modeSelectionView"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto content = new QWidget;
    scroll->setWidget(content);
    auto centre = new QHBoxLayout(content);
    auto columnBox = new QWidget(content);
    columnBox->setMaximumWidth(1000);
    centre->addWidget(columnBox);
    auto column = new QVBoxLayout(columnBox);
    column->setSpacing(14);

    auto logo = new QLabel(columnBox);
    const QPixmap pm = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo.png")).load();
    // An image that fails to load is left out, while the fixed height below still reserves its
    // space.
    if (!pm.isNull()) logo->setPixmap(pm.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedHeight(120);
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    auto welcome = new QLabel(QStringLiteral("Welcome to Devid Avererud Adurave"), columnBox);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setStyleSheet(QStringLiteral("font-size:22pt;font-weight:bold;"));
    column->addWidget(welcome);
    auto ask = new QLabel(QStringLiteral("How would you like to use this application?"), columnBox);
    ask->setAlignment(Qt::AlignCenter);
    ask->setStyleSheet(QStringLiteral("color:grey;"));
    column->addWidget(ask);

    cardBox_ = new QWidget(columnBox);
    // The grid installs itself as the layout of cardBox_, which is where layoutCards finds it. It
    // stays empty until that method fills it.
    new QGridLayout(cardBox_);
    column->addWidget(cardBox_);
    struct Spec { DesktopMode mode; QString title; const char* subtitle; QString description; icons::Glyph icon; const char* badge; };
    const Spec specs[] = {
        {DesktopMode::standard, QStringLiteral("Default Mode"), "The standard Korvo experience",
         QStringLiteral("Similar user experience as mobile. Please note that login credentials will be persisted. Please only choose this mode on your personal PC."),
         icons::Glyph::Person, "Recommended"},
        {DesktopMode::pos, QStringLiteral("POS Mode"), "Multi-operator point of sale",
         QStringLiteral("Perfect for businesses where the person using the PC is always changing (Many sales people, many receptionists, many waiters or customers all touching the same PC)"),
         icons::Glyph::PointOfSale, "For Shared PCs"},
        {DesktopMode::kiosk, translation().kioskMode(), "Customer self-service ordering",
         QStringLiteral("Turn this PC into a customer-facing kiosk. Customers can browse products and place orders themselves without staff assistance."),
         icons::Glyph::Business, "Self-Service"},
        {DesktopMode::lan, QStringLiteral("LAN-Client Mode"), "Fully offline local network",
         QStringLiteral("Choose this if you currently have a server-client setup."), icons::Glyph::Wifi, "Coming Soon"},
    };
    for (const Spec& s : specs) {
        // The lambda needs its own copy of the mode: s refers into specs, a local array that is
        // gone by the time a card is clicked.
        const DesktopMode mode = s.mode;
        auto card = new ModeOptionCard({s.title, QString::fromUtf8(s.subtitle), s.description,
                                        QString::fromUtf8(s.badge), s.icon, false, [this, mode] { select(mode); }},
                                       cardBox_);
        // The order of this list decides where each card stands in the grid.
        cards_.append({mode, card});
    }

    continue_ = new ProceedButton({.label = translation().continueText(), .onTap = [this] { _onContinue(); }}, columnBox);
    continue_->setObjectName(QStringLiteral("modeContinue"));
    column->addWidget(continue_, 0, Qt::AlignHCenter);
    auto later = new QLabel(QStringLiteral("You can change this later in Settings"), columnBox);
    later->setAlignment(Qt::AlignCenter);
    later->setStyleSheet(QStringLiteral("color:grey;font-size:11px;"));
    column->addWidget(later);
    column->addStretch();
    // This has to come after the cards and the button are in place, because layoutCards works on
    // both.
    layoutCards();
}

void ModeSelectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCards();
}

void ModeSelectionView::layoutCards() {
    // A width of exactly 900 still gives one column.
    const bool two = width() > 900;
    // On the first call the grid is empty, so the counts differ and the cards are placed even if
    // twoColumns_ already equals two. Later calls return here until the width crosses the limit.
    if (two == twoColumns_ && cardBox_->layout()->count() == cards_.size()) return;
    twoColumns_ = two;
    auto grid = static_cast<QGridLayout*>(cardBox_->layout());
    // The card at index 3 goes to row 1, column 1 with two columns, and to row 3, column 0 with
    // one. Removing a card first gives up its old cell, so the grid keeps one item per card and
    // the count tested above stays right.
    for (int i = 0; i < cards_.size(); ++i) {
        grid->removeWidget(cards_[i].second);
        grid->addWidget(cards_[i].second, two ? i / 2 : i, two ? i % 2 : 0);
    }
    if (two) continue_->setFixedWidth(300);
    else {
        // setFixedWidth sets the minimum as well as the maximum, so both have to be undone.
        continue_->setMinimumWidth(0);
        continue_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // With an empty alignment the button fills the width of the column; with AlignHCenter it keeps
    // its 300 pixels in the middle.
    continue_->parentWidget()->layout()->setAlignment(continue_, two ? Qt::AlignHCenter : Qt::Alignment());
}

void ModeSelectionView::select(DesktopMode mode) {
    selected_ = mode;
    for (auto& [m, card] : cards_) card->setSelected(m == mode);
}

void ModeSelectionView::_onContinue() {
    // selected_ is empty until a card has been clicked, so no mode is saved by default.
    if (!selected_) {
        CommunicationServices::showWarningToast(QStringLiteral("Please select a mode"));
        return;
    }
    const DesktopMode mode = *selected_;
    qDebug().noquote() << "MODE_SELECT: saving" << desktopModeDebugText(mode);
    saving_ = true;
    continue_->setBusy(true);
    const DbStatus saved = DesktopModeService::instance().setMode(mode);
    auto done = [this] {
        saving_ = false;
        continue_->setBusy(false);
    };
    // After a failed save the page stays, with the choice still marked and the button free for
    // another try.
    if (!saved.ok()) {
        CommunicationServices::showErrorToast(QStringLiteral("Failed to save mode: ") + saved.error);
        done();
        return;
    }
    if (onModeSelected_) {
        qDebug().noquote() << "MODE_SELECT: reporting to the gate";
        // The callback may replace and destroy this page. done touches members, so it runs only if
        // the page is still there.
        QPointer<ModeSelectionView> self(this);
        onModeSelected_();
        if (self) done();
        return;
    }
    QWidget* next = nullptr;
    // POS and kiosk go to pairing whether or not anyone is signed in; the other modes go by the
    // sign-in state.
    if (mode == DesktopMode::pos || mode == DesktopMode::kiosk) next = new DevicePairingView(mode);
    else if (AuthService::isSignedIn()) next = PageFactory::create(pages::kAllMyBusinessesView);
    else next = PageFactory::create(pages::kLoginPage, {{QStringLiteral("closable"), true}});
    qDebug().noquote() << "MODE_SELECT: leaving for" << next->metaObject()->className();
    // The busy state is cleared before the page is replaced, while its members are still there to
    // use.
    done();
    NavigationService::pushReplacement(this, next);
}

}  // namespace app
