#pragma once
// The warehouse's single REST calls: their bodies in the order the back end
// reads them, the checks of a quantity the person typed, and how each answer
// is read. The two paged lists go through PaginateLaravel.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/amount_input.h"
#include "warehouse/warehouse_item.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

namespace warehouse_calls {

using Json = nlohmann::ordered_json;

inline constexpr const char* kListPath = "warehouse_items/list";
inline constexpr const char* kCreatePath = "warehouse_items/create";
inline constexpr const char* kUpdatePath = "warehouse_items/update";
inline constexpr const char* kDeletePath = "warehouse_items/delete";
inline constexpr const char* kStorageCreatePath = "storage_updates/create";
inline constexpr const char* kStorageListPath = "storage_updates/list";
inline constexpr int kPageSize = 15;
inline constexpr const char* kRight = "can_manage_warehouse";

struct ItemInput {
    std::optional<int64_t> businessId;
    QString name;         // trimmed when sent
    QString unit;
    QString description;  // blank: null
    std::optional<QString> providedPhoto;
    bool photoChanged = false;       // editing: a new picture was uploaded
    Json* operatorParams = nullptr;  // PosOperatorAttribution::toApiParams, or none
    QString initialQuantity;         // creating only
    std::optional<int64_t> id;       // editing only
};

// "business_id", "name", "unit", "description", "provided_photo", the
// operator's key, then "initial_quantity" (only above 0) or "id". An edit
// writes "provided_photo" only when the picture changed, so the stored one
// is never replaced by the link it is shown through.
Json createBody(const ItemInput& in);
Json updateBody(const ItemInput& in);
// Whether an edit holds anything the stored item does not; when not, the
// save sends nothing.
bool changesAnything(const ItemInput& in, const WarehouseItem& stored);
Json deleteBody(std::optional<int64_t> businessId, std::optional<int64_t> id);
Json storageUpdateBody(std::optional<int64_t> businessId, const WarehouseItem& item, StorageUpdateType type,
                       double quantity, const QString& notes, const Json* operatorParams);

// A storage update's quantity: more than 0, up to three decimals (weights).
AmountRules storageQuantityRules();
// The quantity a storage update sends, as the one amount field reads it.
std::optional<double> typedQuantity(const QString& text);
// The text under the quantity field, or none when the amount may be sent.
std::optional<QString> quantityProblem(const QString& text, StorageUpdateType type, const WarehouseItem& item);

// 200 and 201 for creates, updates and storage updates; the delete 200 only.
bool saved(const ApiResponse& r);
bool deleted(const ApiResponse& r);
// A refused item save: its "message", else "Something went wrong".
QString saveFailureText(const ApiResponse& r);
// A refused storage update: "error", else "message", else "Something went wrong".
QString storageFailureText(const ApiResponse& r);
// The answer's "new_quantity" when it is readable as a number.
std::optional<double> newQuantityOf(const ApiResponse& r);

void post(QObject* context, const char* path, const Json& body, std::function<void(const ApiResponse&)> done);
// A creation sent under `key`, which `context` owns.
void postKeyed(QObject* context, const char* path, const Json& body, ActionKey& key,
               std::function<void(const ApiResponse&)> done);

}  // namespace warehouse_calls
}  // namespace app

namespace app::warehouse_calls {
// The item as the back end holds it now, read from its list page by page
// (100 a page) until found or the list ends; none with `failed` when a page
// could not be read.
void fetchItem(QObject* context, std::optional<int64_t> businessId, int64_t id,
               std::function<void(std::optional<WarehouseItem> item, bool failed)> done);
}  // namespace app::warehouse_calls
