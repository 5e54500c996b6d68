/*
 * Shows the categories of the one business given at construction, with an add button floating over
 * the list. Tapping a row and pressing the button both lead to openForm(), with a category or with
 * null. When the form closes with true, reload() signals refresh_, the listener the list was
 * given, and the list is fetched again.
 */
#include "procurement/market_categories/ui/market_categories_list_view.h"

#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/models/market_category.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/market_categories/ui/market_category_row.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

MarketCategoriesListView::MarketCategoriesListView(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("marketCategoriesListView"));
    setAutoFillBackground(true);
    // Created before the list options, which take it as their listener.
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Market Categories");
    column->addWidget(new BackBar(bar, this));

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("market-categories/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 50;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.emptyText = QStringLiteral("No data found");
    o.emptyView = [] { return marketCategoriesEmptyState(); };
    o.insets = QMargins(16, 8, 16, 88);
    o.listeners = {refresh_};
    // Sent along with the list request to limit it to this business; for business 42 the extra
    // parameters are {"business_id": 42}.
    o.setExtraParams(nlohmann::ordered_json{{"business_id", businessId_}});
    QPointer<MarketCategoriesListView> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        auto category = MarketCategory::fromJson(items.at(index), &why);
        // A record that cannot be parsed turns into a row with the reason, so it does not hide the
        // others.
        if (!category) return unreadableRow(QStringLiteral("This category could not be read"), why);
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 8);
        auto row = new MarketCategoryRow(*category, holder);
        l->addWidget(row);
        // The holder is the connection's context, so the connection ends with the row's widgets.
        // The guarded pointer covers the case where the view goes first.
        QObject::connect(row, &MarketCategoryRow::tapped, holder, [self](const MarketCategory& c) {
            if (self) self->openForm(&c);
        });
        return holder;
    };

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    list_ = new PaginateLaravel(o, area);
    list_->setObjectName(QStringLiteral("marketCategoriesList"));
    // The indicator is told it is finished right after reload() returns, even if the view no
    // longer exists.
    grid->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->reload();
        finished();
    }, palette::fromArgb(0xFF00AD30), area), 0, 0);
    auto add = look::filledButton(translation().addCategory(), icons::Glyph::Plus, palette::fromArgb(0xFF00AD30), area);
    add->setObjectName(QStringLiteral("addMarketCategory"));
    add->setMinimumHeight(44);
    connect(add, &QPushButton::clicked, this, [this] { openForm(nullptr); });
    auto fabHolder = new QWidget(area);
    auto fab = new QVBoxLayout(fabHolder);
    fab->setContentsMargins(0, 0, 16, 16);
    fab->addWidget(add);
    // Same cell as the list, so the button floats over its bottom right corner; the bottom inset
    // of 88 lets the last row scroll clear of it.
    grid->addWidget(fabHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
}

void MarketCategoriesListView::reload() { refresh_->setRefreshed(true); }

// Null opens an empty form. Otherwise the category is copied, because the pointer comes from a
// row's signal and need not stay valid once the form is open, when a reload may replace the rows.
void MarketCategoriesListView::openForm(const MarketCategory* category) {
    std::optional<MarketCategory> editing;
    if (category) editing = *category;
    QPointer<MarketCategoriesListView> self(this);
    NavigationService::push(this, new AddEditMarketCategoryView(businessId_, std::move(editing)),
                            [self](const QVariant& result) {
                                // Closing the form without a save or a delete gives no true
                                // result, so the list keeps its place.
                                if (self && result.toBool()) self->reload();
                            });
}

}  // namespace app
