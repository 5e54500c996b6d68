#pragma once
// The page that holds a build too far behind: both version numbers and a
// button that opens the update link. It has no way back.

#include <QWidget>

class QPushButton;

namespace app {

class MandatoryUpdateView : public QWidget {
    Q_OBJECT
public:
    MandatoryUpdateView(int currentVersion, qint64 latestVersion, QWidget* parent = nullptr);

    QPushButton* updateButton() const { return update_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* update_;
};

}  // namespace app
