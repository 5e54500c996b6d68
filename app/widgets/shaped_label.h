#pragma once
// A label that shapes its text once per text, font and width and draws what
// it shaped: a plain label shapes the text again for each of its size hints
// and for every paint, and a till's totals change at every scan.

#include <QLabel>
#include <QStaticText>
#include <QTextOption>

namespace app {

// `text` shaped once in `font` (wrapped at `width` when it is not negative),
// to be measured and drawn as it is.
QStaticText shapedText(const QString& text, const QFont& font, const QTextOption& option = QTextOption(), qreal width = -1);

class ShapedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // A wrapping label keeps its own hints (they depend on the width).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Plain text, drawn here; rich text and pictures are the label's own.
    bool plain() const;
    const QStaticText& shaped(int width) const;

    mutable QStaticText text_;
    mutable QString shapedText_;
    mutable QFont shapedFont_;
    mutable int shapedWidth_ = -2;
    mutable Qt::Alignment shapedAlign_;
};

}  // namespace app
