#include "reports/ui/stock_report_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "documents/report_figures.h"
#include "language/locale_controller.h"
#include "pagination/ui/lazy_cell_view.h"
#include "reports/services/report_export_service.h"
#include "reports/stock_report_pdf_service.h"
#include "reports/stock_report_print_service.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/report_state_pages.h"
#include "widgets/single_image.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr QRgb kStockIndigo = 0x3F51B5;
constexpr QRgb kStockPurple = 0x9C27B0;
constexpr QRgb kStockOrange = 0xFF9800;
constexpr QRgb kStockRed = 0xF44336;
constexpr QRgb kStockBlue = 0x2196F3;
constexpr QRgb kStockAmber = 0xFFC107;
constexpr QRgb kStockGreen = 0x4CAF50;
constexpr QRgb kStockGrey = 0x757575;

QString stockViewColor(QRgb c) { return QColor::fromRgb(c).name(); }

QLabel* stockViewLabel(const QString& text, QWidget* parent, const char* name = nullptr, QRgb color = 0, bool bold = false,
                       int pixels = 0) {
    // Palette and font, not a style sheet: a sheet per label costs a style
    // of its own, and a long report builds many labels.
    auto l = new QLabel(text, parent);
    if (name) l->setObjectName(QLatin1String(name));
    if (color) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgb(color));
        l->setPalette(p);
    }
    if (bold || pixels) {
        QFont f = l->font();
        if (bold) f.setBold(true);
        if (pixels) f.setPixelSize(pixels);
        l->setFont(f);
    }
    return l;
}

// A card that opens its listing when tapped anywhere outside its buttons.
class StockProductCard : public QFrame {
public:
    std::function<void()> onTap;
    using QFrame::QFrame;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
    }
};

}  // namespace

StockReportView::StockReportView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockReportView"));
    const auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto refresh = reportRefreshButton(this);
    connect(refresh, &QToolButton::clicked, this, &StockReportView::loadReport);
    column->addWidget(boldReportBackBar(t.stockReport(), this, refresh));

    auto host = new QWidget(this);
    pages_ = new QStackedLayout(host);
    column->addWidget(host, 1);

    loadingPage_ = new QWidget(host);
    {
        auto c = new QVBoxLayout(loadingPage_);
        addReportSpinner(c, loadingPage_);
    }
    errorPage_ = new QWidget(host);
    {
        auto c = new QVBoxLayout(errorPage_);
        c->addStretch(1);
        auto icon = new QLabel(errorPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xD32F2F), 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        errorText_ = new QLabel(errorPage_);
        errorText_->setObjectName(QStringLiteral("stockReportError"));
        errorText_->setWordWrap(true);
        errorText_->setAlignment(Qt::AlignCenter);
        c->addWidget(errorText_);
        auto retry = reportRetryButton(t.tryAgain(), QStringLiteral("tryAgain"), errorPage_);
        connect(retry, &QPushButton::clicked, this, &StockReportView::loadReport);
        c->addWidget(retry, 0, Qt::AlignHCenter);
        c->addStretch(2);
    }
    emptyPage_ = new QWidget(host);
    {
        auto c = new QVBoxLayout(emptyPage_);
        c->addStretch(1);
        auto icon = new QLabel(emptyPage_);
        icon->setPixmap(icons::pixmap(icons::Glyph::Warehouse, QColor(0x9E9E9E), 64));
        c->addWidget(icon, 0, Qt::AlignHCenter);
        c->addWidget(stockViewLabel(t.noStockTrackedProducts(), emptyPage_, "noStockTrackedProducts", kStockGrey), 0,
                     Qt::AlignHCenter);
        c->addStretch(2);
    }
    reportPage_ = new QWidget(host);
    {
        auto c = new QVBoxLayout(reportPage_);
        c->setContentsMargins(0, 0, 0, 0);
        model_ = new QStandardItemModel(this);
        QPointer<StockReportView> self(this);
        list_ = new LazyCellView(model_, [self](int row) -> QWidget* { return self ? self->buildRow(row) : new QWidget; });
        list_->setObjectName(QStringLiteral("stockReportList"));
        list_->setInsets(QMargins(16, 12, 16, 16));
        list_->setFrameShape(QFrame::NoFrame);
        c->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
            if (self) self->loadReport();
            finished();
        }));
    }
    for (QWidget* p : {loadingPage_, errorPage_, emptyPage_, reportPage_}) pages_->addWidget(p);

    exportBar_ = new QWidget(this);
    exportBar_->setObjectName(QStringLiteral("exportBar"));
    auto barRow = reportExportRow(exportBar_);
    exportButton_ = addReportExportButton(barRow, exportBar_, "exportPdf", t.exportToPdf(), icons::Glyph::Document, 0xD32F2F);
    printButton_ = addReportExportButton(barRow, exportBar_, "printUsb", QStringLiteral("Print USB"), icons::Glyph::Usb, 0x303F9F);
    connect(exportButton_, &QPushButton::clicked, this, &StockReportView::exportToPdf);
    connect(printButton_, &QPushButton::clicked, this, &StockReportView::printReport);
    column->addWidget(exportBar_);
    show(Showing::loading);
    refreshExportBar();
}

