#include "app_theme.h"
#include "literal_text_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFileInfo>
#include <QFontInfo>
#include <QSet>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <optional>
#include <utility>

namespace app {

namespace {
QString& familyRef() {
    static QString family;
    return family;
}

// Set while the family is taken from the bundled files unread.
bool& familyAssumed() {
    static bool assumed = false;
    return assumed;
}

// Set while the stylesheet is held back; the brightness applied meanwhile.
bool& sheetHeld() {
    static bool held = false;
    return held;
}
std::optional<Brightness>& heldBrightness() {
    static std::optional<Brightness> brightness;
    return brightness;
}

// Whether the font configuration has been read for this program.
bool& prepared() {
    static bool done = false;
    return done;
}

QString bundledFontsDir(const QString& assetsDir) { return assetsDir + QStringLiteral("/fonts"); }

// The interface family for every text, with the emoji font after it.
void applyFamily(const QString& family) {
    QFont font = QApplication::font();
    font.setFamilies({family, QStringLiteral("Noto Color Emoji")});
    QApplication::setFont(font);
}

struct Colors {
    QColor window, base, alternate, text, muted, button, border, disabled;
};

Colors colorsOf(Brightness b) {
    if (b == Brightness::Dark)
        return {QColor(0x12, 0x14, 0x13), QColor(0x1E, 0x21, 0x1F), QColor(0x26, 0x2E, 0x29), QColor(0xEC, 0xEE, 0xED),
                QColor(0xA4, 0xAA, 0xA6), QColor(0x2A, 0x2E, 0x2C), QColor(0x3A, 0x40, 0x3C), QColor(0x6B, 0x70, 0x6D)};
    return {QColor(0xF6, 0xF7, 0xF8), QColor(Qt::white), QColor(0xEE, 0xF7, 0xF1), QColor(0x1F, 0x23, 0x28),
            QColor(0x66, 0x6D, 0x75), QColor(Qt::white), QColor(0xD9, 0xDC, 0xE1), QColor(0xA0, 0xA5, 0xAB)};
}
}  // namespace

QPalette AppTheme::palette(Brightness b) {
    const Colors c = colorsOf(b);
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, c.muted);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, brandGreen());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, brandGreen());
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::Mid, c.border);
    p.setColor(QPalette::Dark, c.border.darker(130));
    p.setColor(QPalette::Light, c.base.lighter(110));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabled);
    return p;
}

QString AppTheme::tabBarStyleSheet(const QColor& accent) {
    return QStringLiteral("QTabBar::tab { padding: 12px 18px; font-weight: bold; color: #757575; border: none; "
                          "border-bottom: 3px solid transparent; }"
                          "QTabBar::tab:selected { color: %1; border-bottom: 3px solid %1; }")
        .arg(accent.name());
}

QString AppTheme::styleSheet(Brightness b) {
    const Colors c = colorsOf(b);
    const QString green = brandGreen().name();
    const QString greenDark = brandGreen().darker(115).name();
    QString s = QStringLiteral(R"(
QPushButton {
  background: %BUTTON%; color: %TEXT%; border: 1px solid %BORDER%;
  border-radius: 8px; padding: 8px 16px;
}
QPushButton:hover { border-color: %GREEN%; }
QPushButton:disabled { color: %DISABLED%; }
QPushButton[primary="true"] { background: %GREEN%; color: white; border: none; font-weight: 600; }
QPushButton[primary="true"]:hover, QPushButton[primary="true"]:pressed { background: %GREENDARK%; }
QPushButton[primary="true"]:disabled { background: %BORDER%; color: %DISABLED%; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit {
  background: %BASE%; color: %TEXT%; border: 1px solid %BORDER%;
  border-radius: 5px; padding: 10px;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus {
  border-color: %GREEN%;
}
QComboBox::drop-down { border: none; width: 26px; }
QComboBox QAbstractItemView {
  background: %BASE%; color: %TEXT%; border: 1px solid %BORDER%; outline: none;
  selection-background-color: %GREEN%; selection-color: white;
}
QToolButton[autoRaise="true"] { background: transparent; border: none; border-radius: 8px; }
QToolButton[autoRaise="true"]:hover { background: rgba(0, 0, 0, 18); }
QToolButton[autoRaise="true"]:pressed { background: rgba(0, 0, 0, 34); }
QToolButton#homeTopBarBack:hover { background: rgba(255, 255, 255, 40); }
QLabel[badge="true"] { background: %GREEN%; color: white; border-radius: 8px; padding: 1px 6px; }
QLabel[muted="true"] { color: %MUTED%; }
QLabel#languageTileSubtitle { color: %MUTED%; }
QWidget#backBar { background: %BASE%; border-bottom: 1px solid %BORDER%; }
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0; }
QScrollBar::handle:vertical { background: %GREEN%; border-radius: 4px; min-height: 24px; }
QScrollBar::handle:horizontal { background: %GREEN%; border-radius: 4px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: %GREEN%; border: 1px solid %GREEN%; }
QToolTip { background: %BASE%; color: %TEXT%; border: 1px solid %BORDER%; }
)");
    s.replace(QLatin1String("%GREENDARK%"), greenDark)
        .replace(QLatin1String("%GREEN%"), green)
        .replace(QLatin1String("%BUTTON%"), c.button.name())
        .replace(QLatin1String("%TEXT%"), c.text.name())
        .replace(QLatin1String("%BORDER%"), c.border.name())
        .replace(QLatin1String("%DISABLED%"), c.disabled.name())
        .replace(QLatin1String("%BASE%"), c.base.name())
        .replace(QLatin1String("%MUTED%"), c.muted.name());
    return s;
}

namespace {
// The family the system font really resolves to. The system's name can be an
// alias ("Sans Serif") that a family list does not match, which would hand
// every text to the emoji font after it.
QString systemFamily() { return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(); }

// The font files the font configuration already holds for this program (read
// by the font preparation): a font read twice is only time lost.
QSet<QString> configuredFontFiles() {
    QSet<QString> files;
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
            files.insert(QString::fromUtf8(reinterpret_cast<const char*>(file)));
    }
    return files;
}
}  // namespace

