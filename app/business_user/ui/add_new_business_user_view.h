#pragma once
// The add-person wizard: a top row with the back arrow, "Add new person"
// and the "n/m" counter, a thin progress bar, and one page per active step
// that only the wizard moves. The form and its rules live in AddUserWizard.

#include "business_user/services/add_user_wizard.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace app {

class AddNewBusinessUserView : public QWidget {
    Q_OBJECT
public:
    // `hooks` may leave the dialog and the sheet empty: the real ones are used.
    explicit AddNewBusinessUserView(AddUserWizard::Inputs inputs = {}, AddUserWizard::Hooks hooks = {},
                                    QWidget* parent = nullptr);

    AddUserWizard* wizard() const { return wizard_; }
    QStackedWidget* pages() const { return pages_; }
    QString counterText() const;
    QWidget* currentPage() const;
    // The page moves' duration (tests shorten it).
    static void setMoveDurationMs(int ms);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void moveTo(int position, bool animate);
    QWidget* buildStepPage(AddUserStep step);
    void pickImage(bool profile);
    void openRoleList();
    void openRefereeDialog(int position);

    AddUserWizard* wizard_;
    QLabel* counter_;
    QProgressBar* bar_;
    QStackedWidget* pages_;
    bool started_ = false;
};

}  // namespace app
