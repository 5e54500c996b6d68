#pragma once
// One event of a background download's progress, and the stream that
// carries them to a screen.

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace app {

struct SyncProgress {
    QString phase;  // a download phase key, "complete" or "error"
    double progress = 0;  // 0..1 of the phase
    QString message;
    bool isComplete = false;
    bool hasError = false;
    std::optional<QString> errorMessage;

    static SyncProgress inProgress(const QString& message, const QString& phase, double progress) {
        return {phase, progress, message, false, false, std::nullopt};
    }
    static SyncProgress error(const QString& message) { return {"error", 0.0, message, false, true, message}; }
    static SyncProgress complete() { return {"complete", 1.0, "Sync complete", true, false, std::nullopt}; }
};

// Events arrive on later turns of the event loop, in order, so a listener
// that connects right after the stream was handed out sees every one. After
// `closed` the stream deletes itself.
class SyncProgressStream : public QObject {
    Q_OBJECT
public:
    explicit SyncProgressStream(QObject* parent = nullptr) : QObject(parent) {}
    bool isClosed() const { return closing_; }

    // Nothing is sent once the stream is closing.
    void add(const SyncProgress& event) {
        if (closing_) return;
        QMetaObject::invokeMethod(this, [this, event] { Q_EMIT progress(event); }, Qt::QueuedConnection);
    }
    void close() {
        if (closing_) return;
        closing_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT closed();
                deleteLater();
            },
            Qt::QueuedConnection);
    }

Q_SIGNALS:
    void progress(const app::SyncProgress& event);
    void closed();

private:
    bool closing_ = false;
};

}  // namespace app

Q_DECLARE_METATYPE(app::SyncProgress)
