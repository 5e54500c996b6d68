/*
 * Builds a scrollable, vertically centred column that invites the person to add a first listing.
 * The constructor does the whole job: it creates the widgets, starts their entrance animations
 * and, if it was given an action, wires it to a button. Animations and effects belong to the
 * widgets they act on, so closing the view midway needs no clean-up.
 */
#include "business_price/ui/shared/listings_empty_state.h"

#include "language/locale_controller.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {
namespace listings_empty_parts {

// A widget holds one graphics effect at a time, so this replaces an effect it already has. The
// widget is the context of the connection below, which keeps the closing step from running after
// the widget is gone.
void fadeIn(QWidget* w, int ms) {
    auto effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(0);
    w->setGraphicsEffect(effect);
    auto anim = new QPropertyAnimation(effect, "opacity", w);
    anim->setDuration(ms);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    // Leaves the label without an effect once shown, so grabs stay plain.
    QObject::connect(anim, &QPropertyAnimation::finished, w, [w] { w->setGraphicsEffect(nullptr); });
    // The animation deletes itself at the end; the effect goes when setGraphicsEffect(nullptr)
    // drops it.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* feature(const QString& text, QWidget* parent) {
    auto row = new QWidget(parent);
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    auto icon = new QLabel(row);
    icon->setPixmap(icons::pixmap(icons::Glyph::Check, widgets::brandGreen(), 16));
    h->addWidget(icon);
    h->addWidget(new QLabel(text, row), 1);
    return row;
}

}  // namespace listings_empty_parts

ListingsEmptyState::ListingsEmptyState(std::function<void()> addAction, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("listingsEmptyState"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto scroll = new QScrollArea(this);
    // The body takes the viewport's size while there is room, which lets the stretches at the top
    // and bottom of the column centre its content. In a short window it keeps its minimum height
    // and scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto body = new QWidget(scroll);
    scroll->setWidget(body);
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    column->addStretch(1);

    auto disc = new QLabel(body);
    disc->setFixedSize(112, 112);
    disc->setAlignment(Qt::AlignCenter);
    // The radius is half of the fixed 112, which turns the square label into a circle.
    disc->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.12); border-radius: 56px;"));
    disc->setPixmap(icons::pixmap(icons::Glyph::Box, widgets::brandGreen(), 56));
    column->addWidget(disc, 0, Qt::AlignHCenter);
    auto grow = new QPropertyAnimation(disc, "maximumSize", disc);
    grow->setDuration(800);
    grow->setStartValue(QSize(0, 0));
    grow->setEndValue(QSize(112, 112));
    grow->start(QAbstractAnimation::DeleteWhenStopped);

    auto title = new QLabel(QStringLiteral("No Products Yet"), body);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    column->addWidget(title);
    listings_empty_parts::fadeIn(title, 600);
    auto text = new QLabel(QStringLiteral("Start adding products and services to showcase your business offerings"), body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("muted", true);
    column->addWidget(text);
    // Fades 200 ms longer than the title, so the text settles after it.
    listings_empty_parts::fadeIn(text, 800);

    auto tip = new QFrame(body);
    tip->setObjectName(QStringLiteral("emptyTip"));
    // The rule is tied to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would draw the border round the labels and the separator inside the box as well.
    tip->setStyleSheet(QStringLiteral("QFrame#emptyTip { background: rgba(0,173,48,0.06); border: 1px solid rgba(0,173,48,0.25);"
                                      " border-radius: 12px; }"));
    auto tipColumn = new QVBoxLayout(tip);
    tipColumn->setContentsMargins(16, 12, 16, 12);
    auto tipText = new QLabel(QStringLiteral("Add your first product or service to get started with your business category"), tip);
    tipText->setWordWrap(true);
    tipColumn->addWidget(tipText);
    auto line = new QFrame(tip);
    line->setFrameShape(QFrame::HLine);
    tipColumn->addWidget(line);
    for (const char* f : {"Set prices for your products", "Add photos and descriptions", "Organize with categories"})
        tipColumn->addWidget(listings_empty_parts::feature(QLatin1String(f), tip));
    // With the stretch factors 1, 100 and 1 below, the box takes nearly the full row when narrow,
    // about 400 of 408. Past 520 the extra width goes to the two sides.
    tip->setMaximumWidth(520);
    // Centred between stretches rather than by alignment: an aligned box gets
    // its hinted height, which is one line short once the tip text wraps.
    auto tipRow = new QHBoxLayout;
    tipRow->addStretch(1);
    tipRow->addWidget(tip, 100);
    tipRow->addStretch(1);
    column->addLayout(tipRow);

    // Without an action the button and its hint are both left out and add_ stays null, so users of
    // addButton() must check it.
    if (addAction) {
        add_ = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), translation().addANewProduct(), body);
        add_->setObjectName(QStringLiteral("emptyAddButton"));
        add_->setProperty("primary", true);
        add_->setMinimumHeight(44);
        add_->setCursor(Qt::PointingHandCursor);
        connect(add_, &QPushButton::clicked, this, [addAction] { addAction(); });
        column->addWidget(add_, 0, Qt::AlignHCenter);
        auto hint = new QLabel(QStringLiteral("Tap the + button to get started"), body);
        hint->setAlignment(Qt::AlignCenter);
        hint->setProperty("muted", true);
        column->addWidget(hint);
    }
    column->addStretch(1);
}

}  // namespace app
