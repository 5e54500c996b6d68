#include "reminders/ui/add_edit_reminder_view.h"

#include "widgets/amount_field.h"
#include "language/locale_controller.h"
#include "reminders/ui/reminder_ui_kit.h"
#include "widgets/date_time_pickers.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/shared_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace reminderui;

AddEditReminderView::AddEditReminderView(std::optional<Reminder> reminder, QWidget* parent)
    : QWidget(parent), reminder_(std::move(reminder)) {
    setObjectName(QStringLiteral("addEditReminderView"));
    setAutoFillBackground(true);
    const QDateTime now = Reminder::now();
    type_ = QStringLiteral("custom");
    date_ = now.addSecs(24 * 3600).date();
    time_ = QTime(9, 0);
    if (reminder_) {
        if (reminder_->type) type_ = *reminder_->type;
        if (reminder_->reminderDateTime) {
            stored_ = reminder_->reminderDateTime->toLocalTime();
            date_ = stored_->date();
            time_ = QTime(stored_->time().hour(), stored_->time().minute());
        }
        period_ = reminder_->repeatPeriod;
        intervalValue_ = reminder_->interval();
    }

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    save_ = new QPushButton(translation().save(), this);
    save_->setObjectName(QStringLiteral("saveReminderButton"));
    save_->setFlat(true);
    save_->setMinimumWidth(64);
    save_->setCursor(Qt::PointingHandCursor);
    save_->setStyleSheet(QStringLiteral("QPushButton{color:#2196F3;font-weight:700;border:none;}"));
    auto srow = new QHBoxLayout(save_);
    srow->setContentsMargins(0, 0, 0, 0);
    spinner_ = new CircularSpinner(16, 2, reminderColor(0xFF2196F3), save_);
    spinner_->hide();
    srow->addWidget(spinner_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &AddEditReminderView::saveReminder);
    BackBar::Options bar;
    bar.title = isEditing() ? QStringLiteral("Edit Reminder") : QStringLiteral("Add Reminder");
    bar.action = save_;
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto content = new QWidget(scroll);
    auto form = new QVBoxLayout(content);
    form->setContentsMargins(16, 12, 16, 16);
    form->setSpacing(8);

    form->addWidget(fieldTitle(QStringLiteral("Title"), content));
    title_ = new QLineEdit(content);
    title_->setObjectName(QStringLiteral("reminderTitleField"));
    title_->setPlaceholderText(QStringLiteral("Enter reminder title"));
    title_->setMinimumHeight(40);
    form->addWidget(title_);
    titleError_ = fieldErrorLine(QStringLiteral("Please enter a title"), QStringLiteral("titleError"), content);
    form->addWidget(titleError_);

    form->addWidget(fieldTitle(QStringLiteral("Description (Optional)"), content));
    description_ = new QPlainTextEdit(content);
    description_->setObjectName(QStringLiteral("reminderDescriptionField"));
    description_->setPlaceholderText(QStringLiteral("Enter additional details"));
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
    form->addWidget(description_);

    form->addWidget(fieldTitle(QStringLiteral("Type"), content));
    typeBox_ = new QComboBox(content);
    typeBox_->setObjectName(QStringLiteral("typeBox"));
    typeBox_->setMinimumHeight(40);
    for (const QString& t : ReminderType::getManualTypes())
        typeBox_->addItem(icons::icon(reminderGlyph(t), reminderTypeColor(t), 18), ReminderType::label(t), t);
    typeBox_->setCurrentIndex(ReminderType::getManualTypes().indexOf(type_));
    connect(typeBox_, &QComboBox::activated, this, [this](int i) { setType(typeBox_->itemData(i).toString()); });
    form->addWidget(typeBox_);

    form->addSpacing(6);
    auto dtHead = fieldTitle(QStringLiteral("Date & Time"), content);
    dtHead->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    form->addWidget(dtHead);
    auto dtRow = new QHBoxLayout;
    auto dateCol = new QVBoxLayout;
    dateCol->addWidget(fieldTitle(translation().date(), content));
    dateButton_ = pickerButton(icons::Glyph::Clock, QStringLiteral("dateButton"), content);
    connect(dateButton_, &QPushButton::clicked, this, &AddEditReminderView::selectDate);
    dateCol->addWidget(dateButton_);
    dtRow->addLayout(dateCol, 1);
    auto timeCol = new QVBoxLayout;
    timeCol->addWidget(fieldTitle(translation().time(), content));
    timeButton_ = pickerButton(icons::Glyph::Clock, QStringLiteral("timeButton"), content);
    connect(timeButton_, &QPushButton::clicked, this, &AddEditReminderView::selectTime);
    timeCol->addWidget(timeButton_);
    dtRow->addLayout(timeCol, 1);
    form->addLayout(dtRow);

    form->addSpacing(6);
    auto repHead = fieldTitle(QStringLiteral("Repeat"), content);
    repHead->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    form->addWidget(repHead);
    form->addWidget(fieldTitle(QStringLiteral("Repeat Period"), content));
    periodBox_ = new QComboBox(content);
    periodBox_->setObjectName(QStringLiteral("periodBox"));
    periodBox_->setMinimumHeight(40);
    for (const auto& p : RepeatPeriod::getAllPeriods())
        periodBox_->addItem(p ? RepeatPeriod::label(p) : QStringLiteral("None"), p ? QVariant(*p) : QVariant());
    {
        int index = 0;
        const auto all = RepeatPeriod::getAllPeriods();
        for (int i = 0; i < all.size(); ++i)
            if (all[i] == period_) index = i;
        periodBox_->setCurrentIndex(index);
    }
    connect(periodBox_, &QComboBox::activated, this, [this](int i) {
        const QVariant v = periodBox_->itemData(i);
        setPeriod(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    form->addWidget(periodBox_);
    intervalRow_ = new QWidget(content);
    auto irow = new QHBoxLayout(intervalRow_);
    irow->setContentsMargins(0, 4, 0, 4);
    irow->addWidget(new QLabel(QStringLiteral("Every"), intervalRow_));
    interval_ = new AmountField(AmountRules::count().positive().named(QStringLiteral("The interval")), intervalRow_);
    interval_->setText(QString::number(intervalValue_));
    interval_->setObjectName(QStringLiteral("intervalField"));
    interval_->setFixedWidth(80);
    connect(interval_, &QLineEdit::textChanged, this, [this] {
        if (const auto n = interval_->value()) intervalValue_ = int64_t(*n);
        redraw();
    });
    irow->addWidget(interval_);
    unitWord_ = new QLabel(intervalRow_);
    unitWord_->setObjectName(QStringLiteral("unitWord"));
    irow->addWidget(unitWord_);
    irow->addWidget(interval_->sentenceLabel(intervalRow_), 1);
    irow->addStretch(1);
    form->addWidget(intervalRow_);

    form->addSpacing(8);
    preview_ = new QFrame(content);
    preview_->setObjectName(QStringLiteral("previewCard"));
    auto pcol = new QVBoxLayout(preview_);
    pcol->setContentsMargins(14, 12, 14, 12);
    auto phead = new QHBoxLayout;
    previewIcon_ = new QLabel(preview_);
    phead->addWidget(previewIcon_);
    previewHead_ = new QLabel(QStringLiteral("Preview"), preview_);
    phead->addWidget(previewHead_, 1);
    pcol->addLayout(phead);
    previewTitle_ = new QLabel(preview_);
    previewTitle_->setObjectName(QStringLiteral("previewTitle"));
    previewTitle_->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    previewTitle_->setWordWrap(true);
    pcol->addWidget(previewTitle_);
    previewWhen_ = new QLabel(preview_);
    previewWhen_->setObjectName(QStringLiteral("previewWhen"));
    pcol->addWidget(previewWhen_);
    previewRepeat_ = new QLabel(preview_);
    previewRepeat_->setObjectName(QStringLiteral("previewRepeat"));
    previewRepeat_->setStyleSheet(QStringLiteral("color:#7B1FA2;"));
    pcol->addWidget(previewRepeat_);
    form->addWidget(preview_);
    form->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    if (reminder_) {
        title_->setText(reminder_->title.value_or(QString()));
        description_->setPlainText(reminder_->description.value_or(QString()));
    }
    redraw();
}

QDateTime AddEditReminderView::combinedDateTime() const {
    if (stored_ && stored_->date() == date_ && QTime(stored_->time().hour(), stored_->time().minute()) == time_)
        return *stored_;
    return QDateTime(date_, QTime(time_.hour(), time_.minute(), 0), Qt::LocalTime);
}

QString AddEditReminderView::getIntervalLabel() const {
    return period_ ? RepeatPeriod::unitWord(period_, intervalValue_) : QString();
}

void AddEditReminderView::setType(const QString& type) {
    type_ = type;
    redraw();
}

void AddEditReminderView::setPeriod(const std::optional<QString>& period) {
    period_ = period;
    redraw();
}

void AddEditReminderView::setDate(const QDate& date) {
    date_ = date;
    redraw();
}

void AddEditReminderView::setTime(const QTime& time) {
    time_ = time;
    redraw();
}

void AddEditReminderView::selectDate() {
    const QDateTime now = Reminder::now();
    QPointer<AddEditReminderView> self(this);
    askDate(this, QStringLiteral("Date"), date_, now.date(), now.addSecs(157680000).date(),
                     [self](std::optional<QDate> d) {
                         if (self && d) self->setDate(*d);
                     });
}

void AddEditReminderView::selectTime() {
    QPointer<AddEditReminderView> self(this);
    askTime(this, QStringLiteral("Time"), time_, [self](std::optional<QTime> t) {
        if (self && t) self->setTime(*t);
    });
}

void AddEditReminderView::redraw() {
    dateButton_->setText(reminderDateText(date_));
    timeButton_->setText(systemTimeText(time_));
    intervalRow_->setVisible(period_.has_value());
    unitWord_->setText(getIntervalLabel());
    const QColor c = reminderTypeColor(type_);
    preview_->setStyleSheet(QStringLiteral("#previewCard{background:rgba(%1,%2,%3,0.1);border:1px solid rgba(%1,%2,%3,0.3);"
                                           "border-radius:12px;}")
                                .arg(c.red())
                                .arg(c.green())
                                .arg(c.blue()));
    previewIcon_->setPixmap(icons::pixmap(reminderGlyph(type_), c, 20));
    previewHead_->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(c.name()));
    const QString title = title_->text();
    previewTitle_->setText(title.isEmpty() ? QStringLiteral("Reminder Title") : title);
    previewWhen_->setText(reminderDateText(date_) + QStringLiteral(" at ") + systemTimeText(time_));
    // An interval the field refuses is not previewed as the last one it read.
    const bool intervalReads = !interval_ || interval_->value().has_value();
    previewRepeat_->setVisible(period_.has_value() && intervalReads);
    if (period_)
        previewRepeat_->setText(QStringLiteral("\u21BB Repeats every %1 %2").arg(intervalValue_).arg(getIntervalLabel().toLower()));
}

void AddEditReminderView::setSaving(bool saving) {
    saving_ = saving;
    save_->setEnabled(!saving);
    save_->setText(saving ? QString() : translation().save());
    spinner_->setVisible(saving);
    redraw();
}

void AddEditReminderView::saveReminder() {
    if (saving_) return;
    const QString title = title_->text().trimmed();
    if (title.isEmpty()) {
        showFieldSentence(title_, titleError_, titleError_->text());
        return;
    }
    titleError_->hide();
    // An interval that does not read is said under it, never saved as the last one that did.
    if (period_ && !interval_->check()) return;
    const auto access = RemindersAccess::of(this);
    if (!access.businessId) return;
    if (isEditing() && !reminder_->id) {
        CommunicationServices::showErrorToast(QStringLiteral("Exception: The reminder has no id"));
        return;
    }
    Reminder::Values v;
    v.title = title;
    const QString description = description_->toPlainText().trimmed();
    if (!description.isEmpty()) v.description = description;
    v.reminderDateTime = combinedDateTime();
    v.type = type_;
    v.repeatPeriod = period_;
    if (period_) v.repeatInterval = intervalValue_;
    // Nothing to save: nothing is sent and the form closes.
    if (isEditing() && !Reminder::changesAnything(*reminder_, v)) return NavigationService::pop(this);
    setSaving(true);
    QPointer<AddEditReminderView> self(this);
    const bool editing = isEditing();
    auto done = [self, editing](const ApiResponse& r) {
        if (!self) return;
        self->setSaving(false);
        if (r.created()) {
            CommunicationServices::showSuccessToast(editing ? QStringLiteral("Reminder updated successfully")
                                                            : QStringLiteral("Reminder created successfully"));
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(Reminder::failureText(r, QStringLiteral("Failed to save reminder")));
    };
    if (editing)
        Reminder::update(*reminder_, *access.businessId, v, done, this);
    else
        Reminder::create(*access.businessId, v, createKey_, done, this);
}

}  // namespace app
