/*
 * Paints a round magnifier button and, when clicked, opens the search page with a list of types
 * worked out at that moment. The constructor wires the click, permittedTypes turns the current
 * business into that list, and paintEvent replaces the stock tool-button look.
 */
#include "search_button.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/business_type.h"
#include "business/entity_management.h"
#include "search/search_session.h"
#include "search_utils.h"
#include "theming/icons.h"

#include <QPainter>

namespace app {

SearchButton::SearchButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("searchButton"));
    setAccessibleName(QStringLiteral("Search"));
    setToolTip(QStringLiteral("Search"));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setFixedSize(40, 40);
    setIconSize(QSize(22, 22));
    connect(this, &QToolButton::clicked, this, [this] { openSearchPage(this, permittedTypes()); });
}

// Each step on the way to the slug may be missing. The slug then stays empty and is still passed
// on, so SearchSession decides what that case searches.
QStringList SearchButton::permittedTypes() const {
    QString slug;
    if (EntityManagement* entities = entitiesOf(this))
        if (const auto business = entities->getCurrentBusiness())
            if (business->mainBusinessType && business->mainBusinessType->slug) slug = *business->mainBusinessType->slug;
    return SearchSession::searchButtonTypes(slug);
}

void SearchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor circle = palette().color(QPalette::Button);
    if (underMouse()) circle = circle.darker(108);
    p.setBrush(circle);
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
    // With the fixed 40 by 40 size the glyph starts at (9, 9).
    const QPixmap glyph = icons::pixmap(icons::Glyph::Search, palette().color(QPalette::ButtonText), 22);
    p.drawPixmap(QPointF((width() - 22) / 2.0, (height() - 22) / 2.0), glyph);
}

}  // namespace app
