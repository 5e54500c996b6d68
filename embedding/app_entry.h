#pragma once
// The contract between the engine and the application library `app`.
// The library exports one C function named by kAppEntrySymbol.

#include <string>
#include <vector>

namespace embedding {

class BinaryMessenger;
class EngineView;

struct AppStartContext {
    BinaryMessenger* messenger = nullptr;  // the application end of the channels
    EngineView* view = nullptr;            // where the application draws
    std::vector<std::string> arguments;    // UTF-8, program name excluded
    std::string assetsDir;                 // the engine's assets folder
};

// Returns false when the application could not start.
using AppEntryFunction = bool (*)(const AppStartContext* context);

inline constexpr const char* kAppEntrySymbol = "tavu_app_main";

}  // namespace embedding
