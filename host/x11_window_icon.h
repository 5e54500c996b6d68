#pragma once
// The window icon handed to an X display as its own property bytes. Through
// the toolkit, the icon's pictures are converted, copied into one list and
// only then sent, which costs the start a few milliseconds before the window
// can be shown; the property's bytes are built with the program instead.

#include <QByteArrayView>
#include <QIcon>
#include <QObject>

#include <functional>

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

// Gives the application its icon, for the windows opened after the main one,
// when give() is called or right before another top-level window is shown
// (its show event comes before the display maps it), whichever is first.
// Lives until then.
class ApplicationIconGiver : public QObject {
public:
    ApplicationIconGiver(QWidget* mainWindow, std::function<QIcon()> makeIcon);
    void give();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* main_;
    std::function<QIcon()> make_;
};

}  // namespace host
