#pragma once
// A tappable card for one choice: green with white texts when selected, the
// canvas colour otherwise. The title shows each word with a capital.

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

namespace app {

class ElidedLabel;

class SingleSelectTile : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString subtitle;
        QWidget* avatar = nullptr;
        QIcon icon;
        QWidget* trailing = nullptr;
        bool isSelected = false;
        std::function<void()> onTap;
    };

    explicit SingleSelectTile(Options options, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return o_.isSelected; }
    QString shownTitle() const;
    QColor background() const;

    static QString capitalizeEachWord(const QString& text);

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void tap();

    Options o_;
    QLabel* icon_ = nullptr;
    QLabel* title_;
    ElidedLabel* subtitle_;
};

}  // namespace app
