#include "lan/server/handlers/products_handler.h"
#include "offline/database/database_helper.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace app {

namespace products_handler {

using Json = nlohmann::ordered_json;

Json success(Json data) {
    Json out = Json::object();
    out["success"] = true;
    out["data"] = std::move(data);
    return out;
}

constexpr size_t kKeptPages = 64;
constexpr qsizetype kKeptPageBytes = 512 * 1024;
constexpr qsizetype kKeptBytes = 8 * 1024 * 1024;

}  // namespace products_handler

LanHttpResponse ProductsHandler::listPrices(const LanHttpRequest& request) {
    using namespace products_handler;
    const QString lead = QStringLiteral("Failed to list prices: ");
    auto body = lanJsonObjectBody(request.body, true);
    if (!body) return body.refusal();
    const auto pageIn = lanIntegerValue(body.value, "page");
    if (!pageIn) return pageIn.refusal();
    const auto perPageIn = lanIntegerValue(body.value, "per_page");
    if (!perPageIn) return perPageIn.refusal();
    const int64_t page = pageIn.value.value_or(1);
    const int64_t perPage = perPageIn.value.value_or(kDefaultPerPage);
    if (page < 1) return LanHttpResponse::error(400, QStringLiteral("page must be 1 or more"));
    if (perPage < 1) return LanHttpResponse::error(400, QStringLiteral("per_page must be 1 or more"));
    if (page - 1 > std::numeric_limits<int64_t>::max() / perPage)
        return LanHttpResponse::error(400, QStringLiteral("page is past the end of any list"));

    // Counting walks the business index: the count stands until the
    // database is written again, and so do the answers kept.
    const QString stamp = db_.writeStamp();
    if (stamp.isEmpty() || stamp != pagesStamp_) {
        keptPages_.clear();
        keptBytes_ = 0;
        pagesStamp_ = stamp;
    }
    for (const KeptPage& kept : keptPages_)
        if (kept.page == page && kept.perPage == perPage) return {200, kept.body};
    if (stamp.isEmpty() || stamp != countStamp_) {
        auto total = api_.getBusinessPricesCount();
        if (!total) return LanHttpResponse::failure(lead, total.error);
        countStamp_ = stamp;
        count_ = total.value;
    }

    // The stored records go out as they are stored, into the answer itself:
    // a page is copied once, not decoded and written again.
    QByteArray text;
    text.reserve(qsizetype(std::min<int64_t>(perPage, 1000)) * lastPageTextSize_ + 256);
    text += R"({"success":true,"data":[)";
    auto prices = api_.appendBusinessPricesPageTexts(page, perPage, text);
    if (!prices) return LanHttpResponse::failure(lead, prices.error);
    if (prices.value > 0) lastPageTextSize_ = std::max<qsizetype>(64, text.size() / prices.value + 1);
    Json meta = Json::object();
    meta["current_page"] = page;
    meta["per_page"] = perPage;
    meta["total"] = count_;
    meta["last_page"] = (count_ + perPage - 1) / perPage;
    text += "],\"meta\":";
    const std::string metaText = meta.dump();
    text.append(metaText.data(), qsizetype(metaText.size()));
    text += '}';
    if (!stamp.isEmpty() && text.size() <= kKeptPageBytes) {
        while (!keptPages_.empty() && (keptPages_.size() >= kKeptPages || keptBytes_ + text.size() > kKeptBytes)) {
            keptBytes_ -= keptPages_.front().body.size();
            keptPages_.erase(keptPages_.begin());
        }
        keptPages_.push_back({page, perPage, text});
        keptBytes_ += text.size();
    }
    return {200, std::move(text)};
}

LanHttpResponse ProductsHandler::getPrice(const LanHttpRequest& request) {
    const QString lead = QStringLiteral("Failed to get price: ");
    if (request.params.isEmpty() || request.params[0].isEmpty())
        return LanHttpResponse::error(400, QStringLiteral("Price ID required"));
    bool ok = false;
    const qlonglong id = request.params[0].toLongLong(&ok);
    if (!ok) return LanHttpResponse::error(400, QStringLiteral("Invalid price ID"));
    auto price = api_.getBusinessPrice(id);
    if (!price) return LanHttpResponse::failure(lead, price.error);
    if (!price.value) return LanHttpResponse::error(404, QStringLiteral("Price not found"));
    return LanHttpResponse::json(200, products_handler::success(std::move(*price.value)));
}

LanHttpResponse ProductsHandler::searchPrices(const LanHttpRequest& request) {
    using namespace products_handler;
    const QString lead = QStringLiteral("Failed to search prices: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();
    auto barcode = lanTextValue(body.value, "barcode");
    if (!barcode) return barcode.refusal();
    auto query = lanTextValue(body.value, "query");
    if (!query) return query.refusal();

    Json data = Json::array();
    int64_t total = 0;
    if (barcode.value && !barcode.value->isEmpty()) {
        auto found = api_.getBusinessPriceByBarcode(*barcode.value);
        if (!found) return LanHttpResponse::failure(lead, found.error);
        if (found.value) {
            data.push_back(std::move(*found.value));
            total = 1;
        }
    } else if (query.value && !query.value->isEmpty()) {
        auto matches = api_.searchBusinessPricesByName(*query.value, true);
        if (!matches) return LanHttpResponse::failure(lead, matches.error);
        total = int64_t(matches.value.size());
        for (size_t i = 0; i < matches.value.size() && i < size_t(kSearchLimit); ++i)
            data.push_back(std::move(matches.value[i]));
    } else {
        return LanHttpResponse::error(400, QStringLiteral("Query or barcode required"));
    }
    Json out = success(std::move(data));
    out["meta"] = Json{{"total", total}};
    return LanHttpResponse::json(200, out);
}

LanHttpResponse ProductsHandler::getCategories(const LanHttpRequest&) {
    auto categories = api_.getCategories();
    if (!categories) return LanHttpResponse::failure(QStringLiteral("Failed to get categories: "), categories.error);
    return LanHttpResponse::json(200, products_handler::success(lanJsonList(categories.value)));
}

LanHttpResponse ProductsHandler::getPaymentMethods(const LanHttpRequest&) {
    auto methods = api_.getPaymentMethods();
    if (!methods) return LanHttpResponse::failure(QStringLiteral("Failed to get payment methods: "), methods.error);
    return LanHttpResponse::json(200, products_handler::success(lanJsonList(methods.value)));
}

}  // namespace app
