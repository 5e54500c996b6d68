#pragma once
// The page that holds a build too far behind: both version numbers and a
// button that opens the update link. It has no way back.

#include "language/retranslatable.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace app {

class MandatoryUpdateView : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    MandatoryUpdateView(int currentVersion, qint64 latestVersion, QWidget* parent = nullptr);

    QPushButton* updateButton() const { return update_; }
    void retranslate() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
    QLabel* yourVersion_;
    QLabel* latestVersion_;
    QLabel* note_;
    QPushButton* update_;
};

}  // namespace app
