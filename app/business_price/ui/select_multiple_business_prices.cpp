/*
 * Lets the user gather several listings and closes the page with all of them. The selection lives
 * only in chosen_: rows, chips and the top bar change it through toggle(), which ends in
 * refreshSelection(). That rebuilds the chips, counts and button texts, then emits
 * selectionChanged, on which the rows repaint themselves. Listings are compared by id, so reloaded
 * copies of a chosen listing still show as chosen. Reloading goes through refresh_, which the
 * paged list listens to, and leaves the selection alone.
 */
#include "business_price/ui/select_multiple_business_prices.h"

#include "business_price/business_price.h"
#include "business_price/listing_texts.h"
#include "widgets/screen_context.h"
#include "widgets/listing_context.h"
#include "business_price/ui/listing_picker_top.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/product_model.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/record_reader.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"
#include "widgets/shared_kit.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace multi_picker_parts {

// One selectable row of the list; follows the selection.
class MultiSelectProductTile : public QWidget {
public:
    // The row keeps no state of its own: it repaints on every change of the selection and asks the
    // picker then. The picker is held by a guarded pointer, as the row does not own it.
    MultiSelectProductTile(std::shared_ptr<const BusinessPrice> listing, SelectMultipleBusinessPrices* picker)
        : listing_(std::move(listing)), picker_(picker) {
        setObjectName(QStringLiteral("multiSelectTile"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(80);
        connect(picker, &SelectMultipleBusinessPrices::selectionChanged, this, qOverload<>(&QWidget::update));
    }
    // A listing without an id can't be chosen, just as toggle() ignores it.
    bool isChosen() const { return picker_ && listing_->id && picker_->isChosen(*listing_->id); }
    QSize sizeHint() const override { return {400, 80}; }

protected:
    // The row is painted rather than built from child widgets, so every position below is worked
    // out by hand from the row's size.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = isChosen();
        if (chosen) {
            QColor tint = widgets::brandGreen();
            tint.setAlphaF(0.08);
            p.fillRect(rect(), tint);
        }
        // Centred in the height: in a row of 80 the picture starts at y = 12.
        const QRectF thumb(16, (height() - 56) / 2.0, 56, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawRoundedRect(thumb, 10, 10);
        const QString picture = listing_->thumbnail();
        if (!picture.isEmpty()) paintThumbnail(p, thumb, picture, icons::Glyph::ShoppingBag, 10, this);
        else p.drawPixmap(QPointF(thumb.center().x() - 14, thumb.center().y() - 14), icons::pixmap(icons::Glyph::ShoppingBag, QColor(0x9E, 0x9E, 0x9E), 28));
        const qreal left = thumb.right() + 12;
        // Stops 16 px before the tick box, which starts at width - 40. In a row 400 wide the text
        // runs from 84 to 344, which is 260 px.
        const qreal right = width() - 56;
        QFont nameFont = font();
        nameFont.setWeight(QFont::Medium);
        p.setFont(nameFont);
        p.setPen(palette().color(QPalette::Text));
        const QString name = listing_->product ? listing_->product->name : QStringLiteral("Product");
        const QFontMetricsF fm(nameFont);
        // The name may fill two lines, so it is cut to twice the width, less 12 px because
        // wrapping at words leaves gaps: 260 * 2 - 12 = 508 px.
        p.drawText(QRectF(left, 12, right - left, fm.lineSpacing() * 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(name, Qt::ElideRight, (right - left) * 2 - 12));
        QFont priceFont = font();
        priceFont.setWeight(QFont::DemiBold);
        p.setFont(priceFont);
        p.setPen(widgets::brandGreen());
        // The price moves down only if the name needs a second line. With a line spacing of 16 it
        // starts at 12 + 16 + 2 = 30, or at 46 below two lines. The full name is measured, not the
        // shortened one.
        const qreal priceTop = 12 + fm.lineSpacing() * (fm.horizontalAdvance(name) > right - left ? 2 : 1) + 2;
        p.drawText(QRectF(left, priceTop, right - left, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                   ListingTexts::amountWithCode(listing_->price, ListingTexts::currency(*listing_, currencyCode(this))));
        // The unit takes its own line under the price and is skipped when there is none.
        const QString unit = ListingTexts::perUnit(*listing_);
        if (!unit.isEmpty()) {
            QFont small = font();
            small.setPointSizeF(font().pointSizeF() * 0.85);
            p.setFont(small);
            p.setPen(QColor(0x75, 0x75, 0x75));
            p.drawText(QRectF(left, priceTop + fm.lineSpacing(), right - left, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, unit);
        }
        const QRectF box(width() - 40, height() / 2.0 - 11, 22, 22);
        p.setPen(QPen(chosen ? widgets::brandGreen() : QColor(0x9E, 0x9E, 0x9E), 2));
        // Unchosen boxes stay see-through, so only the grey outline shows.
        p.setBrush(chosen ? widgets::brandGreen() : Qt::transparent);
        p.drawRoundedRect(box, 4, 4);
        if (chosen) {
            p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(box.left() + 5, box.center().y()), QPointF(box.left() + 9, box.bottom() - 6),
                                      QPointF(box.right() - 5, box.top() + 6)}));
        }
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        // Half a pixel up, the line covers the last pixel row exactly; on a whole coordinate
        // antialiasing would smear it over two.
        p.drawLine(QPointF(16, height() - 0.5), QPointF(width(), height() - 0.5));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release and only inside the row, so a press can be called off by dragging away.
        // Nothing is painted here; the picker's signal brings the repaint.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && picker_) picker_->toggle(listing_);
    }

private:
    std::shared_ptr<const BusinessPrice> listing_;
    QPointer<SelectMultipleBusinessPrices> picker_;
};

// Builds the small card for one chosen listing. The listing must not be null, which holds for
// everything in chosen_. The chip does not remove itself: it calls `remove`, and the picker
// rebuilds the row.
QWidget* chip(const std::shared_ptr<const BusinessPrice>& listing, std::function<void()> remove, QWidget* parent) {
    auto c = new QFrame(parent);
    c->setObjectName(QStringLiteral("selectedProductChip"));
    c->setFixedSize(140, 80);
    c->setStyleSheet(QStringLiteral("QFrame#selectedProductChip { border: 1px solid rgba(0,173,48,0.3); border-radius: 10px;"
                                    " background: palette(base); }"));
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    auto thumb = new QLabel(c);
    thumb->setFixedSize(44, 44);
    showThumbnail(thumb, listing->thumbnail(), 44, icons::Glyph::ShoppingBag, 8);
    row->addWidget(thumb);
    auto name = new QLabel(c);
    name->setWordWrap(true);
    name->setStyleSheet(QStringLiteral("font-size: 9pt; border: none;"));
    // At most two lines.
    const QString full = listing->product ? listing->product->name : QStringLiteral("Product");
    // The text has about 70 px beside the picture, so two lines less 16 px for wrapping give 2 *
    // 70 - 16 = 124 px.
    name->setText(QFontMetrics(name->font()).elidedText(full, Qt::ElideRight, 2 * 70 - 16));
    row->addWidget(name, 1);
    auto x = new QToolButton(c);
    x->setObjectName(QStringLiteral("chipRemove"));
    x->setFixedSize(20, 20);
    x->setIcon(icons::icon(icons::Glyph::Close, Qt::white, 12));
    x->setStyleSheet(QStringLiteral("QToolButton { background: #F44336; border-radius: 10px; border: none; }"));
    // The button sits over the corner, outside the layout, at x = 140 - 22 = 118. This relies on
    // the fixed size set above, as the chip has not been laid out yet.
    x->move(c->width() - 22, 2);
    x->raise();
    QObject::connect(x, &QToolButton::clicked, c, [remove] { remove(); });
    return c;
}

// Made without a parent, so it belongs to whoever calls it; the paged list gets this function as
// its first loader. The stretches above and below centre the content.
QWidget* loading() {
    auto w = new QWidget;
    auto col = new QVBoxLayout(w);
    col->addStretch(1);
    col->addWidget(new CircularSpinner(28, 3, widgets::brandGreen(), w), 0, Qt::AlignHCenter);
    auto t = new QLabel(translation().loading(), w);
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    col->addStretch(1);
    return w;
}

// Like loading(), a plain function for the paged list to call, returning a widget without a
// parent.
QWidget* empty() {
    auto w = new QWidget;
    auto col = new QVBoxLayout(w);
    col->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::Box, QColor(0x9E, 0x9E, 0x9E), 56));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    auto t = new QLabel(translation().noResultsFound(), w);
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    col->addWidget(t);
    col->addStretch(1);
    return w;
}

}  // namespace multi_picker_parts

