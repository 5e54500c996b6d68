#include "dashboard/ui/menu_settings_section.h"

#include "bluetooth/ui/usb_printer_dialogs.h"
#include "bluetooth/ui/usb_printer_setup_guide.h"
#include "bluetooth/services/usb_print_service.h"
#include "business/business.h"
#include "dashboard/device_settings.h"
#include "dashboard/ui/menu_tile_button.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/page_names.h"
#include "theming/theme_builder.h"
#include "widgets/theme_switch.h"
#include "widgets/card.h"
#include "theming/icons.h"
#include "widgets/toggle_switch.h"
#include "theming/widget_colors.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {


QLabel* settingsBold(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* settingsMuted(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setProperty("muted", true);
    return l;
}

// Icon badge, title and subtitle, then whatever the caller adds at the end.
QHBoxLayout* settingsRow(QWidget* card, const QString& icon, const QString& title, QLabel** subtitleOut,
                       const QString& subtitle) {
    auto row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(menuIconBadge(icon, card));
    auto texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(settingsBold(title, card));
    auto sub = settingsMuted(subtitle, card);
    texts->addWidget(sub);
    if (subtitleOut) *subtitleOut = sub;
    row->addLayout(texts, 1);
    return row;
}

Card* settingsCard(QWidget* parent, QVBoxLayout** column) {
    auto card = new Card(parent);
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(14, 10, 14, 10);
    c->setSpacing(8);
    *column = c;
    return card;
}

QPushButton* settingsStep(icons::Glyph glyph, QWidget* parent, const char* name) {
    auto b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(36, 36);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icons::icon(glyph, widgets::brandGreen(), 18));
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0; border-radius: 18px; }"));
    return b;
}

