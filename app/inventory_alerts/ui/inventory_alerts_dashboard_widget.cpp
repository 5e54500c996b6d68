/*
 * Asks the back end for the alert counts of the current business and builds the card from the
 * answer. Every request goes through refresh(): the queued first call, the refresh button, the
 * watcher's callback and the no-business notice all lead there. It either starts the watcher on
 * the summary path or hides it behind the notice. The watcher hands an answer to build(), which
 * makes a new set of widgets, and their taps open the alert list through openList().
 */
#include "inventory_alerts/ui/inventory_alerts_dashboard_widget.h"
#include "services_and_utils/support/answer_reader.h"

#include "business/entity_management.h"
#include "theming/palette.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "inventory_alerts/inventory_alert.h"
#include "inventory_alerts/ui/inventory_alerts_list_view.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace inventory_alerts_dashboard_widget_cpp {
constexpr QColor kAlertsDeepOrange = palette::kDeepOrange;
}  // namespace inventory_alerts_dashboard_widget_cpp

using namespace inventory_alerts_dashboard_widget_cpp;

QString InventoryAlertsDashboardWidget::summaryPath(int64_t businessId) {
    return QStringLiteral("manager_stats/inventory_alerts_summary?business_id=") + QString::number(businessId);
}

InventoryAlertsDashboardWidget::InventoryAlertsDashboardWidget(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("inventoryAlertsDashboardWidget"));
    column_->setContentsMargins(0, 0, 0, 0);
    QPointer<InventoryAlertsDashboardWidget> self(this);
    // The watcher gets two ways back into this card: one to ask again, one to turn an answer into
    // a widget. Both go through the guarded pointer, as they are stored and run later.
    watcher_ = new RequestWatcher(200, kAlertsDeepOrange, [self] { if (self) self->refresh(); },
                                  [self](const ApiResponse& r, QWidget* parent) -> QWidget* {
                                      return self ? self->build(r, parent) : nullptr;
                                  },
                                  this);
    column_->addWidget(watcher_);
    // Started once the card sits in a page, where the current business is known.
    QMetaObject::invokeMethod(this, [self] { if (self) self->refresh(); }, Qt::QueuedConnection);
}

void InventoryAlertsDashboardWidget::refresh() {
    const auto id = currentBusinessId(this);
    if (!id) {
        // No business: nothing to ask, and never a path ending in "null".
        if (!noBusiness_) {
            QPointer<InventoryAlertsDashboardWidget> self(this);
            // Made once and kept while there is no business, so repeated refreshes do not stack up
            // several notices.
            noBusiness_ = new DashboardErrorWidget([self] { if (self) self->refresh(); }, kAlertsDeepOrange, this);
            noBusiness_->setObjectName(QStringLiteral("inventoryAlertsNoBusiness"));
            column_->addWidget(noBusiness_);
        }
        // The watcher is only hidden, not deleted, so watcher() stays valid and a later refresh
        // can show it again.
        watcher_->hide();
        return;
    }
    if (noBusiness_) {
        // Deleted later rather than at once, because refresh() may have been called from this
        // notice's own callback, which must still finish.
        noBusiness_->deleteLater();
        // Cleared right away, so showsNoBusiness() turns false and a later loss of the business
        // makes a new notice.
        noBusiness_ = nullptr;
    }
    watcher_->show();
    watcher_->start(summaryPath(*id));
}

