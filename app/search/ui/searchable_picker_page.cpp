/*
 * Builds a picker page whose paged list and search box lead to the same end:
 * NavigationService::pop with the chosen record. The constructor stacks the bar, the box and the
 * list; rows come from the `row` option, and search hits are turned into records by `fromHit`. The
 * refresh listener is shared, since the list is given it at creation and the refresh bar triggers
 * it later. Callbacks hold the page through a QPointer, as they can run after it is destroyed.
 */
#include "searchable_picker_page.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "search_button.h"
#include "search_utils.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace searchable_picker_page_parts {

// Adds the dots only where the translation lacks them: "Loading" becomes "Loading...", and
// "Loading..." stays as it is.
QString withDots(const QString& text) { return text.endsWith(QStringLiteral("...")) ? text : text + QStringLiteral("..."); }

}  // namespace searchable_picker_page_parts

// `row` and `fromHit` must both be set, because they are called without a test and an empty
// std::function throws. The options move into o_ first, and everything below reads them from
// there.
SearchablePickerPage::SearchablePickerPage(Options options, QWidget* parent)
    : QWidget(parent),
      o_(std::move(options)),
      refresh_(new APIPaginateRefreshChangeListener(this)),
      reset_(new APIPaginateResetChangeListener(this)) {
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = o_.title;
    bar.trailing = new SearchButton;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    searchBox_ = new QWidget(this);
    searchBox_->setObjectName(QStringLiteral("pickerSearchBox"));
    searchBox_->setCursor(Qt::PointingHandCursor);
    searchBox_->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box itself, so the grey background and rounded corners are not
    // applied to the labels inside it.
    searchBox_->setStyleSheet(QStringLiteral("#pickerSearchBox { background: #EEEEEE; border-radius: 8px; }"));
    auto boxRow = new QHBoxLayout(searchBox_);
    boxRow->setContentsMargins(12, 10, 12, 10);
    auto glass = new QLabel(searchBox_);
    glass->setPixmap(icons::pixmap(icons::Glyph::Search, QColor(0x75, 0x75, 0x75), 20));
    boxRow->addWidget(glass);
    auto hint = new QLabel(translation().search() + QStringLiteral("..."), searchBox_);
    hint->setStyleSheet(QStringLiteral("color: #757575;"));
    boxRow->addWidget(hint, 1);
    // The box is a plain QWidget with no click signal, so its mouse events are watched in
    // eventFilter(). Clicks on the icon or hint arrive there too, as a plain label passes
    // unhandled mouse events to its parent.
    searchBox_->installEventFilter(this);
    auto boxHost = new QHBoxLayout;
    boxHost->setContentsMargins(12, 4, 12, 8);
    boxHost->addWidget(searchBox_);
    column->addLayout(boxHost);

    PaginateLaravel::Options list;
    list.url = PaginateLaravel::listUrl(o_.listPath);
    list.httpMethod = HttpMethod::get;
    list.perPage = 10;
    list.loadingBehavior = LoadingBehavior::manual;
    list.dataKey = QStringLiteral("data");
    list.metaKey = QStringLiteral("meta");
    list.headers = PaginateLaravel::apiHeaders();
    list.emptyText = translation().noResultsFound();
    list.listeners = {refresh_, reset_};
    list.initialLoader = [] {
        auto w = new QWidget;
        auto c = new QVBoxLayout(w);
        c->addStretch(1);
        c->addWidget(new CircularSpinner(28, 3, widgets::brandGreen()), 0, Qt::AlignHCenter);
        auto label = new QLabel(searchable_picker_page_parts::withDots(translation().loading()));
        label->setAlignment(Qt::AlignCenter);
        c->addWidget(label);
        c->addStretch(1);
        return w;
    };
    // Turns null when the page is destroyed. The lambdas below test it before use, where a raw
    // `this` would dangle.
    QPointer<SearchablePickerPage> self(this);
    list.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        // With the page gone its row maker is gone too, so a blank widget stands in and the list
        // still gets a widget, not null.
        if (!self) return new QWidget;
        return self->o_.row(items.at(index), [self](QVariant record) {
            if (self) NavigationService::pop(self, record);
        });
    };
    list_ = new PaginateLaravel(list);
    auto indicator = new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        // Only signals the refresh: `finished` is called straight after, without waiting for the
        // new data, and also when the page is gone, so the indicator is not left running.
        if (self) self->refresh_->setRefreshed(true);
        finished();
    });
    column->addWidget(indicator, 1);
}

void SearchablePickerPage::openSearch() {
    QPointer<SearchablePickerPage> self(this);
    openSearchPageForSelection(
        this, {o_.searchType},
        [self](std::optional<SearchResult> hit) {
            // Leaving the search without a hit keeps the picker open, so the list can still be
            // used. The same holds below when fromHit returns an invalid record.
            if (!self || !hit) return;
            const QVariant record = self->o_.fromHit(*hit);
            if (record.isValid()) NavigationService::pop(self, record);
        },
        o_.searchTitle);
}

bool SearchablePickerPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::MouseButtonRelease) openSearch();
    // The base filter returns false, so the event still goes on to the box after the search has
    // been opened.
    return QWidget::eventFilter(watched, event);
}

}  // namespace app
