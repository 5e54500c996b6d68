#include "lan/server/handlers/products_handler.h"
#include "offline/database/database_helper.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {

namespace products_handler {

using Json = nlohmann::ordered_json;

// An integer body value, the default when absent or null; wrong kinds fail.
DbResult<int64_t> integerOr(const Json& body, const char* key, int64_t fallback) {
    const auto v = strict::integer(lenient::at(body, key));
    if (v.wrongKind) return DbResult<int64_t>::failure(QStringLiteral("%1 must be an integer").arg(QLatin1String(key)));
    return DbResult<int64_t>::of(v.value.value_or(fallback));
}

DbResult<std::optional<QString>> textOf(const Json& body, const char* key) {
    const Json& v = lenient::at(body, key);
    if (v.is_null()) return DbResult<std::optional<QString>>::of(std::nullopt);
    if (!v.is_string())
        return DbResult<std::optional<QString>>::failure(QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
    return DbResult<std::optional<QString>>::of(QString::fromStdString(v.get<std::string>()));
}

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
    if (!body) return LanHttpResponse::failure(lead, body.error);
    auto page = integerOr(body.value, "page", 1);
    if (!page) return LanHttpResponse::failure(lead, page.error);
    auto perPage = integerOr(body.value, "per_page", kDefaultPerPage);
    if (!perPage) return LanHttpResponse::failure(lead, perPage.error);
    if (page.value < 1) return LanHttpResponse::failure(lead, QStringLiteral("page must be 1 or more"));
    if (perPage.value < 1) return LanHttpResponse::failure(lead, QStringLiteral("per_page must be 1 or more"));

    // Counting walks the business index: the count stands until the
    // database is written again, and so do the answers kept.
    const QString stamp = db_.writeStamp();
    if (stamp.isEmpty() || stamp != pagesStamp_) {
        keptPages_.clear();
        keptBytes_ = 0;
        pagesStamp_ = stamp;
    }
    for (const KeptPage& kept : keptPages_)
        if (kept.page == page.value && kept.perPage == perPage.value) return {200, kept.body};
    if (stamp.isEmpty() || stamp != countStamp_) {
        auto total = api_.getBusinessPricesCount();
        if (!total) return LanHttpResponse::failure(lead, total.error);
        countStamp_ = stamp;
        count_ = total.value;
    }

    // The stored records go out as they are stored, into the answer itself:
    // a page is copied once, not decoded and written again.
    QByteArray text;
    text.reserve(qsizetype(std::min<int64_t>(perPage.value, 1000)) * lastPageTextSize_ + 256);
    text += R"({"success":true,"data":[)";
    auto prices = api_.appendBusinessPricesPageTexts(page.value, perPage.value, text);
    if (!prices) return LanHttpResponse::failure(lead, prices.error);
    if (prices.value > 0) lastPageTextSize_ = std::max<qsizetype>(64, text.size() / prices.value + 1);
    Json meta = Json::object();
    meta["current_page"] = page.value;
    meta["per_page"] = perPage.value;
    meta["total"] = count_;
    meta["last_page"] = (count_ + perPage.value - 1) / perPage.value;
    text += "],\"meta\":";
    const std::string metaText = meta.dump();
    text.append(metaText.data(), qsizetype(metaText.size()));
    text += '}';
    if (!stamp.isEmpty() && text.size() <= kKeptPageBytes) {
        while (!keptPages_.empty() && (keptPages_.size() >= kKeptPages || keptBytes_ + text.size() > kKeptBytes)) {
            keptBytes_ -= keptPages_.front().body.size();
            keptPages_.erase(keptPages_.begin());
        }
        keptPages_.push_back({page.value, perPage.value, text});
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
    if (!body) return LanHttpResponse::failure(lead, body.error);
    auto barcode = textOf(body.value, "barcode");
    if (!barcode) return LanHttpResponse::failure(lead, barcode.error);
    auto query = textOf(body.value, "query");
    if (!query) return LanHttpResponse::failure(lead, query.error);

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
