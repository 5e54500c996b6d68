#pragma once
// The back end's web address (a deployment setting): scheme, host and a final
// "/". Stored images live under it followed by "storage/", and customer-card
// links name users under its host. Start-up sets it from the settings; until
// then it is empty, and no text counts as a card link.

#include <QString>

namespace app {

class BackendWebHost {
public:
    // "https://korvo.example/" ; a missing final "/" is added.
    static void setAddress(const QString& address);
    static QString address();
    // The address without its scheme and final "/", as card links carry it
    // ("korvo.example").
    static QString linkHost();
};

}  // namespace app
