/*
 * Binds the stock-take page names to lambdas that build their widgets, so a page can be opened
 * through PageFactory by name. The dashboard and the list ignore their arguments. The other pages
 * need a stock take, which stockTakeArg decodes from JSON text in the arguments; when that text
 * does not parse, their lambdas return nullptr and no widget is built.
 */
#include "stock_take/ui/stock_take_pages.h"

#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "stock_take/ui/stock_take_adjustments_tab.h"
#include "stock_take/ui/stock_take_counting_screen.h"
#include "stock_take/ui/stock_take_detail_view.h"
#include "stock_take/ui/stock_take_items_tab.h"
#include "stock_take/ui/stock_take_participants_tab.h"
#include "stock_take/ui/stock_take_report_view.h"
#include "stock_take/ui/stock_takes_dashboard_widget.h"
#include "stock_take/ui/stock_takes_list_view.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_take_pages_cpp {
std::optional<StockTake> stockTakeArg(const PageArgs& args) {
    // The false argument turns off exceptions, so malformed text comes back as a discarded value.
    // A missing json argument becomes empty text, which is no valid JSON either and ends the same
    // way. Valid JSON of any shape goes on to fromJson.
    const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("json")).toString().toStdString(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return StockTake::fromJson(j);
}
}  // namespace stock_take_pages_cpp

void registerStockTakePages() {
    using namespace stock_take_pages_cpp;
    PageFactory::registerPage(pages::kStockTakesDashboardWidget, [](const PageArgs&) { return new StockTakesDashboardWidget; });
    PageFactory::registerPage(pages::kStockTakesListView, [](const PageArgs&) { return new StockTakesListView; });
    PageFactory::registerPage(pages::kStockTakeDetailView, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        return st ? new StockTakeDetailView(*st) : nullptr;
    });
    PageFactory::registerPage(pages::kStockTakeCountingScreen, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        return st ? new StockTakeCountingScreen(*st) : nullptr;
    });
    PageFactory::registerPage(pages::kStockTakeItemsTab, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        return st ? new StockTakeItemsTab(*st) : nullptr;
    });
    PageFactory::registerPage(pages::kStockTakeAdjustmentsTab, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        // Without an onChanged argument this is a default-constructed PageAction, and the tab is
        // still built.
        const auto changed = args.value(QStringLiteral("onChanged")).value<PageAction>();
        return st ? new StockTakeAdjustmentsTab(*st, changed) : nullptr;
    });
    PageFactory::registerPage(pages::kStockTakeParticipantsTab, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        return st ? new StockTakeParticipantsTab(*st) : nullptr;
    });
    PageFactory::registerPage(pages::kStockTakeReportView, [](const PageArgs& args) -> QWidget* {
        auto st = stockTakeArg(args);
        return st ? new StockTakeReportView(*st) : nullptr;
    });
}

}  // namespace app
