#include "cloud_documents_plugin.h"

#include "document_store.h"
#include "plugins/cloud_common/cloud_platform.h"
#include "plugins/common/plugin_support.h"

#include <QPointer>
#include <QTimer>

#include <string>

// Channel "tavu/cloud_documents":
//   get {path} -> document          set {path, data, merge} -> null
//   update {path, data} -> null     delete {path} -> null
//   add {collection, data} -> {id, path}
//   query <query> -> {documents}    batch {writes: [write]} -> null
//   openWatch {channel} -> null: makes `channel` (under
//     "tavu/cloud_documents/watch/") an event stream whose listen arguments
//     {path} or {query}, with an optional intervalMs, name what to watch.
// Shapes: see document_store.h.

namespace {
using namespace embedding;
using cloud::CloudError;
using cloud::DocumentStore;

void answer(const std::shared_ptr<MethodResult>& result, const std::optional<CloudError>& err, const EncodableValue& v) {
    if (err) result->error(err->code, err->message);
    else result->success(v);
}

// One watch: polls its document or query and sends an event when the answer
// differs from the last one sent (the first answer always goes). A failed
// poll sends one error event per run of failures and keeps polling.
class Watch : public QObject {
public:
    Watch(DocumentStore* store, EncodableValue target, bool isQuery, int intervalMs, std::shared_ptr<EventSink> sink,
          QObject* parent)
        : QObject(parent), store_(store), target_(std::move(target)), isQuery_(isQuery), sink_(std::move(sink)) {
        timer_.setInterval(intervalMs);
        connect(&timer_, &QTimer::timeout, this, &Watch::poll);
        timer_.start();
        poll();
    }

private:
    void poll() {
        if (busy_) return;
        busy_ = true;
        QPointer<Watch> self(this);
        auto done = [self](const std::optional<CloudError>& err, const EncodableValue& v) {
            if (!self) return;
            self->busy_ = false;
            if (err) {
                if (!self->failing_) self->sink_->error(err->code, err->message);
                self->failing_ = true;
                // The listener has been told of the error: the next good
                // snapshot is news to it, even when it holds what it held.
                self->last_.reset();
                return;
            }
            self->failing_ = false;
            if (self->last_ && *self->last_ == v) return;
            self->last_ = v;
            self->sink_->success(v);
        };
        if (isQuery_) store_->runQuery(target_, done);
        else store_->get(*target_.getIf<std::string>(), done);
    }

    DocumentStore* store_;
    EncodableValue target_;
    bool isQuery_;
    std::shared_ptr<EventSink> sink_;
    QTimer timer_;
    bool busy_ = false;
    bool failing_ = false;
    std::optional<EncodableValue> last_;
};

void openWatch(BinaryMessenger* messenger, cloud::CloudPlatform* platform, DocumentStore* store,
               const std::string& channel) {
    auto current = std::make_shared<QPointer<Watch>>();
    QPointer<BinaryMessenger> m(messenger);
    EventChannel(messenger, channel).setStreamHandler(StreamHandler{
        [platform, store, current](const EncodableValue& args, std::shared_ptr<EventSink> sink) -> std::optional<MethodError> {
            if (*current) (*current)->deleteLater();
            const EncodableValue* path = mapLookup(args, "path");
            const EncodableValue* query = mapLookup(args, "query");
            const bool isQuery = query && !query->isNull();
            if (!isQuery && !(path && path->getIf<std::string>()))
                return MethodError{"invalid-argument", std::string("A watch needs a \"path\" or a \"query\""), {}};
            int interval = platform->options().pollIntervalMs;
            if (auto ms = plugins::numberArg(args, "intervalMs"); ms && *ms > 0) interval = int(*ms);
            *current = new Watch(store, isQuery ? *query : *path, isQuery, interval, std::move(sink), store);
            return std::nullopt;
        },
        [current, m, channel](const EncodableValue&) -> std::optional<MethodError> {
            if (*current) (*current)->deleteLater();
            // A watch channel serves one watch; cancelling frees its name.
            if (m) m->setMessageHandler(channel, nullptr);
            return std::nullopt;
        }});
}

}  // namespace

void registerCloudDocumentsPlugin(embedding::PluginRegistrar* registrar) {
    BinaryMessenger* messenger = registrar->messenger();
    auto platform = cloud::CloudPlatform::forMessenger(messenger);
    auto store = new DocumentStore(platform, platform);
    const std::string watchPrefix = std::string(channels::kCloudDocumentsWatch) + "/";

    MethodChannel(messenger, channels::kCloudDocuments)
        .setMethodCallHandler([messenger, platform, store, watchPrefix](const MethodCall& call,
                                                                        std::shared_ptr<MethodResult> result) {
            const auto& args = call.arguments;
            auto reply = [result](const std::optional<CloudError>& err, const EncodableValue& v) { answer(result, err, v); };
            auto missing = [&](const char* what) {
                result->error("invalid-argument", std::string("The call needs \"") + what + "\"");
            };
            const auto path = plugins::stringArg(args, "path");
            const EncodableValue* data = mapLookup(args, "data");
            if (call.method == "settings") {
                // Accepted for the platform's sake: the store keeps no local
                // copies, every read goes to the server.
                result->success();
            } else if (call.method == "get") {
                if (!path) return missing("path");
                store->get(*path, reply);
            } else if (call.method == "set" || call.method == "update") {
                if (!path) return missing("path");
                EncodableList writes{plugins::makeMap({{"type", call.method},
                                                       {"path", *path},
                                                       {"data", data ? *data : EncodableValue()},
                                                       {"merge", plugins::boolArg(args, "merge").value_or(false)}})};
                store->commit(writes, reply);
            } else if (call.method == "delete") {
                if (!path) return missing("path");
                store->commit(EncodableList{plugins::makeMap({{"type", "delete"}, {"path", *path}})}, reply);
            } else if (call.method == "add") {
                const auto collection = plugins::stringArg(args, "collection");
                if (!collection) return missing("collection");
                store->add(*collection, data ? *data : EncodableValue(), reply);
            } else if (call.method == "query") {
                store->runQuery(args, reply);
            } else if (call.method == "batch") {
                const EncodableValue* writes = mapLookup(args, "writes");
                auto list = writes ? writes->getIf<EncodableList>() : nullptr;
                if (!list) return missing("writes");
                if (list->empty()) return result->success();  // nothing to write is no request
                store->commit(*list, reply);
            } else if (call.method == "openWatch") {
                const auto channel = plugins::stringArg(args, "channel");
                if (!channel || channel->size() <= watchPrefix.size() || channel->rfind(watchPrefix, 0) != 0)
                    return result->error("invalid-argument", std::string("A watch channel is named \"") + watchPrefix + "...\"");
                if (messenger->hasMessageHandler(*channel))
                    return result->error("already-exists", std::string("That watch channel is in use"));
                openWatch(messenger, platform, store, *channel);
                result->success();
            } else {
                result->notImplemented();
            }
        });
}
