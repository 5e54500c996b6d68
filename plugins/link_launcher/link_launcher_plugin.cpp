#include "link_launcher_plugin.h"

#include "plugins/common/plugin_support.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Only the kinds of link the application opens; anything else (javascript:,
// custom protocol handlers, shell-like schemes) is refused.
bool launchable(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https") return !url.host().isEmpty();
    if (scheme == "mailto" || scheme == "tel" || scheme == "sms") return !url.path().isEmpty();
    if (scheme == "file") return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
    return false;
}

}  // namespace

void registerLinkLauncherPlugin(embedding::PluginRegistrar* registrar) {
    using namespace embedding;
    MethodChannel(registrar->messenger(), channels::kLinkLauncher)
        .setMethodCallHandler([](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            auto text = plugins::stringArg(call.arguments, "url");
            if (!text) text = plugins::stringArg(call.arguments);
            if (call.method == "canLaunch") {
                result->success(EncodableValue(text && launchable(QUrl(QString::fromStdString(*text)))));
            } else if (call.method == "launch") {
                if (!text) {
                    result->error("argument_error", std::string("A url is required"));
                    return;
                }
                QUrl url(QString::fromStdString(*text));
                result->success(EncodableValue(launchable(url) && QDesktopServices::openUrl(url)));
            } else {
                result->notImplemented();
            }
        });
}
