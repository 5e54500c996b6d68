#pragma once
// The computer's camera, through the camera module (camera_module.h): the
// back camera when one is marked as such, else the default one.

#include "camera_backend.h"

struct TavuCameraApi;

namespace app {

class QtCameraBackend : public CameraBackend {
    Q_OBJECT
public:
    explicit QtCameraBackend(QObject* parent = nullptr);
    ~QtCameraBackend() override;

    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override;
    bool isTorchOn() const override;
    void setTorch(bool on) override;

    // Whether the module loads and sees a camera.
    static bool available();

private:
    const TavuCameraApi* api_ = nullptr;
    void* camera_ = nullptr;
};

}  // namespace app
