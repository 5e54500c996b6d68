#pragma once

#include <string>
#include <vector>

namespace host {

// Every argument after the program name, in order, as UTF-8. Must be called
// with the process's own argv before QApplication sees (and edits) it.
std::vector<std::string> CommandLineArgsUtf8(int argc, char** argv);

// The argument when it is valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); otherwise an empty text. nullptr gives "".
std::string ArgToUtf8(const char* arg);

}  // namespace host
