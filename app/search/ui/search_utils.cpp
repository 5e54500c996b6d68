/*
 * Pushes the global search over the current screen in one of its two modes, and gives the page
 * factory builders for the search-related widgets. Both open functions make a SearchPage and hand
 * NavigationService a callback: navigate mode drops the page's result, while select mode turns it
 * into an optional hit for the caller.
 */
#include "search_utils.h"

#include "search_button.h"
#include "search_page.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/contact_us_page.h"
#include "widgets/new_footer_widget.h"

namespace app {

void openSearchPage(QWidget* context, const QStringList& permittedTypes, std::function<void()> closed) {
    NavigationService::push(context, new SearchPage(SearchMode::navigate, permittedTypes, QStringLiteral("Search")),
                            [closed = std::move(closed)](const QVariant&) {
                                if (closed) closed();
                            });
}

void openSearchPageForSelection(QWidget* context, const QStringList& permittedTypes,
                                std::function<void(std::optional<SearchResult>)> done, const QString& title) {
    NavigationService::push(context, new SearchPage(SearchMode::select, permittedTypes, title),
                            [done = std::move(done)](const QVariant& result) {
                                if (!done) return;
                                // The result is an untyped QVariant: one that holds no
                                // SearchResult, such as the invalid one, reaches the caller as
                                // nullopt, so `done` runs either way.
                                if (result.canConvert<SearchResult>()) done(result.value<SearchResult>());
                                else done(std::nullopt);
                            });
}

void registerSearchPages() {
    PageFactory::registerPage(pages::kSearchButton, [](const PageArgs&) { return new SearchButton; });
    // Arguments: "mode" ("select" or navigate), "permittedTypes", "title".
    PageFactory::registerPage(pages::kSearchPage, [](const PageArgs& args) {
        // Only the exact text "select" picks select mode; other text means navigate. The same flag
        // chooses the default title.
        const bool select = args.value(QStringLiteral("mode")).toString() == u"select";
        QString title = args.value(QStringLiteral("title")).toString();
        if (title.isEmpty()) title = select ? QStringLiteral("Select Item") : QStringLiteral("Search");
        return new SearchPage(select ? SearchMode::select : SearchMode::navigate,
                              args.value(QStringLiteral("permittedTypes")).toStringList(), title);
    });
    PageFactory::registerPage(pages::kContactUsPage, [](const PageArgs&) { return new ContactUsPage; });
    // The footer as other screens place it (the business list, the dashboards).
    PageFactory::registerPage(pages::kNewFooterWidget, [](const PageArgs&) { return new NewFooterWidget; });
}

}  // namespace app
