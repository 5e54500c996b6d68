#include "navigation_service.h"

#include "my_app.h"
#include "page_factory.h"
#include "page_names.h"

namespace app {

PageStack* NavigationService::stackOf(const QWidget* context) {
    for (auto w = context; w; w = w->parentWidget())
        if (auto s = qobject_cast<PageStack*>(const_cast<QWidget*>(w))) return s;
    if (auto root = MyApp::of(context)) return root->pageStack();
    return nullptr;
}

bool NavigationService::push(QWidget* context, QWidget* screen, Completion done) {
    if (!screen) return false;
    auto stack = stackOf(context);
    if (!stack) {
        delete screen;
        return false;
    }
    return stack->push(screen, std::move(done), context);
}

bool NavigationService::pushReplacement(QWidget* context, QWidget* screen, Completion done) {
    if (!screen) return false;
    auto stack = stackOf(context);
    if (!stack) {
        delete screen;
        return false;
    }
    // When the context is the page being replaced, its completion never runs:
    // whatever it would touch is gone.
    return stack->pushReplacement(screen, std::move(done), context);
}

void NavigationService::pop(QWidget* context, const QVariant& result) {
    auto stack = stackOf(context);
    if (!stack) return;
    QWidget* route = stack->routeOf(context);
    if (route && stack->isOverlay(route)) {
        stack->close(route, result);
        return;
    }
    // Inside a route that has closed already (a sheet dismissed before its
    // own tap or answer arrived): closing it again must not close the page
    // under it.
    if (!route && context && context != stack && stack->isAncestorOf(context)) return;
    // A page below the top (its answer came after another page opened over
    // it) closes itself, never the page above it.
    if (route && route != stack->top()) {
        stack->close(route, result);
        return;
    }
    stack->pop(result);
}

void NavigationService::popToFirst(QWidget* context) {
    if (auto stack = stackOf(context)) stack->popToFirst();
}

void NavigationService::popCount(QWidget* context) {
    auto stack = stackOf(context);
    if (!stack) return;
    stack->pop();
    stack->pop();
}

void NavigationService::restartApp(QWidget* context) {
    auto stack = stackOf(context);
    if (!stack) return;
    stack->resetTo(PageFactory::create(pages::kSplashScreenView));
}

}  // namespace app
