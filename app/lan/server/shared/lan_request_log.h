#pragma once
// One line per request of the shop-floor server and the local API: off
// unless asked for, e.g. QT_LOGGING_RULES="tavu.lan.requests.debug=true".
// A busy shop floor sends thousands of requests a minute.

#include <QLoggingCategory>

namespace app {
Q_DECLARE_LOGGING_CATEGORY(lcLanRequests)
}  // namespace app
