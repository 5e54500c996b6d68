/*
 * Shows a server-paged list narrowed by status and search text. Both filters live in this widget,
 * and requestBody turns them into the request. chooseStatus and search store a changed filter and
 * call refilter, which gives the list a new body; an unchanged search and the refresh gesture call
 * refresh, which reloads with the same filters. The constructor creates the refresh listener
 * before the list, because the list receives it in its options.
 */
#include "procurement/widgets/procurement_document_list.h"

#include "business/business.h"
#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "widgets/details_look.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace procurement_document_list_cpp {

QWidget* documentListEmptyState(const QString& text) {
    auto w = new QWidget;
    auto v = new QVBoxLayout(w);
    v->addStretch(1);
    v->addWidget(look::iconLabel(icons::Glyph::Folder, look::argb(0xFFBDBDBD), 64, w), 0, Qt::AlignHCenter);
    auto t = look::text(text, 11, 400, look::argb(look::kGrey), w);
    t->setObjectName(QStringLiteral("noDocuments"));
    v->addWidget(t, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return w;
}

}  // namespace procurement_document_list_cpp

using namespace procurement_document_list_cpp;

QList<QPair<QString, std::optional<QString>>> ProcurementDocumentList::statusEntries() {
    return {{QStringLiteral("All"), std::nullopt},
            {QStringLiteral("Draft"), QStringLiteral("draft")},
            {QStringLiteral("Pending Approval"), QStringLiteral("pending_approval")},
            {QStringLiteral("Sent"), QStringLiteral("sent")},
            {QStringLiteral("Completed"), QStringLiteral("completed")},
            {QStringLiteral("Rejected"), QStringLiteral("rejected")}};
}

ProcurementDocumentList::ProcurementDocumentList(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("procurementDocumentList"));
    setAutoFillBackground(true);
    // requestBody copies this value's entries by key, so it has to be an object. The entries of an
    // array, for instance, would be sent under the keys "0", "1" and so on.
    if (!o_.extraFilters.is_object()) o_.extraFilters = Json::object();
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!o_.embedded) {
        BackBar::Options bar;
        bar.title = o_.title;
        column->addWidget(new BackBar(bar, this));
    }

    auto searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 8, 8, 8);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("documentSearch"));
    field_->setPlaceholderText(QStringLiteral("Search by reference..."));
    field_->addAction(icons::icon(icons::Glyph::Search, look::argb(look::kGrey)), QLineEdit::LeadingPosition);
    field_->setMinimumHeight(40);
    auto clear = field_->addAction(icons::icon(icons::Glyph::Close, look::argb(look::kGrey)), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setVisible(false);
    connect(field_, &QLineEdit::textChanged, clear, [clear](const QString& t) { clear->setVisible(!t.isEmpty()); });
    // Emptying the field starts no search by itself, since only Enter does, so the empty search is
    // run explicitly.
    connect(clear, &QAction::triggered, this, [this] {
        field_->clear();
        search(QString());
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] { search(field_->text()); });
    searchRow->addWidget(field_, 1);

    statusButton_ = new QToolButton(this);
    statusButton_->setObjectName(QStringLiteral("statusFilterButton"));
    statusButton_->setAutoRaise(true);
    statusButton_->setIconSize(QSize(24, 24));
    statusButton_->setPopupMode(QToolButton::InstantPopup);
    auto menu = new QMenu(statusButton_);
    for (const auto& [label, status] : statusEntries()) {
        auto a = menu->addAction(label);
        // The entries belong to a temporary list that ends with the loop, so the action keeps its
        // own copy of the status.
        const std::optional<QString> s = status;
        connect(a, &QAction::triggered, this, [this, s] { chooseStatus(s); });
    }
    statusButton_->setMenu(menu);
    searchRow->addWidget(statusButton_);
    // Hidden rather than left out, because chooseStatus writes to the button in either case.
    statusButton_->setVisible(o_.statusMenu);
    column->addLayout(searchRow);

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(o_.resource + QStringLiteral("/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = o_.perPage;
    o.dataKey = QStringLiteral("data");
    o.loadingBehavior = LoadingBehavior::automatic;
    o.emptyText = o_.emptyText.isEmpty() ? QStringLiteral("No documents found") : o_.emptyText;
    // The default view captures its text by value, as o is local to the constructor.
    o.emptyView = o_.emptyView ? PaginateLaravel::ViewMaker(o_.emptyView)
                               : PaginateLaravel::ViewMaker([text = o.emptyText] { return documentListEmptyState(text); });
    // On a full page the 88 at the bottom lets the last card scroll clear of the Create button,
    // which takes at least 44 plus a margin of 16.
    o.insets = QMargins(16, 4, 16, o_.embedded ? 8 : 88);
    o.listeners = {refresh_};
    o.setExtraParams(requestBody());
    // Turns null when this widget is destroyed, so the callbacks below can tell that it is gone.
    QPointer<ProcurementDocumentList> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        // A widget is returned in every case. If rowBuilder gives null, just the empty holder with
        // its 8-pixel gap remains.
        if (!self || !self->o_.rowBuilder) return new QWidget;
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 8);
        if (QWidget* row = self->o_.rowBuilder(items.at(index))) l->addWidget(row);
        return holder;
    };

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    list_ = new PaginateLaravel(o, area);
    list_->setObjectName(QStringLiteral("procurementDocuments"));
    grid->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh();
        // Called right after the reload is requested, not when data arrives, and also when the
        // page is gone, so the indicator is not left waiting.
        finished();
    }, look::argb(look::kGreen), area), 0, 0);

    const bool director = ListingContext::of(this).rights().isDirector();
    // Rights are read once, here. When any condition fails, create_ stays null, and so does what
    // createButton returns.
    if (!o_.embedded && o_.showCreateButton && o_.createAction && !director) {
        create_ = look::filledButton(QStringLiteral("Create"), icons::Glyph::Plus, look::argb(look::kGreen), area);
        create_->setObjectName(QStringLiteral("createDocument"));
        create_->setMinimumHeight(44);
        connect(create_, &QPushButton::clicked, this, [this] {
            if (o_.createAction) o_.createAction();
        });
        auto fabHolder = new QWidget(area);
        auto fab = new QVBoxLayout(fabHolder);
        fab->setContentsMargins(0, 0, 16, 16);
        fab->addWidget(create_);
        // Shares cell 0, 0 with the list, so the button floats over it; being created later, it
        // lies on top.
        grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
    // status_ is still empty, so this sends no request; it only gives the button its first icon
    // and "active" value.
    chooseStatus(std::nullopt);
}

