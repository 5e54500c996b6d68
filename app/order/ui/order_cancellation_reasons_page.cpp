/*
 * Shows the cancellation reasons as a searchable list and sends the chosen one with the request
 * that sets the order to "failed". Search text, chosen reason and the "Other" flag are kept as
 * members, and each change to them redraws the whole list from that state. The field for a free
 * reason is one widget that lives across redraws and is moved under the "Other" row when that is
 * chosen. Submitting checks the input first, then locks the button until the answer arrives.
 */
#include "order/ui/order_cancellation_reasons_page.h"

#include "order/order_actions.h"
#include "order/ui/order_pages.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

OrderCancellationReasonsPage::OrderCancellationReasonsPage(QString orderId, QWidget* parent)
    : QWidget(parent), orderId_(std::move(orderId)) {
    setObjectName(QStringLiteral("orderCancellationReasonsPage"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Cancel Order");
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("reasonSearch"));
    searchField_->setPlaceholderText(QStringLiteral("Search reasons..."));
    searchField_->addAction(icons::icon(icons::Glyph::Search, widgets::disabledGrey(), 18), QLineEdit::LeadingPosition);
    searchField_->setClearButtonEnabled(true);
    auto searchBox = new QWidget(this);
    auto searchRow = new QVBoxLayout(searchBox);
    searchRow->setContentsMargins(16, 10, 16, 6);
    searchRow->addWidget(searchField_);
    column->addWidget(searchBox);
    // Typing goes through the same setter that code can call, so both routes refilter the list.
    connect(searchField_, &QLineEdit::textChanged, this, &OrderCancellationReasonsPage::setSearch);

    // Created without a parent because rebuildList gives it one when the "Other" row is drawn.
    otherField_ = new QPlainTextEdit;
    otherField_->setObjectName(QStringLiteral("otherReason"));
    otherField_->setPlaceholderText(QStringLiteral("Enter your reason..."));
    // Room for three lines of text plus 18 pixels for the frame and margins.
    otherField_->setFixedHeight(otherField_->fontMetrics().lineSpacing() * 3 + 18);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    listBody_ = new QWidget;
    list_ = new QVBoxLayout(listBody_);
    list_->setContentsMargins(16, 4, 16, 12);
    list_->setSpacing(2);
    scroll->setWidget(listBody_);
    column->addWidget(scroll, 1);

    submit_ = new QPushButton(QStringLiteral("CANCEL ORDER"), this);
    submit_->setObjectName(QStringLiteral("submitCancellation"));
    submit_->setMinimumHeight(46);
    submit_->setStyleSheet(QStringLiteral("QPushButton { background: #E74C3C; color: white; border: none; font-weight: bold; "
                                          "border-radius: 8px; margin: 8px 16px 12px 16px; }"));
    connect(submit_, &QPushButton::clicked, this, &OrderCancellationReasonsPage::submitCancellation);
    column->addWidget(submit_);
    // Comes last since it needs both the list layout and the free-text field to exist.
    rebuildList();
}

QStringList OrderCancellationReasonsPage::filteredReasons() const { return OrderActions::filteredReasons(search_); }

void OrderCancellationReasonsPage::setSearch(const QString& text) {
    search_ = text;
    // Setting the field emits textChanged, which calls back into this method. The comparison ends
    // that round trip: on the second entry the texts are equal and the field is left alone.
    if (searchField_->text() != text) searchField_->setText(text);
    rebuildList();
}

void OrderCancellationReasonsPage::choose(const QString& reason) {
    selected_ = reason;
    other_ = reason == QLatin1String("Other");
    // Moving to a listed reason drops the typed text; clicking "Other" again while it is already
    // chosen keeps it.
    if (!other_) otherField_->clear();
    rebuildList();
}

void OrderCancellationReasonsPage::setOtherText(const QString& text) { otherField_->setPlainText(text); }

QString OrderCancellationReasonsPage::otherText() const { return otherField_->toPlainText(); }

void OrderCancellationReasonsPage::rebuildList() {
    // The field is taken out before the rows are cleared, so that clearing them cannot take it and
    // its typed text along.
    otherField_->setParent(nullptr);
    widgets::clearLayout(list_);
    for (const QString& reason : filteredReasons()) {
        auto row = new QRadioButton(reason, listBody_);
        row->setObjectName(QStringLiteral("reason_") + reason);
        // The choice is held in selected_ and not in the buttons, so it outlasts a search that
        // hides its row and is marked again once the row returns.
        const bool on = selected_ && *selected_ == reason;
        row->setChecked(on);
        // With exclusivity off, clicking a marked button would unmark it, but choose() redraws the
        // list and the mark comes back from selected_.
        row->setAutoExclusive(false);
        row->setMinimumHeight(36);
        if (on) {
            QFont f = row->font();
            f.setBold(true);
            row->setFont(f);
            QPalette p = row->palette();
            p.setColor(QPalette::WindowText, widgets::brandGreen());
            p.setColor(QPalette::ButtonText, widgets::brandGreen());
            row->setPalette(p);
        }
        connect(row, &QRadioButton::clicked, this, [this, reason] { choose(reason); });
        list_->addWidget(row);
        // The field appears only if the "Other" row itself passes the search, since it is inserted
        // right after that row.
        if (on && other_) {
            otherField_->setParent(listBody_);
            list_->addWidget(otherField_);
            // Changing a widget's parent hides it, so it has to be shown again explicitly.
            otherField_->show();
        }
    }
    // Takes up the spare height, so a short filtered list stays at the top.
    list_->addStretch(1);
}

void OrderCancellationReasonsPage::setSubmitting(bool on) {
    // The flag guards calls made from code, the disabled button guards clicks; both change here
    // together.
    submitting_ = on;
    submit_->setText(on ? QStringLiteral("Cancelling...") : QStringLiteral("CANCEL ORDER"));
    submit_->setEnabled(!on);
}

void OrderCancellationReasonsPage::submitCancellation() {
    // A second call while a request is under way does nothing, so one cancellation is not sent
    // twice from this page.
    if (submitting_) return;
    QString reason;
    if (other_) {
        // Text of blanks only counts as no reason. What is sent is the typed text itself, not the
        // word "Other".
        reason = otherText().trimmed();
        if (reason.isEmpty())
            return CommunicationServices::showWarningToast(QStringLiteral("Please provide a reason for cancellation"));
    } else {
        if (!selected_) return CommunicationServices::showWarningToast(QStringLiteral("Please select a reason for cancellation"));
        reason = *selected_;
    }
    const auto business = currentBusinessId(this);
    bool ok = false;
    // An order id that is not a whole number, such as "" or "12a", sets ok to false and no request
    // goes out.
    const int64_t orderId = orderId_.toLongLong(&ok);
    if (!business || !ok) return CommunicationServices::showErrorToast(QStringLiteral("Failed to cancel order"));
    setSubmitting(true);
    // The page may be closed before the answer comes; the pointer is then null and the callback
    // stops without touching it.
    QPointer<OrderCancellationReasonsPage> self(this);
    OrderActions::updateStatus(*business, orderId, QStringLiteral("failed"), reason, [self](const ApiResponse& r) {
        if (!self) return;
        // Unlocked before the outcome is handled, so after a failure the page stays open with the
        // reason in place and can be submitted again.
        self->setSubmitting(false);
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(QStringLiteral("Order cancelled successfully"));
            // The true passed back tells the opener that the order has changed; leaving by other
            // ways does not go through here.
            NavigationService::pop(self, true);
        } else {
            CommunicationServices::showErrorToast(OrderActions::failureText(r, QStringLiteral("Failed to cancel order")));
        }
    });
}

}  // namespace app
