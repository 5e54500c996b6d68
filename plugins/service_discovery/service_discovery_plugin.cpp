/*
 * Publishes and browses network services. One Dns object holds a single Avahi client, connected on
 * first use, which its registrations and its one browser share. A register call stores a
 * Registration and commits its entry group; the answer comes later from onGroup(), or at once when
 * the commit fails. New services go from onBrowse() to a resolver and from onResolve() to the
 * sink. If the daemon fails, onClient() queues a cleanup that drops the client and what was made
 * on it.
 */
#include "service_discovery_plugin.h"

#include "avahi_qt_poll.h"
#include "plugins/common/plugin_support.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QDebug>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

// DNS-SD on this machine's Avahi daemon, through its client library on the
// event loop. Methods on the channel: "register" {name, type, port, txt:
// [[key, bytes], ...]} answers a handle once the name is established (a
// taken name gets Avahi's alternative); "unregister" {handle}. The browse
// stream's "listen" {type} browses IPv4 services with resolution; each event
// is {"event": "found"|"lost", "service": {name, type, host, port,
// addresses, txt}}.
namespace service_discovery_plugin {

using namespace embedding;

// One published service. Its address is handed to Avahi as the group's userdata, so the object
// must not move while the group lives; the map holds it by unique_ptr, which keeps the address
// fixed.
struct Registration {
    class Dns* owner = nullptr;
    int64_t handle = 0;
    AvahiEntryGroup* group = nullptr;
    std::string name, type;
    uint16_t port = 0;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> txt;
    std::shared_ptr<MethodResult> pending;  // answered when established or failed
};

class Dns : public QObject {
public:
    explicit Dns(QObject* parent) : QObject(parent) {}
    ~Dns() override {
        stopBrowse();
        // The groups and the browser belong to the client, so they are freed before it.
        // avahi_client_free() would release them itself and leave the pointers held here dangling.
        for (auto& [h, r] : registrations_)
            if (r->group) avahi_entry_group_free(r->group);
        registrations_.clear();
        if (client_) avahi_client_free(client_);
    }

    // Bad arguments and a failed connection are answered at once, before anything is stored.
    // Otherwise the result waits in pending until the group settles.
    void registerService(const EncodableValue& args, std::shared_ptr<MethodResult> result) {
        auto r = std::make_unique<Registration>();
        r->owner = this;
        r->name = plugins::stringArg(args, "name").value_or("");
        r->type = plugins::stringArg(args, "type").value_or("");
        r->port = uint16_t(plugins::numberArg(args, "port").value_or(0));
        if (auto txt = mapLookup(args, "txt"))
            if (auto list = txt->getIf<EncodableList>())
                for (const auto& pair : *list) {
                    auto kv = pair.getIf<EncodableList>();
                    // Entries that are not a two-element list are skipped, and so are keys that
                    // are not strings; a value that is not a byte vector becomes empty. A list of
                    // ["a", bytes] and ["b"] therefore yields one record, a.
                    if (!kv || kv->size() != 2) continue;
                    auto key = (*kv)[0].getIf<std::string>();
                    auto bytes = (*kv)[1].getIf<std::vector<uint8_t>>();
                    if (key) r->txt.emplace_back(*key, bytes ? *bytes : std::vector<uint8_t>{});
                }
        if (r->name.empty() || r->type.empty()) {
            result->error("bad_arguments", "name and type are required");
            return;
        }
        std::string error;
        if (!ensureClient(&error)) {
            result->error("unavailable", error);
            return;
        }
        // The first handle is 1, so the 0 that a missing handle argument turns into in
        // unregisterService() matches no registration.
        r->handle = ++lastHandle_;
        r->pending = std::move(result);
        Registration* raw = r.get();
        registrations_[raw->handle] = std::move(r);
        if (!commit(raw, &error)) {
            // Moved out first because drop() destroys the registration, and pending with it.
            auto pending = std::move(raw->pending);
            drop(raw->handle);
            pending->error("register_failed", error);
        }
    }

    void unregisterService(const EncodableValue& args, std::shared_ptr<MethodResult> result) {
        const auto handle = int64_t(plugins::numberArg(args, "handle").value_or(0));
        if (!registrations_.count(handle)) {
            result->error("unknown_handle", "no such registration");
            return;
        }
        drop(handle);
        result->success();
    }

    // Only one browse runs at a time: a new call ends the earlier one even if its own arguments
    // then turn out bad. Failures are returned to the caller rather than sent to the sink.
    std::optional<MethodError> listen(const EncodableValue& args, std::shared_ptr<EventSink> sink) {
        stopBrowse();
        const std::string type = plugins::stringArg(args, "type").value_or("");
        std::string error;
        if (type.empty()) return MethodError{"bad_arguments", std::string("type is required"), {}};
        if (!ensureClient(&error)) return MethodError{"unavailable", error, {}};
        // Set before the browser exists, because onBrowse() drops events when there is no sink.
        sink_ = std::move(sink);
        browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, type.c_str(), nullptr,
                                             AvahiLookupFlags(0), &Dns::onBrowse, this);
        if (!browser_) {
            sink_.reset();
            return MethodError{"browse_failed", std::string(avahi_strerror(avahi_client_errno(client_))), {}};
        }
        return std::nullopt;
    }

