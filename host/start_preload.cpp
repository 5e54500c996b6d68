#include "start_preload.h"

#include "assets/tools/pixel_file.h"

#include <QPixmap>

#include <dlfcn.h>
#include <link.h>
#include <cstdlib>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>

namespace host {

StartPreload::StartPreload(std::string programFolder) : folder_(std::move(programFolder)) {
    code_ = std::thread([this] { mapCode(); });
}

StartPreload::~StartPreload() { wait(); }

void StartPreload::wait() {
    if (code_.joinable()) code_.join();
}

const std::vector<int>& StartPreload::iconSizes() {
    // Title bars, task switchers and docks ask for these; larger ones only
    // make the window's icon property slower to send at every start.
    static const std::vector<int> sizes{16, 24, 32, 48, 64, pixelfile::kLargestWindowIcon};
    return sizes;
}

QImage StartPreload::readIconImage(int size) {
    // The bare pixels (see pixel_file.h); the PNG only if those are missing.
    const QString png = QStringLiteral(":/icons/app_icon_%1.png").arg(size);
    // Stored uncompressed: the image is the resource's own bytes.
    QImage image = pixelfile::map(png + ".pixels");
    if (image.isNull()) image = QImage(png, "png");
    return image;
}

std::string StartPreload::programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string s(path, size_t(n));
    const auto slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

bool StartPreload::displayPluginLoaded() {
    int found = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/platforms/")) return 0;
            *static_cast<int*>(data) = 1;
            return 1;
        },
        &found);
    return found != 0;
}

void StartPreload::mapCode() {
    if (folder_.empty()) return;
    // The loader holds one lock through a whole load: mapping the code while
    // the toolkit loads its display plug-in makes that load wait for this
    // one. Once the plug-in is in, the toolkit talks to the display and the
    // code maps beside it. A toolkit that never loads one is not waited for
    // long.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDisplayPluginWaitMs);
    while (!displayPluginLoaded() && std::chrono::steady_clock::now() < until) ::usleep(200);
    // The engine loads the same file with the same flags and gets this
    // mapping; a failure here is reported by the engine's own load.
    const std::string file = folder_ + "/data/app.so";
    ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

QIcon StartPreload::windowIcon() {
    QIcon icon;
    for (int s : iconSizes()) {
        QImage image = readIconImage(s);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

}  // namespace host
