/*
 * Builds the stock dialog and takes one change from typed text to a posted request. submit()
 * checks the text, locks the buttons through setSubmitting() and posts; on success the dialog pops
 * itself with a map, which resultOf() turns back into a Result for the callback given to open().
 * submitting_ is the shared guard, tested by both submit() and the close button. A failed post
 * leaves the dialog open with its text, ready for another try.
 */
#include "warehouse/ui/add_storage_update_dialog.h"
#include "widgets/shared_kit.h"

#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "warehouse/ui/warehouse_ui_kit.h"
#include "warehouse/warehouse_calls.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace warehouseui;

// The item is moved into item_ first, so the body must read item_; the parameter is left
// moved-from. type_ alone picks colour, glyph, title and notes hint, so adding and removing share
// one layout.
AddStorageUpdateDialog::AddStorageUpdateDialog(WarehouseItem item, StorageUpdateType type, QWidget* parent)
    : QFrame(parent), item_(std::move(item)), type_(type) {
    const bool adding = type_ == StorageUpdateType::increment;
    const QColor colour = rgb(adding ? kAdd : kRemove);
    const icons::Glyph glyph = adding ? icons::Glyph::Plus : icons::Glyph::Minus;
    const QString title = adding ? QStringLiteral("Add Stock") : QStringLiteral("Remove Stock");
    setObjectName(QStringLiteral("addStorageUpdateDialog"));
    setMinimumWidth(420);
    setMaximumWidth(520);
    setAutoFillBackground(true);
    // A sheet on the frame replaces its filled background: the sheet paints it.
    setStyleSheet(QStringLiteral("#addStorageUpdateDialog{background:%1;border-radius:16px;}")
                      .arg(palette().color(QPalette::Base).name()));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 20);
    outer->setSpacing(12);

    auto header = new QHBoxLayout;
    auto mark = look::tintedCard(colour, 0.12, 0.0, this);
    mark->setFixedSize(44, 44);
    auto ml = new QVBoxLayout(mark);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(look::iconLabel(glyph, colour, 24, mark), 0, Qt::AlignCenter);
    header->addWidget(mark);
    auto titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto tl = look::text(title, 14, 700, QColor(), this);
    tl->setObjectName(QStringLiteral("dialogTitle"));
    titles->addWidget(tl);
    titles->addWidget(look::text(item_.name, 10, 400, look::argb(look::kTextGrey), this));
    header->addLayout(titles, 1);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("closeDialogButton"));
    close_->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kTextGrey), 20));
    close_->setAutoRaise(true);
    close_->setToolTip(translation().close());
    // Tests the flag as well as relying on the disabled button, so a running request keeps the
    // dialog open. This pop hands over no result map.
    connect(close_, &QToolButton::clicked, this, [this] {
        if (!submitting_) NavigationService::pop(this);
    });
    header->addWidget(close_, 0, Qt::AlignTop);
    outer->addLayout(header);

    auto rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:#E0E0E0;border:none;"));
    outer->addWidget(rule);

    auto current = look::tintedCard(look::argb(look::kGrey), 0.1, 0.0, this);
    auto cl = new QHBoxLayout(current);
    cl->setContentsMargins(12, 10, 12, 10);
    cl->addWidget(look::iconLabel(icons::Glyph::Package, look::argb(look::kTextGrey), 18, current));
    cl->addWidget(look::text(QStringLiteral("Current Stock: "), 10, 400, QColor(), current));
    // This is the quantity the item carried when the dialog was opened; nothing here updates the
    // label later.
    auto held = look::text(item_.getFormattedQuantity(), 10, 700, QColor(), current);
    held->setObjectName(QStringLiteral("currentStockText"));
    cl->addWidget(held);
    cl->addStretch(1);
    outer->addWidget(current);

    outer->addWidget(look::text(QStringLiteral("Quantity *"), 10, 600, QColor(), this));
    quantity_ = new QLineEdit(this);
    quantity_->setObjectName(QStringLiteral("quantityField"));
    quantity_->setPlaceholderText(translation().enterQuantity());
    quantity_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    quantity_->addAction(icons::icon(glyph, colour, 18), QLineEdit::LeadingPosition);
    quantity_->setMinimumHeight(40);
    quantity_->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid #BDBDBD;border-radius:8px;padding:4px 8px;}"
                                            "QLineEdit:focus{border:2px solid %1;}")
                                 .arg(colour.name()));
    auto fieldRow = new QHBoxLayout;
    fieldRow->addWidget(quantity_, 1);
    // The unit may be absent or present but empty; both leave the label out, and the optional must
    // be tested before it is read.
    if (item_.unit && !item_.unit->isEmpty()) fieldRow->addWidget(look::text(*item_.unit, 10, 400, look::argb(look::kTextGrey), this));
    outer->addLayout(fieldRow);
    problem_ = look::text(QString(), 9, 400, rgb(kRemove), this);
    problem_->setObjectName(QStringLiteral("quantityProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    outer->addWidget(problem_);
    // Return and the button lead to the same slot. The field stays enabled during a request, so it
    // is the submitting_ test in submit() that stops a second Return from posting again.
    connect(quantity_, &QLineEdit::returnPressed, this, &AddStorageUpdateDialog::submit);

    outer->addWidget(look::text(QStringLiteral("Notes (Optional)"), 10, 600, QColor(), this));
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("notesField"));
    notes_->setPlaceholderText(adding ? QStringLiteral("e.g. Restocked from supplier") : QStringLiteral("e.g. Used for production"));
    // Room for two lines of text plus 18 pixels: with a line spacing of 16 the field is 50 high.
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 2 + 18);
    outer->addWidget(notes_);

    submit_ = look::filledButton(title, glyph, colour, this);
    submit_->setObjectName(QStringLiteral("submitStorageUpdate"));
    submit_->setMinimumHeight(44);
    connect(submit_, &QPushButton::clicked, this, &AddStorageUpdateDialog::submit);
    outer->addWidget(submit_);
}

