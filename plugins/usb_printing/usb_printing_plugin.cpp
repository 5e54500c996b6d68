/*
 * Answers printer calls by handing the blocking CUPS work to a small thread pool and bringing the
 * value back to the event loop. The handler checks the arguments first, copies what a job needs
 * into a closure, and usbPrintingAnswerLater runs that closure and delivers its value. Trouble
 * reported by a CUPS call is logged and reaches the caller as false or as an empty list, while
 * missing arguments come back as channel errors.
 */
#include "usb_printing_plugin.h"

#include "cups_queues.h"
#include "plugins/common/plugin_support.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>

namespace {

// Atomic because a pool thread reads it when a print job starts, while the setter may run on
// another thread.
std::atomic<long long> usbJobLimitMs{25000};

QThreadPool* usbPrintingPool() {
    static QThreadPool* pool = [] {
        // The application object owns the pool, and a QThreadPool waits for its running work when
        // it is destroyed.
        auto* p = new QThreadPool(QCoreApplication::instance());
        // Two blocking calls run at once; a third queues until a thread is free.
        p->setMaxThreadCount(2);
        return p;
    }();
    return pool;
}

// Runs `work` off the event loop and answers with its value on it.
void usbPrintingAnswerLater(std::shared_ptr<embedding::MethodResult> result,
                            std::function<embedding::EncodableValue()> work) {
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    usbPrintingPool()->start([result, work, app] {
        embedding::EncodableValue value = work();
        // Work that ends after the application object is gone drops its answer, as there is no
        // event loop left to post it to.
        if (!app) return;
        QMetaObject::invokeMethod(app, [result, value] { result->success(value); }, Qt::QueuedConnection);
    });
}

}  // namespace

void setUsbPrintingJobLimit(std::chrono::milliseconds limit) { usbJobLimitMs = limit.count(); }

std::chrono::milliseconds usbPrintingJobLimit() { return std::chrono::milliseconds(usbJobLimitMs.load()); }

void registerUsbPrintingPlugin(embedding::PluginRegistrar* registrar) {
    using namespace embedding;
    namespace cq = plugins::cups_queues;
    MethodChannel(registrar->messenger(), channels::kUsbPrinting)
        .setMethodCallHandler([](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (call.method == "getPrinters") {
                usbPrintingAnswerLater(result, [] {
                    std::string error;
                    EncodableList list;
                    for (const cq::Queue& q : cq::list(&error))
                        list.emplace_back(plugins::makeMap({{"name", EncodableValue(q.name)},
                                                            {"model", EncodableValue(q.model)},
                                                            {"isDefault", EncodableValue(q.isDefault)},
                                                            {"isAvailable", EncodableValue(q.isAvailable)}}));
                    if (!error.empty()) qWarning().noquote() << "usb_printing: " << QString::fromStdString(error);
                    return EncodableValue(list);
                });
                return;
            }
            const auto name = plugins::stringArg(call.arguments, "name");
            // An unknown method skips this check and ends in notImplemented below, even without a
            // name.
            if ((call.method == "connect" || call.method == "printBytes") && (!name || name->empty())) {
                result->error("argument_error", std::string("A printer name is required"));
                return;
            }
            if (call.method == "connect") {
                usbPrintingAnswerLater(result, [name = *name] {
                    std::string error;
                    const bool ok = cq::ready(name, &error);
                    if (!ok) qWarning().noquote() << "usb_printing: " << QString::fromStdString(error);
                    return EncodableValue(ok);
                });
            } else if (call.method == "printBytes") {
                const EncodableValue* raw = mapLookup(call.arguments, "bytes");
                // Bytes of another type are refused like missing ones; an empty byte vector passes
                // on to sendRaw.
                const auto* bytes = raw ? raw->getIf<std::vector<uint8_t>>() : nullptr;
                if (!bytes) {
                    result->error("argument_error", std::string("The bytes to print are required"));
                    return;
                }
                // Name and bytes are copied, because the job runs after this handler has returned
                // and call may be gone.
                usbPrintingAnswerLater(result, [name = *name, data = *bytes] {
                    std::string error;
                    const bool ok = cq::sendRaw(name, data, usbPrintingJobLimit(), &error);
                    if (!ok) qWarning().noquote() << "usb_printing: " << QString::fromStdString(error);
                    return EncodableValue(ok);
                });
            } else {
                result->notImplemented();
            }
        });
}
