#pragma once
// The strip of days above the end-of-day report: today and the 29 days
// before it, then a calendar tile whose picker reaches 30 days back, with
// two arrows that scroll the strip. Built again from the current moment at
// every redraw.

#include <QDateTime>
#include <QFrame>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

namespace app {

class EODDayTile : public QFrame {
    Q_OBJECT
public:
    enum class Look { plain, today, selected };
    EODDayTile(const QDateTime& day, bool isToday, QWidget* parent = nullptr);
    void setLook(Look look);
    Look look() const { return look_; }
    QDateTime day() const { return day_; }
    std::function<void(const QDateTime&)> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QDateTime day_;
    bool isToday_;
    Look look_ = Look::plain;
    double mix_ = 0;  // 0 unselected fill, 1 selected fill
    QVariantAnimation* anim_;
};

class EODDateSelector : public QFrame {
    Q_OBJECT
public:
    EODDateSelector(const QDateTime& selectedDate, std::function<void(const QDateTime&)> onDateSelected,
                    QWidget* parent = nullptr);

    // Marks the day and builds the strip again from the current moment.
    void setSelectedDate(const QDateTime& selected);
    QDateTime selectedDate() const { return selected_; }

    static bool _isSameDay(const QDateTime& a, const QDateTime& b);
    // The earliest day the picker offers: now minus 30 days.
    static QDate earliestDay(const QDateTime& now);

    QList<EODDayTile*> tiles() const { return tiles_; }
    QFrame* calendarTile() const { return calendar_; }
    bool calendarHighlighted() const;
    QString calendarLabel() const;
    QScrollArea* strip() const { return scroll_; }
    QToolButton* leftButton() const { return left_; }
    QToolButton* rightButton() const { return right_; }
    void openPicker();
    // Scrolls 200 logical pixels toward older days (or back), held within
    // the range, over 300 ms.
    void scrollBy(int delta);

    static constexpr int kDays = 30;

private:
    void rebuild();

    QDateTime selected_;
    std::function<void(const QDateTime&)> onDateSelected_;
    QScrollArea* scroll_;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    QList<EODDayTile*> tiles_;
    QFrame* calendar_ = nullptr;
    QToolButton* left_;
    QToolButton* right_;
    QVariantAnimation* scrollAnim_;
};

}  // namespace app
