#pragma once
// One row of the notifications list: stripe, icon tile, "NEW" pill, title,
// message, time and "Mark as read" for an unread notification. A tap opens
// the notification's details; when they close the list reloads.

#include "notifications/new_notification.h"
#include "widgets/formatted_text.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVariantAnimation;

class QPainter;

namespace app {

class SingleNotification : public QWidget {
    Q_OBJECT
public:
    SingleNotification(NewNotification notification, std::function<void()> refresh, QWidget* parent = nullptr);
    // The rows' colours, set once on the list around them: a sheet of the
    // row's own would be parsed and polished again for every row, and once
    // more when the list takes the row in.
    static QString listStyleSheet();

    bool isRead() const { return read_; }
    bool isMarking() const { return marking_; }
    qreal pressScale() const { return scale_; }
    const NewNotification& notification() const { return n_; }
    QPushButton* markButton() const { return markButton_; }

    void _markAsRead();
    void open();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

public:
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void paintPanel(QPainter& painter) const;
    void paintTile(QPainter& painter) const;
    void rebuild();
    void animateTo(qreal scale);
    // Where the parts go at `width`, as the row's box layouts placed them:
    // the icon tile, then a column of the title line (the "NEW" pill and
    // the title), the message and the last line (the time, the spinner
    // and the mark button). Returns the row's height.
    int place(int width, bool apply) const;
    int paintedHeight(FormattedText& text, int width, int maximum) const;

    NewNotification n_;
    std::function<void()> refresh_;
    bool read_;
    bool marking_ = false;
    qreal scale_ = 1.0;
    int inset_ = 0;  // pressed, the content moves in from both sides
    std::vector<QWidget*> parts_;  // the widgets of the row's content
    QLabel* pill_ = nullptr;
    QLabel* title_ = nullptr;
    mutable FormattedText message_;
    mutable FormattedText time_;
    mutable QRect tileRect_, messageRect_, timeRect_;
    QWidget* spinner_ = nullptr;
    QPushButton* markButton_ = nullptr;
    QVariantAnimation* press_ = nullptr;
};

// A list entry the record reader could not read.
QWidget* unreadableNotificationRow(const QString& why, QWidget* parent = nullptr);

}  // namespace app
