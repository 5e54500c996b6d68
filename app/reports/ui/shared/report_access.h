#pragma once
// The check every report screen makes, also from the screens of other
// features that open a report: the acting person (the desk operator on a
// desk) needs "can_generate_reports"; a manager or director acting holds it.

class QWidget;

namespace app {

bool mayGenerateReports(const QWidget* context);
// Closes a report page that its viewer may not see, with an error toast;
// called as the page is first shown. True when the page stays.
bool admitReportPage(QWidget* page);
// Opens a report page by name when the acting person may see reports; else
// the error toast and no page.
bool openReportPage(QWidget* from, const char* pageName);

}  // namespace app
