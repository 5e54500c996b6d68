/*
 * Packs the files, text and subject into one argument map, sends it as a "share" call over the
 * sharing channel, and turns the reply envelope into the flag and error text that `done` receives.
 */
#include "share_service.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "platform_channels.h"

#include <QCoreApplication>
#include <QTimer>

namespace app {

void ShareService::share(const QStringList& files, const QString& text, const QString& subject,
                         std::function<void(bool, const QString&)> done) {
    auto* messenger = platformMessenger();
    if (!messenger) {
        // Posted to the event loop rather than called here, so on this path `done` runs only after
        // share() has returned.
        if (done) QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(false, QStringLiteral("No share sheet")); });
        return;
    }
    embedding::EncodableList paths;
    for (const QString& f : files) paths.emplace_back(f.toStdString());
    embedding::EncodableMap args;
    args.insert_or_assign(embedding::EncodableValue("files"), embedding::EncodableValue(std::move(paths)));
    args.insert_or_assign(embedding::EncodableValue("text"), embedding::EncodableValue(text.toStdString()));
    args.insert_or_assign(embedding::EncodableValue("subject"), embedding::EncodableValue(subject.toStdString()));
    embedding::MethodChannel(messenger, embedding::channels::kSharing)
        .invokeMethod("share", embedding::EncodableValue(std::move(args)), [done](const embedding::Envelope& e) {
            if (!done) return;
            if (e.kind == embedding::Envelope::Kind::Success) return done(true, QString());
            if (e.kind == embedding::Envelope::Kind::NotImplemented) return done(false, QStringLiteral("No share sheet"));
            // The error's message is preferred; its code stands in when there is no message.
            done(false, QString::fromStdString(e.error.message.value_or(e.error.code)));
        });
}

}  // namespace app
