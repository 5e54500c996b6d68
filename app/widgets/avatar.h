#pragma once
// A round picture of a person or a thing: the image cut to a circle, or,
// without one, a letter or two on a light brand-green disc.

#include <QPixmap>
#include <QString>

namespace app {

QPixmap circleAvatar(const QPixmap& image, const QString& fallbackText, int diameter);

// The first letter of a name in capitals, "?" for an empty name.
QString initialOf(const QString& name);

}  // namespace app
