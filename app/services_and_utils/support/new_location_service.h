#pragma once
// The address of a map position. This platform has no reverse geocoder, so
// every request fails; the caller keeps what it had.

#include <QString>
#include <QVariantMap>

#include <functional>

namespace app {

struct AddressResult {
    bool ok = false;
    QVariantMap address;  // address parts; "text" holds the one-line address
    QString error;
};

class NewLocationService {
public:
    // Completes later, on the event loop, with the address or the failure.
    void getAddressFromLatLng(double latitude, double longitude, std::function<void(AddressResult)> done) const;
};

}  // namespace app
