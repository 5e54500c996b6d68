#pragma once
// One appointment of the list, and the pill with its status.

#include "appointment/appointment_model.h"
#include "widgets/formatted_text.h"
#include "theming/icons.h"
#include "widgets/wrap_label.h"

#include <QFrame>
#include <QLabel>

#include <functional>
#include <vector>

namespace app {

// A label on a rounded fill, painted (a list builds many of them; a style
// sheet per label costs more than the drawing).
class PillLabel : public WrapLabel {
    Q_OBJECT
public:
    PillLabel(const QString& text, const QColor& fill, const QColor& textColor, qreal points, QFont::Weight weight,
              int radius, const QMargins& padding, QWidget* parent = nullptr);

    // How a pill of this text, font and padding is drawn, by the pill or by
    // a card that draws its pills itself.
    static void paint(QPainter& painter, const QRect& rect, FormattedText& text, const QColor& fill, const QColor& textColor,
                      int radius, const QMargins& padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor textColor_;
    int radius_;
    FormattedText text_;
};

class StatusBadge : public PillLabel {
    Q_OBJECT
public:
    explicit StatusBadge(const std::optional<QString>& status, QWidget* parent = nullptr);
};

// The card draws its texts, icons and service chips itself and places them
// as its box and flow layouts did; only the status badge is a widget of its
// own. A card of widgets polished and laid out a dozen labels each time it
// came into view.
class AppointmentCard : public QFrame {
    Q_OBJECT
public:
    AppointmentCard(AppointmentModel appointment, std::function<void()> tap, QWidget* parent = nullptr);
    const AppointmentModel& appointment() const { return a_; }
    QString timeText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Text {
        FormattedText text;
        QColor color;  // invalid: the palette's text colour
        QRect rect;
    };
    struct Icon {
        icons::Glyph glyph;
        QRect rect;
    };
    struct Chip {
        FormattedText text;
        QRect rect;
    };
    // Where everything goes at `width`; returns the card's height.
    int place(int width, bool apply) const;
    void updateFonts() const;

    AppointmentModel a_;
    std::function<void()> tap_;
    StatusBadge* badge_ = nullptr;
    mutable Text name_, phone_, time_, duration_, staff_, price_;
    mutable std::vector<Chip> chips_;
    mutable Icon clock_{icons::Glyph::Clock, {}}, hourglass_{icons::Glyph::Hourglass, {}}, person_{icons::Glyph::Person, {}};
    mutable QRect divider_;
    bool hasPhone_ = false, hasDuration_ = false, hasStaff_ = false, hasPrice_ = false;
};

}  // namespace app