QLabel* settingsValueBox(QWidget* parent, const char* name) {
    auto l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(40);
    l->setStyleSheet(QStringLiteral("QLabel { border: 1px solid palette(mid); border-radius: 6px; padding: 4px 8px; }"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A disabled step button, or one only drawn faded, looks the same.
void settingsFade(QPushButton* b, bool faded) {
    auto* effect = b->graphicsEffect();
    if (faded && !effect) {
        auto* opacity = new QGraphicsOpacityEffect(b);
        opacity->setOpacity(0.4);
        b->setGraphicsEffect(opacity);
    } else if (!faded && effect) {
        b->setGraphicsEffect(nullptr);
    }
}

MenuTile settingsTile(const QString& id, const QString& title, const QString& subtitle, const QString& icon,
                      const char* page, QVariantMap args = {}) {
    args.insert(QStringLiteral("title"), title);
    return {id, title, subtitle, icon, QString::fromLatin1(page), args, {}};
}

}  // namespace

MenuSettingsSection::MenuSettingsSection(const QList<MenuSettingsItem>& items, DeviceSettings* settings,
                                         std::shared_ptr<const Business> business,
                                         std::function<void(const MenuTile&)> open, QWidget* parent)
    : QWidget(parent), settings_(settings), business_(std::move(business)), open_(std::move(open)) {
    setObjectName(QStringLiteral("menuSettingsSection"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto& t = translation();
    using S = MenuSettingsItem;
    for (S item : items) {
        switch (item) {
        case S::appPreferencesHeading: column->addWidget(heading(t.appPreferences())); break;
        case S::generalHeading: column->addWidget(heading(t.general())); break;
        case S::theme: column->addWidget(themeCard()); break;
        case S::startUpTune:
            column->addWidget(switchRow("startUpTune", "alarm", t.startUpTune(), t.playTheMelodyEveryTimeTheAppStarts(),
                                        [this] { return settings_->values().playSound; },
                                        [this](bool on) { settings_->setPlaySound(on); }));
            break;
        case S::scanSounds:
            column->addWidget(switchRow("scanSounds", "scan", t.scanSounds(), t.scanSoundsDescription(),
                                        [this] { return settings_->values().playScanSound; },
                                        [this](bool on) { settings_->setPlayScanSound(on); }));
            break;
        case S::receiptTextSize: column->addWidget(textSizeCard()); break;
        case S::usbPrinter: column->addWidget(printerCard()); break;
        case S::printConfirmation:
            column->addWidget(switchRow("printConfirmation", "print", t.showPrintConfirmationDialog(),
                                        t.showPrintConfirmationDialogDescription(),
                                        [this] { return settings_->values().showPrintConfirmation; },
                                        [this](bool on) { settings_->setShowPrintConfirmation(on); }));
            break;
        case S::disablePrinting:
            column->addWidget(switchRow("disablePrinting", "print", QStringLiteral("Disable Printing on This Device"),
                                        QStringLiteral("Skips automatic printing at the end of the order"),
                                        [this] { return settings_->values().disablePrinting; },
                                        [this](bool on) { settings_->setDisablePrinting(on); }));
            break;
        case S::deviceReceiptCopies: column->addWidget(copiesCard()); break;
        case S::businessSettings:
            column->addWidget(tile(settingsTile("businessSettings", t.businessSettings(), t.manageYourBusinessSettings(),
                                                "settings", pages::kBusinessSettingsView)));
            break;
        case S::updateBusinessDetails: {
            MenuTile edit = settingsTile("updateBusinessDetails", QStringLiteral("Update Business Details"),
                                         QStringLiteral("Edit logo, contact info, and social links"), "business",
                                         pages::kEditBusinessView, {{"business", QVariant::fromValue(business_)}});
            // Without an open business the tile does nothing.
            if (!business_) edit.page.clear();
            column->addWidget(tile(edit));
            break;
        }
        case S::offlineCenter:
            column->addWidget(tile(settingsTile("offlineCenter", t.offlineCenter(), t.viewPendingUploadsAndSyncStatus(),
                                                "sync", pages::kOfflineCenterView)));
            break;
        case S::changeLanguage:
            column->addWidget(tile(settingsTile("changeLanguage", t.changeLanguage(), t.tapHereToSelectLanguage(),
                                                "language", pages::kLanguagePage)));
            break;
        case S::helpAndSupport:
            column->addWidget(tile(settingsTile("helpAndSupport", t.helpAndSupport(), t.getHelpAndSupport(), "help",
                                                pages::kContactUsPage)));
            break;
        }
    }
    settings_->setBusinessCopyCount(business_ ? business_->receiptCopyCount : std::nullopt);
    connect(settings_, &DeviceSettings::changed, this, &MenuSettingsSection::refresh);
    refresh();
}

void MenuSettingsSection::refresh() {
    for (auto& r : refreshers_) r();
}

QWidget* MenuSettingsSection::heading(const QString& text) {
    auto l = new QLabel(text.toUpper(), this);
    l->setObjectName(QStringLiteral("settingsHeading"));
    l->setProperty("muted", true);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 0.85);
    f.setLetterSpacing(QFont::PercentageSpacing, 108);
    l->setFont(f);
    l->setContentsMargins(4, 6, 0, 0);
    return l;
}

QWidget* MenuSettingsSection::themeCard() {
    QVBoxLayout* column;
    auto card = settingsCard(this, &column);
    card->setObjectName(QStringLiteral("themeCard"));
    auto top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(menuIconBadge(QStringLiteral("palette"), card));
    top->addWidget(settingsBold(translation().theme(), card), 1);
    column->addLayout(top);
    auto row = new QHBoxLayout;
    row->addStretch(1);
    auto darkIcon = new QLabel(card);
    darkIcon->setPixmap(icons::pixmap(icons::Glyph::DarkMode, palette().color(QPalette::WindowText), 18));
    auto dark = new QLabel(translation().dark(), card);
    dark->setObjectName(QStringLiteral("themeDarkLabel"));
    auto light = new QLabel(translation().light(), card);
    light->setObjectName(QStringLiteral("themeLightLabel"));
    auto lightIcon = new QLabel(card);
    lightIcon->setPixmap(icons::pixmap(icons::Glyph::LightMode, palette().color(QPalette::WindowText), 18));
    row->addWidget(darkIcon);
    row->addWidget(dark);
    row->addSpacing(10);
    row->addWidget(new ThemeSwitch(card));
    row->addSpacing(10);
    row->addWidget(light);
    row->addWidget(lightIcon);
    row->addStretch(1);
    column->addLayout(row);
    auto bold = [dark, light] {
        const bool isLight = ThemeBuilder::of() && ThemeBuilder::of()->brightness() == Brightness::Light;
        QFont fd = dark->font(), fl = light->font();
        fd.setBold(!isLight);
        fl.setBold(isLight);
        dark->setFont(fd);
        light->setFont(fl);
    };
    bold();
    if (auto* b = ThemeBuilder::of()) connect(b, &ThemeBuilder::brightnessChanged, card, bold);
    return card;
}

QWidget* MenuSettingsSection::switchRow(const char* id, const QString& icon, const QString& title,
                                        const QString& subtitle, std::function<bool()> value,
                                        std::function<void(bool)> set) {
    QVBoxLayout* column;
    auto card = settingsCard(this, &column);
    card->setObjectName(QStringLiteral("setting_") + QLatin1String(id));
    auto row = settingsRow(card, icon, title, nullptr, subtitle);
    auto toggle = new ToggleSwitch(card);
    toggle->setObjectName(QStringLiteral("switch_") + QLatin1String(id));
    toggle->setAccessibleName(title);
    row->addWidget(toggle);
    column->addLayout(row);
    connect(toggle, &QAbstractButton::clicked, this, [toggle, value, set] {
        const bool wanted = toggle->isChecked();
        // The switch shows the stored value; it moves once the setting has it.
        toggle->setChecked(value());
        set(wanted);
    });
    refreshers_.push_back([toggle, value] { toggle->setChecked(value()); });
    return card;
}

QWidget* MenuSettingsSection::textSizeCard() {
    const auto& t = translation();
    QVBoxLayout* column;
    auto card = settingsCard(this, &column);
    card->setObjectName(QStringLiteral("receiptTextSizeCard"));
    auto row = settingsRow(card, QStringLiteral("text_size"), t.receiptTextSize(), nullptr, t.receiptTextSizeDescription());
    auto minus = settingsStep(icons::Glyph::Minus, card, "textSizeMinus");
    auto value = settingsValueBox(card, "textSizeValue");
    auto plus = settingsStep(icons::Glyph::Plus, card, "textSizePlus");
    row->addWidget(minus);
    row->addWidget(value);
    row->addWidget(plus);
    column->addLayout(row);
    connect(minus, &QPushButton::clicked, this, [this] { settings_->stepTextSize(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { settings_->stepTextSize(+1); });
    refreshers_.push_back([this, minus, value, plus] {
        value->setText(QString::number(settings_->values().receiptTextSize));
        minus->setEnabled(settings_->canDecreaseTextSize());
        plus->setEnabled(settings_->canIncreaseTextSize());
        settingsFade(minus, !minus->isEnabled());
        settingsFade(plus, !plus->isEnabled());
    });
    return card;
}

QWidget* MenuSettingsSection::printerCard() {
    const auto& t = translation();
    QVBoxLayout* column;
    auto card = settingsCard(this, &column);
    card->setObjectName(QStringLiteral("usbPrinterCard"));
    QLabel* printerName = nullptr;
    auto top = settingsRow(card, QStringLiteral("usb"), t.usbPrinter(), &printerName, QString());
    printerName->setObjectName(QStringLiteral("usbPrinterName"));
    column->addLayout(top);
    auto buttons = new QHBoxLayout;
    auto select = new QPushButton(card);
    select->setObjectName(QStringLiteral("selectPrinterButton"));
    select->setIcon(icons::icon(icons::Glyph::Search, widgets::brandGreen(), 16));
    auto test = new QPushButton(t.testPrint(), card);
    test->setObjectName(QStringLiteral("testPrintButton"));
    test->setProperty("primary", true);
    test->setIcon(icons::icon(icons::Glyph::Print, Qt::white, 16));
    buttons->addWidget(select, 1);
    buttons->addWidget(test, 1);
    column->addLayout(buttons);
    auto clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    auto clear = new QPushButton(QStringLiteral("Clear selection"), card);
    clear->setObjectName(QStringLiteral("clearPrinterButton"));
    clear->setFlat(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 2px; }")
                             .arg(widgets::errorRed().name()));
    clearRow->addWidget(clear);
    column->addLayout(clearRow);
    auto guide = new QPushButton(t.usbPrinterSetupGuide(), card);
    guide->setObjectName(QStringLiteral("printerGuideButton"));
    guide->setFlat(true);
    guide->setCursor(Qt::PointingHandCursor);
    guide->setIcon(icons::icon(icons::Glyph::Help, widgets::brandGreen(), 16));
    guide->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 2px; "
                                        "text-align: left; }")
                             .arg(widgets::brandGreen().name()));
    column->addWidget(guide, 0, Qt::AlignLeft);

    connect(select, &QPushButton::clicked, this, &MenuSettingsSection::selectUsbPrinter);
    connect(test, &QPushButton::clicked, this, &MenuSettingsSection::testUsbPrint);
    connect(clear, &QPushButton::clicked, this, &MenuSettingsSection::clearUsbPrinter);
    connect(guide, &QPushButton::clicked, this, [this] { UsbPrinterSetupGuide::show(this); });
    refreshers_.push_back([this, printerName, select, test, clear] {
        const auto& printer = settings_->values().printer;
        const bool known = printer && !printer->isEmpty();
        printerName->setText(known ? *printer : translation().noPrinterSelected());
        printerName->setProperty("muted", !known);
        printerName->setStyleSheet(known ? QStringLiteral("color: %1;").arg(widgets::brandGreen().name()) : QString());
        select->setText(known ? translation().changePrinter() : translation().selectPrinter());
        test->setEnabled(known);
        clear->setVisible(known);
    });
    return card;
}

QWidget* MenuSettingsSection::copiesCard() {
    QVBoxLayout* column;
    auto card = settingsCard(this, &column);
    card->setObjectName(QStringLiteral("deviceCopiesCard"));
    QLabel* subtitle = nullptr;
    auto row = settingsRow(card, QStringLiteral("print"), translation().deviceReceiptCopyOverride(), &subtitle, QString());
    subtitle->setObjectName(QStringLiteral("copiesSubtitle"));
    column->addLayout(row);
    auto controls = new QHBoxLayout;
    controls->addStretch(1);
    auto minus = settingsStep(icons::Glyph::Minus, card, "copiesMinus");
    auto value = settingsValueBox(card, "copiesValue");
    auto plus = settingsStep(icons::Glyph::Plus, card, "copiesPlus");
    auto reset = new QPushButton(translation().reset(), card);
    reset->setObjectName(QStringLiteral("copiesReset"));
    reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(widgets::errorRed().name()));
    controls->addWidget(minus);
    controls->addWidget(value);
    controls->addWidget(plus);
    controls->addWidget(reset);
    column->addLayout(controls);
    connect(minus, &QPushButton::clicked, this, [this] { settings_->decreaseCopies(); });
    connect(plus, &QPushButton::clicked, this, [this] { settings_->increaseCopies(); });
    connect(reset, &QPushButton::clicked, this, [this] { settings_->resetCopies(); });
    refreshers_.push_back([this, subtitle, minus, value, plus, reset] {
        subtitle->setText(settings_->copiesSubtitle());
        value->setText(settings_->copiesValueText());
        minus->setEnabled(settings_->canDecreaseCopies());
        settingsFade(minus, !minus->isEnabled());
        settingsFade(plus, settings_->copiesAtMaximum());
        reset->setVisible(settings_->values().deviceCopies.has_value());
    });
    return card;
}

QWidget* MenuSettingsSection::tile(const MenuTile& tile) {
    auto button = new MenuTileButton(tile, this);
    connect(button, &QAbstractButton::clicked, this, [this, tile] {
        if (open_) open_(tile);
    });
    return button;
}

void MenuSettingsSection::selectUsbPrinter() {
    QPointer<MenuSettingsSection> self(this);
    UsbPrintService::getAvailablePrinters([self](const QList<UsbPrinter>& printers) {
        if (!self) return;
        if (printers.isEmpty()) {
            CommunicationServices::showWarningToast(
                QStringLiteral("No USB printers found. Make sure your printer is connected and turned on."));
            return;
        }
        UsbPrinterDialogs::showPrinterSelectionDialog(self, printers, [self](const std::optional<UsbPrinter>& chosen) {
            if (self && chosen) self->settings_->setPrinter(chosen->name);
        });
    });
}

void MenuSettingsSection::clearUsbPrinter() { settings_->clearPrinter(); }

void MenuSettingsSection::testUsbPrint() { UsbPrinterDialogs::printTestReceipt(this); }

}  // namespace app
