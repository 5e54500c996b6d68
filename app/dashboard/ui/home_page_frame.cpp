/*
 * Provides the shell of a home page, a fixed bar above a refreshable scroll area, and the page
 * shown in its place when there is no connection. Callers fill the content column first and call
 * addFooter last.
 */
#include "home_page_frame.h"

#include "offline/widgets/no_internet_page.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/my_keyboard_listener_widget.h"
#include "widgets/wallet_widget_on_home.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

HomePageFrame::HomePageFrame(const QString& title, bool showBackButton, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("homePageFrame"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WalletWidgetOnHome(title, showBackButton, this));
    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's size; the closing stretch in addFooter needs this to
    // have spare height to fill.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto inner = new QWidget;
    inner->setObjectName(QStringLiteral("homeScrollContent"));
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    scroll->setWidget(inner);
    // Reports completion as soon as the callback returns, so the indicator does not wait for
    // requests the callback merely started. An empty callback still finishes.
    refresh_ = new DesktopRefreshIndicator(scroll, [refresh](std::function<void()> finished) {
        if (refresh) refresh();
        finished();
    });
    column->addWidget(refresh_, 1);
}

void HomePageFrame::addFooter() {
    content_->addSpacing(20);
    // The footer is optional, but the stretch below is added either way and keeps short content at
    // the top.
    if (QWidget* footer = PageFactory::createOptional(pages::kNewFooterWidget)) content_->addWidget(footer);
    content_->addStretch(1);
}

QWidget* buildNoConnectionPage(const QString& title, const QString& featureName, bool showBackButton, QWidget* parent) {
    auto page = new QWidget(parent);
    // GolfClubManagerDashboard::showingNoConnection compares against this name, so change both
    // together.
    page->setObjectName(QStringLiteral("noConnectionPage"));
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    if (showBackButton) {
        BackBar::Options bar;
        bar.title = title;
        column->addWidget(new BackBar(bar, page));
    } else {
        column->addWidget(new WalletWidgetOnHome(title, false, page));
    }
    column->addWidget(new NoInternetPage(featureName, page), 1);
    return page;
}

}  // namespace app
