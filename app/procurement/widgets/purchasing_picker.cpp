/*
 * Shows a search field above a paged list, with an "Add New" button over it, and closes with the
 * row the user chose. The applied search lives in search_, apart from the text being typed;
 * requestBody turns it, the business id and the fixed filters into the list's parameters. New
 * search text gives the list new parameters, while a repeated search or a newly added document
 * asks for a reload through refresh_.
 */
#include "procurement/widgets/purchasing_picker.h"

#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

PurchasingPicker::PurchasingPicker(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("purchasingPicker"));
    setAutoFillBackground(true);
    // Made before the list, which takes it as a listener; search and addNew use it without a null
    // check.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = o_.title;
    column->addWidget(new BackBar(bar, this));

    auto row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("pickerSearch"));
    field_->setPlaceholderText(QStringLiteral("Search by reference..."));
    field_->setMinimumHeight(40);
    field_->addAction(icons::icon(icons::Glyph::Search, look::argb(look::kGrey)), QLineEdit::LeadingPosition);
    auto clear = field_->addAction(icons::icon(icons::Glyph::Close, look::argb(look::kGrey)), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        field_->clear();
        search(QString());
    });
    // Only Return applies the typed text; editing alone leaves the list as it is.
    connect(field_, &QLineEdit::returnPressed, this, [this] { search(field_->text()); });
    QPointer<QAction> clearAction(clear);
    auto updateClear = [this, clearAction] { if (clearAction) clearAction->setVisible(!search_.isEmpty() || !field_->text().isEmpty()); };
    connect(field_, &QLineEdit::textChanged, this, updateClear);
    row->addWidget(field_);
    column->addLayout(row);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(o_.resource + QStringLiteral("/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.emptyText = o_.emptyText;
    // Copied so that the empty view can be built without reaching back into the picker.
    const QString emptyText = o_.emptyText, emptyHint = o_.emptyHint;
    o.emptyView = [emptyText, emptyHint] {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(look::iconLabel(icons::Glyph::Folder, look::argb(0xFFBDBDBD), 64, w), 0, Qt::AlignHCenter);
        auto t = look::text(emptyText, 11, 600, look::argb(look::kTextGrey), w);
        t->setObjectName(QStringLiteral("pickerEmpty"));
        v->addWidget(t, 0, Qt::AlignHCenter);
        if (!emptyHint.isEmpty()) v->addWidget(look::text(emptyHint, 9, 400, look::argb(look::kGrey), w), 0, Qt::AlignHCenter);
        v->addStretch(1);
        return w;
    };
    // The 88 at the bottom leaves room for the button, which takes at least 44 plus its 16 margin,
    // so the last row can be scrolled clear of it.
    o.insets = QMargins(16, 4, 16, 88);
    o.listeners = {refresh_};
    o.setExtraParams(requestBody());
    QPointer<PurchasingPicker> self(this);
    // The builder must return a widget in any case: a blank one stands in when the picker is gone
    // or no rowBuilder was given.
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        if (!self || !self->o_.rowBuilder) return new QWidget;
        // A copy, because `choose` keeps the row until the tap, beyond this call.
        const Json row = items.at(index);
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 8);
        auto choose = [self, row] {
            // Without a `result` function the picker still closes, with an invalid QVariant.
            if (self) NavigationService::pop(self, self->o_.result ? self->o_.result(row) : QVariant());
        };
        if (QWidget* card = self->o_.rowBuilder(row, choose)) l->addWidget(card);
        return holder;
    };
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    list_ = new PaginateLaravel(o, area);
    list_->setObjectName(QStringLiteral("pickerList"));
    grid->addWidget(list_, 0, 0);
    add_ = look::filledButton(QStringLiteral("Add New"), icons::Glyph::Plus, look::argb(look::kGreen), area);
    add_->setObjectName(QStringLiteral("addNew"));
    add_->setMinimumHeight(44);
    connect(add_, &QPushButton::clicked, this, &PurchasingPicker::addNew);
    auto fabHolder = new QWidget(area);
    auto fab = new QVBoxLayout(fabHolder);
    fab->setContentsMargins(0, 0, 16, 16);
    fab->addWidget(add_);
    // Shares cell 0,0 with the list and was created after it, so the button floats on top in the
    // corner.
    grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
}

// Business 7, the search "PO-12" and the filter status "open" give business_id 7, search "PO-12",
// status "open" and per_page 20, in that order.
PurchasingPicker::Json PurchasingPicker::requestBody() const {
    Json body = Json::object();
    const auto id = ListingContext::of(this).businessId();
    // An unknown business is sent as an explicit null, so the key is there in both cases.
    body["business_id"] = id ? Json(*id) : Json(nullptr);
    if (!search_.isEmpty()) body["search"] = search_.toStdString();
    // Filters are written after business_id and search and replace them if they use the same key;
    // per_page comes last, so a filter cannot change it.
    for (const auto& [key, value] : o_.filters.items()) body[key] = value;
    // The same 20 as perPage in the constructor; the two have to change together.
    body["per_page"] = 20;
    return body;
}

// A new search is a new list: pages of the old one are dropped.
void PurchasingPicker::search(const QString& text) {
    const QString trimmed = text.trimmed();
    // With "PO-12" applied, entering " PO-12 " again only reloads the list.
    if (trimmed == search_) return refresh_->setRefreshed(true);
    // Must be set before the next line, as requestBody reads it.
    search_ = trimmed;
    list_->setExtraParams(requestBody());
}

// Opens the blank form and reloads the list only when the form closes with a true result. The
// picker may be gone by then, hence the QPointer.
void PurchasingPicker::addNew() {
    QWidget* form = PageFactory::create(o_.addPage, {});
    if (!form) return;
    QPointer<PurchasingPicker> self(this);
    NavigationService::push(this, form, [self](const QVariant& result) {
        if (self && result.toBool()) self->refresh_->setRefreshed(true);
    });
}

}  // namespace app
