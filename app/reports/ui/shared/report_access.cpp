#include "reports/ui/shared/report_access.h"

#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "widgets/screen_context.h"

#include <QPointer>
#include <QTimer>

namespace app {

bool mayGenerateReports(const QWidget* context) {
    return actingRights(context).holdsRight(QStringLiteral("can_generate_reports"));
}

bool openReportPage(QWidget* from, const char* pageName) {
    if (!mayGenerateReports(from)) {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to generate reports"));
        return false;
    }
    NavigationService::push(from, PageFactory::create(QString::fromLatin1(pageName)));
    return true;
}

bool admitReportPage(QWidget* page) {
    if (mayGenerateReports(page)) return true;
    CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to generate reports"));
    QPointer<QWidget> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (guard) NavigationService::pop(guard);
    });
    return false;
}

}  // namespace app
