#include "page_stack.h"

#include "language/locale_controller.h"
#include "language/retranslatable.h"
#include "services_and_utils/ui/modal_overlay.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMetaMethod>

namespace app {

PageStack::PageStack(QWidget* parent) : QWidget(parent), layout_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("pageStack"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Every open route follows a change of language at once.
    connect(&LocaleController::instance(), &LocaleController::localeChanged, this, &PageStack::retranslateRoutes);
}

void PageStack::retranslateRoutes() {
    std::vector<QPointer<QWidget>> open;
    for (auto& r : routes_) open.push_back(r.widget);
    for (auto& w : open) retranslateTree(w);
}

PageStack::~PageStack() {
    // Openers of routes still open are going away with us: nothing completes.
    dying_ = true;
    for (auto& r : routes_) {
        r.done = nullptr;
        if (r.widget) disconnect(r.widget, &QObject::destroyed, this, &PageStack::dropDestroyed);
    }
}

QWidget* PageStack::top() const { return routes_.empty() ? nullptr : routes_.back().widget.data(); }

QWidget* PageStack::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return routes_[std::size_t(index)].widget.data();
}

bool PageStack::isOverlay(QWidget* route) const {
    for (auto& r : routes_)
        if (r.widget == route) return r.overlay;
    return false;
}

QWidget* PageStack::routeOf(const QWidget* widget) const {
    for (auto w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() != this) continue;
        for (auto& r : routes_)
            if (r.widget == w) return r.widget;
    }
    return nullptr;
}

bool PageStack::push(QWidget* page, Completion done, QObject* guard) {
    if (!page) return false;
    add(page, false, std::move(done), guard);
    finish({});
    return true;
}

bool PageStack::pushOverlay(QWidget* overlay, Completion done, QObject* guard) {
    if (!overlay) return false;
    add(overlay, true, std::move(done), guard);
    finish({});
    return true;
}

bool PageStack::pushReplacement(QWidget* page, Completion done, QObject* guard) {
    if (!page) return false;
    std::vector<Finished> finished;
    if (!routes_.empty()) finished.push_back(detach(routes_.size() - 1, {}));
    add(page, false, std::move(done), guard);
    finish(std::move(finished));
    return true;
}

bool PageStack::resetTo(QWidget* page, Completion done, QObject* guard) {
    if (!page) return false;
    add(page, false, std::move(done), guard);
    std::vector<Finished> finished;
    while (routes_.size() > 1) finished.push_back(detach(routes_.size() - 2, {}));
    refresh();
    finish(std::move(finished));
    return true;
}

bool PageStack::pop(const QVariant& result) {
    if (routes_.size() < 2) return false;
    auto f = detach(routes_.size() - 1, result);
    refresh();
    finish({std::move(f)});
    return true;
}

bool PageStack::close(QWidget* route, const QVariant& result) {
    if (!route || routes_.size() < 2) return false;
    for (std::size_t i = 0; i < routes_.size(); ++i) {
        if (routes_[i].widget != route) continue;
        auto f = detach(i, result);
        refresh();
        finish({std::move(f)});
        return true;
    }
    return false;
}

void PageStack::popToFirst() {
    std::vector<Finished> finished;
    while (routes_.size() > 1) finished.push_back(detach(routes_.size() - 1, {}));
    refresh();
    finish(std::move(finished));
}

namespace page_stack {

// Receives a page's close request a turn later: an opener that handles the
// request itself has closed the page by then, and nothing closes twice.
class CloseRelay : public QObject {
    Q_OBJECT
public:
    CloseRelay(PageStack* stack, QWidget* page) : QObject(page), stack_(stack), page_(page) {}
public Q_SLOTS:
    void close() { closeWith({}); }
    void closeWith(const QVariant& result) {
        if (stack_ && page_ && stack_->routeOf(page_) == page_) stack_->close(page_, result);
    }

private:
    QPointer<PageStack> stack_;
    QPointer<QWidget> page_;
};

}  // namespace page_stack

void PageStack::connectCloseRequest(QWidget* page) {
    const QMetaObject* meta = page->metaObject();
    auto relay = new page_stack::CloseRelay(this, page);
    const QMetaObject* relayMeta = relay->metaObject();
    bool connected = false;
    const std::pair<const char*, const char*> pairs[] = {{"closeRequested()", "close()"},
                                                         {"closeRequested(QVariant)", "closeWith(QVariant)"}};
    for (const auto& [signal, slot] : pairs) {
        const int from = meta->indexOfSignal(signal);
        if (from < 0) continue;
        const QMetaMethod to = relayMeta->method(relayMeta->indexOfSlot(slot));
        connected |= bool(QObject::connect(page, meta->method(from), relay, to, Qt::QueuedConnection));
    }
    if (!connected) delete relay;
}

