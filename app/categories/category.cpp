#include "categories/category.h"

#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

Category Category::fromJson(const nlohmann::ordered_json& json) {
    Category c;
    c.id = lenient::optIntAt(json, "id");
    c.name = lenient::textAt(json, "name");
    c.description = lenient::optTextAt(json, "description");
    const auto& images = lenient::at(json, "images");
    if (images.is_array())
        for (const auto& image : images)
            if (image.is_string()) c.images << lenient::toText(image);
    if (auto total = lenient::optIntAt(json, "total_business_prices_count")) c.totalListingCount = *total;
    else if (auto count = lenient::optIntAt(json, "business_prices_count")) c.totalListingCount = *count;
    return c;
}

}  // namespace app
