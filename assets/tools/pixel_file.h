#pragma once
// A picture as its bare pixels: "TAVUPIX1", width and height (32-bit, little
// end first), then the rows in premultiplied ARGB32. The pictures drawn before
// the first frame (window icon, splash logo) are also written so: reading a
// PNG goes through Qt's image reader, which first loads every image plug-in
// on the machine, and then decodes; these are read in a copy.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace pixelfile {

inline constexpr char kMagic[8] = {'T', 'A', 'V', 'U', 'P', 'I', 'X', '1'};

inline QByteArray encode(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray out(kMagic, 8);
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
    };
    put(uint32_t(image.width()));
    put(uint32_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out;
}

// The size a pixel file's bytes give, or false for anything that is not a
// whole pixel file.
inline bool header(const char* bytes, qsizetype size, uint32_t* width, uint32_t* height) {
    if (size < 16 || std::memcmp(bytes, kMagic, 8) != 0) return false;
    auto get = [bytes](int at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        return v;
    };
    *width = get(8);
    *height = get(12);
    if (*width == 0 || *height == 0 || *width > 8192 || *height > 8192) return false;
    return size == 16 + qsizetype(*width) * qsizetype(*height) * 4;
}

// A null image for anything that is not a whole pixel file.
inline QImage decode(const QByteArray& bytes) {
    uint32_t width = 0, height = 0;
    if (!header(bytes.constData(), bytes.size(), &width, &height)) return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(int(y)), bytes.constData() + 16 + qsizetype(y) * width * 4, size_t(width) * 4);
    return image;
}

inline QImage read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decode(file.readAll());
}

// The pixels where the file lies: the image reads the file's mapping (its
// pages are the system's file cache) and is copied only when written to.
// Compressed resources cannot be mapped and are read as above.
inline QImage map(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) return {};
    const qint64 size = file->size();
    const uchar* data = size >= 16 ? file->map(0, size) : nullptr;
    if (!data) return decode(file->readAll());
    uint32_t width = 0, height = 0;
    if (!header(reinterpret_cast<const char*>(data), size, &width, &height)) return {};
    QImage image(data + 16, int(width), int(height), qsizetype(width) * 4, QImage::Format_ARGB32_Premultiplied,
                 [](void* f) { delete static_cast<QFile*>(f); }, file.get());
    if (image.isNull()) return {};
    file.release();  // the image unmaps and closes it
    return image;
}

// The splash's mute button: its pictures at this size, drawn at build time
// at this scale (two device pixels a pixel) into "splash_sound_on.pixels"
// and "splash_sound_off.pixels".
inline constexpr int kSplashSoundIconSize = 40;
inline constexpr double kSplashSoundIconScale = 2.0;

// The window's icon sizes run up to this one; larger pictures only make the
// icon property slower to send at every start.
inline constexpr int kLargestWindowIcon = 128;

// An X display's window-icon property (_NET_WM_ICON): for each picture its
// width, its height and its pixels, each a 32-bit word in the machine's own
// byte order, the pixels as ARGB that is not premultiplied.
inline QByteArray encodeIconProperty(const std::vector<QImage>& icons) {
    QByteArray out;
    for (const QImage& source : icons) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const uint32_t size[2] = {uint32_t(image.width()), uint32_t(image.height())};
        out.append(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < image.height(); ++y)
            out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    return out;
}

}  // namespace pixelfile