void AppTheme::assumeBundledFamily(const QString& assetsDir) {
    if (!QFileInfo::exists(bundledFontsDir(assetsDir) + QStringLiteral("/Poppins-Regular.ttf"))) return;
    familyRef() = QStringLiteral("Poppins");
    familyAssumed() = true;
}

void AppTheme::prepareFonts(const QString& assetsDir) {
    // On the interface thread, as every use of the fonts: a window laid out
    // while another thread fills the font database can crash.
    if (prepared()) return;
    prepared() = true;
    FcInit();
    for (const QFileInfo& f : QDir(bundledFontsDir(assetsDir)).entryInfoList({QStringLiteral("*.ttf")}, QDir::Files))
        if (!f.canonicalFilePath().isEmpty())
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(QFile::encodeName(f.canonicalFilePath()).constData()));
    QFontDatabase::families();
}

QString AppTheme::registerFonts(const QString& assetsDir) {
    const QDir dir(bundledFontsDir(assetsDir));
    const QSet<QString> configured = configuredFontFiles();
    QStringList skipped;
    for (const QString& f : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const QString path = dir.filePath(f);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (configured.contains(path) || (!canonical.isEmpty() && configured.contains(canonical))) {
            skipped << path;
            continue;
        }
        QFontDatabase::addApplicationFont(path);
    }
    // The database was filled before the configuration held them (a page
    // asked for text first): they are added the ordinary way.
    if (!skipped.isEmpty() && !QFontDatabase::hasFamily(QStringLiteral("Poppins")))
        for (const QString& path : skipped) QFontDatabase::addApplicationFont(path);
    const QString family = QFontDatabase::hasFamily(QStringLiteral("Poppins")) ? QStringLiteral("Poppins") : systemFamily();
    // The fonts may not hold the family the interface was given unread.
    const bool assumedWrongly = familyAssumed() && family != familyRef();
    familyRef() = family;
    familyAssumed() = false;
    if (assumedWrongly && qobject_cast<QApplication*>(QCoreApplication::instance())) applyFamily(family);
    return familyRef();
}

QString AppTheme::fontFamily() {
    if (familyRef().isEmpty()) {
        familyRef() = QFontDatabase::hasFamily(QStringLiteral("Poppins")) ? QStringLiteral("Poppins") : systemFamily();
    }
    return familyRef();
}

void AppTheme::apply(Brightness b) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    // Fusion draws every control from the palette, so both brightnesses look
    // the same on every desktop.
    // Control texts are drawn as written ("&" included): see LiteralTextStyle.
    // (A style sheet wraps the style, so the one set is remembered.)
    static QPointer<QStyle> literal;
    if (!literal)
        if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            literal = new LiteralTextStyle(fusion);
            app->setStyle(literal);
        }
    applyFamily(fontFamily());
    QApplication::setPalette(palette(b));
    if (sheetHeld()) {
        heldBrightness() = b;
        return;
    }
    app->setStyleSheet(styleSheet(b));
}

void AppTheme::holdStyleSheet() { sheetHeld() = true; }

void AppTheme::releaseStyleSheet() {
    if (!sheetHeld()) return;
    sheetHeld() = false;
    const std::optional<Brightness> b = std::exchange(heldBrightness(), std::nullopt);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (b && app) app->setStyleSheet(styleSheet(*b));
}

}  // namespace app
