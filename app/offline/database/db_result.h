#pragma once
// The outcome of one local-database operation. Operations never throw: a
// SQLite failure (a broken constraint, a missing table, a locked file, a
// record column that is not a JSON object) comes back as the error text, and
// the calling service decides whether to fall back or to pass it on.

#include <QString>

#include <utility>

namespace app {

struct DbStatus {
    QString error;  // empty on success

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }

    static DbStatus success() { return {}; }
    static DbStatus failure(QString message) {
        DbStatus s;
        s.error = message.isEmpty() ? QStringLiteral("database error") : std::move(message);
        return s;
    }
};

template <typename T>
struct DbResult {
    T value{};
    QString error;  // empty on success

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    DbStatus status() const { return ok() ? DbStatus::success() : DbStatus::failure(error); }

    static DbResult of(T v) {
        DbResult r;
        r.value = std::move(v);
        return r;
    }
    static DbResult failure(QString message) {
        DbResult r;
        r.error = message.isEmpty() ? QStringLiteral("database error") : std::move(message);
        return r;
    }
    static DbResult failure(const DbStatus& s) { return failure(s.error); }
};

}  // namespace app
