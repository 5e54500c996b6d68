#pragma once
// Notifiers through which a screen restarts its live document list: once
// `refreshed` has been set, the list reads its first window again.

#include <QObject>

namespace app {

class PaginateChangeListener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

class PaginateRefreshedChangeListener : public PaginateChangeListener {
    Q_OBJECT
public:
    using PaginateChangeListener::PaginateChangeListener;
    bool refreshed() const { return refreshed_; }
    // Stores true whatever is passed, and notifies.
    void setRefreshed(bool) {
        refreshed_ = true;
        Q_EMIT changed();
    }

private:
    bool refreshed_ = false;
};

}  // namespace app
