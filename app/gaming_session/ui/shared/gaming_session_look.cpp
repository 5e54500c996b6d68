/*
 * Formats dates in fixed English and builds the small tinted badge labels of session rows; neither
 * function keeps state.
 */
#include "gaming_session/ui/shared/gaming_session_look.h"

#include <QLabel>
#include <QLocale>

namespace app::gaming_ui {

QString englishText(const QDateTime& t, const QString& pattern) {
    return t.isValid() ? QLocale(QLocale::English).toString(t, pattern) : QString();
}

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent, const char* name) {
    auto l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    QColor wash = colour;
    // Alpha 36 of 255 is about 14 percent, a faint tint of the text colour; HexArgb below keeps
    // that alpha, which plain name() would drop.
    wash.setAlpha(36);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 1px 6px; font-size: 9pt; font-weight: 600; }")
                         .arg(colour.name(), wash.name(QColor::HexArgb)));
    return l;
}

}  // namespace app::gaming_ui
