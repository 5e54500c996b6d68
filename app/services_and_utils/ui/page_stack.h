#pragma once
// The stack of routes inside the interface root: full pages, and overlays
// (bottom sheets, dialogs) drawn over the route below them. The topmost page
// and every overlay above it are shown; pages below keep their state hidden.
// On a change of language every route is retranslated (language/retranslatable.h).
// Every page pushed here can be left: Escape, Alt+Left and the Back key go
// back as the page's own back arrow does, and a page's "closeRequested"
// signal closes it when its opener did not handle it. A page that closes gets
// a close event (QWidget::closeEvent) before its opener's completion runs,
// and is deleted on the next turn of the event loop.

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QKeyEvent;

namespace app {

class PageStack : public QWidget {
    Q_OBJECT
public:
    // Receives the route's result when it closes; an invalid QVariant is "none".
    using Completion = std::function<void(const QVariant& result)>;

    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    // `guard`: when given, the completion runs only while it is alive.
    bool push(QWidget* page, Completion done = {}, QObject* guard = nullptr);
    bool pushOverlay(QWidget* overlay, Completion done = {}, QObject* guard = nullptr);
    // Replaces the top route; the replaced one completes with none.
    bool pushReplacement(QWidget* page, Completion done = {}, QObject* guard = nullptr);
    // Puts the page on top and removes every route below it.
    bool resetTo(QWidget* page, Completion done = {}, QObject* guard = nullptr);

    // Closes the top route with the result. The last route never closes, so
    // the window is never left without a page; false then.
    bool pop(const QVariant& result = {});
    // Closes the given route (and nothing else) with the result.
    bool close(QWidget* route, const QVariant& result = {});
    // Closes routes until the first one is on top.
    void popToFirst();

    int count() const { return int(routes_.size()); }
    QWidget* top() const;
    QWidget* at(int index) const;
    bool isOverlay(QWidget* route) const;
    // The route holding the widget (itself or an ancestor), else null.
    QWidget* routeOf(const QWidget* widget) const;

    // Leaves the top page as its back arrow would (the page's own back
    // action when it shows one, else a close). False when the top route is an
    // overlay or the first page.
    bool leaveTopPage();

Q_SIGNALS:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static bool isBackKey(const QKeyEvent* event);
    void connectCloseRequest(QWidget* page);

    struct Route {
        QWidget* raw = nullptr;  // identifies the route after its widget is gone
        QPointer<QWidget> widget;
        bool overlay = false;
        Completion done;
        QPointer<QObject> guard;
        bool guarded = false;
    };
    struct Finished {
        Completion done;
        QPointer<QObject> guard;
        bool guarded;
        QVariant result;
    };

    bool add(QWidget* w, bool overlay, Completion done, QObject* guard);
    void retranslateRoutes();
    Finished detach(std::size_t index, const QVariant& result);
    void finish(std::vector<Finished> finished);
    void refresh();
    void dropDestroyed(QObject* widget);

    QGridLayout* layout_;
    QPointer<QWidget> watchedWindow_;
    std::vector<Route> routes_;
    bool dying_ = false;
};

}  // namespace app
