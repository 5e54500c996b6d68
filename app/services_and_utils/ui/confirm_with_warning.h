#pragma once
// A confirmation whose text is followed by a warning in bold in an amber box
// with the warning mark; otherwise the same question as
// DialogService::confirm (answered in advance by a test the same way).

#include <QString>

#include <functional>

class QWidget;

namespace app {

void confirmWithWarning(QWidget* context, const QString& title, const QString& text, const QString& warning,
                        const QString& confirmLabel, const QString& cancelLabel, std::function<void(bool confirmed)> done);

}  // namespace app
