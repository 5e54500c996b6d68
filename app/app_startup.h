#pragma once
// The start-up sequence: named steps run strictly one after another; an
// awaited step calls its `done` later, without blocking the event loop. The
// first failing step ends the sequence, and the caller shows what failed.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace app {

class StartupSequence : public QObject {
    Q_OBJECT
public:
    // done(ok, errorText): errorText says what failed and, where it helps,
    // where the file is.
    using Done = std::function<void(bool ok, const QString& error)>;
    using Step = std::function<void(Done done)>;

    explicit StartupSequence(QObject* parent = nullptr) : QObject(parent) {}

    void add(const QString& name, Step step);
    // A step that completes before it returns.
    void addImmediate(const QString& name, std::function<bool(QString* error)> step);
    void run();

    const std::vector<QString>& completed() const { return completed_; }
    bool running() const { return running_; }

Q_SIGNALS:
    void stepStarted(const QString& name);
    void finished();
    void failed(const QString& step, const QString& error);

private:
    void next();

    struct Entry {
        QString name;
        Step step;
    };
    std::vector<Entry> steps_;
    std::vector<QString> completed_;
    size_t index_ = 0;
    bool running_ = false;
};

}  // namespace app
