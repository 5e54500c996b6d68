/*
 * Reads the products report from the back end and derives its stock, expiry and value figures on
 * this side. fetchReport gets the answer, ProductsReportResult::fromJson checks it and builds one
 * item per product through ProductReportItem::make, and computeFigures then fills the lists and
 * totals over all items. Structural errors travel up as an empty optional with a reason, and the
 * first one ends the reading. Loosely typed numbers are tolerated, and the small readers at the
 * top decide how far.
 */
#include "reports/products_report.h"

#include "documents/report_figures.h"
#include "products/product_model.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>

#include <algorithm>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// A key's list: absent or null is empty; anything else but a list fails.
bool productsReportList(const Json& object, const char* key, const Json** list, QString* error) {
    *list = nullptr;
    // A true return does not promise a list: callers test the pointer as well. It was reset to
    // null above, so a pointer reused for several keys cannot still show the previous key's list.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) {
        if (error) *error = QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key));
        return false;
    }
    *list = &*it;
    return true;
}

// Fractions are cut towards zero, so 7.9 reads as 7. Text is trimmed and must be a whole number: "
// 12 " gives 12, while "12.5" gives none. An unreadable value is treated like a missing one,
// without an error.
std::optional<int64_t> productsReportWhole(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) return int64_t(it->get<double>());
    if (it->is_string()) {
        bool ok = false;
        const qlonglong v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return v;
    }
    return std::nullopt;
}

// As productsReportWhole, but text with a fraction is read too: "12.5" gives 12.5.
std::optional<double> productsReportReal(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (ok) return v;
    }
    return std::nullopt;
}

bool productsReportIsObject(const Json& element, const char* what, QString* error) {
    if (element.is_object()) return true;
    if (error) *error = QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(what));
    return false;
}

}  // namespace

// Missing or unreadable numbers become 0; only an element that is not an object fails.
std::optional<ProductSalesData> ProductSalesData::fromJson(const Json& json, QString* error) {
    if (!productsReportIsObject(json, "top_selling", error)) return std::nullopt;
    ProductSalesData d;
    d.businessPriceId = productsReportWhole(json, "business_price_id").value_or(0);
    d.unitsSold = productsReportWhole(json, "units_sold").value_or(0);
    return d;
}

// Unlike the sales data, missing numbers stay unset here, so they can be told from a real 0. A
// name of another type is an error, whereas an absent or null name is not.
std::optional<SupplierSummary> SupplierSummary::fromJson(const Json& json, QString* error) {
    if (!productsReportIsObject(json, "top_suppliers", error)) return std::nullopt;
    SupplierSummary s;
    s.supplierId = productsReportWhole(json, "supplier_id");
    s.productCount = productsReportWhole(json, "product_count");
    s.totalQuantitySupplied = productsReportReal(json, "total_quantity_supplied");
    const auto it = json.find("supplier_name");
    if (it != json.end() && !it->is_null()) {
        if (!it->is_string()) {
            if (error) *error = QStringLiteral("\"supplier_name\" is not text");
            return std::nullopt;
        }
        s.supplierName = QString::fromStdString(it->get<std::string>());
    }
    return s;
}

// Works out everything about one product that needs no other product. `price` and `batches` are
// moved into the item first, so the code after that must read them from the item.
ProductReportItem ProductReportItem::make(BusinessPrice price, QList<InventoryBatchModel> batches, const QDateTime& now) {
    ProductReportItem item;
    item.businessPrice = std::move(price);
    item.batches = std::move(batches);
    const BusinessPrice& p = item.businessPrice;
    item.name = p.product ? p.product->name : QString();
    // With batch tracking on and batches of 3 and 4, the stock is 7 whatever the product's own
    // quantity says. Without batches, or with tracking off, that quantity is used.
    if (p.useBatchTracking && !item.batches.isEmpty()) {
        double sum = 0;
        for (const auto& b : item.batches) sum += b.quantityRemaining.value_or(0);
        item.currentStock = sum;
    } else {
        item.currentStock = p.quantity.value_or(0);
    }
    const bool tracked = p.trackInventory;
    item.isOutOfStock = tracked && item.currentStock <= 0;
    // Reaching the reorder level already counts as low: level 5 and stock 5 is low, 6 is not.
    // Without a level the limit is 0. Products whose inventory is not tracked are never low or out
    // of stock, and their value is 0.
    item.isLowStock = tracked && item.currentStock <= p.reorderLevel.value_or(0);
    item.inventoryValue = tracked ? item.currentStock * p.sellingPrice() : 0;
    // Expiry is looked at for all batches, even when batch tracking is off. The nearest date is
    // simply the earliest one, so it may already have passed.
    for (const auto& b : item.batches) {
        if (b.isNearExpiry(now)) item.hasExpiringBatches = true;
        if (b.isExpired(now)) item.hasExpiredBatches = true;
        if (b.expiryDate && (!item.nearestExpiryDate || *b.expiryDate < *item.nearestExpiryDate))
            item.nearestExpiryDate = b.expiryDate;
    }
    return item;
}

