#include "prefs_service.h"

#include "app_paths.h"
#include "secret_box.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace app {
namespace {

constexpr const char* kToken = "server_access_token";

using Value = std::variant<QString, qint64, bool>;

std::unique_ptr<PrefsService>& store() {
    static std::unique_ptr<PrefsService> s;
    return s;
}

const char* kindName(PrefsService::Kind kind) {
    switch (kind) {
    case PrefsService::Kind::text: return "text";
    case PrefsService::Kind::integer: return "integer";
    case PrefsService::Kind::boolean: return "boolean";
    }
    return "";
}

const PrefsService::Key* findKey(const QString& name) {
    for (const auto& k : PrefsService::allowList())
        if (name == QLatin1String(k.name)) return &k;
    return nullptr;
}

// The stored text of a value in the backing file.
std::optional<Value> readStored(PrefsService::Kind kind, const QVariant& v) {
    switch (kind) {
    case PrefsService::Kind::text:
        return Value(v.toString());
    case PrefsService::Kind::integer: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        return Value(n);
    }
    case PrefsService::Kind::boolean: {
        const QString t = v.toString().trimmed().toLower();
        if (t == "true" || t == "1") return Value(true);
        if (t == "false" || t == "0") return Value(false);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A file that does not parse would be refused at the first write, and every
// later write would fail with it; the reader marks it (a line that is no
// setting, bytes that are no text) as a format error once it has read it.
// Only read here: nothing is written back unless a value changes, so the file
// stays as it is for a person to restore.
bool parsesAsSettings(const QString& path) {
    const QSettings probe(path, QSettings::IniFormat);
    probe.allKeys();  // the read is deferred until something is asked
    return probe.status() != QSettings::FormatError;
}

// The backing file: missing (a first start: made owner-only), or one this
// user can read, write and parse. Anything else stops the start, naming the
// file, and leaves it as it is.
bool checkBackingFile(const QString& path, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EEXIST) {
        *why = QStringLiteral("The preference file %1 cannot be made (%2).").arg(path, systemError());
        return false;
    }
    fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral("The preference file %1 cannot be read (%2).").arg(path, systemError());
        return false;
    }
    ::close(fd);
    fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral("The preference file %1 cannot be written (%2).").arg(path, systemError());
        return false;
    }
    ::close(fd);
    if (!parsesAsSettings(path)) {
        *why = QStringLiteral("The preference file %1 is damaged: it cannot be read as settings. It was left as it "
                              "is; restore it from a copy, or move it away to start with fresh settings.")
                   .arg(path);
        return false;
    }
    return true;
}

}  // namespace

struct PrefsService::Private {
    // One write waiting for the file, with what it replaces, so that a write
    // the file refuses leaves the earlier value in force.
    struct Change {
        QString key;
        std::optional<QString> stored;  // the file's text; none: removed
        std::optional<Value> before;
        std::optional<QString> storedBefore;
        Completion done;
    };
    QHash<QString, Value> values;        // in force, pending writes included
    QHash<QString, QString> storedText;  // the file's text of each key, the same way
    QList<Change> pending;
    bool flushScheduled = false;
    QMetaObject::Connection quitConnection;
};

const QList<PrefsService::Key>& PrefsService::allowList() {
    using K = Kind;
    static const QList<Key> keys = {
        {"server_access_token", K::text, {}},
        {"laravel_user_data", K::text, {}},
        {"play_sound", K::boolean, true},
        {"play_scan_sound", K::boolean, true},
        {"brightness_preference", K::text, QStringLiteral("light")},
        {"languageCode", K::text, QStringLiteral("en")},
        {"language_done", K::boolean, {}},
        {"latest_app_version", K::integer, {}},
        {"desktop_installer_url", K::text, {}},
        {"show_print_confirmation_dialog", K::boolean, true},
        {"show_order_confirmation_dialog", K::boolean, true},
        {"disable_printing_on_device", K::boolean, false},
        {"receipt_copy_count", K::integer, {}},
        {"receipt_text_size", K::integer, qint64(2)},
        {"selected_usb_printer", K::text, {}},
        {"selling_page_grid_columns", K::integer, qint64(3)},
        {"products_page_use_grid_view", K::boolean, false},
        {"products_page_grid_columns", K::integer, qint64(4)},
        {"show_barcode_text_field", K::boolean, true},
        {"eod_report_preferences", K::text, {}},
    };
    return keys;
}

