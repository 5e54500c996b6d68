/*
 * Ignores the coordinates and posts a fixed failure through a zero-delay timer, so done never runs
 * inside the call itself.
 */
#include "new_location_service.h"

#include <QTimer>

namespace app {

void NewLocationService::getAddressFromLatLng(double, double, std::function<void(AddressResult)> done) const {
    if (!done) return;
    QTimer::singleShot(0, [done = std::move(done)] {
        done({false, {}, QStringLiteral("Reverse geocoding is not available on this platform")});
    });
}

}  // namespace app
