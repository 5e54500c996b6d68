#pragma once
// Work of the start that needs no window: mapping the application code. It
// runs on a thread of its own once the display plug-in is loaded, while the
// main thread connects to the display, and the main thread waits for it
// before it starts the application. Fonts are not read here: the
// application's first frame draws no text, and it reads them after it.

#include <QIcon>
#include <QImage>
#include <QString>

#include <thread>
#include <vector>

namespace host {

class StartPreload {
public:
    // `programFolder`: the folder of the running program (read before the
    // application object exists, so not from QCoreApplication).
    explicit StartPreload(std::string programFolder);
    ~StartPreload();
    StartPreload(const StartPreload&) = delete;
    StartPreload& operator=(const StartPreload&) = delete;

    void wait();

    // The icon sizes the window carries.
    static const std::vector<int>& iconSizes();
    static QImage readIconImage(int size);
    // The application's icon in all of those sizes.
    static QIcon windowIcon();
    // The folder of the running program, from the kernel's link to it.
    static std::string programFolder();
private:
    // Whether the toolkit's display plug-in is in the process yet.
    static bool displayPluginLoaded();
    static constexpr int kDisplayPluginWaitMs = 50;

    void mapCode();

    std::string folder_;
    std::thread code_;
};

}  // namespace host
