/*
 * Ties page names to builders, so that a caller such as the transfers list can open these screens
 * through PageFactory without including their headers. A transfer travels between screens as JSON
 * text under "json" and is parsed again here before the card or the detail view is built. These
 * names can be created only after registerStockTransferPages has run.
 */
#include "stock_transfer/ui/stock_transfer_pages.h"

#include "widgets/listing_context.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "stock_transfer/ui/single_stock_transfer_card.h"
#include "stock_transfer/ui/stock_in_flow_view.h"
#include "stock_transfer/ui/stock_transfer_detail_view.h"
#include "stock_transfer/ui/stock_transfers_list_view.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_transfer_pages_cpp {
// A transfer handed over as JSON text; none when absent or unreadable.
std::optional<StockTransfer> transferOf(const PageArgs& args, bool* unreadable = nullptr) {
    const QVariant json = args.value(QStringLiteral("json"));
    // Returns before the flag is touched, so unreadable is set only when there was text that gave
    // no transfer.
    if (!json.isValid() || json.toString().isEmpty()) return std::nullopt;
    // With exceptions off, malformed text comes back as a discarded value instead of throwing.
    const auto parsed = nlohmann::ordered_json::parse(json.toString().toStdString(), nullptr, false);
    auto t = parsed.is_discarded() ? std::nullopt : StockTransfer::fromJson(parsed);
    if (!t && unreadable) *unreadable = true;
    return t;
}
}  // namespace stock_transfer_pages_cpp

using namespace stock_transfer_pages_cpp;

void registerStockTransferPages() {
    PageFactory::registerPage(pages::kStockTransfersListView, [](const PageArgs&) { return new StockTransfersListView; });
    PageFactory::registerPage(QStringLiteral("SingleStockTransferCard"), [](const PageArgs& args) -> QWidget* {
        bool unreadable = false;
        const auto t = transferOf(args, &unreadable);
        if (!t) return SingleStockTransferCard::unreadableRow();
        const PageAction tap = args.value(QStringLiteral("onTap")).value<PageAction>();
        return new SingleStockTransferCard(*t, args.value(QStringLiteral("businessId")).toLongLong(), tap);
    });
    PageFactory::registerPage(pages::kStockTransferDetailView, [](const PageArgs& args) -> QWidget* {
        std::optional<int64_t> id;
        const QVariant raw = args.value(QStringLiteral("id"));
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        // toLongLong gives 0 for what it can't convert; testing ok keeps that 0 from passing as a
        // real id.
        if (raw.isValid() && ok) id = n;
        return new StockTransferDetailView(transferOf(args), id);
    });
    PageFactory::registerPage(pages::kStockInFlowView, [](const PageArgs& args) -> QWidget* {
        return new StockInFlowView(args.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>());
    });
}

}  // namespace app
