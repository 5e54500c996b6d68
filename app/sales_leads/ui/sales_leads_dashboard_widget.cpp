/*
 * Builds the dashboard card and takes the user from it to the leads. The constructor asks
 * allowedNow first and keeps the answer in shown_; on a refusal it collapses the widget and
 * creates no children. Otherwise the flat button and the tile both end in openLeads, which pushes
 * a new SalesLeadsView. The right is read once, at construction, so an existing card does not
 * follow a later change of business or rights.
 */
#include "sales_leads/ui/sales_leads_dashboard_widget.h"

#include "language/locale_controller.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "sales_leads/ui/sales_leads_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using namespace leadsui;

// Static so that the page factory can ask before any card exists; the constructor asks the same
// question again for cards made directly.
bool SalesLeadsDashboardWidget::allowedNow(const QWidget* context) {
    const auto ctx = LeadsContext::of(context);
    return SalesLead::mayManage(ctx.business.get(), ctx.acting);
}

SalesLeadsDashboardWidget::SalesLeadsDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("salesLeadsDashboardWidget"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    // Without a parent the card itself is the starting point for finding the context.
    shown_ = allowedNow(parent ? parent : this);
    if (!shown_) {
        column->setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Zero margins and a fixed height of 0 keep a refused card from leaving a gap in the
        // dashboard's layout.
        setFixedHeight(0);
        return;
    }
    const QColor teal = leadColor(0xFF009688);
    auto head = new QHBoxLayout;
    auto title = new QLabel(translation().salesLeads(), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    head->addWidget(title, 1);
    auto viewAll = new QPushButton(translation().viewAll(), this);
    viewAll->setObjectName(QStringLiteral("viewAllButton"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    viewAll->setStyleSheet(QStringLiteral("color:#009688;font-weight:600;"));
    connect(viewAll, &QPushButton::clicked, this, &SalesLeadsDashboardWidget::openLeads);
    head->addWidget(viewAll);
    column->addLayout(head);

    auto tile = new TapFrame([this] { openLeads(); }, this);
    tile->setObjectName(QStringLiteral("salesLeadsTile"));
    // The rule is bound to the object name, so the border and tint stay on the tile and are not
    // inherited by the labels inside it.
    tile->setStyleSheet(QStringLiteral("#salesLeadsTile{background:rgba(0,150,136,0.08);border:1px solid rgba(0,150,136,0.3);"
                                       "border-radius:12px;}"));
    auto row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    auto icon = new QLabel(tile);
    icon->setPixmap(icons::pixmap(icons::Glyph::People, teal, 30));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto name = new QLabel(translation().salesLeads(), tile);
    name->setStyleSheet(QStringLiteral("color:#009688;font-weight:700;"));
    texts->addWidget(name);
    auto sub = new QLabel(translation().manageSalesLeads(), tile);
    sub->setStyleSheet(QStringLiteral("color:#757575;"));
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto arrow = new QLabel(tile);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, teal, 18));
    row->addWidget(arrow);
    column->addWidget(tile);
}

void SalesLeadsDashboardWidget::openLeads() { NavigationService::push(this, new SalesLeadsView); }

}  // namespace app
