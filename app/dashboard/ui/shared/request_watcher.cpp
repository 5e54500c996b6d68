/*
 * Shows one request's progress in a single slot: start() puts in a shimmer, and the answer
 * replaces it with the builder's widget or an error box. Each change goes through showOnly(),
 * which keeps the widget, the state and the signal in step.
 */
#include "dashboard/ui/shared/request_watcher.h"

#include "widgets/shared_kit.h"
#include "services_and_utils/support/api_service.h"

#include <QPointer>
#include <QVBoxLayout>

namespace app {

RequestWatcher::RequestWatcher(int placeholderHeight, const QColor& accent, std::function<void()> retry, Builder build,
                               QWidget* parent)
    : QWidget(parent), height_(placeholderHeight), accent_(accent), retry_(std::move(retry)), build_(std::move(build)),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("requestWatcher"));
    column_->setContentsMargins(0, 0, 0, 0);
}

void RequestWatcher::showOnly(QWidget* w, State s) {
    // Deferred, since a retry may come from inside the widget being replaced.
    if (shown_) shown_->deleteLater();
    shown_ = w;
    column_->addWidget(w);
    state_ = s;
    Q_EMIT stateChanged();
}

void RequestWatcher::start(const QString& path) {
    const quint64 mine = ++generation_;
    path_ = path;
    showOnly(new DashboardShimmerLoading(height_, this), State::loading);
    QPointer<RequestWatcher> self(this);
    ApiService(this).get(path, [self, mine](const ApiResponse& response) {
        if (!self || mine != self->generation_) return;  // replaced by a refresh
        // Only a 2xx answer is figures; any other status, body or not, is the
        // error box, never zeros made from an error's body.
        const bool answered = response.created();
        // The builder runs only for a successful answer with data. A missing builder or a null
        // result ends in the error box as well.
        QWidget* content = answered && response.hasData() && self->build_ ? self->build_(response, self) : nullptr;
        if (content)
            self->showOnly(content, State::shown);
        else
            self->showOnly(new DashboardErrorWidget(self->retry_, self->accent_, self), State::failed);
    });
}

}  // namespace app