SelectMultipleBusinessPrices::SelectMultipleBusinessPrices(QList<Listing> given, QWidget* parent)
    : QWidget(parent), given_(int(given.size())), refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(QStringLiteral("selectMultipleBusinessPrices"));
    setAutoFillBackground(true);
    // Null entries, those without an id and repeats are dropped. isChosen() searches chosen_ while
    // it grows, so the first of several with the same id wins and the order is kept.
    for (const Listing& l : given)
        if (l && l->id && !isChosen(*l->id)) chosen_.append(l);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Made before the top bar because the bar takes it as an argument.
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("pickerClear"));
    clear_->setFlat(true);
    clear_->setStyleSheet(QStringLiteral("QPushButton { color: #F44336; font-weight: 600; }"));
    connect(clear_, &QPushButton::clicked, this, &SelectMultipleBusinessPrices::clearSelection);
    QPointer<SelectMultipleBusinessPrices> self(this);
    // Goes through toggle(), so picking a listing in the bar that is already chosen takes it out
    // again.
    top_ = new ListingPickerTop([self](Listing l) { if (self) self->toggle(l); },
                                [self] { if (self) self->refresh_->setRefreshed(true); }, clear_, this);
    column->addWidget(top_);

    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("selectionBand"));
    band_->setAttribute(Qt::WA_StyledBackground);
    band_->setStyleSheet(QStringLiteral("QWidget#selectionBand { background: rgba(0,173,48,0.05); }"));
    auto bandCol = new QVBoxLayout(band_);
    bandCol->setContentsMargins(16, 8, 16, 8);
    count_ = new QLabel(band_);
    count_->setObjectName(QStringLiteral("selectionCount"));
    count_->setStyleSheet(QStringLiteral("color: #00AD30; font-weight: 600;"));
    bandCol->addWidget(count_);
    auto strip = new QScrollArea(band_);
    strip->setFixedHeight(90);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto stripBody = new QWidget(strip);
    chipRow_ = new QHBoxLayout(stripBody);
    chipRow_->setContentsMargins(0, 4, 0, 4);
    chipRow_->setSpacing(8);
    // Pushes the chips to the left. It must stay the last item: refreshSelection() keeps exactly
    // one item at the end and inserts the chips before it.
    chipRow_->addStretch(1);
    strip->setWidget(stripBody);
    bandCol->addWidget(strip);
    column->addWidget(band_);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("business_prices/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The business is looked up from the parent when there is one, and fixed here: the list keeps
    // asking for this id as long as the page lives.
    params["business_id"] = jsonOf(ListingContext::of(parent ? parent : this).businessId());
    o.setExtraParams(params);
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    // Ties the list to refresh_, so setRefreshed(true) from the top bar or the refresh indicator
    // reaches it.
    o.listeners = {refresh_};
    // Leaves room below the last row, so it can be scrolled clear of the confirm button floating
    // there.
    o.insets = QMargins(0, 0, 0, 200);
    o.initialLoader = &multi_picker_parts::loading;
    o.emptyView = &multi_picker_parts::empty;
    o.emptyText = translation().noResultsFound();
    // Every path returns a widget: an empty one if the picker is gone, a row telling the reason if
    // the record can't be read, else a selectable row. One bad record so does not stop the list.
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto l = BusinessPrice::fromJson(items.at(index), &why);
        if (!self) return new QWidget;
        if (!l) return unreadableRow(QStringLiteral("This product could not be read"), why);
        return new multi_picker_parts::MultiSelectProductTile(std::make_shared<const BusinessPrice>(*l), self);
    };
    list_ = new PaginateLaravel(o);
    list_->setObjectName(QStringLiteral("multiSelectList"));
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh_->setRefreshed(true);
        // Called at once, even if the picker is gone, so the indicator ends without waiting for
        // the new data.
        finished();
    }), 1);

    confirm_ = new QPushButton(icons::icon(icons::Glyph::Check, Qt::white, 20), QString(), this);
    confirm_->setObjectName(QStringLiteral("pickerConfirm"));
    confirm_->setProperty("primary", true);
    confirm_->setMinimumHeight(46);
    confirm_->setStyleSheet(QStringLiteral("QPushButton { border-radius: 23px; padding: 0 18px; }"));
    connect(confirm_, &QPushButton::clicked, this, &SelectMultipleBusinessPrices::confirm);
    // Has to come last: it touches the chip row, the band, the count and both buttons, so all of
    // them must exist. It also shows the listings given at the start.
    refreshSelection();
}

