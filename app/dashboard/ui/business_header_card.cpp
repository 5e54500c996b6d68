/*
 * Builds the business card as one button, with the business above a dividing line and the member
 * below it. The constructor fills the labels once from the header it is given, so a changed header
 * needs a new card. The children let mouse events through to the button, and paintEvent draws the
 * background and border beneath them from the button's hover, pressed and focus state.
 */
#include "dashboard/ui/business_header_card.h"

#include "constants/app_constants.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

namespace {

QLabel* headerLabel(const QString& text, QWidget* parent, const char* name) {
    auto l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // Names are data: with QLabel's automatic format, a name such as "<b>Shop</b>" would be shown
    // as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

BusinessHeaderCard::BusinessHeaderCard(const MenuBusinessHeader& h, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("businessHeaderCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves, which the underMouse() test in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintEvent does not draw this text; the visible name is a label. It gives the button a name
    // for assistive tools.
    setText(h.name);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    auto upper = new QHBoxLayout;
    upper->setSpacing(14);
    auto logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("businessLogo"));
    logo->setFixedSize(70, 70);
    showThumbnail(logo, h.logo, 70, icons::Glyph::Business, 12);
    upper->addWidget(logo);
    auto names = new QVBoxLayout;
    names->setSpacing(4);
    auto name = headerLabel(h.name, this, "businessName");
    name->setWordWrap(true);
    QFont nf = name->font();
    nf.setBold(true);
    nf.setPointSizeF(nf.pointSizeF() * 1.25);
    name->setFont(nf);
    // Room for two lines and 2 pixels, measured with the enlarged font: a line spacing of 20 gives
    // 42. A longer name is cut off there.
    name->setMaximumHeight(QFontMetrics(nf).lineSpacing() * 2 + 2);
    names->addWidget(name);
    auto typeRow = new QHBoxLayout;
    typeRow->setSpacing(6);
    auto typeIcon = new QLabel(this);
    typeIcon->setPixmap(icons::pixmap(icons::Glyph::Business, palette().color(QPalette::Mid).darker(150), 14));
    typeRow->addWidget(typeIcon);
    auto type = headerLabel(h.typeName, this, "businessTypeName");
    type->setProperty("muted", true);
    typeRow->addWidget(type, 1);
    names->addLayout(typeRow);
    upper->addLayout(names, 1);
    auto arrow = new QLabel(this);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette().color(QPalette::Mid).darker(140), 18));
    upper->addWidget(arrow);
    column->addLayout(upper);

    auto rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setStyleSheet(QStringLiteral("color: palette(mid);"));
    column->addWidget(rule);

    auto lower = new QHBoxLayout;
    lower->setSpacing(12);
    auto picture = new QLabel(this);
    picture->setFixedSize(48, 48);
    showThumbnail(picture, h.memberImage, 48, icons::Glyph::Person, 24);
    lower->addWidget(picture);
    auto member = headerLabel(h.memberName, this, "memberName");
    QFont mf = member->font();
    mf.setWeight(QFont::DemiBold);
    member->setFont(mf);
    lower->addWidget(member, 1);
    auto role = headerLabel(h.roleName, this, "roleBadge");
    role->setProperty("badge", true);
    lower->addWidget(role, 0, Qt::AlignVCenter);
    column->addLayout(lower);

    // Has to stay last, as findChildren returns only the children that exist by now.
    for (auto* l : findChildren<QWidget*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize BusinessHeaderCard::sizeHint() const { return layout()->sizeHint(); }
QSize BusinessHeaderCard::minimumSizeHint() const { return layout()->minimumSize(); }

void BusinessHeaderCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor bg = palette().color(QPalette::Base);
    if (underMouse() || isDown()) bg = palette().color(QPalette::AlternateBase);
    p.setPen(QPen(hasFocus() ? widgets::brandGreen() : palette().color(QPalette::Mid), 1));
    p.setBrush(bg);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the border inside: at
    // width 100 the path runs from 0.5 to 99.5 and the stroke from 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace app
