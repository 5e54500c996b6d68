#pragma once
// Work of the start that needs no window: mapping the application code and
// reading the window icon's pixels. It runs on two threads of its own while
// the main thread connects to the display (the mapping once the display
// plug-in is loaded, the icon at once), and the main thread takes its results
// before it starts the application. Fonts are not read here: the
// application's first frame draws no text, and it reads them after it.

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

    // Waits for the thread; then the icon's pictures, largest last.
    std::vector<QImage> takeIconImages();
    void wait();

    // The icon sizes the window carries.
    static const std::vector<int>& iconSizes();
    static QImage readIconImage(int size);
    // The folder of the running program, from the kernel's link to it.
    static std::string programFolder();
private:
    // Whether the toolkit's display plug-in is in the process yet.
    static bool displayPluginLoaded();
    static constexpr int kDisplayPluginWaitMs = 50;

    void mapCode();
    void readIcon();

    std::string folder_;
    std::vector<QImage> icons_;
    std::thread code_;
    std::thread icon_;
};

}  // namespace host
