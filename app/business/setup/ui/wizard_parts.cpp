/*
 * Builds the shared page frame, text fields and switch cards used by wizard pages. framePage lays
 * out a given page as top bar, scrolling body and optional bottom widget, and hands back the
 * body's column, to which the caller then adds its rows.
 */
#include "business/setup/ui/wizard_parts.h"

#include "widgets/back_bar.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app::wizard {

// The page must not have a layout yet, and body must point to a real variable, since it is written
// without a check.
QWidget* framePage(QWidget* page, const QString& title, QVBoxLayout** body, QWidget* bottom) {
    page->setAutoFillBackground(true);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = title;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, page));
    auto scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("wizardScroll"));
    // Lets the inner widget take the width of the view and grow as rows are added after this call.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(20, 16, 20, 16);
    c->setSpacing(10);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    // The bottom widget sits outside the scroll area, so it stays in view however long the body
    // is. The layout makes it a child of the holder.
    if (bottom) {
        auto holder = new QWidget(page);
        auto h = new QVBoxLayout(holder);
        h->setContentsMargins(20, 8, 20, 12);
        h->addWidget(bottom);
        column->addWidget(holder);
    }
    *body = c;
    return page;
}

QLineEdit* textField(const QString& name, const QString& placeholder, QWidget* parent) {
    auto f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setPlaceholderText(placeholder);
    f->setMinimumHeight(40);
    return f;
}

// The name goes to the switch and, with "Card" added, to the frame: enableCash and enableCashCard.
// The changed callback is called unchecked, so it must not be empty.
QWidget* settingCard(const QString& name, const QString& title, const QString& description, bool on,
                     std::function<void(bool)> changed, QWidget* parent) {
    auto card = new QFrame(parent);
    card->setObjectName(name + QStringLiteral("Card"));
    card->setFrameShape(QFrame::StyledPanel);
    auto row = new QHBoxLayout(card);
    auto texts = new QVBoxLayout;
    auto t = new QLabel(title, card);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(11.5);
    t->setFont(f);
    t->setWordWrap(true);
    auto d = new QLabel(description, card);
    d->setWordWrap(true);
    d->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(t);
    texts->addWidget(d);
    row->addLayout(texts, 1);
    auto toggle = new ToggleSwitch(card);
    toggle->setObjectName(name);
    // Set before the connection is made, so the starting value is not reported as a change.
    toggle->setChecked(on);
    QObject::connect(toggle, &ToggleSwitch::toggled, card, [changed](bool v) { changed(v); });
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return card;
}

}  // namespace app::wizard
