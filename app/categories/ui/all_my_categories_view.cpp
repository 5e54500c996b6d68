/*
 * Shows the business's categories as cards in a paged list and starts the add, edit and delete
 * flows from them. The flows report back through refreshList, which signals the list by way of a
 * listener both sides hold instead of changing its rows. The role, read once in the constructor,
 * decides whether the floating button, the card tools and the empty state's add button exist. The
 * flows end long after the click that began them, so their callbacks hold a QPointer and do
 * nothing once the view is gone.
 */
#include "categories/ui/all_my_categories_view.h"

#include "widgets/listing_context.h"
#include "categories/ui/shared/add_new_category.h"
#include "categories/ui/category_edit_flow.h"
#include "categories/ui/detailed_category_view.h"
#include "categories/ui/single_category.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

AllMyCategoriesView::AllMyCategoriesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allMyCategoriesView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    // Set before the list is created, because card() and emptyState() read it and the list calls
    // them through the builders below.
    director_ = ListingContext::of(parent ? parent : this).isDirector();
    // Created before the options are filled, since o.listeners takes the pointer; without it in
    // that list, refreshList would have no effect on the pages.
    refresh_ = new APIPaginateRefreshChangeListener(this);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = t.allMyCategories();
    bar.showNotifications = true;
    bar.action = PageFactory::createOptional(pages::kSearchButton);
    column->addWidget(new BackBar(bar, this));

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("categories/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 10;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.emptyText = t.noResultsFound();
    // This builder and itemBuilder capture a bare this, with no QPointer, because the list that
    // calls them is created as a child of this view.
    o.emptyView = [this] { return emptyState(); };
    o.insets = QMargins(16, 8, 16, 200);
    o.listeners = {refresh_};
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The key is always sent, as null when the context has no business. The id is read once at
    // construction, so a later change of business does not reach this list's requests.
    if (auto id = ListingContext::of(parent ? parent : this).businessId()) params["business_id"] = *id;
    else params["business_id"] = nullptr;
    o.setExtraParams(params);
    o.itemBuilder = [this](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto c = Category::fromJson(items.at(index), &why);
        // One bad record costs only its own row: the reason is shown in its place and the other
        // cards still build.
        if (!c) return unreadableRow(QStringLiteral("This category could not be read"), why);
        return card(*c);
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("categoriesList"));
    // The finished callback runs as soon as the refresh is signalled; nothing here waits for the
    // new rows to arrive.
    column->addWidget(new DesktopRefreshIndicator(list_, [this](std::function<void()> finished) {
        refreshList();
        finished();
    }), 1);

    // The button sits in a row of its own under the list and does not overlap it. The list has the
    // stretch factor, so it gives up just the height this row needs.
    if (!director_) {
        auto fab = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 24), QString(), this);
        fab->setObjectName(QStringLiteral("addCategoryFab"));
        fab->setFixedSize(56, 56);
        // The radius is half of the 56 pixel side, which makes the square button a circle; change
        // both together.
        fab->setStyleSheet(QStringLiteral("background: #00AD30; border-radius: 28px;"));
        connect(fab, &QPushButton::clicked, this, [this] { addCategory(); });
        auto row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 16, 16);
        row->addStretch(1);
        row->addWidget(fab);
        column->addLayout(row);
    }
}

// Builds one row: a SingleCategory with its tools, inside a holder whose 8 pixel bottom margin
// makes the gap to the next card. The holder is returned without a parent, for the caller to
// place.
QWidget* AllMyCategoriesView::card(const Category& c) {
    // Stays null for directors, whose cards then carry no tools but still open the details page.
    QWidget* trailing = nullptr;
    if (!director_) {
        trailing = new QWidget;
        auto row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        auto sub = new QToolButton(trailing);
        sub->setObjectName(QStringLiteral("addSubcategory"));
        sub->setToolTip(QStringLiteral("Add Subcategory"));
        sub->setIcon(icons::icon(icons::Glyph::Plus, palette::fromArgb(0xFF2196F3)));
        sub->setAutoRaise(true);
        auto edit = new QToolButton(trailing);
        edit->setObjectName(QStringLiteral("editCategory"));
        edit->setIcon(icons::icon(icons::Glyph::Edit, palette::fromArgb(0xFF00AD30)));
        edit->setAutoRaise(true);
        auto del = new QToolButton(trailing);
        del->setObjectName(QStringLiteral("deleteCategory"));
        del->setIcon(icons::icon(icons::Glyph::Delete, palette::fromArgb(0xFFF44336)));
        del->setAutoRaise(true);
        row->addWidget(sub);
        row->addWidget(edit);
        row->addSpacing(6);
        row->addWidget(del);
        // Each lambda keeps its own copy of the category. The reference points into a local of
        // itemBuilder, which is gone long before a click.
        connect(sub, &QToolButton::clicked, this, [this, c] { addSubcategory(c); });
        connect(edit, &QToolButton::clicked, this, [this, c] { editCategory(c); });
        connect(del, &QToolButton::clicked, this, [this, c] { deleteCategory(c); });
    }
    // The details page is built at the click, from the copied category, so no page exists for a
    // card that is not opened.
    auto w = new SingleCategory(c, [this, c] { NavigationService::push(this, new DetailedCategoryView(c)); }, trailing);
    auto holder = new QWidget;
    auto l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(w);
    return holder;
}

