#pragma once
// A QLabel whose plain text is laid out once per width. A word-wrapped
// QLabel lays its text out (and shapes it) again for every size question
// and for every paint, and a row of nested layouts asks dozens of times
// while it is built, polished and placed. This one answers the same sizes
// and draws the same pixels from a kept layout (FormattedText), and leaves
// anything else (rich text, selectable text, a buddy, a picture) to QLabel
// itself.

#include "formatted_text.h"

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>

namespace app {

class WrapLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrapLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Inputs {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0, indent = 0, frame = 0, minWidth = 0, maxWidth = 0, dpiX = 0, dpiY = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        bool plain = false;  // drawn here, not by QLabel
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Inputs& o) const;
    };
    // Drops the remembered answers when an input has changed.
    void checkInputs() const;
    bool isPlain() const;
    Qt::LayoutDirection textDirection() const;
    int textFlags() const;
    // QLabel's size of its text at `width` (-1: its preferred size).
    QSize sizeForWidth(int width, FormattedText& laid) const;

    mutable Inputs inputs_;
    mutable bool hints_ = false;
    mutable QSize hint_, minimumHint_;
    mutable std::array<QPair<int, int>, 4> heights_{};  // width, height
    mutable int heightCount_ = 0, nextHeight_ = 0;
    mutable FormattedText measured_;  // the size questions' widths
    mutable FormattedText shown_;     // the width it is shown at
};

}  // namespace app
