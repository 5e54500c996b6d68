#pragma once
// Images of the back end's own storage travel as paths relative to it; the
// records hold them as full links and write them back as paths.

#include <QString>

namespace app {

class ImageServices {
public:
    // Unchanged when the text contains "http"; else the web address,
    // "storage/" and the path.
    static QString getImageStorageLink(const QString& path);
    // Every occurrence of the web address followed by "storage/" removed;
    // links of other hosts unchanged.
    static QString removeImageStorageLink(const QString& link);
};

}  // namespace app
