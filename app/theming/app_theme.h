#pragma once
// The application's look in its two brightnesses: one palette and one
// stylesheet each, the brand green as the primary colour, the Poppins font.

#include "brand_colors.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace app {

enum class Brightness { Light, Dark };

struct AppTheme {
    static constexpr int kStandardRadius = kStandardBorderRadius;
    static constexpr int kFieldRadius = 5;

    static QColor brandGreen() { return QColor::fromRgba(kBrandGreenArgb); }
    static QPalette palette(Brightness brightness);
    static QString styleSheet(Brightness brightness);
    // The one look of a page's tab bar: grey bold labels, the chosen one in
    // the accent colour over a bar of it.
    static QString tabBarStyleSheet(const QColor& accent = brandGreen());

    // Registers the TTF files of <assetsDir>/fonts; the family the interface
    // uses is "Poppins" when they provide it, else the system sans font.
    static QString registerFonts(const QString& assetsDir);
    static QString fontFamily();

    // For a start whose first page draws no text: takes "Poppins" as the
    // family when its files are bundled, without reading any font, so the
    // first frame does not wait for the font configuration. registerFonts()
    // later confirms it, or gives the whole interface the system font.
    static void assumeBundledFamily(const QString& assetsDir);
    // Reads the desktop's font configuration and the bundled fonts, on the
    // interface thread, once; called after the splash's first frame.
    static void prepareFonts(const QString& assetsDir);

    // Applies palette, stylesheet and font to the whole application, so every
    // open page takes the new look at once.
    static void apply(Brightness brightness);

    // For a start whose first page uses none of the stylesheet's rules (the
    // splash): apply() leaves the stylesheet out until releaseStyleSheet(),
    // which gives the one of the last brightness applied. Parsing it and
    // matching it against the first page's widgets is work that page's frame
    // need not wait for.
    static void holdStyleSheet();
    static void releaseStyleSheet();
};

}  // namespace app