PrefsService::PrefsService() : d(new Private) {}

PrefsService::~PrefsService() {
    QObject::disconnect(d->quitConnection);
    delete d;
}

QString PrefsService::filePath() { return AppPaths::configDir() + "/preferences.ini"; }

PrefsService* PrefsService::instance() { return store().get(); }

bool PrefsService::init(QString* error) {
    if (store()) return true;
    auto fail = [error](const QString& why) {
        qWarning().noquote() << "PrefsService:" << why;
        if (error) *error = why;
        return false;
    };
    const QString path = filePath();
    if (!AppPaths::ensure(AppPaths::configDir())) return fail("cannot create the folder of " + path);
    if (QString why; !checkBackingFile(path, &why)) return fail(why);

    std::unique_ptr<PrefsService> s(new PrefsService);
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return fail("cannot read " + path);

    bool rewrite = false;
    for (const Key& key : allowList()) {
        const QString name = QLatin1String(key.name);
        if (!file.contains(name)) continue;
        std::optional<Value> value = readStored(key.kind, file.value(name));
        if (value && name == QLatin1String(kToken)) {
            // Only a protected token that this user's key opens is taken.
            const std::optional<QString> clear = SecretBox::unprotect(std::get<QString>(*value));
            value = clear ? std::optional<Value>(Value(*clear)) : std::nullopt;
            if (!value) {
                qWarning().noquote() << "PrefsService: the stored access token cannot be opened; it is dropped";
                file.remove(name);
                rewrite = true;
            }
        }
        if (value) {
            s->d->values.insert(name, *value);
            s->d->storedText.insert(name, file.value(name).toString());
        }
    }
    if (rewrite) file.sync();

    if (auto* app = QCoreApplication::instance()) {
        s->d->quitConnection = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { flush(); });
        // Also when the program ends without its event loop having run the
        // pending write; done while Qt is still whole, not at static teardown.
        static bool closeAtExit = false;
        if (!closeAtExit) {
            closeAtExit = true;
            qAddPostRoutine([] { PrefsService::close(); });
        }
    }
    store() = std::move(s);
    return true;
}

void PrefsService::close() {
    if (!store()) return;
    flush();
    store().reset();
}

namespace {

// The error an operation meets, if any.
std::optional<QString> misuse(const QString& key, std::optional<PrefsService::Kind> kind) {
    if (!PrefsService::instance()) return QString::fromLatin1(PrefsService::kNotInitialized);
    const PrefsService::Key* k = findKey(key);
    if (!k) return key + QLatin1String(PrefsService::kNotAllowedSuffix);
    if (kind && *kind != k->kind)
        return QStringLiteral("%1 holds a %2 value, not a %3 value").arg(key, kindName(k->kind), kindName(*kind));
    return std::nullopt;
}

void report(const QString& error, const PrefsService::Completion& done) {
    qWarning().noquote() << "PrefsService:" << error;
    if (done) QTimer::singleShot(0, QCoreApplication::instance(), [done, error] { done(false, error); });
}

}  // namespace

std::optional<QString> PrefsService::getString(const QString& key) {
    if (auto e = misuse(key, Kind::text)) {
        qWarning().noquote() << "PrefsService:" << *e;
        return std::nullopt;
    }
    auto it = store()->d->values.constFind(key);
    if (it == store()->d->values.constEnd()) return std::nullopt;
    return std::get<QString>(*it);
}

std::optional<qint64> PrefsService::getInt(const QString& key) {
    if (auto e = misuse(key, Kind::integer)) {
        qWarning().noquote() << "PrefsService:" << *e;
        return std::nullopt;
    }
    auto it = store()->d->values.constFind(key);
    if (it == store()->d->values.constEnd()) return std::nullopt;
    return std::get<qint64>(*it);
}

std::optional<bool> PrefsService::getBool(const QString& key) {
    if (auto e = misuse(key, Kind::boolean)) {
        qWarning().noquote() << "PrefsService:" << *e;
        return std::nullopt;
    }
    auto it = store()->d->values.constFind(key);
    if (it == store()->d->values.constEnd()) return std::nullopt;
    return std::get<bool>(*it);
}

std::optional<QString> PrefsService::stringOrDefault(const QString& key) {
    if (auto v = getString(key)) return v;
    const Key* k = findKey(key);
    if (k && std::holds_alternative<QString>(k->absent)) return std::get<QString>(k->absent);
    return std::nullopt;
}