// Everything made here is a child of the returned widget, which itself belongs to the given
// parent, so the whole content goes when that widget is deleted. No member points into it.
QWidget* InventoryAlertsDashboardWidget::build(const ApiResponse& r, QWidget* parent) {
    const AnswerReader answer = AnswerReader::record(r);
    // No widget is made from an answer the reader refuses, so a failed request can't pass for two
    // counts of zero.
    if (!answer.ok()) return nullptr;
    const InventoryAlertCounts counts = InventoryAlertCounts::fromJson(answer.value());
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("inventoryAlertsSummary"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);

    auto heading = new QHBoxLayout;
    // The stretch of 1 goes to the title, which pushes the button and the pill to the far edge.
    heading->addWidget(look::text(translation().inventoryAlerts(), 13, 700, QColor(), w), 1);
    auto again = new QToolButton(w);
    again->setObjectName(QStringLiteral("inventoryAlertsRefresh"));
    again->setIcon(icons::icon(icons::Glyph::Refresh, kAlertsDeepOrange, 20));
    again->setAutoRaise(true);
    again->setToolTip(translation().refresh());
    QPointer<InventoryAlertsDashboardWidget> self(this);
    connect(again, &QToolButton::clicked, this, [self] { if (self) self->refresh(); });
    heading->addWidget(again);
    // The pill shows the sum, so 3 low and 2 expiring give 5; with nothing to report it is left
    // out instead of showing 0.
    if (counts.total() > 0) {
        auto pill = new QLabel(QString::number(counts.total()), w);
        pill->setObjectName(QStringLiteral("inventoryAlertsPill"));
        pill->setAlignment(Qt::AlignCenter);
        pill->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:bold;border-radius:10px;padding:2px 10px;")
                                .arg(kAlertsDeepOrange.name()));
        heading->addWidget(pill);
    }
    column->addLayout(heading);

    auto tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    // The filter text travels through openList() to the list view, where "expiring_soon" picks the
    // second tab and "low_stock" falls to the first. The glyph is passed as a plain int and turned
    // back in tile().
    tiles->addWidget(tile(QColor::fromRgba(0xFFFF9800), counts.lowStock, int(icons::Glyph::Package), translation().lowStock(),
                          QStringLiteral("lowStockTile"), QStringLiteral("low_stock"), w),
                     1);
    tiles->addWidget(tile(QColor::fromRgba(0xFFF44336), counts.expiringSoon, int(icons::Glyph::Clock),
                          translation().expiringSoon(), QStringLiteral("expiringSoonTile"), QStringLiteral("expiring_soon"), w),
                     1);
    column->addLayout(tiles);

    auto all = new QPushButton(icons::icon(icons::Glyph::Warning, kAlertsDeepOrange, 18), translation().viewAllAlerts(), w);
    all->setObjectName(QStringLiteral("viewAllAlertsButton"));
    all->setCursor(Qt::PointingHandCursor);
    all->setMinimumHeight(40);
    all->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:bold;border:1px solid %1;border-radius:8px;background:transparent;}")
                           .arg(kAlertsDeepOrange.name()));
    // An empty text stands for no filter here; openList() turns it into an empty optional.
    connect(all, &QPushButton::clicked, this, [self] { if (self) self->openList(QString()); });
    column->addWidget(all);
    return w;
}

// One count with its icon and label, in the given colour. A count of 0 turns the whole tile grey
// but leaves it tappable, so the list can be opened either way.
QWidget* InventoryAlertsDashboardWidget::tile(const QColor& colour, int64_t count, int glyph, const QString& label,
                                              const QString& name, const QString& filter, QWidget* parent) {
    const bool active = count > 0;
    const QColor c = active ? colour : QColor::fromRgba(0xFF9E9E9E);
    QPointer<InventoryAlertsDashboardWidget> self(this);
    // The filter is copied into the callback, since the tap comes long after this call has
    // returned.
    auto t = new TapFrame([self, filter] { if (self) self->openList(filter); }, parent);
    t->setObjectName(name);
    t->setProperty("active", active);
    // The object name is also the style's selector, which keeps the background and border on the
    // frame and off the labels inside it. The name set above and the one used here must therefore
    // be the same.
    t->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:12px;}")
                         .arg(name, look::css(look::withAlpha(c, 0.1)), look::css(look::withAlpha(c, 0.3))));
    auto l = new QVBoxLayout(t);
    l->setContentsMargins(12, 12, 12, 12);
    auto top = new QHBoxLayout;
    top->addWidget(look::iconLabel(icons::Glyph(glyph), c, 24, t));
    top->addStretch(1);
    top->addWidget(look::iconLabel(icons::Glyph::Chevron, c, 16, t));
    l->addLayout(top);
    auto n = look::text(QString::number(count), 22, 700, c, t);
    n->setObjectName(QStringLiteral("tileCount"));
    l->addWidget(n);
    l->addWidget(look::text(label, 10, 600, c, t));
    return t;
}

void InventoryAlertsDashboardWidget::openList(const QString& filter) {
    // Without a filter the list opens on its first tab, low stock.
    NavigationService::push(this, new InventoryAlertsListView(filter.isEmpty() ? std::nullopt : std::optional<QString>(filter)));
}

}  // namespace app
