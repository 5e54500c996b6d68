#include "business_pages.h"

#include "business/business.h"
#include "business/setup/ui/new_no_businesses_page.h"
#include "business/setup/ui/step1_business_details.h"
#include "business/ui/business_details_page.h"
#include "business/ui/business_settings_view.h"
#include "business/ui/edit_business_view.h"
#include "l10n/app_localizations.h"
#include "modules/ui/all_modules_view.h"
#include "language/locale_controller.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {
namespace business_pages_impl {

// The home shell until the role dashboards land: its title, the way back to
// the list when it was opened from a card, and the main menu.
class HomeShellStandIn : public QWidget {
public:
    explicit HomeShellStandIn(const PageArgs& args) {
        setObjectName(QStringLiteral("placeholderPage"));
        setProperty("pageName", QString::fromLatin1(pages::kDashboard));
        for (auto it = args.begin(); it != args.end(); ++it) setProperty(("arg_" + it.key()).toUtf8(), it.value());
        setAutoFillBackground(true);
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        if (args.value(QStringLiteral("showBackButton")).toBool()) {
            BackBar::Options bar;
            bar.title = QStringLiteral("Dashboard");
            column->addWidget(new BackBar(bar, this));
        }
        column->addStretch(1);
        auto label = new QLabel(QStringLiteral("Dashboard"), this);
        label->setObjectName(QStringLiteral("placeholderTitle"));
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSizeF(18);
        f.setBold(true);
        label->setFont(f);
        column->addWidget(label);
        auto inner = new QVBoxLayout;
        inner->setContentsMargins(40, 16, 40, 16);
        ProceedButton::Options menu;
        menu.label = QStringLiteral("Menu");
        menu.outlined = true;
        menu.onTap = [this] {
            NavigationService::push(this, PageFactory::create(pages::kMenuPage, {{"showBackButton", true}}));
        };
        auto button = new ProceedButton(menu, this);
        button->setObjectName(QStringLiteral("openMenuButton"));
        inner->addWidget(button);
        column->addLayout(inner);
        column->addStretch(2);
    }
};

}  // namespace business_pages_impl

void registerBusinessPages() {
    PageFactory::registerPage(pages::kAllModulesView, [](const PageArgs&) { return new AllModulesView; });
    PageFactory::registerPage(pages::kNewNoBusinessesPage, [](const PageArgs&) { return new NewNoBusinessesPage; });
    PageFactory::registerPage(pages::kStep1BusinessDetails, [](const PageArgs&) { return new Step1BusinessDetails; });
    PageFactory::registerPage(pages::kBusinessSettingsView, [](const PageArgs&) { return new BusinessSettingsView; });
    // Argument: "business" (std::shared_ptr<const Business>, may be empty).
    PageFactory::registerPage(pages::kBusinessDetailsPage, [](const PageArgs& args) {
        return new BusinessDetailsPage(args.value(QStringLiteral("business")).value<std::shared_ptr<const Business>>());
    });
    PageFactory::registerPage(pages::kEditBusinessView, [](const PageArgs& args) -> QWidget* {
        auto business = args.value(QStringLiteral("business")).value<std::shared_ptr<const Business>>();
        if (!business) return nullptr;
        return new EditBusinessView(business);
    });
    if (!PageFactory::isRegistered(pages::kDashboard))
        PageFactory::registerPage(pages::kDashboard,
                                  [](const PageArgs& args) { return new business_pages_impl::HomeShellStandIn(args); });
}

}  // namespace app