StockReportView::~StockReportView() = default;

void StockReportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (admitted_) return;
    admitted_ = true;
    if (admitReportPage(this)) loadReport();
}

QString StockReportView::currency() const { return reportCurrency(this); }

QString StockReportView::businessName() const { return reportBusinessName(this); }

QString StockReportView::wholeMoney(double value) { return ReportFigures::money(value); }

void StockReportView::show(Showing what) {
    showing_ = what;
    pages_->setCurrentWidget(what == Showing::loading ? loadingPage_
                             : what == Showing::error ? errorPage_
                             : what == Showing::empty ? emptyPage_
                                                      : reportPage_);
}

void StockReportView::refreshExportBar() {
    exportBar_->setVisible(result_ != nullptr);
    const auto& t = translation();
    exportButton_->setEnabled(!exporting_);
    exportButton_->setText(exporting_ ? t.processing() : t.exportToPdf());
    printButton_->setEnabled(!printing_);
    printButton_->setText(printing_ ? t.processing() : QStringLiteral("Print USB"));
}

void StockReportView::loadReport() {
    const int generation = ++generation_;
    error_.clear();
    show(Showing::loading);
    EntityManagement* entities = entitiesOf(this);
    QPointer<StockReportView> self(this);
    ProductsReportService::fetchReport(this, entities ? entities->getCurrentBusinessID() : std::nullopt,
                                       [self, generation](const ProductsReportFetch& r) {
                                           if (!self || generation != self->generation_) return;  // a later load answers
                                           if (r.thrown) {
                                               // The load broke off: what was shown stays exportable.
                                               self->error_ = r.error;
                                               self->errorText_->setText(r.error);
                                               self->show(Showing::error);
                                               self->refreshExportBar();
                                               return;
                                           }
                                           // A load that answers none drops the result, with the bar.
                                           self->result_ = r.result;
                                           if (!self->result_) {
                                               self->error_ = translation().failedToLoadData();
                                               self->errorText_->setText(self->error_);
                                               self->show(Showing::error);
                                           } else {
                                               self->rebuild();
                                           }
                                           self->refreshExportBar();
                                       });
}

QList<StockReportView::Section> StockReportView::sections() const {
    QList<Section> out;
    for (const Row& r : rows_)
        if (r.header) out << r.section;
    return out;
}

int StockReportView::firstCardRow(Section section) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].header && rows_[i].section == section) return int(i);
    return -1;
}

