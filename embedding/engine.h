#pragma once
// The engine: loads the application library from the project folder, owns the
// channels and the view, and hands out plug-in registrars.

#include "app_entry.h"
#include "binary_messenger.h"
#include "engine_view.h"
#include "plugin_registrar.h"

#include <QLibrary>
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace embedding {

struct EngineProject {
    QString projectFolder;                    // absolute path of "data"
    QString assetsFolder;                     // projectFolder + "/assets"
    QString applicationFile;                  // projectFolder + "/app.so"
    std::string entryPoint;                   // empty: the default entry point
    std::vector<std::string> entryArguments;  // UTF-8

    // Resolves `relativeFolder` against the folder that holds the program.
    static EngineProject fromFolder(const QString& relativeFolder);
};

class Engine : public QObject {
    Q_OBJECT
public:
    // Loads the application library and resolves its entry point. On failure
    // returns nullptr and sets `error`. The entry point itself runs on the
    // next turn of the event loop, after the plug-ins are registered.
    static std::unique_ptr<Engine> create(const EngineProject& project, QWidget* hostWindow, QString* error);
    ~Engine() override;

    EngineView* view() const { return view_; }
    MessengerHub* hub() const { return hub_; }
    BinaryMessenger* nativeMessenger() const { return hub_->nativeEnd(); }
    PluginRegistrar* registrarForPlugin(const std::string& name);
    const std::vector<std::string>& registrationOrder() const { return order_; }
    const EngineProject& project() const { return project_; }

Q_SIGNALS:
    // The entry point reported failure; the host ends with exit code 1.
    void startFailed(const QString& message);

private:
    Engine() = default;
    void runEntryPoint();

    EngineProject project_;
    QLibrary library_;
    AppEntryFunction entry_ = nullptr;
    MessengerHub* hub_ = nullptr;
    EngineView* view_ = nullptr;
    QWidget* hostWindow_ = nullptr;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
    std::vector<std::string> order_;
};

}  // namespace embedding
