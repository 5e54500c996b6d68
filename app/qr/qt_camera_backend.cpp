#include "qt_camera_backend.h"

#include "camera_module.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>

#include <dlfcn.h>

namespace app {

namespace {

// The module lies beside app.so, or in "data" beside the library the tests
// link instead.
const TavuCameraApi* cameraApi() {
    static const TavuCameraApi* api = [] () -> const TavuCameraApi* {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&QtCameraBackend::available), &info) || !info.dli_fname) return nullptr;
        const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
        QString why;
        for (const QString& path : {folder + "/" TAVU_CAMERA_FILE, folder + "/data/" TAVU_CAMERA_FILE}) {
            if (!QFileInfo(path).isFile()) continue;
            QLibrary lib(path);
            auto entry = reinterpret_cast<const TavuCameraApi* (*)()>(lib.resolve(TAVU_CAMERA_SYMBOL));
            if (entry) return entry();
            why = lib.errorString();
        }
        qWarning().noquote() << "The camera is not available:" << (why.isEmpty() ? QStringLiteral("no camera module") : why);
        return nullptr;
    }();
    return api;
}

}  // namespace

QtCameraBackend::QtCameraBackend(QObject* parent) : CameraBackend(parent), api_(cameraApi()) {
    if (!api_) return;
    TavuCameraEvents events{
        this,
        [](void* self, const QImage* picture) { Q_EMIT static_cast<QtCameraBackend*>(self)->frameArrived(*picture); },
        [](void* self, bool running) { Q_EMIT static_cast<QtCameraBackend*>(self)->runningChanged(running); },
        [](void* self) { Q_EMIT static_cast<QtCameraBackend*>(self)->torchChanged(); },
        [](void* self, const char* text) { Q_EMIT static_cast<QtCameraBackend*>(self)->failed(QString::fromUtf8(text)); },
    };
    camera_ = api_->create(&events);
}

QtCameraBackend::~QtCameraBackend() {
    if (camera_) api_->destroy(camera_);
}

bool QtCameraBackend::available() {
    const TavuCameraApi* api = cameraApi();
    return api && api->available();
}

void QtCameraBackend::start() {
    if (!camera_) {
        Q_EMIT failed(QStringLiteral("No camera found"));
        return;
    }
    api_->start(camera_);
}

void QtCameraBackend::stop() {
    if (camera_) api_->stop(camera_);
}

bool QtCameraBackend::isRunning() const { return camera_ && api_->isRunning(camera_); }

bool QtCameraBackend::hasTorch() const { return camera_ && api_->hasTorch(camera_); }

bool QtCameraBackend::isTorchOn() const { return camera_ && api_->isTorchOn(camera_); }

void QtCameraBackend::setTorch(bool on) {
    if (camera_) api_->setTorch(camera_, on);
}

}  // namespace app
