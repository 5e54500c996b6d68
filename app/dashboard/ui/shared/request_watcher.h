#pragma once
// The content of a dashboard section that shows one request's answer: a
// loading placeholder while it runs, the error box when it fails or cannot be
// read, else what the builder makes of it. Every start() begins a new
// generation; an answer of an earlier generation is dropped unseen.

#include "services_and_utils/support/api_response.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace app {

class RequestWatcher : public QWidget {
    Q_OBJECT
public:
    // Null from the builder: the answer is unusable and the error box shows.
    using Builder = std::function<QWidget*(const ApiResponse& response, QWidget* parent)>;
    enum class State { idle, loading, failed, shown };

    RequestWatcher(int placeholderHeight, const QColor& accent, std::function<void()> retry, Builder build,
                   QWidget* parent = nullptr);

    // GET of the path; replaces any pending request.
    void start(const QString& path);
    State state() const { return state_; }
    quint64 generation() const { return generation_; }
    QString path() const { return path_; }

Q_SIGNALS:
    void stateChanged();

private:
    void showOnly(QWidget* w, State s);
    int height_;
    QColor accent_;
    std::function<void()> retry_;
    Builder build_;
    QVBoxLayout* column_;
    QWidget* shown_ = nullptr;
    State state_ = State::idle;
    quint64 generation_ = 0;
    QString path_;
};

}  // namespace app