// A plain search through the selection, run for each row on each repaint; fine for a selection of
// modest size.
bool SelectMultipleBusinessPrices::isChosen(int64_t id) const {
    for (const Listing& l : chosen_)
        if (l->id && *l->id == id) return true;
    return false;
}

// Adds the listing or, if its id is already there, removes it. Null listings and those without an
// id are ignored, which keeps chosen_ free of both.
void SelectMultipleBusinessPrices::toggle(const Listing& listing) {
    if (!listing || !listing->id) return;
    const int64_t id = *listing->id;
    for (int i = 0; i < chosen_.size(); ++i)
        if (chosen_[i]->id && *chosen_[i]->id == id) {
            chosen_.removeAt(i);
            // Leaves right after the removal, since the loop's positions no longer fit the
            // shortened list.
            return refreshSelection();
        }
    chosen_.append(listing);
    refreshSelection();
}

void SelectMultipleBusinessPrices::clearSelection() {
    chosen_.clear();
    refreshSelection();
}

QString SelectMultipleBusinessPrices::countText() const { return QString::number(chosen_.size()) + QStringLiteral(" selected"); }

// Counts only what was added to the listings given at the start. Opened with 2, a selection of 5
// gives "Add 3 products" and one of 3 "Add 1 product"; with 2 or fewer k is below 1 and the plain
// "done" text is used.
QString SelectMultipleBusinessPrices::confirmLabel() const {
    const int k = int(chosen_.size()) - given_;
    if (k < 1) return translation().done();
    return QStringLiteral("Add %1 product%2").arg(k).arg(k == 1 ? QString() : QStringLiteral("s"));
}

