/*
 * Builds the procurement home screen: a green header, a line for a failed count, and a grid of
 * tiles that open other pages. buildTiles recreates the tiles, at construction and again when the
 * pending-task count comes back, and ends in layoutTiles, which also runs on resize. The count
 * kept in pending_ shows as the badge of the Tasks tile. Creating a document needs a document code
 * on the business, and goes through a sheet whose result is a page name and a title. Callbacks
 * that may outlive the screen hold a guarded pointer to it.
 */
#include "procurement/dashboard/procurement_dashboard.h"
#include "widgets/shared_kit.h"

#include "business/business.h"
#include "widgets/listing_context.h"
#include "business_user/business_user.h"
#include "business/entity_management.h"
#include "widgets/single_image.h"
#include "pos_mode/widgets/pos_tile.h"
#include "procurement/tasks/procurement_task.h"
#include "widgets/details_look.h"
#include "search/search_session.h"
#include "search/ui/search_utils.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/user_role.h"
#include "widgets/elided_label.h"
#include "theming/palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {

namespace procurement_dashboard_cpp {

// Used both as the grid's own margins and in the arithmetic of layoutTiles; the two must agree or
// the tile sizes come out wrong. The same goes for the gap below.
constexpr int kDashboardMargin = 16;
constexpr int kDashboardGap = 12;

// The label doubles as the title handed to the opened page, and page is the name PageFactory
// creates it by.
struct CreateDocumentOption {
    const char* label;
    icons::Glyph glyph;
    unsigned color;
    const char* page;
};

// Rows appear in the sheet in this order. Labels are read as Latin-1, so they must stay within
// that character set. Colours are written with the alpha byte first.
const CreateDocumentOption kCreateOptions[] = {
    {"Request for Quotation", icons::Glyph::Help, 0xFF3F51B5, pages::kRfqFormView},
    {"Purchase Order", icons::Glyph::Cart, 0xFF2196F3, pages::kPurchaseOrderFormView},
    {"Goods Received Note", icons::Glyph::Box, 0xFF00BCD4, pages::kGrnFormView},
    {"Quotation", icons::Glyph::Document, 0xFFFF9800, pages::kQuotationFormView},
    {"Proforma Invoice", icons::Glyph::Report, 0xFF00BCD4, pages::kProformaInvoiceFormView},
    {"Sales Order", icons::Glyph::ListView, 0xFF9C27B0, pages::kSalesOrderFormView},
    {"Invoice", icons::Glyph::Receipt, 0xFF4CAF50, pages::kProcurementInvoiceFormView},
    {"Delivery Note", icons::Glyph::Truck, 0xFF009688, pages::kDeliveryNoteFormView},
    {"Call-Off", icons::Glyph::Transfer, 0xFFFFC107, pages::kCallOffFormView},
    {"Credit Note", icons::Glyph::Blocked, 0xFFF44336, pages::kCreditNoteFormView},
    {"Sales Return", icons::Glyph::Reply, 0xFF795548, pages::kSalesReturnFormView},
};

// One option of the create sheet: a round tinted badge and the label.
class CreateOptionRow : public TapTarget<QWidget> {
public:
    CreateOptionRow(const CreateDocumentOption& o, std::function<void()> tap, QWidget* parent)
        : TapTarget(std::move(tap), parent) {
        setObjectName(QStringLiteral("createOption"));
        // The rows share one object name, so this property is what tells them apart.
        setProperty("label", QString::fromLatin1(o.label));
        auto h = new QHBoxLayout(this);
        h->setContentsMargins(16, 8, 16, 8);
        auto badge = look::tintedCard(look::argb(o.color), 0.1, 0.0, this);
        // A radius of 22 is half the fixed size of 44, which makes the badge a circle.
        badge->setRadius(22);
        badge->setFixedSize(44, 44);
        auto bl = new QHBoxLayout(badge);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(look::iconLabel(o.glyph, look::argb(o.color), 22, badge), 0, Qt::AlignCenter);
        h->addWidget(badge);
        h->addWidget(look::text(QString::fromLatin1(o.label), 12, 500, QColor(), this), 1);
    }
};

}  // namespace procurement_dashboard_cpp

