#pragma once
// How pictures travel between forms, viewers and uploads: none, a file on
// this computer (picked or cropped), or a text (a full link, a path of the
// back end's storage, or a built-in picture whose path holds "assets/images").

#include <QString>

#include <variant>

namespace app {

// A file on this computer (a picked or cropped image).
struct LocalFile {
    QString path;
    bool operator==(const LocalFile&) const = default;
};

using ImageValue = std::variant<std::monostate, LocalFile, QString>;

}  // namespace app
