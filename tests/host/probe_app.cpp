// A stand-in for the application library: it reports what the engine handed
// it to the file named by TAVU_PROBE_OUT, then closes the window.

#include "embedding/app_entry.h"
#include "embedding/channels.h"
#include "embedding/engine_view.h"
#include "embedding/method_channel.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTimer>

#include <nlohmann/json.hpp>

extern "C" __attribute__((visibility("default"))) bool tavu_app_main(const embedding::AppStartContext* ctx) {
    if (qEnvironmentVariableIsSet("TAVU_PROBE_FAIL")) return false;
    nlohmann::ordered_json report;
    // Each argument as its bytes, so the test sees exactly what arrived.
    nlohmann::ordered_json args = nlohmann::ordered_json::array();
    for (const auto& a : ctx->arguments) {
        nlohmann::ordered_json bytes = nlohmann::ordered_json::array();
        for (unsigned char c : a) bytes.push_back(int(c));
        args.push_back(bytes);
    }
    report["args"] = args;
    const QString out = qEnvironmentVariable("TAVU_PROBE_OUT");
    if (!out.isEmpty()) {
        QFile f(out);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::fromStdString(report.dump()));
    }
    if (qEnvironmentVariableIsSet("TAVU_PROBE_FORM")) {
        // Two fields, and the window stays open: for the focus tests.
        auto form = new QWidget;
        auto column = new QVBoxLayout(form);
        for (const char* name : {"first", "second"}) {
            auto field = new QLineEdit(form);
            field->setObjectName(QString::fromLatin1(name));
            column->addWidget(field);
        }
        ctx->view->setContent(form);
        return true;
    }
    ctx->view->setContent(new QLabel("probe"));
    auto messenger = ctx->messenger;
    ctx->view->addNextFrameCallback([messenger] {
        QTimer::singleShot(50, [messenger] {
            embedding::MethodChannel(messenger, embedding::channels::kWindowManager).invokeMethod("close");
        });
    });
    return true;
}
