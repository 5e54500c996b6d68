#pragma once

#include <QRect>

class QScreen;

namespace host {

// The screen's DPI in the 96-means-100% sense: its device pixel ratio times 96.
double screenDpi(const QScreen* screen);

// A rectangle given in pixels at 96 DPI, in physical pixels at `dpi`: each
// value times dpi/96, cut toward zero.
QRect scaledGeometry(const QRect& at96, double dpi);

}  // namespace host