std::optional<qint64> PrefsService::intOrDefault(const QString& key) {
    if (auto v = getInt(key)) return v;
    const Key* k = findKey(key);
    if (k && std::holds_alternative<qint64>(k->absent)) return std::get<qint64>(k->absent);
    return std::nullopt;
}

std::optional<bool> PrefsService::boolOrDefault(const QString& key) {
    if (auto v = getBool(key)) return v;
    const Key* k = findKey(key);
    if (k && std::holds_alternative<bool>(k->absent)) return std::get<bool>(k->absent);
    return std::nullopt;
}

void PrefsService::setString(const QString& key, const QString& value, Completion done) {
    if (auto e = misuse(key, Kind::text)) return report(*e, done);
    if (key == QLatin1String(kToken)) {
        const std::optional<QString> sealed = SecretBox::protect(value);
        if (!sealed) {
            // Never in the clear: this run keeps it in memory only, and an
            // older token must not come back at the next start.
            schedule(store()->d, key, std::nullopt, std::nullopt, {});
            store()->d->values.insert(key, value);
            return report("the access token cannot be protected, so it is not stored", done);
        }
        return schedule(store()->d, key, *sealed, Value(value), done);
    }
    schedule(store()->d, key, value, Value(value), done);
}

void PrefsService::setInt(const QString& key, qint64 value, Completion done) {
    if (auto e = misuse(key, Kind::integer)) return report(*e, done);
    schedule(store()->d, key, QString::number(value), Value(value), done);
}

void PrefsService::setBool(const QString& key, bool value, Completion done) {
    if (auto e = misuse(key, Kind::boolean)) return report(*e, done);
    schedule(store()->d, key, value ? QStringLiteral("true") : QStringLiteral("false"), Value(value), done);
}

void PrefsService::remove(const QString& key, Completion done) {
    if (auto e = misuse(key, std::nullopt)) return report(*e, done);
    schedule(store()->d, key, std::nullopt, std::nullopt, done);
}

bool PrefsService::flush() {
    if (!store()) return true;
    Private* p = store()->d;
    p->flushScheduled = false;
    const QList<Private::Change> batch = std::exchange(p->pending, {});
    if (batch.isEmpty()) return true;
    auto put = [](QSettings& file, const QString& key, const std::optional<QString>& text) {
        if (text) file.setValue(key, *text);
        else file.remove(key);
    };
    // A reader of its own: QSettings keeps the first error it met for as long
    // as it lives, so only a fresh one says how this write went.
    bool ok = false;
    {
        QSettings file(filePath(), QSettings::IniFormat);
        for (const auto& c : batch) put(file, c.key, c.stored);
        file.sync();
        ok = file.status() == QSettings::NoError;
        if (!ok) {
            // The refused values must not reach the file with a later write.
            for (auto c = batch.crbegin(); c != batch.crend(); ++c) {
                put(file, c->key, c->storedBefore);
                if (c->before) p->values.insert(c->key, *c->before);
                else p->values.remove(c->key);
                if (c->storedBefore) p->storedText.insert(c->key, *c->storedBefore);
                else p->storedText.remove(c->key);
            }
        }
    }
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    const QString error = ok ? QString() : QStringLiteral("cannot write ") + filePath();
    if (!ok) qWarning().noquote() << "PrefsService:" << error;
    for (const auto& c : batch)
        if (c.done) c.done(ok, error);
    return ok;
}

void PrefsService::schedule(Private* d, const QString& key, const std::optional<QString>& stored,
                            const std::optional<Value>& value, const Completion& done) {
    Private::Change change{key, stored, std::nullopt, std::nullopt, done};
    if (auto it = d->values.constFind(key); it != d->values.constEnd()) change.before = *it;
    if (auto it = d->storedText.constFind(key); it != d->storedText.constEnd()) change.storedBefore = *it;
    // Read at once while the write is under way.
    if (value) d->values.insert(key, *value);
    else d->values.remove(key);
    if (stored) d->storedText.insert(key, *stored);
    else d->storedText.remove(key);
    d->pending.push_back(std::move(change));
    if (d->flushScheduled) return;
    d->flushScheduled = true;
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [] { flush(); });
    else
        flush();
}

}  // namespace app
