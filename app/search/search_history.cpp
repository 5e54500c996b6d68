/*
 * Reads one stored search term from a cloud document, leaving the text empty when it is not a
 * string.
 */
#include "search_history.h"

#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

SearchHistory SearchHistory::fromMap(const nlohmann::ordered_json& document) {
    SearchHistory h;
    const auto& data = lenient::at(document, "data");
    const auto& text = lenient::at(data, "text");
    if (text.is_string()) h.text = QString::fromStdString(text.get<std::string>());
    QString id = lenient::textAt(document, "id");
    // Without an "id" the last path segment serves: "search_history/abc" gives "abc".
    if (id.isEmpty()) id = lenient::textAt(document, "path").section(u'/', -1);
    h.id = id;
    return h;
}

}  // namespace app
