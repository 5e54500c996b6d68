#pragma once
// The window icon handed to an X display as its own property bytes. Through
// the toolkit, the icon's pictures are converted, copied into one list and
// only then sent, which costs the start a few milliseconds before the window
// can be shown; the property's bytes are built with the program instead.

#include <QByteArrayView>

class QWidget;

namespace host {

// The icon property's bytes from the program's resources (empty when absent).
QByteArrayView windowIconProperty();

// Sets `window`'s icon property on the X display it lies on, from `property`
// (see pixelfile::encodeIconProperty). False, and nothing set, when the
// window is not on an X display or `property` is no whole icon property.
bool setX11WindowIcon(QWidget* window, QByteArrayView property);

// Whether `property` is a run of whole pictures (width, height, pixels).
bool isIconProperty(QByteArrayView property);

}  // namespace host
