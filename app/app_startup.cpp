#include "app_startup.h"

#include <QPointer>
#include <QTimer>

namespace app {

void StartupSequence::add(const QString& name, Step step) { steps_.push_back({name, std::move(step)}); }

void StartupSequence::addImmediate(const QString& name, std::function<bool(QString*)> step) {
    add(name, [step = std::move(step)](Done done) {
        QString error;
        const bool ok = step(&error);
        done(ok, error);
    });
}

void StartupSequence::run() {
    if (running_) return;
    running_ = true;
    index_ = 0;
    completed_.clear();
    next();
}

void StartupSequence::next() {
    if (index_ >= steps_.size()) {
        running_ = false;
        Q_EMIT finished();
        return;
    }
    const Entry& e = steps_[index_];
    Q_EMIT stepStarted(e.name);
    QPointer<StartupSequence> self(this);
    auto called = std::make_shared<bool>(false);
    const QString name = e.name;
    e.step([self, called, name](bool ok, const QString& error) {
        if (!self || *called) return;  // a step answers once
        *called = true;
        if (!ok) {
            self->running_ = false;
            Q_EMIT self->failed(name, error);
            return;
        }
        self->completed_.push_back(name);
        ++self->index_;
        // The next step starts on a fresh turn of the loop, so a step that
        // answers synchronously never nests the whole sequence on the stack.
        QTimer::singleShot(0, self.data(), [self] { if (self) self->next(); });
    });
}

}  // namespace app
