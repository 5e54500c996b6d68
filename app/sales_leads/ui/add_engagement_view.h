#pragma once
// Records one engagement with a lead: a rating of one to five stars (3 at
// first), the notes, an optional follow-up date (today to a year ahead, in
// local time) and time (09:00 while none is chosen), and whether it closed
// the deal. Closes with true after a save.

#include "services_and_utils/support/action_key.h"
#include "sales_leads/models/sales_lead.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class AddEngagementView : public QWidget {
    Q_OBJECT
public:
    explicit AddEngagementView(const SalesLead& lead, QWidget* parent = nullptr);

    static QString getRatingLabel(int rating);

    int rating() const { return rating_; }
    void setRating(int rating);
    const std::optional<QDate>& followupDate() const { return date_; }
    const std::optional<QTime>& followupTime() const { return time_; }
    // The follow-up as it is sent: the local date at the chosen time, or 09:00.
    std::optional<QDateTime> followup() const;
    bool isBusy() const { return busy_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QCheckBox* closingBox() const { return closing_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* dateBox() const { return dateBox_; }
    QPushButton* timeBox() const { return timeBox_; }
    QLabel* notesError() const { return notesError_; }

    void selectFollowupDate();
    void selectFollowupTime();
    void clearDate();
    void clearTime();
    void saveEngagement();

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void refreshLook();
    void setBusy(bool busy);

    SalesLead lead_;
    int rating_ = 3;
    std::optional<QDate> date_;
    std::optional<QTime> time_;
    bool busy_ = false;
    QList<QToolButton*> stars_;
    QLabel* ratingWord_;
    QPlainTextEdit* notes_;
    QLabel* notesError_;
    QPushButton* dateBox_;
    QToolButton* clearDate_;
    QWidget* timeRow_;
    QPushButton* timeBox_;
    QToolButton* clearTime_;
    QCheckBox* closing_;
    QPushButton* save_;
    QWidget* spinner_;
};

}  // namespace app
