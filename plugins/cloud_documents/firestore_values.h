#pragma once
// Channel values to the document store's typed values and back.
//
// Two one-key maps of the channel have a meaning of their own:
//   {"$timestamp": "2024-05-01T10:00:00.000Z"}  a time stamp (RFC 3339 text)
//   {"$serverTimestamp": true}                  filled in with the store's
//                                               time when the write lands
// Everything else maps one to one: null, booleans, integers, reals, texts,
// lists and maps.

#include "embedding/encodable_value.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cloud::firestore {

using Json = nlohmann::ordered_json;

inline constexpr const char* kTimestampKey = "$timestamp";
inline constexpr const char* kServerTimestampKey = "$serverTimestamp";

// "collection/id/..." split into checked segments: none empty, no "." or
// "..", no reserved "__...__" names; a document path has an even number of
// segments, a collection path an odd one.
std::optional<std::vector<std::string>> splitPath(const std::string& path, bool document, std::string* error);

// A field path from field names, quoted where a name needs it.
std::string fieldPath(const std::vector<std::string>& names);

// The fields of a write: typed, without the server-time sentinels, which are
// listed apart as field paths.
struct EncodedData {
    std::shared_ptr<Json> fields;
    std::vector<std::string> leafPaths;        // the mask of a merging set
    std::vector<std::string> topLevelPaths;    // the mask of an update
    std::vector<std::string> serverTimePaths;  // REQUEST_TIME transforms
};
std::optional<EncodedData> encodeData(const embedding::EncodableValue& data, std::string* error);

std::optional<Json> encodeValue(const embedding::EncodableValue& v, std::string* error);
embedding::EncodableValue decodeValue(const Json& typed);
// A document's "fields" object as a map value (an absent one is empty).
embedding::EncodableValue decodeFields(const Json& fields);

}  // namespace cloud::firestore