QList<QWidget*> SelectMultipleBusinessPrices::chips() const {
    QList<QWidget*> out;
    for (int i = 0; i < chipRow_->count(); ++i)
        if (QWidget* w = chipRow_->itemAt(i)->widget()) out << w;
    return out;
}

// Brings everything on the page in line with chosen_. Each change to chosen_ after construction
// must end here, or chips, counts and rows fall out of step.
void SelectMultipleBusinessPrices::refreshSelection() {
    widgets::clearLayout(chipRow_, {.keepLast = 1});
    QPointer<SelectMultipleBusinessPrices> self(this);
    for (int i = 0; i < chosen_.size(); ++i) {
        // A copy, not a reference: the chip's callback outlives this loop, and toggle() changes
        // the list it would point into.
        const Listing l = chosen_[i];
        chipRow_->insertWidget(i, multi_picker_parts::chip(l, [self, l] { if (self) self->toggle(l); }, chipRow_->parentWidget()));
    }
    band_->setVisible(!chosen_.isEmpty());
    count_->setText(countText());
    clear_->setVisible(!chosen_.isEmpty());
    clear_->setText(QStringLiteral("Clear (%1)").arg(chosen_.size()));
    confirm_->setText(confirmLabel());
    confirm_->adjustSize();
    // The new label may have changed the button's width, and no resize of the page follows from
    // that, so the placing code is called directly.
    resizeEvent(nullptr);
    // Sent last, so listeners find the selection and the page already up to date.
    Q_EMIT selectionChanged();
}

// Returns the whole selection in the order chosen, including listings given at the start. With
// nothing chosen the caller gets an empty list, not a missing result.
void SelectMultipleBusinessPrices::confirm() {
    QVariantList out;
    for (const Listing& l : chosen_) out << QVariant::fromValue(SharedBusinessPrice(l));
    NavigationService::pop(this, out);
}

void SelectMultipleBusinessPrices::resizeEvent(QResizeEvent* e) {
    // The event is null when refreshSelection() calls this only to place the button; the base
    // class must not see that.
    if (e) QWidget::resizeEvent(e);
    // The hint leaves out the set minimum height: placed by it, the button would hang below the edge.
    const QSize s = confirm_->sizeHint().expandedTo(confirm_->minimumSize());
    // Kept 24 px from the right and bottom edges: in a page 600 high, a button 46 high starts at y
    // = 530.
    confirm_->setGeometry(width() - s.width() - 24, height() - s.height() - 24, s.width(), s.height());
    confirm_->raise();
}

}  // namespace app
