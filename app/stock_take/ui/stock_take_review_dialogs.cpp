/*
 * Builds the form for approving, modifying or rejecting one adjustment and hands what was entered
 * back to whoever opened it; nothing is saved here. The constructor creates the fields that the
 * kind needs, and confirm() collects them by testing which field pointers are set. The answer goes
 * out through NavigationService::pop: a map on confirm, an invalid QVariant on cancel. answered_
 * is shared by both buttons so that the dialog is popped once.
 */
#include "stock_take/ui/stock_take_review_dialogs.h"
#include "services_and_utils/amount_input.h"

#include "services_and_utils/communication_services.h"
#include "services_and_utils/navigation_service.h"
#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_report.h"
#include "stock_take/ui/stock_take_ui_kit.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace app {

using namespace stocktakeui;

// The switch has no default, so a compiler can warn when a new kind is added without a title; the
// return after it covers a value outside the enum.
QString AdjustmentReviewDialog::titleOf(Kind kind) {
    switch (kind) {
        case Kind::approve: return QStringLiteral("Approve Adjustment");
        case Kind::modify: return QStringLiteral("Modify Adjustment");
        case Kind::reject: return QStringLiteral("Rejection Notes");
    }
    return {};
}

// An empty result means the text was refused. confirm() tests for a value being present, not for
// its size, so a zero that the rules accept is a valid correction.
std::optional<double> AdjustmentReviewDialog::readQuantity(const QString& text) {
    // A corrected count of whole items, as the counting screen reads it.
    return readAmount(text, AmountRules::count()).value;
}

// The adjustment is read while the form is built and not kept. Field members that a kind does not
// create must be null, since confirm() takes a set pointer to mean that the field exists.
AdjustmentReviewDialog::AdjustmentReviewDialog(Kind kind, const StockTakeAdjustment& a, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(QStringLiteral("adjustmentReviewDialog"));
    setAutoFillBackground(true);
    // Width follows the font: with an average character of 7 pixels it is at least 392.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 18);
    outer->setSpacing(10);
    auto title = new QLabel(titleOf(kind), this);
    QFont tf = title->font();
    tf.setPointSizeF(16);
    tf.setBold(true);
    title->setFont(tf);
    outer->addWidget(title);

    // The modify form scrolls on a small window.
    QWidget* body = this;
    // body and c say where the fields go: the dialog itself, or the scrolled page for modify. The
    // buttons are added to outer later, so they stay in view while the form scrolls.
    QVBoxLayout* c = outer;
    if (kind == Kind::modify) {
        auto scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        body = new QWidget(scroll);
        c = new QVBoxLayout(body);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(10);
        scroll->setWidget(body);
        outer->addWidget(scroll, 1);
    }
    auto bold = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // Captures by reference, so it uses body and c as they stand after the modify branch has
    // changed them.
    auto addCategory = [&] {
        c->addWidget(new QLabel(QStringLiteral("Reason Category"), body));
        category_ = new QComboBox(body);
        category_->setObjectName(QStringLiteral("reasonCategory"));
        // The blank first entry carries an invalid QVariant and is preselected, which lets the
        // user leave the category open; confirm() recognises it by that.
        category_->addItem(QString(), QVariant());
        for (const auto& [value, label] : StockTakeAdjustment::reasonCategories()) category_->addItem(label, value);
        c->addWidget(category_);
    };
    auto addNotes = [&](const QString& label, int lines) {
        c->addWidget(new QLabel(label, body));
        notes_ = new QPlainTextEdit(body);
        notes_->setObjectName(QStringLiteral("notesField"));
        // Tab moves on to the next field instead of typing a tab into the notes.
        notes_->setTabChangesFocus(true);
        // Room for the given number of lines plus 16 pixels for the frame and margins: two lines
        // of 18 give 52.
        notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * lines + 16);
        c->addWidget(notes_);
    };
    if (kind != Kind::reject) {
        auto product = bold(new QLabel(QStringLiteral("Product: ") + a.productName(), body));
        product->setWordWrap(true);
        product->setTextFormat(Qt::PlainText);
        c->addWidget(product);
    }
    if (kind == Kind::approve) {
        c->addWidget(new QLabel(QStringLiteral("Variance: ") + stocktake::quantityText(a.varianceQuantity.value_or(0)), body));
        addCategory();
        addNotes(QStringLiteral("Additional Notes (optional)"), 2);
    } else if (kind == Kind::modify) {
        auto row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Expected: ") + stocktake::quantityText(a.expectedQuantity), body));
        row->addWidget(new QLabel(QStringLiteral("Counted: ") + stocktake::quantityText(a.countedQuantity), body));
        row->addStretch(1);
        c->addLayout(row);
        c->addWidget(new QLabel(QStringLiteral("Corrected Quantity"), body));
        quantity_ = new QLineEdit(body);
        quantity_->setObjectName(QStringLiteral("quantityField"));
        quantity_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Starts from the counted figure, so a small correction is a short edit. Without a count
        // the field stays empty rather than suggesting zero.
        if (a.countedQuantity) quantity_->setText(stocktake::quantityText(a.countedQuantity));
        c->addWidget(quantity_);
        addCategory();
        addNotes(QStringLiteral("Notes (optional)"), 2);
    } else {
        addNotes(QStringLiteral("Notes"), 3);
        // The dialog is not on screen yet, so the focus is set from the event loop. With notes_ as
        // context the call is dropped if the field is gone by then.
        QTimer::singleShot(0, notes_, [n = notes_] { n->setFocus(); });
    }
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setFlat(true);
    const QString confirmText = kind == Kind::approve  ? QStringLiteral("Approve")
                                : kind == Kind::modify ? QStringLiteral("Modify & Approve")
                                                       : QStringLiteral("Confirm");
    confirm_ = new QPushButton(confirmText, this);
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    confirm_->setDefault(true);
    confirm_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 6px 14px; }"
                                           "QPushButton:disabled { background: #BDBDBD; }")
                                .arg(rgb(kind == Kind::reject ? kRed : kGreen).name()));
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    outer->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (answered_) return;
        answered_ = true;
        // The invalid QVariant tells a cancel apart from a confirmed answer, which is a map even
        // when nothing was entered.
        NavigationService::pop(this, QVariant());
    });
    connect(confirm_, &QPushButton::clicked, this, &AdjustmentReviewDialog::confirm);
}

// Checks and collects the input, then closes. A refused quantity returns before answered_ is set,
// so both buttons keep working.
void AdjustmentReviewDialog::confirm() {
    if (answered_) return;
    QVariantMap answer;
    if (quantity_) {
        const auto q = readQuantity(quantity_->text());
        // The dialog stays open for a correction.
        if (!q) return CommunicationServices::showErrorToast(QStringLiteral("Invalid quantity"));
        answer.insert(QStringLiteral("quantity"), *q);
    }
    // The key is left out when no category was chosen, while "notes" is present in each answer, if
    // need be as an empty string. A correction to 12 without category or notes gives quantity 12
    // and empty notes.
    if (category_ && category_->currentData().isValid())
        answer.insert(QStringLiteral("category"), category_->currentData().toString());
    answer.insert(QStringLiteral("notes"), notes_ ? notes_->toPlainText().trimmed() : QString());
    // Set before the pop, so a further click while the dialog is closing cannot send a second
    // answer.
    answered_ = true;
    confirm_->setEnabled(false);
    cancel_->setEnabled(false);
    NavigationService::pop(this, answer);
}

}  // namespace app
