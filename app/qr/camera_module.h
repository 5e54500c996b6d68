#pragma once
// The C interface of data/libtavu_camera.so, the part of the code scanner
// that uses Qt Multimedia. The scanner loads it when it first looks for a
// camera, so the sound and video libraries stay out of the program's start.

class QImage;

extern "C" {

// What the camera tells its owner; called on the interface thread.
struct TavuCameraEvents {
    void* context;
    void (*frame)(void* context, const QImage* picture);
    void (*running)(void* context, bool running);
    void (*torch)(void* context);
    void (*failed)(void* context, const char* utf8);
};

struct TavuCameraApi {
    bool (*available)();
    void* (*create)(const TavuCameraEvents* events);  // the back camera, else the default one
    void (*destroy)(void* camera);
    void (*start)(void* camera);
    void (*stop)(void* camera);
    bool (*isRunning)(void* camera);
    bool (*hasTorch)(void* camera);
    bool (*isTorchOn)(void* camera);
    void (*setTorch)(void* camera, bool on);
};

// Exported by the module.
const TavuCameraApi* tavu_camera_api();
}

#define TAVU_CAMERA_SYMBOL "tavu_camera_api"
#define TAVU_CAMERA_FILE "libtavu_camera.so"