QWidget* StockReportView::cardAt(int row) {
    if (row < 0 || row >= int(rows_.size())) return nullptr;
    // Scrolling the row into view builds it, as a user's scroll would.
    int offset = 0;
    for (int i = 0; i < 50 && !list_->cellWidget(row); ++i) {
        offset += list_->viewport()->height() / 2 + 1;
        list_->jumpTo(std::min(offset, list_->maxScrollExtent()));
        QCoreApplication::processEvents();
        if (offset >= list_->maxScrollExtent()) break;
    }
    if (!list_->cellWidget(row)) {
        list_->jumpTo(0);
        for (int i = 0; i < 400 && !list_->cellWidget(row); ++i) {
            list_->jumpTo(list_->scrollPixels() + 40);
            QCoreApplication::processEvents();
        }
    }
    return list_->cellWidget(row);
}

void StockReportView::rebuild() {
    const ProductsReportResult& r = *result_;
    rows_.clear();
    if (r.stockTracked.isEmpty()) {
        model_->setRowCount(0);
        show(Showing::empty);
        return;
    }
    auto add = [this](Section s, const QList<int>& items) {
        rows_.push_back({true, s, -1});
        for (int i : items) rows_.push_back({false, s, i});
    };
    if (!r.lowStockProducts.isEmpty()) add(Section::lowStock, r.lowStockProducts);
    if (!r.expiringProducts.isEmpty()) add(Section::expiring, r.expiringProducts);
    if (!r.outOfStock.isEmpty()) add(Section::outOfStock, r.outOfStock);
    add(Section::allStock, r.stockTracked);
    model_->setRowCount(0);
    list_->setHeader(buildSummary());
    model_->setRowCount(int(rows_.size()));
    list_->jumpTo(0);
    show(Showing::report);
}

QWidget* StockReportView::buildSummary() {
    const ProductsReportResult& r = *result_;
    const auto& t = translation();
    const QString code = currency();
    auto box = new QWidget;
    box->setObjectName(QStringLiteral("stockSummary"));
    auto grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 12);
    grid->setSpacing(10);
    auto tile = [&](const char* name, icons::Glyph glyph, const QString& label, const QString& figure, QRgb color, int row, int col,
                    int span) {
        auto w = new QFrame(box);
        w->setObjectName(QLatin1String(name));
        const QColor c = QColor::fromRgb(color);
        w->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(%2,%3,%4,25); border: 1px solid rgba(%2,%3,%4,80); "
                                        "border-radius: 10px; }")
                             .arg(QLatin1String(name)).arg(c.red()).arg(c.green()).arg(c.blue()));
        auto h = new QHBoxLayout(w);
        h->setContentsMargins(12, 10, 12, 10);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(glyph, c, 26));
        h->addWidget(icon);
        auto v = new QVBoxLayout;
        v->setSpacing(2);
        v->addWidget(stockViewLabel(label, w, "tileLabel", kStockGrey, false, 12));
        v->addWidget(stockViewLabel(figure, w, "tileValue", color, true, 18));
        h->addLayout(v, 1);
        grid->addWidget(w, row, col, 1, span);
    };
    tile("tile_totalStockValue", icons::Glyph::Warehouse, t.totalStockValue(), ReportFigures::money(r.totalInventoryValue, code),
         kStockIndigo, 0, 0, 2);
    tile("tile_stockTrackedProducts", icons::Glyph::Package, t.stockTrackedProducts(), ReportFigures::count(r.stockTracked.size()),
         kStockPurple, 1, 0, 1);
    tile("tile_lowStock", icons::Glyph::Warning, t.lowStock(), ReportFigures::count(r.lowStockCount()), kStockOrange, 1, 1, 1);
    tile("tile_outOfStock", icons::Glyph::Blocked, t.outOfStock(), ReportFigures::count(r.outOfStock.size()), kStockRed, 2, 0, 1);
    tile("tile_totalBatches", icons::Glyph::Category, t.totalBatches(), ReportFigures::count(r.totalBatches), kStockBlue, 2, 1, 1);
    tile("tile_expiringSoon", icons::Glyph::Clock, t.expiringSoon(), ReportFigures::count(r.expiringCount()), kStockAmber, 3, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* StockReportView::buildRow(int row) {
    if (!result_ || row < 0 || row >= int(rows_.size())) return new QWidget;
    const Row& r = rows_[size_t(row)];
    const auto& t = translation();
    if (r.header) {
        struct Head {
            icons::Glyph glyph;
            QString title;
            QRgb color;
        };
        const Head head = r.section == Section::lowStock     ? Head{icons::Glyph::Warning, t.lowStockProducts(), kStockOrange}
                          : r.section == Section::expiring   ? Head{icons::Glyph::Clock, t.expiringBatches(), kStockRed}
                          : r.section == Section::outOfStock ? Head{icons::Glyph::Blocked, t.outOfStockItems(), kStockRed}
                                                             : Head{icons::Glyph::Warehouse, t.allStockItems(), kStockIndigo};
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("sectionHeader"));
        auto h = new QHBoxLayout(w);
        h->setContentsMargins(0, 14, 0, 6);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(head.glyph, QColor::fromRgb(head.color), 22));
        h->addWidget(icon);
        h->addWidget(stockViewLabel(head.title, w, "sectionTitle", head.color, true, 16), 1);
        return w;
    }
    // A little air between the cards.
    auto cell = new QWidget;
    auto pad = new QVBoxLayout(cell);
    pad->setContentsMargins(0, 0, 0, 8);
    pad->addWidget(buildCard(result_->at(r.item), r.section == Section::expiring, r.section == Section::allStock));
    return cell;
}

