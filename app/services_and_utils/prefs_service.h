#pragma once
// This computer's small store of per-device choices and of the signed-in
// account. Only the keys of a fixed list are accepted; values are read from
// memory, and writes change memory at once and reach the backing file later
// on the event loop (and at the latest when the store is closed or the
// program ends normally). Each write's completion says whether it reached
// the file; a write the file refused gives way to the value before it.
//
// The backing file is AppPaths::configDir() + "/preferences.ini", readable by
// its owner only. The bearer token "server_access_token" is kept there only
// in protected form (SecretBox) and read back as clear text.
//
// Misuse (any call before init, a key outside the list, a value of the wrong
// kind) is a programming error: reads write the error as a warning line and
// return nullopt; writes report it through their completion.

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace app {

class PrefsService {
public:
    enum class Kind { text, integer, boolean };
    // What a reader applies when the key is absent; monostate when there is
    // no fixed default (it depends on the business, or the key is never read).
    using Default = std::variant<std::monostate, QString, qint64, bool>;
    struct Key {
        const char* name;
        Kind kind;
        Default absent;
    };
    // ok, or the error text.
    using Completion = std::function<void(bool ok, const QString& error)>;

    static const QList<Key>& allowList();

    // Opens the store and loads the allowed keys into memory. false (with the
    // reason in *error) when the backing file cannot be read.
    static bool init(QString* error = nullptr);
    // The opened store, nullptr before init.
    static PrefsService* instance();
    // Writes what is pending and closes the store; operations then fail as
    // before init until init is called again.
    static void close();

    static std::optional<QString> getString(const QString& key);
    static std::optional<qint64> getInt(const QString& key);
    static std::optional<bool> getBool(const QString& key);

    // The stored value, else the default of the list (nullopt when the key has
    // no fixed default).
    static std::optional<QString> stringOrDefault(const QString& key);
    static std::optional<qint64> intOrDefault(const QString& key);
    static std::optional<bool> boolOrDefault(const QString& key);

    static void setString(const QString& key, const QString& value, Completion done = {});
    static void setInt(const QString& key, qint64 value, Completion done = {});
    static void setBool(const QString& key, bool value, Completion done = {});
    static void remove(const QString& key, Completion done = {});

    // Writes what is pending now; false when the file refused it (those
    // writes are then undone).
    static bool flush();

    static QString filePath();

    static constexpr const char* kNotInitialized =
        "PrefsService not initialized. Call PrefsService.init() in main() before using.";
    static constexpr const char* kNotAllowedSuffix = " is not included in the PreferencesFilter allowlist";

    ~PrefsService();
    PrefsService(const PrefsService&) = delete;
    PrefsService& operator=(const PrefsService&) = delete;

private:
    PrefsService();
    struct Private;
    static void schedule(Private* d, const QString& key, const std::optional<QString>& stored,
                         const std::optional<std::variant<QString, qint64, bool>>& value, const Completion& done);
    Private* d;
};

}  // namespace app
