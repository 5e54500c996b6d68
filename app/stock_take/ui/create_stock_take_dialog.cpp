/*
 * Builds the form for a name and an optional description and sends them to the stock-take service
 * as one creation request. The Create button and the Return key in the name field both lead to
 * submit(), which checks the name, puts the form into its submitting state and waits for the
 * answer. A failure leaves the form open with its text, ready for another try; a success closes it
 * with the record as JSON. The submitting_ flag keeps a second request and a Cancel away
 * meanwhile.
 */
#include "stock_take/ui/create_stock_take_dialog.h"
#include "widgets/shared_kit.h"

#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "widgets/circular_spinner.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using namespace stocktakeui;

CreateStockTakeDialog::CreateStockTakeDialog(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("createStockTakeDialog"));
    setAutoFillBackground(true);
    // Measured in characters of the current font, so the form widens with a larger text size.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    auto c = new QVBoxLayout(this);
    c->setContentsMargins(24, 20, 24, 18);
    c->setSpacing(10);
    auto title = new QLabel(QStringLiteral("Create Stock Take"), this);
    QFont tf = title->font();
    tf.setPointSizeF(16);
    tf.setBold(true);
    title->setFont(tf);
    c->addWidget(title);
    c->addWidget(new QLabel(QStringLiteral("Name"), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(QStringLiteral("e.g., Q4 2024 Inventory Count"));
    c->addWidget(name_);
    nameError_ = new QLabel(QStringLiteral("Please enter a name"), this);
    nameError_->setObjectName(QStringLiteral("nameError"));
    nameError_->setStyleSheet(QStringLiteral("color: %1;").arg(rgb(kRed).name()));
    nameError_->hide();
    c->addWidget(nameError_);
    c->addWidget(new QLabel(QStringLiteral("Description (Optional)"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("descriptionField"));
    description_->setPlaceholderText(QStringLiteral("Enter a description..."));
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
    c->addWidget(description_);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setFlat(true);
    create_ = new QPushButton(QStringLiteral("Create"), this);
    create_->setObjectName(QStringLiteral("createButton"));
    // The disabled style keeps the green, because the white spinner turns on the button while it
    // is disabled.
    create_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                                          "padding: 8px 18px; font-weight: 600; } QPushButton:disabled { background: %1; }")
                               .arg(rgb(kGreen).name()));
    // This layout sits inside the button, so the spinner appears where the label was;
    // setSubmitting() empties the label at the same time.
    auto spinRow = new QHBoxLayout(create_);
    spinRow->setContentsMargins(0, 0, 0, 0);
    spinner_ = new CircularSpinner(16, 2, Qt::white, create_);
    spinRow->addWidget(spinner_, 0, Qt::AlignCenter);
    spinner_->hide();
    buttons->addWidget(cancel_);
    buttons->addWidget(create_);
    c->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (!submitting_) NavigationService::pop(this);
    });
    connect(create_, &QPushButton::clicked, this, &CreateStockTakeDialog::submit);
    connect(name_, &QLineEdit::returnPressed, this, &CreateStockTakeDialog::submit);
}

// Going into and out of the waiting state both pass through here, so the flag, the buttons, the
// spinner and the overlay change together.
void CreateStockTakeDialog::setSubmitting(bool on) {
    submitting_ = on;
    cancel_->setEnabled(!on);
    create_->setEnabled(!on);
    create_->setText(on ? QString() : QStringLiteral("Create"));
    spinner_->setVisible(on);
    // The cast gives null when the parent is not an overlay, or when there is no parent; then
    // there is nothing to lock.
    if (auto overlay = qobject_cast<ModalOverlay*>(parentWidget())) overlay->setDismissible(!on);
}

void CreateStockTakeDialog::submit() {
    // The Return key reaches this method without the Create button, so disabling the button is not
    // enough to stop a second request.
    if (submitting_) return;
    const QString name = name_->text().trimmed();
    // The check runs on the trimmed text: a name of three spaces counts as empty and shows the
    // sentence, while "Q4 " goes on as "Q4" with an empty sentence.
    showFieldSentence(name_, nameError_, name.isEmpty() ? QStringLiteral("Please enter a name") : QString());
    if (name.isEmpty()) return;
    const QString description = description_->toPlainText().trimmed();
    setSubmitting(true);
    // The answer comes later, when the dialog may already be destroyed; the guarded pointer is
    // then null and the callback stops.
    QPointer<CreateStockTakeDialog> self(this);
    StockTakeService::instance().createStockTake(
        businessId_, name, description.isEmpty() ? std::nullopt : std::optional<QString>(description),
        StockTakeContext::of(this).operatorId, key_, [self](const StockTakeAnswer<std::optional<StockTake>>& a) {
            if (!self) return;
            // The form is unlocked before the outcome is looked at, so after an error the fields,
            // Cancel and Create work again.
            self->setSubmitting(false);
            if (!a.ok) return CommunicationServices::showErrorToast(a.error);
            CommunicationServices::showSuccessToast(QStringLiteral("Stock take created successfully"));
            // Accepted without the record ("{}"): made all the same; the
            // list reloads to show it.
            NavigationService::pop(self, QString::fromStdString(a.value ? a.value->toJson().dump() : std::string("{}")));
        }, this);
}

}  // namespace app