QWidget* StockReportView::buildCard(const ProductReportItem& item, bool highlightExpiry, bool showBatches) {
    const auto& t = translation();
    const QString code = currency();
    const QDateTime& now = result_->asOf;
    auto card = new StockProductCard;
    card->setObjectName(QStringLiteral("stockProductCard"));
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(QStringLiteral("QFrame#stockProductCard { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    QPointer<StockReportView> self(this);
    const std::optional<int64_t> productId = item.businessPrice.productId;
    card->onTap = [self, productId] {
        if (!self || !productId) return;
        NavigationService::push(self, PageFactory::create(pages::kProductDetailsView, {{QStringLiteral("productId"), qlonglong(*productId)}}));
    };
    auto outer = new QVBoxLayout(card);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(6);
    auto top = new QHBoxLayout;
    top->setSpacing(10);
    outer->addLayout(top);
    const QString photo = item.businessPrice.photo.value_or(QString());
    if (!photo.isEmpty()) {
        SingleImage::Options o;
        o.image = photo;
        o.width = 50;
        o.height = 50;
        o.cornerRadius = 6;
        auto img = new SingleImage(o, card);
        img->setFixedSize(50, 50);
        top->addWidget(img, 0, Qt::AlignTop);
    } else {
        auto ph = new QLabel(card);
        ph->setFixedSize(50, 50);
        ph->setAlignment(Qt::AlignCenter);
        ph->setStyleSheet(QStringLiteral("background: #EEEEEE; border-radius: 6px;"));
        ph->setPixmap(icons::pixmap(icons::Glyph::Package, QColor(0x9E9E9E), 26));
        top->addWidget(ph, 0, Qt::AlignTop);
    }
    auto texts = new QVBoxLayout;
    texts->setSpacing(3);
    top->addLayout(texts, 1);

    auto nameRow = new QHBoxLayout;
    auto name = new ElidedLabel(item.name, 1, card);
    name->setObjectName(QStringLiteral("productName"));
    QFont nf = name->font();
    nf.setBold(true);
    name->setFont(nf);
    nameRow->addWidget(name, 1);
    const QRgb chipColor = item.isOutOfStock ? kStockRed : item.isLowStock ? kStockOrange : kStockGreen;
    auto chip = new QLabel(item.isOutOfStock ? t.outOfStock() : item.isLowStock ? t.lowStock() : t.inStock(), card);
    chip->setObjectName(QStringLiteral("statusChip"));
    const QColor cc = QColor::fromRgb(chipColor);
    chip->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2,%3,%4,30); border-radius: 8px; padding: 2px 8px; font-size: 11px;")
                            .arg(cc.name()).arg(cc.red()).arg(cc.green()).arg(cc.blue()));
    nameRow->addWidget(chip);
    texts->addLayout(nameRow);

    texts->addWidget(stockViewLabel(QString::number(qint64(item.currentStock)) + QStringLiteral(" x ") + wholeMoney(item.unitPrice()) +
                                        QStringLiteral(" = ") + ReportFigures::money(item.inventoryValue, code),
                                    card, "valueLine", 0x2E7D32));

    QStringList details;
    const BusinessPrice& p = item.businessPrice;
    if (p.unit && !p.unit->isEmpty()) details << *p.unit;
    if (p.costPrice) details << t.costPrice() + QStringLiteral(": ") + wholeMoney(*p.costPrice);
    auto detailsRow = new QHBoxLayout;
    detailsRow->setSpacing(12);
    if (!details.isEmpty()) detailsRow->addWidget(stockViewLabel(details.join(QStringLiteral("   ")), card, "detailsLine", kStockGrey));
    if (item.isLowStock && !item.isOutOfStock)
        detailsRow->addWidget(stockViewLabel(t.reorderLevel() + QStringLiteral(": ") + QString::number(qint64(item.reorderLevel())),
                                             card, "reorderLine", kStockOrange));
    detailsRow->addStretch(1);
    texts->addLayout(detailsRow);

    if (highlightExpiry && item.nearestExpiryDate) {
        const QDateTime& d = *item.nearestExpiryDate;
        // An expiry is a day: counted in calendar days, expired once its day
        // has passed; its last day reads "(0 days)".
        const qint64 days = InventoryBatchModel::calendarDaysTo(d, now);
        const bool past = days < 0;
        const QString when = past ? QStringLiteral("(") + t.expired() + QLatin1Char(')')
                                  : QStringLiteral("(%1 days)").arg(std::max<qint64>(days, 0));
        auto line = new QHBoxLayout;
        auto icon = new QLabel(card);
        const QRgb color = past || days < 1 ? kStockRed : kStockOrange;
        icon->setPixmap(icons::pixmap(icons::Glyph::Clock, QColor::fromRgb(color), 14));
        line->addWidget(icon);
        line->addWidget(stockViewLabel(t.expires() + QStringLiteral(": ") + ReportFigures::day(d) + QLatin1Char(' ') + when, card,
                                       "expiryLine", color),
                        1);
        texts->addLayout(line);
    }

    if (showBatches && item.showsBatches()) {
        auto toggle = new QToolButton(card);
        toggle->setObjectName(QStringLiteral("batchToggle"));
        toggle->setCheckable(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setIcon(icons::icon(icons::Glyph::Chevron, QColor::fromRgb(kStockBlue), 14));
        toggle->setText(t.batchDetails() + QStringLiteral(" (%1)").arg(item.batches.size()));
        toggle->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; font-weight: bold; }").arg(stockViewColor(kStockBlue)));
        outer->addWidget(toggle, 0, Qt::AlignLeft);
        auto boxes = new QWidget(card);
        boxes->setObjectName(QStringLiteral("batchBoxes"));
        auto bl = new QVBoxLayout(boxes);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(6);
        boxes->setVisible(false);
        outer->addWidget(boxes);
        // The boxes are made on the first opening: a long report builds many
        // cards that are never opened.
        // The item lives as long as the result this card holds.
        const ProductReportItem* shown = &item;
        std::shared_ptr<const ProductsReportResult> held = result_;
        QPointer<QWidget> boxHost(boxes);
        const QString batchCurrency = code;
        connect(toggle, &QToolButton::toggled, boxes, [held, shown, boxHost, bl, now, batchCurrency](bool open) {
            if (!boxHost) return;
            if (open && bl->count() == 0) {
                const auto& t = translation();
                const QString code = batchCurrency;
                QWidget* boxes = boxHost;
                for (const InventoryBatchModel& b : shown->batches) {
                    const bool expired = b.isExpired(now);
                    const bool near = b.isNearExpiry(now);
                    const QColor tint = QColor::fromRgb(expired ? kStockRed : near ? kStockOrange : kStockBlue);
                    auto box = new QFrame(boxes);
                    box->setObjectName(QStringLiteral("batchBox"));
                    box->setStyleSheet(QStringLiteral("QFrame#batchBox { background: rgba(%1,%2,%3,20); border: 1px solid rgba(%1,%2,%3,70); "
                                                      "border-radius: 8px; }")
                                           .arg(tint.red()).arg(tint.green()).arg(tint.blue()));
                    auto v = new QVBoxLayout(box);
                    v->setContentsMargins(10, 6, 10, 6);
                    v->setSpacing(2);
                    auto head = new QHBoxLayout;
                    head->addWidget(stockViewLabel(t.batchNumber() + QStringLiteral(": ") +
                                                       (b.batchNumber && !b.batchNumber->isEmpty() ? *b.batchNumber : QStringLiteral("-")),
                                                   box, "batchNumber", 0, true),
                                    1);
                    head->addWidget(stockViewLabel(QStringLiteral("Qty: ") + QString::number(qint64(b.quantityRemaining.value_or(0))), box,
                                                   "batchQty"));
                    v->addLayout(head);
                    if (b.expiryDate) {
                        const QString when = expired ? t.expired() : TextService::counted(b.daysToExpiry(now), QStringLiteral("day"));
                        v->addWidget(stockViewLabel(t.expiryDate() + QStringLiteral(": ") + ReportFigures::day(*b.expiryDate) +
                                                        QStringLiteral(" (") + when + QLatin1Char(')'),
                                                    box, "batchExpiry", expired ? kStockRed : near ? kStockOrange : kStockGrey));
                    }
                    if (b.costPrice)
                        v->addWidget(stockViewLabel(t.costPrice() + QStringLiteral(": ") + ReportFigures::money(*b.costPrice, code),
                                                    box, "batchCost", kStockGrey));
                    if (b.supplier)
                        v->addWidget(stockViewLabel(t.suppliers() + QStringLiteral(": ") + b.supplier->name, box, "batchSupplier", kStockGrey));
                    bl->addWidget(box);
                }
            }
            boxHost->setVisible(open);
        });
    }
    return card;
}

