#pragma once
// A private world for the orders and printing tests: a temporary home, the
// fake REST back end, the preference store, and a fake USB printer plug-in
// whose printers, answers and received documents a test controls. The
// printer alone (FakeUsbPrinter) serves tests that bring their own world.

#include "bluetooth/services/usb_print_service.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

namespace testsupport {

// The USB printer plug-in, answered in this process.
class FakeUsbPrinter {
public:
    embedding::MessengerHub hub;
    FakeChannel usb{hub.nativeEnd(), embedding::channels::kUsbPrinting};
    QList<QByteArray> printed;  // every document the fake printer took
    // Answers of the fake printer to each "printBytes", in order (true when
    // the list is used up).
    QList<bool> sendAnswers;

    FakeUsbPrinter() {
        app::UsbPrintService::setMessenger(hub.appEnd());
        setPrinters({{"XP-80C", true}});
        usb.on("connect", FakeAnswer::ok(embedding::EncodableValue(true)));
        usb.on("printBytes", [this](const embedding::EncodableValue& args) {
            if (auto bytes = embedding::mapLookup(args, "bytes"))
                if (auto raw = bytes->getIf<std::vector<uint8_t>>())
                    printed.append(QByteArray(reinterpret_cast<const char*>(raw->data()), qsizetype(raw->size())));
            const bool ok = sendAnswers.isEmpty() ? true : sendAnswers.takeFirst();
            return FakeAnswer::ok(embedding::EncodableValue(ok));
        });
    }
    ~FakeUsbPrinter() { app::UsbPrintService::setMessenger(nullptr); }
    FakeUsbPrinter(const FakeUsbPrinter&) = delete;
    FakeUsbPrinter& operator=(const FakeUsbPrinter&) = delete;

    // Printers by name and available flag.
    void setPrinters(const QList<std::pair<QString, bool>>& printers) {
        embedding::EncodableList list;
        for (const auto& [name, available] : printers)
            list.emplace_back(embedding::EncodableMap{
                {"name", name.toStdString()}, {"model", "Generic / Text Only"}, {"isDefault", false}, {"isAvailable", available}});
        usb.on("getPrinters", FakeAnswer::ok(embedding::EncodableValue(list)));
    }
};

class OrdersWorld : public FakeUsbPrinter {
public:
    using Json = nlohmann::ordered_json;

    TempEnvironment env;
    FakeBackend backend;
    QList<std::pair<app::ToastKind, QString>> toasts;
    app::CommunicationServices::Presenter previousPresenter;

    OrdersWorld() {
        backend.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        env.set("TAVU_WEB_HOST", "https://example.com/");
        app::AppSettings::reload();
        app::PrefsService::init();
        // Money actions left unsettled belong to this world's database only.
        app::DatabaseHelper::instance().openPath(env.dataHome() + "/orders_world.db");
        app::UnsettledPayments::instance().reload();
        previousPresenter = app::CommunicationServices::setPresenter(
            [this](app::ToastKind k, const QString& t) { toasts.append({k, t}); });
    }
    ~OrdersWorld() {
        app::CommunicationServices::setPresenter(previousPresenter);
        app::PrefsService::close();
        app::UnsettledPayments::instance().reload();
        app::DatabaseHelper::instance().close();
    }

    // Takes the toasts back from an interface root made after this world.
    void captureToasts() {
        app::CommunicationServices::setPresenter([this](app::ToastKind k, const QString& t) { toasts.append({k, t}); });
    }

    QStringList toastTexts(app::ToastKind kind) const {
        QStringList out;
        for (const auto& [k, t] : toasts)
            if (k == kind) out << t;
        return out;
    }
};

// Compares bytes with the golden file tests/order/golden/<name>.bin; with
// TAVU_UPDATE_GOLDEN set the file is written instead.
inline bool matchesGolden(const QString& name, const QByteArray& bytes, QString* why) {
    const QString path = qEnvironmentVariable("TAVU_SOURCE_DIR") + "/tests/order/golden/" + name + ".bin";
    QFile f(path);
    if (qEnvironmentVariableIsSet("TAVU_UPDATE_GOLDEN")) {
        if (!f.open(QIODevice::WriteOnly)) return *why = "cannot write " + path, false;
        f.write(bytes);
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) return *why = "no golden file " + path, false;
    const QByteArray want = f.readAll();
    if (want == bytes) return true;
    qsizetype at = 0;
    while (at < want.size() && at < bytes.size() && want[at] == bytes[at]) ++at;
    *why = QStringLiteral("%1: differs at byte %2 (%3 bytes expected, %4 built): ...%5")
               .arg(name).arg(at).arg(want.size()).arg(bytes.size())
               .arg(QString::fromLatin1(bytes.mid(std::max<qsizetype>(0, at - 20), 40).toHex(' ')));
    return false;
}

}  // namespace testsupport
