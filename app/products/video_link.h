#pragma once
// The product's video link: its 11-character id, the thumbnail link and the
// link a tap may open. Only https links on the configured video hosts open;
// a bare id opens as that service's watch link.

#include <QString>
#include <QUrl>

#include <optional>

namespace app {

struct VideoHosts {
    QString mainHost;       // "youtube.com"
    QString shortHost;      // "youtu.be"
    QString stem;           // "youtu"
    QString thumbnailHost;  // "i.ytimg.com"
    static VideoHosts fromSettings();
};

class VideoLink {
public:
    explicit VideoLink(VideoHosts hosts = VideoHosts::fromSettings());
    std::optional<QString> convertUrlToId(const QString& text) const;
    // A thumbnail only for a text holding the stem whose id is a real id.
    std::optional<QString> thumbnail(const QString& videoText) const;
    std::optional<QUrl> launchLink(const QString& videoText) const;
    static bool isVideoId(const QString& id);

private:
    VideoHosts hosts_;
};

}  // namespace app
