#pragma once
// Which sections the end-of-day report shows on this computer: seven
// switches over a working copy, "Reset to Defaults", and Save, which closes
// with true only once the store has taken the record; a refused write says
// why and keeps the screen open.

#include "end_of_day_report/eod_report_model.h"

#include <QAbstractButton>
#include <QWidget>

class QVBoxLayout;

namespace app {

class ProceedButton;

// The indigo on/off switch of a settings tile.
class EODSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit EODSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class EODReportSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit EODReportSettingsView(QWidget* parent = nullptr);

    const EODReportPreferences& workingCopy() const { return prefs_; }
    // The switch of a field ("showSummary", ...).
    EODSwitch* toggle(const QString& field) const;
    QAbstractButton* resetButton() const { return reset_; }
    ProceedButton* saveButton() const { return save_; }
    bool isSaving() const { return saving_; }

    void _updatePreference(const std::function<void(EODReportPreferences&)>& change);
    void _savePreferences();
    void _resetToDefaults();

private:
    void redraw();
    QWidget* _buildToggleTile(const QString& title, const QString& subtitle, bool value, const QString& field,
                              std::function<void(EODReportPreferences&, bool)> set);
    QWidget* _buildSectionHeader(const QString& text);

    EODReportPreferences prefs_;
    QVBoxLayout* list_;
    QWidget* tiles_ = nullptr;
    QAbstractButton* reset_;
    ProceedButton* save_;
    bool saving_ = false;
};

}  // namespace app
