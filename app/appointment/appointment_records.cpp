#include "appointment/appointment_service.h"

#include "embedding/json_values.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <memory>
#include <string_view>
#include <vector>

namespace app {

namespace appointment_records_cpp {
using Json = nlohmann::ordered_json;
namespace od = simdjson::ondemand;
}  // namespace appointment_records_cpp

using namespace appointment_records_cpp;

struct AppointmentRecords::Source {
    // Decoded: the list in its body.
    std::shared_ptr<const Json> body;
    const Json* list = nullptr;
    // Raw: the body's bytes (its own buffer, or a padded copy) and each
    // record's text in them.
    QByteArray kept;
    simdjson::padded_string bytes;
    std::vector<std::string_view> texts;
    // What was read so far (a pointer a record: thousands of empty rows
    // would cost more memory to touch than the records shown).
    std::vector<std::unique_ptr<AppointmentRow>> rows;
};

int AppointmentRecords::size() const { return source_ ? int(source_->rows.size()) : 0; }

const AppointmentRow& AppointmentRecords::at(int index) const {
    std::unique_ptr<AppointmentRow>& row = source_->rows[size_t(index)];
    if (!row) {
        row = std::make_unique<AppointmentRow>();
        if (source_->list) {
            row->appointment = AppointmentModel::fromJson(source_->list->at(size_t(index)), &row->error);
        } else {
            // A record's own text reads as the same value the whole body's
            // decoding gives it.
            const std::string_view text = source_->texts[size_t(index)];
            const Json element = Json::parse(text.begin(), text.end(), nullptr, false);
            row->appointment = AppointmentModel::fromJson(element, &row->error);
        }
    }
    return *row;
}

AppointmentRecords AppointmentRecords::ofBody(int statusCode, std::shared_ptr<const Json> body) {
    // As readList: a bare list, the list under "data", nothing for an
    // object without "data" or with a null one; anything else unreadable.
    AppointmentRecords out;
    out.statusCode = statusCode;
    const Json& b = *body;
    const Json* list = nullptr;
    if (b.is_array()) {
        list = &b;
    } else if (b.is_object()) {
        const auto it = b.find("data");
        if (it == b.end() || it->is_null()) {
            out.ok = true;
            return out;
        }
        if (it->is_array()) list = &*it;
    }
    if (!list) {
        out.error = QStringLiteral("The appointments could not be read");
        return out;
    }
    out.ok = true;
    out.source_ = std::make_shared<Source>();
    out.source_->body = std::move(body);
    out.source_->list = list;
    out.source_->rows.resize(list->size());
    return out;
}

namespace appointment_records_cpp {
// Containers deeper than this go to the general reader (which allows
// embedding::kMaxJsonDepth).
constexpr int kDeepest = embedding::kMaxJsonDepth - 1;

// Reads a value far enough to know the general reader takes it: every key
// and string unescaped, every number parsed, no deeper than kDeepest.
// `depth` counts the containers around it.
bool check(od::value v, int depth) {
    od::json_type type;
    if (v.type().get(type)) return false;
    switch (type) {
    case od::json_type::object: {
        if (depth + 1 > kDeepest) return false;
        od::object o;
        if (v.get_object().get(o)) return false;
        for (auto field : o) {
            std::string_view key;
            od::value value;
            if (field.unescaped_key().get(key) || field.value().get(value) || !check(value, depth + 1)) return false;
        }
        return true;
    }
    case od::json_type::array: {
        if (depth + 1 > kDeepest) return false;
        od::array a;
        if (v.get_array().get(a)) return false;
        for (auto element : a) {
            od::value value;
            if (element.get(value) || !check(value, depth + 1)) return false;
        }
        return true;
    }
    case od::json_type::string: {
        std::string_view text;
        return !v.get_string().get(text);
    }
    case od::json_type::number: {
        od::number n;
        return !v.get_number().get(n);
    }
    case od::json_type::boolean: {
        bool b;
        return !v.get_bool().get(b);
    }
    case od::json_type::null: {
        bool null = false;
        return !v.is_null().get(null) && null;
    }
    }
    return false;
}

// The records of a list: each checked, its text kept (up to the next
// token, which the record's own reading skips as white space).
bool takeRecords(od::document& doc, od::array list, int depth, std::vector<std::string_view>& texts) {
    texts.clear();
    for (auto element : list) {
        od::value v;
        if (element.get(v)) return false;
        const char* start = v.raw_json_token().data();
        if (!check(v, depth)) return false;
        const char* end = nullptr;
        if (doc.current_location().get(end)) return false;
        texts.emplace_back(start, size_t(end - start));
    }
    return true;
}
// Nothing but white space after the value.
bool atEnd(od::document& doc) {
    const char* next = nullptr;
    return doc.current_location().get(next) != simdjson::SUCCESS;
}
}  // namespace appointment_records_cpp

std::optional<AppointmentRecords> AppointmentRecords::ofRawBody(int statusCode, const QByteArray& utf8) {
    // One pass over the body checks all of it (UTF-8, strings, numbers,
    // nesting) and finds each record's text. The fast reader takes only
    // what the general reader takes alike and refuses more (a byte-order
    // mark, numbers beyond 64 bits): those bodies go to the general reader.
    auto source = std::make_shared<Source>();
    // The body's own buffer when it has room for the reader's padding;
    // fresh memory costs more than reading.
    simdjson::padded_string_view input;
    if (utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        source->kept = utf8;
        input = simdjson::padded_string_view(source->kept.constData(), size_t(source->kept.size()), size_t(source->kept.capacity()));
    } else {
        source->bytes = simdjson::padded_string(utf8.constData(), size_t(utf8.size()));
        input = source->bytes;
    }
    // One reader for every answer: its buffers, once grown, stay.
    static thread_local od::parser reader;
    od::document doc;
    if (reader.iterate(input).get(doc)) return std::nullopt;
    od::json_type type;
    if (doc.type().get(type)) return std::nullopt;

    AppointmentRecords out;
    out.statusCode = statusCode;
    bool list = false;
    if (type == od::json_type::array) {
        od::array records;
        if (doc.get_array().get(records) || !takeRecords(doc, records, 1, source->texts)) return std::nullopt;
        list = true;
    } else if (type == od::json_type::object) {
        // An object's keys as the general reader keeps them: the last of a
        // repeated key wins.
        od::object top;
        if (doc.get_object().get(top)) return std::nullopt;
        bool hasData = false, dataIsNull = false, badMessage = false;
        for (auto field : top) {
            std::string_view key;
            od::value value;
            if (field.unescaped_key().get(key) || field.value().get(value)) return std::nullopt;
            // A body that speaks of its success goes where the answer's verdict is read.
            if (key == "success") return std::nullopt;
            od::json_type valueType;
            if (value.type().get(valueType)) return std::nullopt;
            if (key == "data") {
                hasData = true;
                dataIsNull = valueType == od::json_type::null;
                list = valueType == od::json_type::array;
                if (list) {
                    od::array records;
                    if (value.get_array().get(records) || !takeRecords(doc, records, 2, source->texts)) return std::nullopt;
                    continue;
                }
            } else if (key == "message") {
                badMessage = valueType != od::json_type::string && valueType != od::json_type::null;
            }
            if (!check(value, 1)) return std::nullopt;
        }
        // An answer whose "message" is not a text is a failure of its own.
        if (badMessage) return std::nullopt;
        if (!hasData || dataIsNull) {
            if (!atEnd(doc)) return std::nullopt;
            out.ok = true;
            return out;
        }
    } else {
        bool valid = false;
        switch (type) {
        case od::json_type::string: {
            std::string_view text;
            valid = !doc.get_string().get(text);
            break;
        }
        case od::json_type::number: {
            od::number n;
            valid = !doc.get_number().get(n);
            break;
        }
        case od::json_type::boolean: {
            bool b;
            valid = !doc.get_bool().get(b);
            break;
        }
        default: {
            bool null = false;
            valid = !doc.is_null().get(null) && null;
        }
        }
        if (!valid) return std::nullopt;
    }
    if (!atEnd(doc)) return std::nullopt;
    if (!list) {
        out.error = QStringLiteral("The appointments could not be read");
        return out;
    }
    out.ok = true;
    source->rows.resize(source->texts.size());
    out.source_ = std::move(source);
    return out;
}

}  // namespace app
