/*
 * Records one engagement with a lead: a star rating, required notes, an optional follow-up date
 * and time, and a closing mark. The handlers for stars, date and time change the stored state and
 * then call refreshLook, which turns it into texts and visibility. Notes and the closing box are
 * read from their widgets when saving. A save checks the notes, the business and the lead's id,
 * goes busy and sends the request; success closes the view with true, while a failure keeps the
 * entries for another try.
 */
#include "sales_leads/ui/add_engagement_view.h"

#include "language/locale_controller.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/shared_kit.h"
#include "theming/icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace leadsui;

namespace add_engagement_view_cpp {

QToolButton* clearButton(const QString& name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(icons::Glyph::Close, QColor(0x75, 0x75, 0x75), 16));
    b->setAutoRaise(true);
    return b;
}

}  // namespace add_engagement_view_cpp

using namespace add_engagement_view_cpp;

// 3 has no case of its own: it takes the default, as does a number outside 1 to 5, so a label
// comes back for every input.
QString AddEngagementView::getRatingLabel(int rating) {
    auto& t = translation();
    switch (rating) {
    case 1: return t.ratingVeryPoor();
    case 2: return t.ratingPoor();
    case 4: return t.ratingGood();
    case 5: return t.ratingExcellent();
    default: return t.ratingAverage();
    }
}

