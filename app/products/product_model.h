#pragma once
// A catalogue product, in the form the cached listings and the scan flow use.

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class ProductModel {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    QStringList photos;  // the first is the thumbnail
    std::optional<QString> barcode;
    std::optional<QString> altBarcode;

    // Never fails: unreadable fields keep their defaults.
    static ProductModel fromJson(const nlohmann::ordered_json& json);
};

}  // namespace app
