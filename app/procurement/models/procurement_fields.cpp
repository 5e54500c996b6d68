#include "procurement/models/procurement_fields.h"

#include "services_and_utils/lenient_json.h"

namespace app::procurement_fields {

std::optional<QDateTime> documentDate(const Json& v) {
    if (v.is_null()) return std::nullopt;
    const std::optional<QString> text = lenient::optText(v);
    if (!text) return std::nullopt;
    std::optional<QDateTime> dt = isoDateTime(*text, false);
    // A stated zone is an instant: kept in UTC, so its day is the UTC day.
    if (dt && dt->timeSpec() != Qt::LocalTime) dt = dt->toUTC();
    return dt;
}

std::string dateText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

bool lineFlag(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() == 1.0;
    return false;
}

const Json* objectOrNone(RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    return v.is_object() ? &v : nullptr;
}

std::shared_ptr<const Json> heldObject(RecordReader& r, const char* key) {
    const Json* o = objectOrNone(r, key);
    return o ? std::make_shared<const Json>(*o) : nullptr;
}

void writeLineTail(Json& o, const std::optional<int64_t>& sortOrder) { o["sort_order"] = sortOrder.value_or(0); }

void writeLineFlags(Json& o, bool isSection, bool isNote) {
    o["is_section"] = isSection;
    o["is_note"] = isNote;
}

}  // namespace app::procurement_fields