// Builds the view for a list without rows, returned without a parent like a card. Its add button
// calls the same addCategory as the floating one, so both lead to the same editor and the same
// refresh.
QWidget* AllMyCategoriesView::emptyState() {
    const auto& t = translation();
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("categoriesEmptyState"));
    auto col = new QVBoxLayout(w);
    col->addStretch(1);
    auto icon = new QLabel(w);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(icons::Glyph::Category, palette::fromArgb(0xFF00AD30), 72));
    col->addWidget(icon);
    auto title = new QLabel(t.noCategoriesYet(), w);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    col->addWidget(title);
    auto text = new QLabel(t.startShowcasingYourProducts(), w);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
    auto tip = new QLabel(t.categoriesHelpOrganize(), w);
    tip->setAlignment(Qt::AlignCenter);
    tip->setStyleSheet(QStringLiteral("background: #E8F5E9; border-radius: 8px; padding: 8px;"));
    col->addWidget(tip);
    // A director's empty state ends with the tip above, as there is nothing for that role to add.
    if (!director_) {
        auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), t.addNewCategory(), w);
        add->setObjectName(QStringLiteral("emptyAddCategory"));
        add->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 10px; border-radius: 8px;"));
        connect(add, &QPushButton::clicked, this, [this] { addCategory(); });
        col->addWidget(add, 0, Qt::AlignCenter);
        auto small = new QLabel(t.addNew(), w);
        small->setAlignment(Qt::AlignCenter);
        small->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 11px;"));
        col->addWidget(small);
    }
    col->addStretch(1);
    return w;
}

// Only raises the flag on the listener; the list does the reloading. Every refresh in this class
// comes through here.
void AllMyCategoriesView::refreshList() { refresh_->setRefreshed(true); }

void AllMyCategoriesView::addCategory() {
    AddNewCategory::Options o;
    o.showProducts = true;
    QPointer<AllMyCategoriesView> self(this);
    // The view may be destroyed while the editor is open, so self is tested first. A page closed
    // without a result gives an invalid QVariant, which converts to false and causes no refresh.
    NavigationService::push(this, new AddNewCategory(o), [self](const QVariant& r) {
        if (self && r.toBool()) self->refreshList();
    });
}

// Differs from addCategory in its options: the parent is set, and showProducts keeps its default.
void AllMyCategoriesView::addSubcategory(const Category& parent) {
    AddNewCategory::Options o;
    o.parent = parent;
    QPointer<AllMyCategoriesView> self(this);
    NavigationService::push(this, new AddNewCategory(o), [self](const QVariant& r) {
        if (self && r.toBool()) self->refreshList();
    });
}

void AllMyCategoriesView::editCategory(const Category& c) {
    QPointer<AllMyCategoriesView> self(this);
    // The flow calls back only after the editor closed with true, so there is no result to test
    // here.
    CategoryEditFlow::edit(this, c, [self] {
        if (self) self->refreshList();
    });
}

// The callback runs only after the user confirmed and the request was answered; a cancelled dialog
// leaves the list as it is.
void AllMyCategoriesView::deleteCategory(const Category& c) {
    QPointer<AllMyCategoriesView> self(this);
    CategoryEditFlow::confirmDelete(this, c, [self](const ApiResponse& r) {
        if (!self) return;
        // Comes before the answer is judged, so a refused delete reloads the list as well and the
        // cards follow the back end either way.
        self->refreshList();
        if (r.deleted()) CommunicationServices::showSuccessToast(QStringLiteral("Successfully deleted this category"));
        else CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting this category")));
    });
}

}  // namespace app
