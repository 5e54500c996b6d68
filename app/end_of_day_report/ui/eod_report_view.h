#pragma once
// The full end-of-day report of the current business: the strip of days and
// the chosen day laid out as section cards in their fixed order, each under
// this computer's switch and its data condition. Only the load started
// last is shown. The tune icon and the banner open the settings; the bottom
// bar exports the shown day as a file, prints it, or opens the other
// reports. The export and the print each have their own busy flag.

#include "end_of_day_report/eod_report_model.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app {

class EODDateSelector;

class EODReportView : public QWidget {
    Q_OBJECT
public:
    explicit EODReportView(QWidget* parent = nullptr);

    enum class Showing { loading, report, error };
    Showing showing() const { return showing_; }
    const EODReportData* report() const { return report_.get(); }
    QDateTime selectedDate() const { return selected_; }
    const EODReportPreferences& preferences() const { return preferences_; }
    EODDateSelector* dateSelector() const { return selector_; }
    // The object names of the parts of the report body, top to bottom.
    QStringList shownParts() const;
    QString headerDayLine() const;
    QPushButton* errorRefreshButton() const;
    QWidget* banner() const;
    QScrollArea* bodyScroll() const { return scroll_; }

    void _loadReport();
    void _onDateSelected(const QDateTime& date);
    // The settings screen answered: read the preferences again and redraw.
    void reloadPreferences();
    void openSettings();

    // The bottom bar's actions on the shown report; a press while the same
    // action runs is ignored.
    void _exportPdf();
    void _printReport();
    void openOtherReports();
    bool isExporting() const { return exporting_; }
    bool isPrinting() const { return printing_; }
    QWidget* bottomBar() const { return bottomBar_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* otherReportsButton() const { return otherReports_; }
    QWidget* settingsButton() const { return settingsButton_; }
    // What an action button shows: its label, or "processing" while it runs.
    static QString buttonText(const QPushButton* button);

    // "Today, 5 March 2025, 4:07 PM" or "Tuesday, 4 March 2025, 12:00 AM midnight".
    static QString dayLine(const QDateTime& selected, const QDateTime& now);

private:
    void redraw();
    QWidget* buildReportBody();
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildBanner(QWidget* parent);
    QWidget* buildError();
    QWidget* buildBottomBar();
    void refreshBottomBar();
    // Still on its page stack: not closed while an action ran.
    bool stillOpen() const;

    QDateTime selected_;
    EODReportPreferences preferences_;
    std::shared_ptr<const EODReportData> report_;
    Showing showing_ = Showing::loading;
    int generation_ = 0;
    EODDateSelector* selector_;
    QVBoxLayout* bodyHolder_;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    bool exporting_ = false;
    bool printing_ = false;
    QWidget* settingsButton_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* otherReports_ = nullptr;
};

}  // namespace app