    // Works with no browser running, so listen() and the destructor can call it unconditionally.
    // Clearing sink_ matters as well: resolvers already under way are not cancelled here, and
    // onResolve() sends nothing without a sink.
    void stopBrowse() {
        if (browser_) avahi_service_browser_free(browser_);
        browser_ = nullptr;
        sink_.reset();
    }

private:
    // Connects once and keeps the client until a failure or the destructor. A failed attempt
    // leaves client_ null, so the next call tries again.
    bool ensureClient(std::string* error) {
        if (client_) return true;
        int code = 0;
        client_ = avahi_client_new(plugins::qtAvahiPoll(), AvahiClientFlags(0), &Dns::onClient, this, &code);
        if (!client_) {
            *error = code == AVAHI_ERR_NO_DAEMON ? "the Avahi daemon is not running" : avahi_strerror(code);
            return false;
        }
        return true;
    }

    // Puts the service in the registration's group and commits it. True only means that Avahi
    // accepted the request; onGroup() learns the outcome. An existing group is reused, which is
    // how the collision path commits again under a new name.
    bool commit(Registration* r, std::string* error) {
        if (!r->group) r->group = avahi_entry_group_new(client_, &Dns::onGroup, r);
        if (!r->group) {
            *error = avahi_strerror(avahi_client_errno(client_));
            return false;
        }
        // Avahi's list prepends: add the values in reverse to keep their order.
        AvahiStringList* txt = nullptr;
        for (auto it = r->txt.rbegin(); it != r->txt.rend(); ++it)
            txt = avahi_string_list_add_pair_arbitrary(txt, it->first.c_str(), it->second.data(), it->second.size());
        int rc = avahi_entry_group_add_service_strlst(r->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                      AvahiPublishFlags(0), r->name.c_str(), r->type.c_str(), nullptr,
                                                      nullptr, r->port, txt);
        // The list stays ours after the add call, so it is freed whether or not that call
        // succeeded.
        avahi_string_list_free(txt);
        if (rc >= 0) rc = avahi_entry_group_commit(r->group);
        if (rc < 0) {
            *error = avahi_strerror(rc);
            return false;
        }
        return true;
    }

    // Freeing the group withdraws the service. It has to go before the erase, which destroys the
    // Registration that the group's callback points at.
    void drop(int64_t handle) {
        auto it = registrations_.find(handle);
        if (it == registrations_.end()) return;
        if (it->second->group) avahi_entry_group_free(it->second->group);
        registrations_.erase(it);
    }

    static void onClient(AvahiClient* c, AvahiClientState state, void* userdata) {
        auto* self = static_cast<Dns*>(userdata);
        if (state != AVAHI_CLIENT_FAILURE) return;
        qWarning().noquote() << "service_discovery: the Avahi daemon went away:"
                             << avahi_strerror(avahi_client_errno(c));
        // Everything made on this client is gone with it; the next call
        // connects again.
        QPointer<Dns> guard(self);
        // Queued so that the client is not freed while its own callback is still on the stack. The
        // guard covers a Dns destroyed before the event is handled.
        QMetaObject::invokeMethod(self, [guard] {
            if (!guard) return;
            guard->stopBrowse();
            for (auto& [h, r] : guard->registrations_) {
                // Cleared without a free of its own, since avahi_client_free() below releases the
                // groups that belong to the client.
                r->group = nullptr;
                // Callers still waiting get their error here; clear() would otherwise drop their
                // results unanswered.
                if (r->pending) r->pending->error("register_failed", "the Avahi daemon went away");
                r->pending.reset();
            }
            guard->registrations_.clear();
            if (guard->client_) avahi_client_free(guard->client_);
            guard->client_ = nullptr;
        }, Qt::QueuedConnection);
    }

