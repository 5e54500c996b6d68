#pragma once
// The program's widget style: Fusion, with control texts drawn as written.
// The program has no keyboard mnemonics, so an "&" in a button, check box or
// tab text (a fixed label or a record's name, "Accept & Assign Staff",
// "Food & beverage") is shown as itself instead of underlining the next
// letter; sizes grow by the width of the characters kept.

#include <QProxyStyle>

namespace app {

class LiteralTextStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit LiteralTextStyle(QStyle* base);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

}  // namespace app
