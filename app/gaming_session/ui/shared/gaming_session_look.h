#pragma once
// The pieces of the check-in look that a session row needs wherever it is
// shown (a person's page lists sessions too); the rest of the look stays in
// the feature's own kit.

#include <QColor>
#include <QDateTime>
#include <QString>

class QLabel;
class QWidget;

namespace app::gaming_ui {

inline const QColor kPaidGreen{0x2E, 0x7D, 0x32};

// English whatever the system's locale.
QString englishText(const QDateTime& t, const QString& pattern);

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent, const char* name = nullptr);

}  // namespace app::gaming_ui
