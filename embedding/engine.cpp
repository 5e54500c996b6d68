/*
 * Loads the application library, joins it to the host through a messenger hub and a view, and runs
 * its entry function. create() does the loading and only queues the entry call, so the caller can
 * register plug-ins and connect to startFailed before control returns to the event loop.
 */
#include "engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace embedding {

EngineProject EngineProject::fromFolder(const QString& relativeFolder) {
    EngineProject p;
    // The program's own folder, never the working directory.
    QDir base(QCoreApplication::applicationDirPath());
    // With the program in /opt/shop, "data" gives /opt/shop/data and the library
    // /opt/shop/data/app.so.
    p.projectFolder = QDir::cleanPath(base.absoluteFilePath(relativeFolder));
    p.assetsFolder = p.projectFolder + "/assets";
    p.applicationFile = p.projectFolder + "/app.so";
    return p;
}

std::unique_ptr<Engine> Engine::create(const EngineProject& project, QWidget* hostWindow, QString* error) {
    std::unique_ptr<Engine> e(new Engine());
    e->project_ = project;
    e->hostWindow_ = hostWindow;

    if (!QFileInfo(project.applicationFile).isFile()) {
        if (error) *error = QStringLiteral("The application code was not found at %1").arg(project.applicationFile);
        return nullptr;
    }
    e->library_.setFileName(project.applicationFile);
    // Unresolved symbols make load() fail here, where the error can be reported, and not at some
    // later call.
    e->library_.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!e->library_.load()) {
        if (error) *error = QStringLiteral("The application code could not be loaded: %1").arg(e->library_.errorString());
        return nullptr;
    }
    const char* symbol = project.entryPoint.empty() ? kAppEntrySymbol : project.entryPoint.c_str();
    e->entry_ = reinterpret_cast<AppEntryFunction>(e->library_.resolve(symbol));
    if (!e->entry_) {
        if (error) *error = QStringLiteral("The application code has no entry point \"%1\" (%2)")
                                .arg(QString::fromUtf8(symbol), project.applicationFile);
        return nullptr;
    }
    e->hub_ = new MessengerHub(e.get());
    e->view_ = new EngineView();
    // The engine is the timer's context object, so the call is dropped if the engine is destroyed
    // first.
    QTimer::singleShot(0, e.get(), [raw = e.get()] { raw->runEntryPoint(); });
    return e;
}

Engine::~Engine() {
    // The view and everything the application put in it go before the library.
    delete view_;
    view_ = nullptr;
    // Registrars were given the hub's native end, so they go before the hub.
    registrars_.clear();
    delete hub_;
    hub_ = nullptr;
    // The library stays mapped: objects with its vtables may still be queued for deletion.
}

// The engine owns the registrar. Each is allocated separately, so earlier pointers stay valid as
// the list grows.
PluginRegistrar* Engine::registrarForPlugin(const std::string& name) {
    order_.push_back(name);
    registrars_.push_back(std::make_unique<PluginRegistrar>(name, hub_->nativeEnd(), hostWindow_, this, project_.assetsFolder));
    return registrars_.back().get();
}

void Engine::runEntryPoint() {
    // The context lives only for this call; the application must copy whatever it wants to keep
    // from it.
    AppStartContext ctx;
    ctx.messenger = hub_->appEnd();
    ctx.view = view_;
    ctx.arguments = project_.entryArguments;
    ctx.assetsDir = project_.assetsFolder.toStdString();
    if (!entry_(&ctx)) Q_EMIT startFailed(QStringLiteral("The application's entry point reported a failure"));
}

}  // namespace embedding