// Clears everything first, so it can be run again. The lists hold positions in `products`, not
// copies; after adding, removing or reordering products, run it again or they point at the wrong
// items.
void ProductsReportResult::computeFigures() {
    lowStockProducts.clear();
    expiringProducts.clear();
    stockTracked.clear();
    outOfStock.clear();
    expiredCount = 0;
    totalBatches = 0;
    totalInventoryValue = 0;
    for (int i = 0; i < products.size(); ++i) {
        const ProductReportItem& item = products[i];
        if (item.isLowStock) lowStockProducts << i;
        if (item.hasExpiringBatches) expiringProducts << i;
        // Counts products with at least one expired batch, not the batches themselves.
        if (item.hasExpiredBatches) ++expiredCount;
        if (item.tracked()) stockTracked << i;
        totalBatches += int(item.batches.size());
        totalInventoryValue += item.inventoryValue;
    }
    // Highest value first, with equal values in product order. This has to precede the next loop,
    // which picks the out-of-stock products from this list and so takes over its order.
    std::stable_sort(stockTracked.begin(), stockTracked.end(),
                     [this](int a, int b) { return products[a].inventoryValue > products[b].inventoryValue; });
    for (int i : std::as_const(stockTracked))
        if (products[i].isOutOfStock) outOfStock << i;
}

// `now` is passed in so that every product is judged for expiry at the same moment, the one stored
// in `asOf`.
std::optional<ProductsReportResult> ProductsReportResult::fromJson(const Json& json, const QDateTime& now, QString* error) {
    ProductsReportResult result;
    result.asOf = now;
    // A back end that writes an empty map as [] sends an empty report.
    if (json.is_array() && json.empty()) return result;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("the answer is not an object");
        return std::nullopt;
    }
    const Json* list = nullptr;
    // The elements are read only to check them: one bad entry here, or under "top_suppliers"
    // below, fails the whole report.
    if (!productsReportList(json, "top_selling", &list, error)) return std::nullopt;
    if (list)
        for (const Json& e : *list)
            if (!ProductSalesData::fromJson(e, error)) return std::nullopt;

    if (!productsReportList(json, "all_products", &list, error)) return std::nullopt;
    if (list) {
        result.products.reserve(qsizetype(list->size()));
        for (const Json& e : *list) {
            if (e.is_array() && e.empty()) continue;  // an empty map written as []
            if (!productsReportIsObject(e, "all_products", error)) return std::nullopt;
            QString why;
            auto price = BusinessPrice::fromJson(e, &why);
            if (!price) {
                if (error) *error = why;
                return std::nullopt;
            }
            const Json* batchList = nullptr;
            const auto ib = e.find("inventory_batches");
            // "batches" is the fallback when "inventory_batches" is absent or null. An empty
            // "inventory_batches" list still counts as present, so "batches" is then not
            // consulted. The chosen key also names the list in error texts.
            const char* batchKey = ib == e.end() || ib->is_null() ? "batches" : "inventory_batches";
            if (!productsReportList(e, batchKey, &batchList, error)) return std::nullopt;
            QList<InventoryBatchModel> batches;
            if (batchList) {
                for (const Json& b : *batchList) {
                    if (!productsReportIsObject(b, batchKey, error)) return std::nullopt;
                    auto batch = InventoryBatchModel::fromJson(b, &why);
                    if (!batch) {
                        if (error) *error = why;
                        return std::nullopt;
                    }
                    batches << *batch;
                }
            }
            result.products << ProductReportItem::make(std::move(*price), std::move(batches), now);
        }
    }

    if (!productsReportList(json, "top_suppliers", &list, error)) return std::nullopt;
    if (list)
        for (const Json& e : *list)
            if (!SupplierSummary::fromJson(e, error)) return std::nullopt;
    // Needs the complete product list, so it comes last.
    result.computeFigures();
    return result;
}

namespace {

// Holds the replacement set through setFetcher. Being a function-local static, it exists from its
// first use on; while it is empty, requests go to the API.
ProductsReportService::Fetcher& productsReportFetcher() {
    static ProductsReportService::Fetcher fetcher;
    return fetcher;
}

}  // namespace

void ProductsReportService::setFetcher(Fetcher fetcher) { productsReportFetcher() = std::move(fetcher); }

// A missing business is reported as a failure here, and `done` is called before this function
// returns.
void ProductsReportService::fetchReport(QObject* context, std::optional<int64_t> businessId,
                                        std::function<void(const ProductsReportFetch&)> done) {
    if (!businessId) {
        done({true, false, QStringLiteral("No business is chosen"), nullptr});
        return;
    }
    // A set fetcher takes over completely: `done` is moved into it, so it has to deliver the
    // answer itself.
    if (productsReportFetcher()) {
        productsReportFetcher()(context, *businessId, std::move(done));
        return;
    }
    const QString path = QStringLiteral("reports/products?business_id=") + QString::number(*businessId);
    ApiService(context).get(path, [done](const ApiResponse& r) {
        ProductsReportFetch out;
        if (!r.succeeded() || !r.hasData() || r.data().is_null()) {
            out.failed = true;
            out.error = r.messageToShow(QStringLiteral("The server answered %1").arg(r.statusCode()));
            done(out);
            return;
        }
        QString why;
        std::optional<ProductsReportResult> result;
        // Exceptions thrown while reading the JSON are caught here and marked with `thrown`, which
        // sets them apart from an answer turned down with a reason.
        try {
            result = ProductsReportResult::fromJson(r.data(), InventoryBatchModel::now(), &why);
        } catch (const std::exception& e) {
            qDebug().noquote() << QStringLiteral("Error fetching products report: ") + QString::fromUtf8(e.what());
            out.failed = out.thrown = true;
            out.error = QString::fromUtf8(e.what());
            done(out);
            return;
        }
        if (!result) {
            qDebug().noquote() << QStringLiteral("Error fetching products report: ") + why;
            out.failed = true;
            out.error = why;
            done(out);
            return;
        }
        // Shared and const, so copies of the fetch answer refer to one report instead of
        // duplicating the product list.
        out.result = std::make_shared<const ProductsReportResult>(std::move(*result));
        done(out);
    });
}

}  // namespace app
