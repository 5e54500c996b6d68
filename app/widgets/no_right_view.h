#pragma once
// What a screen shows instead of itself to someone without its right: a lock
// and the sentence saying which right is missing.

#include <QString>

class QWidget;

namespace app {

QWidget* makeNoRightView(const QString& text, const QString& objectName, QWidget* parent);

}  // namespace app