// refreshLook has to stay the last step, since it writes to the stars, the rating word and the
// date and time widgets, which must all exist by then.
AddEngagementView::AddEngagementView(const SalesLead& lead, QWidget* parent) : QWidget(parent), lead_(lead) {
    setObjectName(QStringLiteral("addEngagementView"));
    setAutoFillBackground(true);
    auto& t = translation();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = t.addEngagement();
    column->addWidget(new BackBar(bar, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto content = new QWidget(scroll);
    auto form = new QVBoxLayout(content);
    form->setContentsMargins(16, 12, 16, 16);
    form->setSpacing(8);

    auto leadBox = new QFrame(content);
    leadBox->setObjectName(QStringLiteral("leadBox"));
    leadBox->setStyleSheet(QStringLiteral("#leadBox{background:rgba(0,150,136,0.08);border-radius:12px;}"));
    auto lrow = new QHBoxLayout(leadBox);
    lrow->setContentsMargins(12, 10, 12, 10);
    lrow->addWidget(stateAvatar(lead_, 40, leadBox));
    auto ltexts = new QVBoxLayout;
    auto lname = new QLabel(lead_.displayName(), leadBox);
    lname->setStyleSheet(QStringLiteral("font-weight:700;"));
    ltexts->addWidget(lname);
    if (lead_.phoneNumber && !lead_.phoneNumber->isEmpty()) {
        auto phone = new QLabel(*lead_.phoneNumber, leadBox);
        phone->setStyleSheet(QStringLiteral("color:#757575;"));
        ltexts->addWidget(phone);
    }
    lrow->addLayout(ltexts, 1);
    form->addWidget(leadBox);

    form->addWidget(fieldTitle(t.rating(), content));
    auto starRow = new QHBoxLayout;
    starRow->setSpacing(2);
    // Stars are numbered 1 to 5 but sit at 0 to 4 in stars_, and refreshLook relies on this order.
    // Each handler captures its own i by value, since the loop variable is gone by the time of a
    // click.
    for (int i = 1; i <= 5; ++i) {
        auto star = new QToolButton(content);
        star->setObjectName(QStringLiteral("star%1").arg(i));
        star->setAutoRaise(true);
        star->setCursor(Qt::PointingHandCursor);
        star->setStyleSheet(QStringLiteral("QToolButton{color:#FFC107;font-size:28px;border:none;}"));
        connect(star, &QToolButton::clicked, this, [this, i] { setRating(i); });
        stars_ << star;
        starRow->addWidget(star);
    }
    starRow->addStretch(1);
    form->addLayout(starRow);
    ratingWord_ = new QLabel(content);
    ratingWord_->setObjectName(QStringLiteral("ratingWord"));
    ratingWord_->setStyleSheet(QStringLiteral("color:#FF8F00;font-weight:600;"));
    form->addWidget(ratingWord_);

    form->addWidget(fieldTitle(t.notes() + QStringLiteral(" *"), content));
    notes_ = new QPlainTextEdit(content);
    notes_->setObjectName(QStringLiteral("engagementNotesField"));
    notes_->setPlaceholderText(t.enterEngagementNotes() + QStringLiteral("\n(What did you discuss? What did you conclude on?)"));
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 4 + 16);
    form->addWidget(notes_);
    notesError_ = fieldErrorLine(QStringLiteral("Notes are required"), QStringLiteral("notesError"), content);
    form->addWidget(notesError_);

    form->addWidget(fieldTitle(t.nextFollowUpDate(), content));
    auto dateRow = new QHBoxLayout;
    dateBox_ = pickerButton(icons::Glyph::Clock, QStringLiteral("followupDateBox"), content);
    connect(dateBox_, &QPushButton::clicked, this, &AddEngagementView::selectFollowupDate);
    dateRow->addWidget(dateBox_, 1);
    clearDate_ = clearButton(QStringLiteral("clearDateButton"), content);
    connect(clearDate_, &QToolButton::clicked, this, &AddEngagementView::clearDate);
    dateRow->addWidget(clearDate_);
    form->addLayout(dateRow);

    // Title, time button and clear button share one widget, so that refreshLook can hide or show
    // them together.
    timeRow_ = new QWidget(content);
    auto tcol = new QVBoxLayout(timeRow_);
    tcol->setContentsMargins(0, 0, 0, 0);
    tcol->addWidget(fieldTitle(t.time(), timeRow_));
    auto trow = new QHBoxLayout;
    timeBox_ = pickerButton(icons::Glyph::Clock, QStringLiteral("followupTimeBox"), timeRow_);
    connect(timeBox_, &QPushButton::clicked, this, &AddEngagementView::selectFollowupTime);
    trow->addWidget(timeBox_, 1);
    clearTime_ = clearButton(QStringLiteral("clearTimeButton"), timeRow_);
    connect(clearTime_, &QToolButton::clicked, this, &AddEngagementView::clearTime);
    trow->addWidget(clearTime_);
    tcol->addLayout(trow);
    form->addWidget(timeRow_);

    auto hint = new QLabel(t.reminderWillBeCreated(), content);
    hint->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;"));
    hint->setWordWrap(true);
    form->addWidget(hint);

    closing_ = new QCheckBox(t.closingEngagement(), content);
    closing_->setObjectName(QStringLiteral("closingBox"));
    form->addWidget(closing_);
    auto closingHint = new QLabel(t.closingEngagementHint(), content);
    closingHint->setStyleSheet(QStringLiteral("color:#757575;font-size:11px;margin-left:24px;"));
    form->addWidget(closingHint);
    form->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto bottom = new QWidget(this);
    auto brow = new QHBoxLayout(bottom);
    brow->setContentsMargins(16, 8, 16, 16);
    save_ = new QPushButton(t.saveEngagement(), bottom);
    save_->setObjectName(QStringLiteral("saveEngagementButton"));
    save_->setMinimumHeight(46);
    save_->setCursor(Qt::PointingHandCursor);
    save_->setStyleSheet(QStringLiteral("QPushButton{background:#009688;color:white;border:none;border-radius:10px;font-weight:600;}"
                                        "QPushButton:disabled{background:#80CBC4;}"));
    auto srow = new QHBoxLayout(save_);
    srow->setContentsMargins(0, 0, 0, 0);
    spinner_ = new CircularSpinner(18, 2, Qt::white, save_);
    spinner_->hide();
    srow->addWidget(spinner_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &AddEngagementView::saveEngagement);
    brow->addWidget(save_);
    column->addWidget(bottom);
    refreshLook();
}

// Numbers out of range are pulled to the nearest end, 0 to 1 and 9 to 5, so that the label and the
// count of filled stars agree.
void AddEngagementView::setRating(int rating) {
    rating_ = std::clamp(rating, 1, 5);
    refreshLook();
}

// The date decides: without one there is no follow-up, whatever time_ holds. A date without a time
// means nine in the morning, local time, so 5 March 2025 alone gives 2025-03-05 09:00.
std::optional<QDateTime> AddEngagementView::followup() const {
    if (!date_) return std::nullopt;
    return QDateTime(*date_, time_.value_or(QTime(9, 0)), Qt::LocalTime);
}

// Redraws from rating_, date_ and time_ and changes none of them. A handler that changes one of
// the three without calling this leaves the old look on screen.
void AddEngagementView::refreshLook() {
    for (int i = 0; i < stars_.size(); ++i) {
        // With a rating of 3, indexes 0, 1 and 2 are filled and 3 and 4 are hollow.
        const bool filled = i < rating_;
        stars_[i]->setText(filled ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
        stars_[i]->setProperty("filled", filled);
    }
    ratingWord_->setText(getRatingLabel(rating_));
    // Day first and without leading zeros: 5 March 2025 reads 5/3/2025.
    if (date_)
        dateBox_->setText(QStringLiteral("%1/%2/%3").arg(date_->day()).arg(date_->month()).arg(date_->year()));
    else
        dateBox_->setText(translation().selectDate());
    dateBox_->setStyleSheet(pickerButtonStyle(!date_));
    clearDate_->setVisible(date_.has_value());
    timeRow_->setVisible(date_.has_value());
    // Shows the same nine o'clock that followup() falls back to, so the person sees the time that
    // will be sent. The default is also written in selectFollowupTime; the three must stay equal.
    timeBox_->setText(systemTimeText(time_.value_or(QTime(9, 0))));
    timeBox_->setStyleSheet(pickerButtonStyle(!time_));
    clearTime_->setVisible(time_.has_value());
}

// The dates handed over are counted in seconds from now: 259200 is three days and 31536000 is 365
// days. On 10 March 2025 they are 13 March 2025, 10 March 2025 and 10 March 2026.
void AddEngagementView::selectFollowupDate() {
    const QDateTime now = QDateTime::currentDateTime();
    QPointer<AddEngagementView> self(this);
    askDate(this, translation().selectDate(), now.addSecs(259200).date(), now.date(), now.addSecs(31536000).date(),
            [self](std::optional<QDate> d) {
                if (!self || !d) return;
                self->date_ = d;
                self->refreshLook();
            });
}

// Opens at the chosen time, or at nine o'clock. time_ is set only from an answer, so leaving the
// picker without one keeps the default in force.
void AddEngagementView::selectFollowupTime() {
    QPointer<AddEngagementView> self(this);
    askTime(this, translation().time(), time_.value_or(QTime(9, 0)), [self](std::optional<QTime> t) {
        if (!self || !t) return;
        self->time_ = t;
        self->refreshLook();
    });
}

// The time goes with the date: its row is hidden without one, and a time left behind would
// reappear with the next date picked.
void AddEngagementView::clearDate() {
    date_.reset();
    time_.reset();
    refreshLook();
}

// The date stays, so the follow-up is still sent, now at nine o'clock.
void AddEngagementView::clearTime() {
    time_.reset();
    refreshLook();
}

// The answer's handler has to undo this whether the save went well or not, since saveEngagement
// does nothing while busy_ is set.
void AddEngagementView::setBusy(bool busy) {
    busy_ = busy;
    save_->setEnabled(!busy);
    save_->setText(busy ? QString() : translation().saveEngagement());
    spinner_->setVisible(busy);
}

// The form turns busy only after the checks have passed, so the early returns need no release.
void AddEngagementView::saveEngagement() {
    if (busy_) return;
    const QString notes = notes_->toPlainText().trimmed();
    if (notes.isEmpty()) {
        showFieldSentence(notes_, notesError_, notesError_->text());
        return;
    }
    notesError_->hide();
    const auto ctx = LeadsContext::of(this);
    // Both ids are dereferenced in the call below, so a lead without an id ends here with a toast.
    if (!ctx.businessId || !lead_.id) {
        CommunicationServices::showErrorToast(translation().errorAddingEngagement());
        return;
    }
    setBusy(true);
    QPointer<AddEngagementView> self(this);
    // createKey_ is a member and not made per press, so a retry after a failure passes the same
    // key object. An empty optional from followup() means that no date was chosen.
    LeadEngagement::create(*ctx.businessId, *lead_.id, rating_, closing_->isChecked(), notes, followup(), createKey_,
                           [self](const ApiResponse& r) {
                               if (!self) return;
                               self->setBusy(false);
                               if (r.created()) {
                                   CommunicationServices::showSuccessToast(translation().engagementAddedSuccessfully());
                                   NavigationService::pop(self, true);
                                   return;
                               }
                               CommunicationServices::showErrorToast(r.messageToShow(translation().errorAddingEngagement()));
                           },
                           this);
}

}  // namespace app
