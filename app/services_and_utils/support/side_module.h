#pragma once
// Modules beside the application code (data/lib*.so) that carry a heavy
// library of their own: each is loaded the first time its feature is used,
// so the library stays out of the program's start.

#include <QString>

namespace app {

// The table `symbol` of `file` returns, looked for beside the library that
// holds `anchor` (app.so), then in "data" beside it (the libraries the tests
// link); null with the reason in `why` when neither can be loaded.
const void* loadSideModule(const char* file, const char* symbol, const void* anchor, QString* why);

}  // namespace app
