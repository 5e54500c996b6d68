#pragma once
// What a procurement document's status wire string looks like to a person:
// its label, its colour family and the name of its icon. The twenty known
// strings are matched exactly; any other string gets a label built from it.

#include <QColor>
#include <QString>

namespace app {

class ProcurementStatus {
public:
    static QString displayName(const QString& status);
    static QColor color(const QString& status);
    // The icon's name ("edit_note", "help_outline", ...); screens map it to a glyph.
    static QString icon(const QString& status);

    static constexpr unsigned kGrey = 0xFF9E9E9E;
    static constexpr unsigned kOrange = 0xFFFF9800;
    static constexpr unsigned kBlue = 0xFF2196F3;
    static constexpr unsigned kGreen = 0xFF4CAF50;
    static constexpr unsigned kRed = 0xFFF44336;
    static constexpr unsigned kTeal = 0xFF009688;
};

}  // namespace app
