#pragma once
// One remembered search term: a document of "search_history".

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace app {

class SearchHistory {
public:
    QString text;  // empty when the document has none
    QString id;    // the document id, the last segment of its path

    // From a document of the store: {"id", "path", "exists", "data"}.
    static SearchHistory fromMap(const nlohmann::ordered_json& document);
};

}  // namespace app
