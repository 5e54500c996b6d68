#include "wrap_label.h"

namespace app {

bool WrapLabel::Inputs::operator==(const Inputs& o) const {
    return margin == o.margin && indent == o.indent && frame == o.frame && minWidth == o.minWidth &&
           maxWidth == o.maxWidth && dpiX == o.dpiX && dpiY == o.dpiY && alignment == o.alignment &&
           wordWrap == o.wordWrap && direction == o.direction && contents == o.contents && text == o.text && font == o.font;
}

void WrapLabel::checkInputs() const {
    // The style sheet may set the font or the margins while polishing.
    ensurePolished();
    Inputs now;
    now.text = text();
    now.font = font();
    now.contents = contentsMargins();
    now.margin = margin();
    now.indent = indent();
    now.frame = frameWidth();
    now.minWidth = minimumWidth();
    now.maxWidth = maximumWidth();
    now.dpiX = logicalDpiX();
    now.dpiY = logicalDpiY();
    now.alignment = alignment();
    now.wordWrap = wordWrap();
    now.direction = layoutDirection();
    if (now == inputs_) return;
    inputs_ = std::move(now);
    hints_ = false;
    heightCount_ = nextHeight_ = 0;
}

QSize WrapLabel::minimumSizeHint() const {
    checkInputs();
    if (!hints_) {
        minimumHint_ = QLabel::minimumSizeHint();
        hint_ = QLabel::sizeHint();
        hints_ = true;
    }
    return minimumHint_;
}

QSize WrapLabel::sizeHint() const {
    minimumSizeHint();
    return hint_;
}

int WrapLabel::heightForWidth(int width) const {
    checkInputs();
    for (int i = 0; i < heightCount_; ++i)
        if (heights_[size_t(i)].first == width) return heights_[size_t(i)].second;
    const int h = QLabel::heightForWidth(width);
    heights_[size_t(nextHeight_)] = {width, h};
    nextHeight_ = (nextHeight_ + 1) % int(heights_.size());
    heightCount_ = std::min(heightCount_ + 1, int(heights_.size()));
    return h;
}

}  // namespace app