using namespace procurement_dashboard_cpp;

// Takes the width inside the grid's margins. The bounds are exclusive: 800 gives three columns and
// 801 gives four. The result is at least 2, which lets layoutTiles divide by it and lets
// buildTiles use 0 to mean not laid out.
int ProcurementDashboard::columnsFor(int w) {
    if (w > 1400) return 6;
    if (w > 1100) return 5;
    if (w > 800) return 4;
    if (w > 500) return 3;
    return 2;
}

// Scales the icon with the tile height, within limits: a tile 120 high gets 42, one below about 69
// stays at 24, and one above about 229 stays at 80.
qreal ProcurementDashboard::iconSizeFor(qreal h) { return std::clamp(0.35 * h, 24.0, 80.0); }
// Reaches its lower limit of 12 at a tile height of 100 and its upper limit of 24 at a height of
// 200.
qreal ProcurementDashboard::fontSizeFor(qreal h) { return std::clamp(0.12 * h, 12.0, 24.0); }

ProcurementDashboard::ProcurementDashboard(bool showBackButton, QWidget* parent)
    : QWidget(parent), showBack_(showBackButton) {
    setObjectName(QStringLiteral("procurementDashboard"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const ListingContext ctx = ListingContext::of(this);
    const auto business = ctx.business();
    // Null without an entity or a current membership, and the header then leaves out the member
    // line.
    const auto membership = ctx.entity ? ctx.entity->getCurrentBusinessUser() : nullptr;

    auto header = new QWidget(this);
    header->setObjectName(QStringLiteral("procurementHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the green on the header itself, so it does not spread to the labels
    // and buttons inside.
    header->setStyleSheet(QStringLiteral("#procurementHeader{background:#00AD30;}"));
    auto h = new QHBoxLayout(header);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(12);
    if (showBack_) {
        auto back = new QToolButton(header);
        back->setObjectName(QStringLiteral("dashboardBack"));
        back->setAutoRaise(true);
        back->setIcon(icons::icon(icons::Glyph::Back, Qt::white, 24));
        back->setIconSize(QSize(24, 24));
        connect(back, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        h->addWidget(back);
    }
    if (business) {
        // The business's own logo comes first and providedLogo stands in when that is missing or
        // empty. With neither, the header has no image and the title moves to the left.
        const auto logo = business->logo && !business->logo->isEmpty() ? business->logo : business->providedLogo;
        if (logo && !logo->isEmpty()) {
            SingleImage::Options o;
            o.image = *logo;
            o.width = o.height = 44;
            o.cornerRadius = 22;
            auto img = new SingleImage(o, header);
            img->setObjectName(QStringLiteral("businessLogo"));
            h->addWidget(img);
        }
    }
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = business && business->name && !business->name->isEmpty() ? *business->name : QStringLiteral("Procurement");
    title_ = look::text(name, 15, 700, Qt::white, header);
    title_->setObjectName(QStringLiteral("dashboardTitle"));
    texts->addWidget(title_);
    if (membership) {
        const QString role = membership->role && membership->role->name ? *membership->role->name : QString();
        auto m = new ElidedLabel(membership->name + QStringLiteral("  \u00B7  ") + role, 1, header);
        m->setObjectName(QStringLiteral("dashboardMember"));
        m->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.8);"));
        member_ = m;
        texts->addWidget(m);
    }
    h->addLayout(texts, 1);
    // The optional pages may come back as null, and the header then simply goes without that
    // button.
    if (QWidget* search = PageFactory::createOptional(pages::kSearchButton)) h->addWidget(search);
    // White on the green header.
    if (QWidget* bell = PageFactory::createOptional(pages::kNotificationsButton, {{QStringLiteral("onDark"), true}}))
        h->addWidget(bell);
    column->addWidget(header);
    // Made before the first readPendingCount, which clears this line's message as soon as it
    // starts. Its retry runs the same read again.
    countFailed_ = addFailedReadLine(this, QStringLiteral("pendingCountFailed"), [this] { readPendingCount(); });
    countFailed_.line->layout()->setContentsMargins(kDashboardMargin, 6, kDashboardMargin, 0);
    column->addWidget(countFailed_.line);

    gridArea_ = new QWidget(this);
    gridArea_->setObjectName(QStringLiteral("tileGrid"));
    grid_ = new QGridLayout(gridArea_);
    grid_->setContentsMargins(kDashboardMargin, kDashboardMargin, kDashboardMargin, kDashboardMargin);
    grid_->setSpacing(kDashboardGap);
    column->addWidget(gridArea_, 1);
    // The tiles go up before the count is asked for, so the screen can be used while the request
    // runs. The answer then rebuilds them with the badge.
    buildTiles();

    // The count is read once, when the screen opens (again only by Retry).
    readPendingCount();
}

// Asks for the number of pending tasks of the current business and rebuilds the tiles when it
// arrives. Without a business it returns at once, leaving the count and any message as they are.
// An earlier failure message is cleared before the request goes out, so a retry does not show the
// old error while it waits.
void ProcurementDashboard::readPendingCount() {
    const auto id = ListingContext::of(this).businessId();
    if (!id) return;
    countFailed_.say({});
    QPointer<ProcurementDashboard> self(this);
    ProcurementTask::getPendingCount(*id, [self](const ProcurementTask::PendingCount& read) {
        if (!self) return;
        self->pending_ = read.count;
        self->countFailed_.say(read.ok() ? QString() : QStringLiteral("Could not count the pending tasks: %1").arg(read.error));
        // Runs after a failed read too, so the badge follows read.count in both cases.
        self->buildTiles();
    }, this);
}

void ProcurementDashboard::open(const QString& page, const QString& title) {
    NavigationService::push(this, PageFactory::create(page, {{QStringLiteral("title"), title}}));
}

// Replaces the whole set of tiles, since the badge and the director's rights are read while the
// tiles are made. gridArea_ has to exist already, because it becomes their parent. There are
// sixteen tiles, or fifteen for a director, who gets no Create tile.
void ProcurementDashboard::buildTiles() {
    // deleteLater keeps an old tile alive until control is back in the event loop, so a tile whose
    // own handler is still running is not destroyed under it.
    for (PosTile* t : tiles_) t->deleteLater();
    tiles_.clear();
    const ListingContext ctx = ListingContext::of(this);
    const bool director = ctx.rights().isDirector();
    QPointer<ProcurementDashboard> self(this);
    // Makes the callback of a tile that opens a page. page is captured as a bare pointer and read
    // at the tap, so it has to point at text that outlives the tile, such as a constant.
    auto opens = [self](const char* page, const QString& title) {
        return [self, page, title] {
            if (self) self->open(QString::fromLatin1(page), title);
        };
    };
    QList<PosTile::Data> data;
    if (!director)
        data << PosTile::Data{QStringLiteral("Create"), icons::Glyph::Plus, palette::fromArgb(0xFF4CAF50),
                              [self] { if (self) self->openCreateChoice(); }, true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Search"), icons::Glyph::Search, palette::fromArgb(0xFFFFC107),
                          [self] { if (self) openSearchPage(self, SearchSession::procurementDashboardTypes()); }, true,
                          std::nullopt};
    data << PosTile::Data{QStringLiteral("RFQs"), icons::Glyph::Help, palette::fromArgb(0xFF3F51B5),
                          opens(pages::kRfqsListView, QStringLiteral("Requests for Quotation")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Purchase"), icons::Glyph::Cart, palette::fromArgb(0xFF2196F3),
                          opens(pages::kPurchaseOrdersListView, QStringLiteral("Purchase Orders")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("GRNs"), icons::Glyph::Box, palette::fromArgb(0xFF00BCD4),
                          opens(pages::kGrnsListView, QStringLiteral("Goods Received Notes")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Quotations"), icons::Glyph::Document, palette::fromArgb(0xFFFF5722),
                          opens(pages::kQuotationsListView, QStringLiteral("Quotations")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Invoices"), icons::Glyph::Receipt, palette::fromArgb(0xFF388E3C),
                          opens(pages::kInvoicesListView, QStringLiteral("Invoices")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Sales"), icons::Glyph::PointOfSale, palette::fromArgb(0xFFFF9800),
                          opens(pages::kSalesOrdersListView, QStringLiteral("Sales Orders")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Proforma"), icons::Glyph::Report, palette::fromArgb(0xFF0097A7),
                          opens(pages::kProformaInvoicesListView, QStringLiteral("Proforma Invoices")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Library"), icons::Glyph::Folder, palette::fromArgb(0xFF795548),
                          opens(pages::kProcurementLibraryView, QStringLiteral("Library")), true, std::nullopt};
    // A count of zero gives no badge at all, not a badge that says 0.
    data << PosTile::Data{QStringLiteral("Tasks"), icons::Glyph::DoneAll, palette::fromArgb(0xFFF44336),
                          opens(pages::kProcurementTasksListView, QStringLiteral("Tasks")), true,
                          pending_ >= 1 ? std::optional<QString>(QString::number(pending_)) : std::nullopt};
    data << PosTile::Data{QStringLiteral("Inventory"), icons::Glyph::Package, palette::fromArgb(0xFF9C27B0),
                          opens(pages::kAllMyBusinessPricesView, QStringLiteral("Products & Services")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Expenses"), icons::Glyph::Receipt, palette::fromArgb(0xFFE91E63),
                          opens(pages::kExpenseManagementView, QStringLiteral("Expenses")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Reports"), icons::Glyph::Chart, palette::fromArgb(0xFF673AB7),
                          opens(pages::kReportsDashboardView, QStringLiteral("Reports")), true, std::nullopt};
    data << PosTile::Data{QStringLiteral("Settings"), icons::Glyph::Settings, palette::fromArgb(0xFF9E9E9E),
                          [self] {
                              if (!self) return;
                              // Looked up at the tap and not when the tile was made, so the edit
                              // page gets the business that is current by then. Without one the
                              // tap does nothing.
                              const auto business = ListingContext::of(self).business();
                              if (!business) return;
                              NavigationService::push(self, PageFactory::create(pages::kEditBusinessView,
                                                                                {{QStringLiteral("business"), QVariant::fromValue(business)},
                                                                                 {QStringLiteral("title"), QStringLiteral("Edit Business")}}));
                          },
                          true, std::nullopt};
    data << PosTile::Data{QStringLiteral("More"), icons::Glyph::Menu, palette::fromArgb(0xFF607D8B),
                          [self] {
                              if (self)
                                  NavigationService::push(self, PageFactory::create(pages::kMenuPage, {{QStringLiteral("showBackButton"), true}}));
                          },
                          true, std::nullopt};
    for (const auto& d : data) {
        auto tile = new PosTile(d, gridArea_);
        tile->setObjectName(QStringLiteral("tile_") + d.title);
        // Ignored makes the grid disregard the tiles' size hints, so the equal stretches alone
        // decide the cells. Otherwise the icon and font sizes set from the tile height could in
        // turn change that height.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        tile->setProperty("badgeText", d.badge.value_or(QString()));
        tiles_ << tile;
    }
    // No width gives 0 columns, so this forces layoutTiles to put the new tiles into the grid even
    // when the column count has not changed.
    columns_ = 0;
    layoutTiles();
}

// Places the tiles when the column count has changed, and in any case fits their icons and fonts
// to the row height. The tiles' widths and heights are left to the grid's stretches.
void ProcurementDashboard::layoutTiles() {
    if (!grid_) return;
    const QRect inner = gridArea_->contentsRect().marginsRemoved(QMargins(kDashboardMargin, kDashboardMargin, kDashboardMargin, kDashboardMargin));
    const int columns = columnsFor(inner.width());
    // Rounds up so that a part-filled last row counts: 16 tiles in 5 columns give (16 + 4) / 5 = 4
    // rows.
    const int rows = tiles_.isEmpty() ? 1 : int((tiles_.size() + columns - 1) / columns);
    // A resize that keeps the column count skips this, as the stretches already adapt the cells.
    // Deleting what takeAt returns removes the layout item and not the tile, which stays a child
    // of gridArea_.
    if (columns != columns_) {
        while (grid_->count()) delete grid_->takeAt(0);
        // A grid keeps its stretch factors after its items are gone. Going from six columns to
        // four without this reset would leave two empty columns taking a share of the width.
        for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, 0);
        for (int r = 0; r < grid_->rowCount(); ++r) grid_->setRowStretch(r, 0);
        // Fills row by row: with four columns the tile at index 9 goes to row 2, column 1, both
        // counted from 0.
        for (int i = 0; i < tiles_.size(); ++i) grid_->addWidget(tiles_[i], i / columns, i % columns);
        for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
        for (int r = 0; r < rows; ++r) grid_->setRowStretch(r, 1);
        columns_ = columns;
    }
    // Row height once the gaps between rows are taken off: 600 high with 4 rows gives (600 - 36) /
    // 4 = 141, so icons of about 49 and text of about 17. It stops at zero when the area is
    // smaller than its gaps.
    const qreal h = std::max(0.0, (inner.height() - (rows - 1) * kDashboardGap) / qreal(rows));
    for (PosTile* t : tiles_) {
        t->setSizes(iconSizeFor(h), fontSizeFor(h));
        // A child made after its parent is on screen starts hidden, as the tiles rebuilt by the
        // pending count are.
        t->show();
    }
}

void ProcurementDashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

// Offers the document types when the business has a document code, and otherwise offers to open
// the business settings. The business is read when Create is tapped, so a code set since the
// screen opened counts if the context already carries it.
void ProcurementDashboard::openCreateChoice() {
    const auto business = ListingContext::of(this).business();
    QPointer<ProcurementDashboard> self(this);
    if (business && business->documentCode && !business->documentCode->isEmpty()) {
        auto sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("createDocumentSheet"));
        auto v = new QVBoxLayout(sheet);
        v->setContentsMargins(0, 8, 0, 8);
        auto heading = look::text(QStringLiteral("Create New Document"), 14, 700, QColor(), sheet);
        heading->setContentsMargins(16, 0, 16, 8);
        v->addWidget(heading);
        auto scroll = new QScrollArea(sheet);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto list = new QWidget(scroll);
        auto lv = new QVBoxLayout(list);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(0);
        // The rows close the sheet through this guard, so a tap that comes after the sheet is gone
        // does nothing.
        QPointer<QWidget> guard(sheet);
        for (const CreateDocumentOption& o : kCreateOptions) {
            const QString page = QString::fromLatin1(o.page);
            const QString label = QString::fromLatin1(o.label);
            // The sheet closes with the page name and the label as its result, in that order. The
            // page is opened later by the sheet's completion, on top of the dashboard and not on
            // top of the sheet.
            lv->addWidget(new CreateOptionRow(o, [guard, page, label] {
                if (guard) NavigationService::pop(guard, QStringList{page, label});
            }, list));
        }
        lv->addStretch(1);
        scroll->setWidget(list);
        v->addWidget(scroll, 1);
        // The sheet is given 70% of the window's height, so 630 in a window 900 high; the options
        // scroll when they need more.
        const int area = window() ? window()->height() : height();
        UIServices::showDatSheet(sheet, true, this, int(area * 0.7), [self](const QVariant& chosen) {
            const QStringList pageAndTitle = chosen.toStringList();
            // A sheet closed without a choice does not carry this pair. The type is checked as
            // well as the size because toStringList also converts other kinds of value.
            if (!self || chosen.typeId() != QMetaType::QStringList || pageAndTitle.size() != 2) return;
            NavigationService::push(self, PageFactory::create(pageAndTitle[0], {{QStringLiteral("title"), pageAndTitle[1]}}));
        });
        return;
    }
    // Reached both without a business and with a missing or empty code.
    DialogService::confirm(
        this, QStringLiteral("Document Code Required"),
        QStringLiteral("You need to set a document code (e.g. WUXO) in Business Settings before creating documents. "
                       "This code is used in reference numbers like WUXO-PO-2026-0001."),
        QStringLiteral("Go to Settings"), QStringLiteral("Cancel"), [self, business](bool yes) {
            // Agreeing has an effect only when there is a business to edit; the one captured when
            // the question was asked is the one passed on.
            if (!self || !yes || !business) return;
            NavigationService::push(self, PageFactory::create(pages::kEditBusinessView,
                                                              {{QStringLiteral("business"), QVariant::fromValue(business)},
                                                               {QStringLiteral("title"), QStringLiteral("Edit Business")}}));
        });
}

}  // namespace app
