#pragma once
// The spinner a dashboard shows while a scanned code is being checked: the
// user cannot dismiss it, and it closes exactly once, closing nothing else.

#include <QPointer>
#include <QWidget>

namespace app {

class ScanProgress {
public:
    void open(QWidget* context);
    void close();
    bool isOpen() const { return bool(dialog_); }

private:
    QPointer<QWidget> dialog_;
};

}  // namespace app
