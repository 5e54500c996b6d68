#pragma once
// The offline services' diagnostic line: plain text, no quoting. It sits
// with the database, below the download and the sync that both write it.

#include <QDebug>
#include <QString>

namespace app {

inline void debugLine(const QString& text) { qDebug().noquote() << text; }

}  // namespace app