ProcurementDocumentList::Json ProcurementDocumentList::requestBody() const {
    Json body = Json::object();
    const auto id = ListingContext::of(this).businessId();
    // Without a business the key is still sent, with null; status and search are left out when
    // unset.
    body["business_id"] = id ? Json(*id) : Json(nullptr);
    if (status_) body["status"] = status_->toStdString();
    if (!search_.isEmpty()) body["search"] = search_.toStdString();
    body["per_page"] = o_.perPage;
    // Written last, so the caller's filters win: an extra "status" replaces the one chosen in the
    // menu.
    for (const auto& [key, value] : o_.extraFilters.items()) body[key] = value;
    return body;
}

void ProcurementDocumentList::chooseStatus(const std::optional<QString>& status) {
    // Compared before the assignment, so choosing the current status again updates the button but
    // does not restart the list.
    const bool changed = status != status_;
    status_ = status;
    statusButton_->setIcon(icons::icon(icons::Glyph::Filter, status_ ? look::argb(look::kGreen) : palette().color(QPalette::WindowText)));
    statusButton_->setProperty("active", bool(status_));
    if (changed) refilter();
}

void ProcurementDocumentList::search(const QString& text) {
    const QString trimmed = text.trimmed();
    // Enter on unchanged text means reload. After "PO-12", typing " PO-12 " trims to the same text
    // and only refreshes.
    if (trimmed == search_) return refresh();
    search_ = trimmed;
    refilter();
}

// A new identity (status, search): the list starts over and answers to the
// old filters are dropped.
void ProcurementDocumentList::refilter() {
    // list_ is null until the constructor has created the list.
    if (list_) list_->setExtraParams(requestBody());
}

void ProcurementDocumentList::refresh() { refresh_->setRefreshed(true); }

}  // namespace app