void StockReportView::exportToPdf() {
    if (!result_ || exporting_) return;
    exporting_ = true;
    refreshExportBar();
    StockReportPdfService::Input in;
    in.businessName = businessName();
    in.currency = currency();
    in.result = result_;
    in.logo = ReportExportService::loadLogo();
    in.now = InventoryBatchModel::now();
    QPointer<StockReportView> self(this);
    bool ok = false;
    try {
        ok = StockReportPdfService::exportToPdf(in);
    } catch (const std::exception& e) {
        if (self) CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        if (self) {
            exporting_ = false;
            refreshExportBar();
        }
        return;
    }
    if (!self) return;  // closed while the file was written
    if (ok) CommunicationServices::showSuccessToast(translation().reportExportedSuccessfully());
    else CommunicationServices::showErrorToast(translation().failedToExportReport());
    exporting_ = false;
    refreshExportBar();
}

void StockReportView::printReport() {
    if (!result_ || printing_) return;
    printing_ = true;
    refreshExportBar();
    QPointer<StockReportView> self(this);
    std::shared_ptr<const ProductsReportResult> held = result_;
    StockReportPrintService::instance().printReport(this, businessName(), currency(), *held, [self, held](bool) {
        if (!self) return;
        self->printing_ = false;
        self->refreshExportBar();
    });
}

}  // namespace app
