#include "sqlite_plugin.h"

#include "plugins/common/plugin_support.h"

#include <sqlite3.h>

// The application opens its database through the SQLite library directly;
// this plug-in only makes sure the library is present and says which one.
void registerSqlitePlugin(embedding::PluginRegistrar* registrar) {
    using namespace embedding;
    MethodChannel(registrar->messenger(), channels::kSqlite)
        .setMethodCallHandler([](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (call.method == "libraryVersion")
                result->success(EncodableValue(std::string(sqlite3_libversion())));
            else
                result->notImplemented();
        });
}
