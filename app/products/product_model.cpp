#include "products/product_model.h"

#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

ProductModel ProductModel::fromJson(const nlohmann::ordered_json& json) {
    ProductModel p;
    p.id = lenient::optIntAt(json, "id");
    p.name = lenient::optTextAt(json, "name");
    const auto& photos = lenient::at(json, "photos");
    if (photos.is_array())
        for (const auto& photo : photos)
            if (photo.is_string()) p.photos << lenient::toText(photo);
    p.barcode = lenient::optTextAt(json, "barcode");
    p.altBarcode = lenient::optTextAt(json, "alt_barcode");
    return p;
}

}  // namespace app
