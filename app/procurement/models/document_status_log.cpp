/*
 * Reads one status history entry from JSON through a table of keys and members, and derives the
 * name to show for its creator.
 */
#include "procurement/models/document_status_log.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

QString DocumentStatusLog::createdByName() const {
    if (creator) {
        auto it = creator->find("name");
        // A missing or null name falls through to "System", just like a missing creator; a name of
        // another kind, such as a number, is shown in its text form.
        if (it != creator->end() && !it->is_null()) return textForm(*it);
    }
    return QStringLiteral("System");
}

std::optional<DocumentStatusLog> DocumentStatusLog::fromJson(const Json& json, QString* error) {
    static const Fields<DocumentStatusLog> fields{
        {"id", &DocumentStatusLog::id},
        {"event_type", &DocumentStatusLog::eventType},
        {"to_status", &DocumentStatusLog::toStatus},
        {"title", &DocumentStatusLog::title},
        {"description", &DocumentStatusLog::description},
        {"created_at", &DocumentStatusLog::createdAt},
    };
    FieldReader r(json);
    DocumentStatusLog log;
    readFields(r, log, fields);
    r.text("from_status");  // read by the text rule, not kept
    log.creator = heldObject(r, "creator");
    // Takes the reader after the last read, so a "from_status" of the wrong kind refuses the entry
    // even though its value is dropped.
    return finish(r, std::move(log), "DocumentStatusLog", error);
}

}  // namespace app
