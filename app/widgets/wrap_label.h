#pragma once
// A QLabel that remembers its size answers while what they depend on stays
// the same. A word-wrapped QLabel lays its text out again for every size
// question, and a row of nested layouts asks each label dozens of times
// while it is built, polished and placed; the answers themselves are the
// QLabel's own, so the label looks and behaves as any other.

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

private:
    struct Inputs {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0, indent = 0, frame = 0, minWidth = 0, maxWidth = 0, dpiX = 0, dpiY = 0;
        Qt::Alignment alignment;
        bool wordWrap = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const Inputs& o) const;
    };
    // Drops the remembered answers when an input has changed.
    void checkInputs() const;

    mutable Inputs inputs_;
    mutable bool hints_ = false;
    mutable QSize hint_, minimumHint_;
    mutable std::array<QPair<int, int>, 4> heights_{};  // width, height
    mutable int heightCount_ = 0, nextHeight_ = 0;
};

}  // namespace app