    // Settles the pending result as the group changes state. pending is reset after each answer,
    // so a later state change cannot answer the same call twice.
    static void onGroup(AvahiEntryGroup* g, AvahiEntryGroupState state, void* userdata) {
        auto* r = static_cast<Registration*>(userdata);
        if (!r->group) r->group = g;  // called from inside avahi_entry_group_new
        switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            if (r->pending) r->pending->success(EncodableValue(r->handle));
            r->pending.reset();
            break;
        case AVAHI_ENTRY_GROUP_COLLISION: {
            // Another machine has the name: take Avahi's alternative.
            char* alternative = avahi_alternative_service_name(r->name.c_str());
            // name takes a copy, and the string Avahi allocated goes back through avahi_free(). A
            // name such as "Till" becomes "Till #2".
            r->name = alternative;
            avahi_free(alternative);
            // The group still holds the entry under the old name. The reset empties it, so
            // commit() can add the new one to the same group.
            avahi_entry_group_reset(g);
            std::string error;
            if (!r->owner->commit(r, &error) && r->pending) {
                r->pending->error("register_failed", error);
                r->pending.reset();
            }
            break;
        }
        case AVAHI_ENTRY_GROUP_FAILURE:
            if (r->pending) {
                r->pending->error("register_failed",
                                  avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(g))));
                r->pending.reset();
            }
            break;
        default:
            break;
        }
    }

    // A new service is not reported yet, since browsing gives no host or port: a resolver is
    // started and onResolve() reports it. A removal is reported straight away, with name and type
    // only. Other events are ignored.
    static void onBrowse(AvahiServiceBrowser*, AvahiIfIndex iface, AvahiProtocol protocol, AvahiBrowserEvent event,
                         const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
                         void* userdata) {
        auto* self = static_cast<Dns*>(userdata);
        if (!self->sink_) return;
        if (event == AVAHI_BROWSER_NEW) {
            // The resolver's pointer is not kept, because onResolve() frees the resolver it is
            // called with.
            if (!avahi_service_resolver_new(self->client_, iface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                            AvahiLookupFlags(0), &Dns::onResolve, self))
                qWarning().noquote() << "service_discovery: cannot resolve" << name;
        } else if (event == AVAHI_BROWSER_REMOVE) {
            EncodableMap service{{EncodableValue("name"), EncodableValue(std::string(name ? name : ""))},
                                 {EncodableValue("type"), EncodableValue(std::string(type ? type : ""))}};
            self->sink_->success(EncodableMap{{EncodableValue("event"), EncodableValue("lost")},
                                              {EncodableValue("service"), EncodableValue(std::move(service))}});
        }
    }

    static void onResolve(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                          const char* name, const char* type, const char*, const char* host,
                          const AvahiAddress* address, uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                          void* userdata) {
        auto* self = static_cast<Dns*>(userdata);
        if (event == AVAHI_RESOLVER_FOUND && self->sink_) {
            EncodableList addresses;
            if (address) {
                char text[AVAHI_ADDRESS_STR_MAX];
                avahi_address_snprint(text, sizeof text, address);
                addresses.emplace_back(std::string(text));
            }
            EncodableMap values;
            for (AvahiStringList* i = txt; i; i = avahi_string_list_get_next(i)) {
                char* key = nullptr;
                char* value = nullptr;
                size_t size = 0;
                if (avahi_string_list_get_pair(i, &key, &value, &size) < 0) continue;
                // A TXT entry without "=" has a key but no value: "a=1" gives the bytes of "1",
                // while "a" gives a null value. If a key is repeated, the last entry in the list
                // wins.
                values[EncodableValue(std::string(key))] =
                    value ? EncodableValue(std::vector<uint8_t>(value, value + size)) : EncodableValue();
                avahi_free(key);
                avahi_free(value);
            }
            EncodableMap service{{EncodableValue("name"), EncodableValue(std::string(name ? name : ""))},
                                 {EncodableValue("type"), EncodableValue(std::string(type ? type : ""))},
                                 {EncodableValue("host"), EncodableValue(std::string(host ? host : ""))},
                                 {EncodableValue("port"), EncodableValue(int64_t(port))},
                                 {EncodableValue("addresses"), EncodableValue(std::move(addresses))},
                                 {EncodableValue("txt"), EncodableValue(std::move(values))}};
            self->sink_->success(EncodableMap{{EncodableValue("event"), EncodableValue("found")},
                                              {EncodableValue("service"), EncodableValue(std::move(service))}});
        }
        // Reached whether resolving succeeded or failed. Left alive, the resolver would keep
        // watching the service and call back again on changes.
        avahi_service_resolver_free(resolver);
    }

    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::shared_ptr<EventSink> sink_;
    std::map<int64_t, std::unique_ptr<Registration>> registrations_;
    int64_t lastHandle_ = 0;
};

}  // namespace service_discovery_plugin

void registerServiceDiscoveryPlugin(embedding::PluginRegistrar* registrar) {
    using namespace embedding;
    using service_discovery_plugin::Dns;
    // The object belongs to the registrar's owner and may be destroyed before the channel handlers
    // are, so each handler checks this pointer before using it.
    QPointer<Dns> dns(new Dns(registrar->owner()));
    MethodChannel(registrar->messenger(), channels::kServiceDiscovery)
        .setMethodCallHandler([dns](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (!dns) return result->error("unavailable", "the plug-in is gone");
            if (call.method == "register") dns->registerService(call.arguments, std::move(result));
            else if (call.method == "unregister") dns->unregisterService(call.arguments, std::move(result));
            else result->notImplemented();
        });
    EventChannel(registrar->messenger(), channels::kServiceDiscoveryBrowse)
        .setStreamHandler({[dns](const EncodableValue& args, std::shared_ptr<EventSink> sink) -> std::optional<MethodError> {
                               if (!dns) return MethodError{"unavailable", std::string("the plug-in is gone"), {}};
                               return dns->listen(args, std::move(sink));
                           },
                           [dns](const EncodableValue&) -> std::optional<MethodError> {
                               if (dns) dns->stopBrowse();
                               return std::nullopt;
                           }});
}
