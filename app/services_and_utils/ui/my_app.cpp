#include "services_and_utils/ui/my_app.h"

#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"

#include "theming/theme_builder.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QResizeEvent>

namespace app {

namespace {
QPointer<MyApp>& current() {
    static QPointer<MyApp> root;
    return root;
}
ScreenLayout& screenLayoutState() {
    static ScreenLayout l;
    return l;
}
}  // namespace

MyApp::MyApp(QWidget* firstPage, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appRoot"));
    // The stored language and brightness apply from the first page on. A
    // builder already live (a test's) is left in charge.
    LocaleController::instance().restoreSavedLocale();
    if (!ThemeBuilder::of()) new ThemeBuilder(&AppTheme::apply, this);  // owned by the root
    stack_ = new PageStack(this);
    toasts_ = new ToastHost(this);
    auto grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(stack_, 0, 0);
    // The toast host places itself (over the page's bottom controls).
    toasts_->setControlsReach([this](int left, int right) { return controlsReach(left, right); });
    toasts_->raise();

    current() = this;
    QPointer<ToastHost> host(toasts_);
    CommunicationServices::setPresenter([host](ToastKind kind, const QString& text) {
        if (host) host->showToast(kind, text);
    });
    CommunicationServices::setCloser([host](ToastKind kind, const QString& text) {
        if (host) host->closeToasts(kind, text);
    });
    // A page with controls at its bottom edge keeps them clear of the toasts.
    connect(stack_, &PageStack::changed, this, [this] {
        QWidget* top = stack_->top();
        toasts_->setBottomClearance(top ? top->property(kToastClearanceProperty).toInt() : 0);
    });

    stack_->push(firstPage ? firstPage : PageFactory::create(pages::kSplashScreenView));
}

MyApp::~MyApp() {
    if (current() == this) {
        current() = nullptr;
        CommunicationServices::setPresenter({});
        CommunicationServices::setCloser({});
    }
}

MyApp* MyApp::instance() { return current(); }

void MyApp::leaveForSignIn() {
    MyApp* root = instance();
    if (!root || !root->pageStack() || root->pageStack()->count() <= 1) return;
    root->pageStack()->popToFirst();
}

void MyApp::setLocale(const QWidget*, const QString& code) { LocaleController::instance().setLocale(code); }

ScreenLayout MyApp::screenLayout() { return screenLayoutState(); }

void MyApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    screenLayoutState().size = event->size();
    screenLayoutState().landscape = event->size().width() >= event->size().height();
}

int MyApp::controlsReach(int left, int right) const {
    // A control that starts this far up is the page's content, not its bottom
    // bar: toasts are not lifted over a whole form.
    constexpr int kBottomBand = 200;
    int reach = 0;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == toasts_ || toasts_->isAncestorOf(w) || !w->isVisible()) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !(w->focusPolicy() & Qt::ClickFocus)) continue;
        const QRect shown = w->visibleRegion().boundingRect();
        if (shown.isEmpty()) continue;
        const QRect r(w->mapTo(this, shown.topLeft()), shown.size());
        if (r.right() < left || r.left() > right) continue;
        const int fromBottom = height() - r.top();
        if (fromBottom > 0 && fromBottom <= kBottomBand) reach = std::max(reach, fromBottom);
    }
    return reach;
}

MyApp* MyApp::of(const QWidget* context) {
    for (auto w = context; w; w = w->parentWidget())
        if (auto root = qobject_cast<MyApp*>(const_cast<QWidget*>(w))) return root;
    return instance();
}

}  // namespace app
