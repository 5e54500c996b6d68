#pragma once
// One hit of the global search, as the back end's "search" answer or the
// offline search gives it. Every record shown or returned for a hit is read
// from its raw map by that record's own reader.

#include <nlohmann/json_fwd.hpp>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

enum class SearchMode { navigate, select };

class SearchResult {
public:
    using Json = nlohmann::ordered_json;

    int64_t id = 0;
    QString name;
    std::optional<QString> description;
    QString resultType;

    // The hit map as received (or as the offline search built it).
    const Json& raw() const;
    void setRaw(Json raw);
    // The map read by `load` (its JSON text) when first asked for: offline
    // hits of a large cache cost only the rows that are drawn or tapped.
    using RawTextLoader = std::string (*)(int64_t id);
    void setRawLoader(RawTextLoader load, int64_t id);

    // nullopt (with the reason) when "id" is not an integer or
    // "result_type" is missing.
    static std::optional<SearchResult> fromJson(const Json& json, QString* error = nullptr);

    // The description when not empty; for a person their e-mail (unless it
    // is one the back end made up) and phone; else the type in capitals.
    QString getSubtitle() const;
    bool hasAnImage() const;
    // The listing's photo or the business's logo as a link.
    std::optional<QString> getImage() const;
    // "type_id": the key under which duplicates are dropped.
    QString key() const;

private:
    struct Raw;
    std::shared_ptr<Raw> raw_;
};

// The type with underscores as spaces, in capitals ("library_item" -> "LIBRARY ITEM").
QString searchTypeLabel(const QString& resultType);

}  // namespace app

Q_DECLARE_METATYPE(app::SearchResult)