bool PageStack::isBackKey(const QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) || event->key() == Qt::Key_Back ||
           (event->key() == Qt::Key_Left && mods == Qt::AltModifier);
}

bool PageStack::leaveTopPage() {
    if (routes_.size() < 2) return false;
    QWidget* page = routes_.back().widget;
    if (!page) return false;
    // A sheet or dialog on top closes as a tap outside it would, when it may.
    if (routes_.back().overlay) {
        auto* overlay = qobject_cast<ModalOverlay*>(page);
        if (!overlay || !overlay->isDismissible()) return false;
        overlay->finish();
        return true;
    }
    // The page's own back arrow, so a page that asks before leaving still asks.
    for (auto* back : page->findChildren<QAbstractButton*>(QStringLiteral("backBarBackButton")))
        if (back->isVisibleTo(page) && back->isEnabled()) {
            back->click();
            return true;
        }
    return close(page);
}

void PageStack::keyPressEvent(QKeyEvent* event) {
    // Reached only when the focused widget and the page left the key alone.
    if (isBackKey(event) && leaveTopPage()) return event->accept();
    QWidget::keyPressEvent(event);
}

void PageStack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With nothing focused, keys go to the window itself.
    if (QWidget* w = window(); w != this && w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
}

bool PageStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::KeyPress && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isBackKey(key) && leaveTopPage()) return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PageStack::add(QWidget* w, bool overlay, Completion done, QObject* guard) {
    w->setParent(this);
    if (!overlay) connectCloseRequest(w);
    layout_->addWidget(w, 0, 0);
    connect(w, &QObject::destroyed, this, &PageStack::dropDestroyed);
    Route r;
    r.raw = w;
    r.widget = w;
    r.overlay = overlay;
    r.done = std::move(done);
    r.guard = guard;
    r.guarded = guard != nullptr;
    routes_.push_back(std::move(r));
    refresh();
    return true;
}

// A page deleted by someone else leaves the stack as if it had closed.
void PageStack::dropDestroyed(QObject* widget) {
    if (dying_) return;
    for (std::size_t i = 0; i < routes_.size(); ++i) {
        if (routes_[i].raw != widget) continue;
        Route r = std::move(routes_[i]);
        routes_.erase(routes_.begin() + std::ptrdiff_t(i));
        refresh();
        finish({{std::move(r.done), r.guard, r.guarded, QVariant()}});
        return;
    }
}

PageStack::Finished PageStack::detach(std::size_t index, const QVariant& result) {
    Route r = std::move(routes_[index]);
    routes_.erase(routes_.begin() + std::ptrdiff_t(index));
    if (r.widget) {
        disconnect(r.widget, &QObject::destroyed, this, &PageStack::dropDestroyed);
        // The page hears that it is closing before its opener's completion
        // runs: what the opener then changes is no longer its business.
        QCloseEvent closing;
        QCoreApplication::sendEvent(r.widget, &closing);
        r.widget->hide();
        layout_->removeWidget(r.widget);
        // Later, so a page may close itself from inside one of its own handlers.
        r.widget->deleteLater();
    }
    return {std::move(r.done), r.guard, r.guarded, result};
}

// Completions run once the stack is consistent again, so an opener may push
// or pop from inside its completion.
void PageStack::finish(std::vector<Finished> finished) {
    Q_EMIT changed();
    for (auto& f : finished) {
        if (!f.done) continue;
        if (f.guarded && !f.guard) continue;
        f.done(f.result);
    }
}

void PageStack::refresh() {
    std::size_t firstShown = 0;
    for (std::size_t i = routes_.size(); i-- > 0;) {
        if (!routes_[i].overlay) {
            firstShown = i;
            break;
        }
    }
    for (std::size_t i = 0; i < routes_.size(); ++i) {
        QWidget* w = routes_[i].widget;
        if (!w) continue;
        if (i >= firstShown) {
            w->show();
            w->raise();
        } else {
            w->hide();
        }
    }
    if (QWidget* t = top(); t && isVisible()) t->setFocus(Qt::OtherFocusReason);
}

}  // namespace app

#include "page_stack.moc"
