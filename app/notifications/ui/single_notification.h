#pragma once
// One row of the notifications list: stripe, icon tile, "NEW" pill, title,
// message, time and "Mark as read" for an unread notification. A tap opens
// the notification's details; when they close the list reloads.

#include "notifications/new_notification.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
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

private:
    void paintPanel(QPainter& painter) const;

private:
    void rebuild();
    void animateTo(qreal scale);

    NewNotification n_;
    std::function<void()> refresh_;
    bool read_;
    bool marking_ = false;
    qreal scale_ = 1.0;
    QVBoxLayout* outer_;
    std::vector<QWidget*> parts_;  // the widgets of the row's content
    QPushButton* markButton_ = nullptr;
    QVariantAnimation* press_ = nullptr;
};

// A list entry the record reader could not read.
QWidget* unreadableNotificationRow(const QString& why, QWidget* parent = nullptr);

}  // namespace app
