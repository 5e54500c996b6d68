#pragma once
// The process's time zone for the life of one object, for a test whose
// behaviour is one zone's own (a shop's local midnight, say): local dates and
// times read and written meanwhile are that zone's, and the zone before comes
// back when the object goes, also when a check fails half-way.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testsupport {

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (had_) qputenv("TZ", before_);
        else qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool had_ = qEnvironmentVariableIsSet("TZ");
    QByteArray before_ = qgetenv("TZ");
};

}  // namespace testsupport
