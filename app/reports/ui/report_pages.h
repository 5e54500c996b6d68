#pragma once
// Registers the reports hub with the page factory, and the check every
// report screen makes: the acting person (the desk operator on a desk)
// needs "can_generate_reports"; a manager or director acting holds it.

class QWidget;

namespace app {

void registerReportPages();
bool mayGenerateReports(const QWidget* context);
// Closes a report page that its viewer may not see, with an error toast;
// called as the page is first shown. True when the page stays.
bool admitReportPage(QWidget* page);

}  // namespace app
