/*
 * Builds two rows of tiles and routes a left click, a shortcut key or a direct press() to the
 * callback that the tile was given. A tile owns its callback and its labels. The row widget
 * creates the tiles with itself as parent and keeps no list of them: buttons() asks Qt's object
 * tree, and button() searches that result by label.
 */
#include "checkout/ui/cashier_action_buttons.h"

#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace app {
using namespace app::widgets;

// An invalid fill, which is what the default QColor() gives, selects the outlined white look; a
// valid one gives a filled tile with white text. An empty hint leaves out both the badge and its
// shortcut.
SingleCashierButton::SingleCashierButton(const QString& label, std::function<void()> action, const QIcon& icon,
                                         const QColor& fill, const QString& hint, QWidget* parent)
    : QWidget(parent), label_(label), action_(std::move(action)) {
    setObjectName(QStringLiteral("cashierButton"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setCursor(Qt::PointingHandCursor);
    const bool filled = fill.isValid();
    setStyleSheet(filled ? QStringLiteral("#cashierButton { background: %1; border-radius: 8px; }").arg(fill.name())
                         : QStringLiteral("#cashierButton { border: 1px solid #BDBDBD; border-radius: 8px; background: white; }"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    auto iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(20, 20));
    row->addWidget(iconLabel);
    auto text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("cashierButtonLabel"));
    text->setStyleSheet(filled ? QStringLiteral("color: white; font-weight: 600;") : QStringLiteral("font-weight: 600;"));
    row->addWidget(text, 1);
    if (!hint.isEmpty()) {
        // The badge names a key that does what a press does, while this
        // button's page is the one shown.
        auto key = new QShortcut(QKeySequence(hint), this);
        key->setObjectName(QStringLiteral("cashierButtonShortcut"));
        // Goes through press(), so key and mouse share its check for an empty callback.
        connect(key, &QShortcut::activated, this, &SingleCashierButton::press);
        auto badge = new QLabel(hint, this);
        badge->setStyleSheet(filled ? QStringLiteral("background: rgba(255,255,255,0.3); color: #F0F0F0; border-radius: 4px; padding: 1px 4px; font-size: 8pt;")
                                    : QStringLiteral("background: #EEEEEE; color: #757575; border-radius: 4px; padding: 1px 4px; font-size: 8pt;"));
        row->addWidget(badge);
    }
}

// A click counts on release and only with the pointer still inside, so dragging off the tile
// cancels it.
void SingleCashierButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
}

CashierActionButtons::CashierActionButtons(Action feed, Action products, Action customers, Action newCustomer,
                                           bool showCustomers, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cashierActionButtons"));
    const AppLocalizations& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(6);
    auto first = new QHBoxLayout;
    first->addWidget(new SingleCashierButton(QStringLiteral("Feed"), std::move(feed), icons::icon(icons::Glyph::Print, QColor("#424242")), {}, {}, this));
    // An empty std::function tests false; the test comes before the move, which leaves newCustomer
    // unspecified.
    if (newCustomer)
        first->addWidget(new SingleCashierButton(t.newCustomer(), std::move(newCustomer),
                                                 icons::icon(icons::Glyph::PersonAdd, QColor("#424242")), {}, {}, this));
    column->addLayout(first);
    auto second = new QHBoxLayout;
    second->addWidget(new SingleCashierButton(t.products(), std::move(products), icons::icon(icons::Glyph::Search, Qt::white),
                                              brandGreen(), QStringLiteral("Ctrl+P"), this));
    if (showCustomers)
        second->addWidget(new SingleCashierButton(t.customers(), std::move(customers), icons::icon(icons::Glyph::People, Qt::white),
                                                  QColor("#1565C0"), QStringLiteral("Ctrl+C"), this));
    column->addLayout(second);
}

// Searched afresh on each call; the tiles stay owned by the widget tree.
QList<SingleCashierButton*> CashierActionButtons::buttons() const { return findChildren<SingleCashierButton*>(); }

// Matches the displayed text exactly. Apart from "Feed", the labels are translated, so the text to
// look for changes with the language. Gives null when no tile matches, as for customers when
// showCustomers was false.
SingleCashierButton* CashierActionButtons::button(const QString& label) const {
    for (SingleCashierButton* b : buttons())
        if (b->label() == label) return b;
    return nullptr;
}

}  // namespace app