// Puts the cursor in the quantity field on the first show only; focused_ keeps a later show from
// pulling focus away from the notes. The zero timer waits for the event loop, so focus is set
// after the show has been handled.
void AddStorageUpdateDialog::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (focused_) return;
    focused_ = true;
    QPointer<QLineEdit> field(quantity_);
    QTimer::singleShot(0, this, [field] { if (field) field->setFocus(); });
}

// Wraps the caller's callback so that it receives a typed Result instead of the raw closing value.
// An empty callback is tested for, because calling an empty std::function throws.
void AddStorageUpdateDialog::open(QWidget* context, const WarehouseItem& item, StorageUpdateType type, Done done) {
    DialogService::showDialog(context, new AddStorageUpdateDialog(item, type),
                              [done](const QVariant& closed) { if (done) done(resultOf(closed)); }, false);
}

// Anything that is not a map with a true "success" gives nullopt: an invalid QVariant becomes an
// empty map, whose missing value reads as false. A map with success true, new_quantity 12.5 and
// stale false gives newQuantity 12.5 and stale false.
std::optional<AddStorageUpdateDialog::Result> AddStorageUpdateDialog::resultOf(const QVariant& closed) {
    const QVariantMap m = closed.toMap();
    if (!m.value(QStringLiteral("success")).toBool()) return std::nullopt;
    Result r;
    r.newQuantity = m.value(QStringLiteral("new_quantity")).toDouble();
    r.stale = m.value(QStringLiteral("stale")).toBool();
    return r;
}

// Switches flag, buttons and caption together. The captions repeat the constructor's titles, so a
// change to one must be made in both places.
void AddStorageUpdateDialog::setSubmitting(bool on) {
    submitting_ = on;
    close_->setEnabled(!on);
    submit_->setEnabled(!on);
    const bool adding = type_ == StorageUpdateType::increment;
    submit_->setText(on ? QStringLiteral("…") : (adding ? QStringLiteral("Add Stock") : QStringLiteral("Remove Stock")));
}

// Runs check, lock, post and close in that order. A rejected text returns before the lock, so the
// dialog stays usable and nothing is sent.
void AddStorageUpdateDialog::submit() {
    if (submitting_) return;
    if (auto problem = warehouse_calls::quantityProblem(quantity_->text(), type_, item_)) {
        showFieldSentence(quantity_, problem_, *problem);
        return;
    }
    problem_->hide();
    setSubmitting(true);
    const WarehouseContext ctx = WarehouseContext::of(this);
    // Reads the same text that quantityProblem() has just accepted; value_or(0) only supplies a
    // number should the text not parse.
    const double amount = warehouse_calls::typedQuantity(quantity_->text()).value_or(0);
    const auto body = warehouse_calls::storageUpdateBody(ctx.businessId, item_, type_, amount, notes_->toPlainText(),
                                                         &ctx.operatorParams);
    // The answer may arrive after the dialog is gone, so the callback holds a QPointer and tests
    // it before touching a member.
    QPointer<AddStorageUpdateDialog> self(this);
    const bool adding = type_ == StorageUpdateType::increment;
    // The fallback for an answer without a quantity. With 10 held and 5 added, such an answer
    // closes with new_quantity 10 and stale true; an answer of 15 closes with 15 and stale false.
    const double held = item_.quantity;
    // createKey_ belongs to the dialog, so a retry after a failure passes the same key object and
    // not a new one.
    warehouse_calls::postKeyed(this, warehouse_calls::kStorageCreatePath, body, createKey_, [self, adding, held](const ApiResponse& r) {
        if (!self) return;
        if (warehouse_calls::saved(r)) {
            const auto fresh = warehouse_calls::newQuantityOf(r);
            CommunicationServices::showSuccessToast(adding ? QStringLiteral("Stock added successfully")
                                                           : QStringLiteral("Stock removed successfully"));
            QVariantMap result{{QStringLiteral("success"), true},
                               {QStringLiteral("new_quantity"), fresh.value_or(held)},
                               {QStringLiteral("stale"), !fresh.has_value()}};
            // Clears only the flag; the buttons stay disabled while the dialog closes.
            self->submitting_ = false;
            NavigationService::pop(self, result);
            return;
        }
        // The typed amount and notes are kept, and unlocking lets the user press again.
        CommunicationServices::showErrorToast(warehouse_calls::storageFailureText(r));
        self->setSubmitting(false);
    });
}

}  // namespace app
