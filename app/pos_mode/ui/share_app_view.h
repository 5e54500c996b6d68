#pragma once
// Recommends the apps: the two store links go to the clipboard, the
// downloads page opens in the browser. The links are settings.

#include <QWidget>

namespace app {

class ShareAppView : public QWidget {
    Q_OBJECT
public:
    explicit ShareAppView(QWidget* parent = nullptr);
    void _shareLink(const QString& link);
};

}  // namespace app
