/*
 * Forms the root widget, with the page stack and the toasts sharing one grid cell, and makes
 * itself the program's current root. Other code finds it by walking up the parents from a widget.
 */
#include "my_app.h"

#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/toast_host.h"

#include <QGridLayout>

namespace app {

namespace {
QPointer<MyApp>& current() {
    static QPointer<MyApp> root;
    return root;
}
}  // namespace

MyApp::MyApp(QWidget* firstPage, QWidget* parent)
    : QWidget(parent), stack_(new PageStack(this)), toasts_(new ToastHost(this)) {
    setObjectName(QStringLiteral("appRoot"));
    auto grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(stack_, 0, 0);
    grid->addWidget(toasts_, 0, 0, Qt::AlignBottom | Qt::AlignHCenter);
    // Both children fill the same cell, so stacking order alone keeps toasts above the pages.
    toasts_->raise();

    current() = this;
    QPointer<ToastHost> host(toasts_);
    CommunicationServices::setPresenter([host](ToastKind kind, const QString& text) {
        if (host) host->showToast(kind, text);
    });

    // Comes last, so a splash page created here already finds the current root and a working toast
    // presenter.
    stack_->push(firstPage ? firstPage : PageFactory::create(pages::kSplashScreenView));
}

MyApp::~MyApp() {
    // A root that has been replaced leaves the newer one's registration and presenter alone.
    if (current() == this) {
        current() = nullptr;
        CommunicationServices::setPresenter({});
    }
}

MyApp* MyApp::instance() { return current(); }

MyApp* MyApp::of(const QWidget* context) {
    for (auto w = context; w; w = w->parentWidget())
        if (auto root = qobject_cast<MyApp*>(const_cast<QWidget*>(w))) return root;
    return instance();
}

}  // namespace app
