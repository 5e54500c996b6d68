/*
 * Runs the screen where the products of a stock transfer are collected, and the dialogs that ask
 * for a quantity, for existing batches or for a new batch. Search, scan and typed barcodes all
 * lead to _addBusinessPriceToSelection, which adds a line and opens the input that suits it. The
 * dialogs don't touch the selection: they pop a map with an "action", and the screen checks the
 * values again before it stores them. After a change to selection_ or loadingBatches_ the screen
 * calls rebuild, which draws the lines anew from that state. _submitSelection pops the set lines
 * as the result.
 */
#include "stock_transfer/ui/select_products_for_transfer_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "currency/currency_model.h"
#include "services_and_utils/ui/my_app.h"
#include "widgets/details_look.h"
#include "qr/ui/barcode_scanner_page.h"
#include "search/search_result.h"
#include "search/ui/search_utils.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/answer_reader.h"
#include "stock_transfer/stock_transfer_service.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "theming/icons.h"
#include "widgets/clear_layout.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace transferui;
using Json = nlohmann::ordered_json;

namespace select_products_for_transfer_view_cpp {

// Item roles of the batch picker's model, started above Qt::UserRole to stay clear of Qt's own.
// All four hold display text, and only kValue changes once the rows are built.
enum Role { kNumber = Qt::UserRole + 1, kAvail, kExpiry, kValue };

// Gives a dialog its rounded card and hands the card's layout back through column. Callers add
// their widgets to that layout and parent them to the returned card, not to the dialog, whose own
// layout holds nothing but the card.
QWidget* dialogCard(QWidget* dialog, QVBoxLayout** column, int width = 400) {
    dialog->setMinimumWidth(width);
    auto outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto card = look::plainCard(dialog);
    card->setRadius(16);
    outer->addWidget(card);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(20, 18, 20, 16);
    (*column)->setSpacing(10);
    return card;
}

QLineEdit* decimalField(const QString& placeholder, QWidget* parent, bool filtered = true) {
    auto f = new QLineEdit(parent);
    f->setPlaceholderText(placeholder);
    f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The pattern limits which characters can be typed, not whether they form a number: an empty
    // field or "1.2.3" still matches. The dialogs therefore read the text again through
    // readQuantity when confirmed.
    if (filtered) f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), f));
    return f;
}

QVariantMap action(const char* name) { return {{QStringLiteral("action"), QString::fromLatin1(name)}}; }

// Two lines of text at the left and the quantity field's box at the right;
// the box becomes a line edit when the row is edited.
class BatchRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Expects the row's rectangle after the 2-pixel inset at top and bottom, which both paint and
    // updateEditorGeometry apply. A 64-pixel row is then 60 high and its box 40 high, starting 12
    // pixels below the row's top. If the two callers passed different rectangles, the editor would
    // not sit on the painted box.
    static QRect fieldRect(const QRect& r) { return QRect(r.right() - 130, r.top() + 10, 120, r.height() - 20); }
    // The height of 64 is used again in the picker's constructor to work out the list's minimum
    // height, so the two must change together.
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override { return QSize(o.rect.width(), 64); }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The view paints its rows with one shared painter, so the pen, brush and font set here
        // have to be put back by restore before the next row.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = o.rect.adjusted(0, 2, 0, -2);
        p->setPen(QColor(0xE0, 0xE0, 0xE0));
        p->setBrush(o.palette.base());
        p->drawRoundedRect(r, 8, 8);
        QFont bold = o.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(o.palette.color(QPalette::Text));
        // The text ends 150 pixels from the right edge and the box starts 130 pixels from it,
        // which keeps a gap of 20 between them. The two lines of text then take the upper and
        // lower half of this rectangle.
        const QRect text = r.adjusted(12, 6, -150, -6);
        p->drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter, i.data(kNumber).toString());
        p->setFont(o.font);
        p->setPen(QColor::fromRgba(0xFF757575));
        QString sub = QStringLiteral("Avail: ") + i.data(kAvail).toString();
        if (!i.data(kExpiry).toString().isEmpty()) sub += QStringLiteral("   Expires: ") + i.data(kExpiry).toString();
        p->drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sub);
        const QRect field = fieldRect(r);
        p->setPen(QColor(0xBD, 0xBD, 0xBD));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(field, 6, 6);
        const QString value = i.data(kValue).toString();
        // With nothing typed, the box shows the available amount in grey, worded like the editor's
        // placeholder, so a row looks the same before and during editing.
        p->setPen(value.isEmpty() ? QColor(0x9E, 0x9E, 0x9E) : o.palette.color(QPalette::Text));
        p->drawText(field.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    value.isEmpty() ? QStringLiteral("Max: ") + i.data(kAvail).toString() : value);
        p->restore();
    }
    // The editor has no validator, so any text can be typed. It is judged when the dialog is
    // confirmed, where unreadable text counts as 0.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override {
        auto e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("batchQuantityEditor"));
        e->setPlaceholderText(QStringLiteral("Max: ") + i.data(kAvail).toString());
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        // The cast relies on createEditor making a QLineEdit for every row. If another kind of
        // editor is added there, this method and setModelData must change with it.
        static_cast<QLineEdit*>(editor)->setText(i.data(kValue).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        // Stores the text as typed and under kValue, the role that paint and valueText read. The
        // base class would write to the model's edit role instead, and the typed amount would not
        // be seen.
        m->setData(i, static_cast<QLineEdit*>(editor)->text(), kValue);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& o, const QModelIndex&) const override {
        editor->setGeometry(fieldRect(o.rect.adjusted(0, 2, 0, -2)));
    }
};

}  // namespace select_products_for_transfer_view_cpp

using namespace select_products_for_transfer_view_cpp;

// ---------------------------------------------------------------- batch picker

TransferBatchPickerDialog::TransferBatchPickerDialog(QList<AvailableTransferBatch> batches, const QString& title,
                                                     const std::vector<Json>& current, QWidget* parent)
    : QWidget(parent), batches_(std::move(batches)) {
    // model_ and list_ are created only when there are batches, so the methods below test them
    // before use. Without batches the dialog shows a notice and its two buttons, and Confirm
    // answers with an empty set of values.
    setObjectName(QStringLiteral("transferBatchPicker"));
    QVBoxLayout* column = nullptr;
    auto card = dialogCard(this, &column, 440);
    column->addWidget(look::text(title, 13, 700, QColor(), card));
    if (batches_.isEmpty()) {
        auto none = look::text(QStringLiteral("No batches available"), 10, 400, look::argb(look::kTextGrey), card);
        none->setObjectName(QStringLiteral("noBatchesAvailable"));
        column->addWidget(none);
    } else {
        model_ = new QStandardItemModel(this);
        QList<QStandardItem*> rows;
        rows.reserve(batches_.size());
        // Rows are appended in the order of batches_, so row i belongs to batches_[i]. values and
        // confirm depend on this, and sorting or filtering the model would assign quantities to
        // the wrong batch.
        for (const AvailableTransferBatch& b : batches_) {
            auto item = new QStandardItem;
            item->setData(b.batchNumber.value_or(QStringLiteral("Unknown Batch")), kNumber);
            item->setData(realToText(b.quantityRemaining.value_or(0)), kAvail);
            item->setData(b.expiryDate.value_or(QString()), kExpiry);
            QString value;
            for (const Json& o : current) {
                const auto id = o.find("inventory_batch_id");
                // Finds the quantity chosen earlier for this batch, so that opening the picker
                // again continues from it. If current holds batch 7 with quantity 3, the row of
                // batch 7 starts with that amount and the others start empty. The type tests come
                // before get, which throws on a value of the wrong kind.
                if (b.id && id != o.end() && id->is_number_integer() && id->get<int64_t>() == *b.id) {
                    const auto q = o.find("quantity");
                    if (q != o.end() && q->is_number()) value = realToText(q->get<double>());
                }
            }
            item->setData(value, kValue);
            rows << item;
        }
        for (QStandardItem* item : rows) model_->appendRow(item);
        list_ = new QListView(card);
        list_->setObjectName(QStringLiteral("batchPickerList"));
        list_->setModel(model_);
        list_->setItemDelegate(new BatchRowDelegate(list_));
        list_->setUniformItemSizes(true);
        // Lets a row open its editor on a single click or when it becomes the current one, so the
        // painted box behaves like a real field.
        list_->setEditTriggers(QAbstractItemView::AllEditTriggers);
        list_->setFrameShape(QFrame::NoFrame);
        // Makes room for up to five rows before the list has to scroll: two batches give 2 * 64 +
        // 8 = 136 pixels, and eight give the same 328 as five.
        list_->setMinimumHeight(std::min(int(batches_.size()), 5) * 64 + 8);
        column->addWidget(list_, 1);
    }
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto no = look::outlinedButton(words("cancel", "Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
    no->setObjectName(QStringLiteral("batchPickerCancel"));
    auto yes = look::filledButton(words("confirm", "Confirm"), icons::Glyph::Check, rgb(kBrand), card);
    yes->setObjectName(QStringLiteral("batchPickerConfirm"));
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    connect(no, &QPushButton::clicked, this, &TransferBatchPickerDialog::cancel);
    connect(yes, &QPushButton::clicked, this, &TransferBatchPickerDialog::confirm);
}

int TransferBatchPickerDialog::rowCount() const { return model_ ? model_->rowCount() : 0; }

void TransferBatchPickerDialog::setValueText(int row, const QString& text) {
    // A row out of range, or a dialog without batches, is ignored.
    if (model_ && row >= 0 && row < model_->rowCount()) model_->setData(model_->index(row, 0), text, kValue);
}

QString TransferBatchPickerDialog::valueText(int row) const {
    // Answers with empty text when there is no such row, which values then reads as 0.
    return model_ && row >= 0 && row < model_->rowCount() ? model_->index(row, 0).data(kValue).toString() : QString();
}

// Maps each batch id to its typed amount, with 0 for empty or unreadable text. Batches without an
// id are left out, since nothing could name them in the answer, and pickBatches passes over them
// as well.
QHash<int64_t, double> TransferBatchPickerDialog::values() const {
    QHash<int64_t, double> out;
    for (int i = 0; i < batches_.size(); ++i)
        if (batches_[i].id) out.insert(*batches_[i].id, transfer_input::readQuantity(valueText(i)).value_or(0));
    return out;
}

void TransferBatchPickerDialog::confirm() {
    // A field still being typed in counts as typed.
    if (list_) {
        // For the current row, indexWidget returns the editor if one is open. Its text may not
        // have reached the model yet, and values reads only the model, so it is written there
        // first.
        const QModelIndex current = list_->currentIndex();
        if (QWidget* editor = current.isValid() ? list_->indexWidget(current) : nullptr)
            list_->itemDelegate()->setModelData(editor, model_, current);
    }
    // The pick is made here only to find an error while the dialog is still open. Its list is not
    // sent: the answer carries the typed texts, and the screen makes the pick again from them.
    const auto picked = transfer_input::pickBatches(batches_, values());
    if (const QString* error = std::get_if<QString>(&picked)) {
        CommunicationServices::showErrorToast(*error);
        return;
    }
    QVariantMap values;
    // Keys of a QVariantMap are strings, so batch 42 travels as "42" and the screen turns it back
    // with toLongLong. Batches left empty are sent too and drop out in the later pick.
    for (int i = 0; i < batches_.size(); ++i)
        if (batches_[i].id) values.insert(QString::number(*batches_[i].id), valueText(i));
    QVariantMap answer = action("confirm");
    answer.insert(QStringLiteral("values"), values);
    NavigationService::pop(this, answer);
}

void TransferBatchPickerDialog::cancel() { NavigationService::pop(this, action("cancel")); }

// ------------------------------------------------------------ quantity dialog

TransferQuantityDialog::TransferQuantityDialog(const TransferProductSelection& line, bool fromSupplier, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("transferQuantityDialog"));
    QVBoxLayout* column = nullptr;
    auto card = dialogCard(this, &column);
    column->addWidget(look::text(words("enterQuantity", "Enter quantity"), 13, 700, QColor(), card));
    column->addWidget(look::text(line.product.productName.value_or(QString()), 11, 700, QColor(), card));
    // The available stock is shown only when the goods come from the sender's own listing; for a
    // supplier the line is left out.
    if (!fromSupplier)
        column->addWidget(look::text(words("availableStock", "Available stock") + QStringLiteral(": ") +
                                         realToText(line.product.availableQuantity.value_or(0)),
                                     10, 400, look::argb(look::kTextGrey), card));
    field_ = decimalField(words("enterQuantity", "Enter quantity"), card);
    field_->setObjectName(QStringLiteral("transferQuantityField"));
    // A quantity of 0 means the line has not been set, so the field stays empty and shows its
    // placeholder.
    if (line.quantity > 0) field_->setText(realToText(line.quantity));
    column->addWidget(field_);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto no = look::outlinedButton(words("cancel", "Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
    auto yes = look::filledButton(words("confirm", "Confirm"), icons::Glyph::Check, rgb(kBrand), card);
    yes->setObjectName(QStringLiteral("quantityConfirm"));
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    connect(no, &QPushButton::clicked, this, &TransferQuantityDialog::cancel);
    connect(yes, &QPushButton::clicked, this, &TransferQuantityDialog::confirm);
    connect(field_, &QLineEdit::returnPressed, this, &TransferQuantityDialog::confirm);
    // The dialog is not on screen while its constructor runs, so the focus is asked for on the
    // next turn of the event loop. With field_ as the timer's context, the call is dropped if the
    // field is destroyed first.
    QTimer::singleShot(0, field_, [f = field_] { f->setFocus(); });
}

void TransferQuantityDialog::confirm() {
    const double q = transfer_input::readQuantity(field_->text()).value_or(0);
    // Empty and unreadable text have become 0 by now, so this one test refuses them together with
    // zero and negative amounts. Returning before the pop keeps the dialog open for another try.
    if (!(q > 0)) {
        CommunicationServices::showErrorToast(words("enterQuantity", "Enter quantity"));
        return;
    }
    QVariantMap answer = action("confirm");
    answer.insert(QStringLiteral("quantity"), q);
    NavigationService::pop(this, answer);
}

void TransferQuantityDialog::cancel() { NavigationService::pop(this, action("cancel")); }

// ------------------------------------------------------------- new batch form

NewTransferBatchForm::NewTransferBatchForm(const TransferProductSelection& line, const QString& currencyCode, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("newTransferBatchForm"));
    QVBoxLayout* column = nullptr;
    auto card = dialogCard(this, &column, 420);
    column->addWidget(look::text(words("addBatch", "Add Batch"), 13, 700, QColor(), card));
    column->addWidget(look::text(line.product.productName.value_or(QString()), 11, 700, QColor(), card));
    column->addWidget(look::text(words("batchNumber", "Batch number"), 9, 600, look::argb(look::kTextGrey), card));
    number_ = new QLineEdit(card);
    number_->setObjectName(QStringLiteral("newBatchNumber"));
    column->addWidget(number_);
    column->addWidget(look::text(words("enterQuantity", "Enter quantity"), 9, 600, look::argb(look::kTextGrey), card));
    quantity_ = decimalField(QString(), card);
    quantity_->setObjectName(QStringLiteral("newBatchQuantity"));
    column->addWidget(quantity_);
    column->addWidget(look::text(words("costPrice", "Cost price") + (currencyCode.isEmpty() ? QString() : QStringLiteral(" ") + currencyCode),
                                 9, 600, look::argb(look::kTextGrey), card));
    cost_ = decimalField(QString(), card);
    cost_->setObjectName(QStringLiteral("newBatchCost"));
    column->addWidget(cost_);
    // Captures by reference because it runs only inside this constructor. The click handler it
    // connects lives longer, so that one takes expiry by value; a reference to it would dangle at
    // the first click.
    auto dateRow = [&](const QString& label, QPushButton** button, bool expiry) {
        auto row = new QHBoxLayout;
        row->addWidget(look::text(label, 10, 400, QColor(), card));
        row->addStretch(1);
        *button = look::outlinedButton(QStringLiteral("Not set"), icons::Glyph::Clock, rgb(kBrand), card);
        (*button)->setObjectName(expiry ? QStringLiteral("expiryDateButton") : QStringLiteral("manufactureDateButton"));
        connect(*button, &QPushButton::clicked, this, [this, expiry] { pickDate(expiry); });
        row->addWidget(*button);
        column->addLayout(row);
    };
    dateRow(words("expiryDate", "Expiry date"), &expiryButton_, true);
    dateRow(words("manufactureDate", "Manufacture date"), &manufactureButton_, false);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto no = look::outlinedButton(words("cancel", "Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
    auto yes = look::filledButton(words("addBatch", "Add Batch"), icons::Glyph::Plus, rgb(kBrand), card);
    yes->setObjectName(QStringLiteral("newBatchAdd"));
    buttons->addWidget(no);
    buttons->addWidget(yes);
    column->addLayout(buttons);
    connect(no, &QPushButton::clicked, this, &NewTransferBatchForm::cancel);
    connect(yes, &QPushButton::clicked, this, &NewTransferBatchForm::add);
}

// Both setters store the date and then redraw, so the buttons show the dates that add will send.
// pickDate goes through them as well, after it has checked the range.
void NewTransferBatchForm::setExpiryDate(const QDate& d) {
    expiry_ = d;
    drawDates();
}

void NewTransferBatchForm::setManufactureDate(const QDate& d) {
    manufacture_ = d;
    drawDates();
}

void NewTransferBatchForm::drawDates() {
    expiryButton_->setText(expiry_ ? expiry_->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Not set"));
    manufactureButton_->setText(manufacture_ ? manufacture_->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Not set"));
}

void NewTransferBatchForm::pickDate(bool expiry) {
    // Relative to today in local time, when the picker opens.
    const QDate today = QDate::currentDate();
    // An expiry date can lie from today up to 3650 days ahead, and the calendar opens 365 days
    // ahead. A manufacture date can lie from the start of 2000 up to today, and the calendar opens
    // on today.
    const auto range = expiry ? transfer_input::expiryBounds(today) : transfer_input::manufactureBounds(today);
    auto picker = new QWidget;
    picker->setObjectName(QStringLiteral("transferDatePicker"));
    auto column = new QVBoxLayout(picker);
    auto calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("transferCalendar"));
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(range.initial);
    column->addWidget(calendar);
    auto ok = look::filledButton(QStringLiteral("OK"), icons::Glyph::Check, rgb(kBrand), picker);
    column->addWidget(ok);
    // There are two ways to choose: OK takes the selected day, while a double click or Enter on a
    // day activates it and closes the picker at once.
    connect(ok, &QPushButton::clicked, picker, [picker, calendar] { NavigationService::pop(picker, calendar->selectedDate()); });
    connect(calendar, &QCalendarWidget::activated, picker, [picker](const QDate& d) { NavigationService::pop(picker, d); });
    // The form can be closed before the picker answers. The QPointer then turns null and the
    // answer is dropped, where a plain this would point to a destroyed form.
    QPointer<NewTransferBatchForm> self(this);
    DialogService::showDialog(this, picker, [self, expiry, range](const QVariant& r) {
        // A picker closed without a choice gives an empty QVariant, which does not convert to a
        // date, so the earlier date stays.
        if (!self || !r.canConvert<QDate>()) return;
        const QDate d = r.toDate();
        // Checked against the range captured when the picker opened, so a picker left open past
        // midnight still accepts the days it offered.
        if (!d.isValid() || d < range.first || d > range.last) return;
        if (expiry) self->setExpiryDate(d);
        else self->setManufactureDate(d);
    });
}

void NewTransferBatchForm::add() {
    // The values are matched to the struct by position. The first three are all strings, so
    // swapping two of them, or reordering the fields of NewBatchInput, would still compile and
    // would mix up number, quantity and cost.
    transfer_input::NewBatchInput in{number_->text(), quantity_->text(), cost_->text(), expiry_, manufacture_};
    // Only the error is used here, to keep the form open with what was typed. The batch itself is
    // built again by the screen from the texts and dates in the answer.
    const auto made = transfer_input::newBatch(in);
    if (const QString* error = std::get_if<QString>(&made)) {
        CommunicationServices::showErrorToast(*error);
        return;
    }
    QVariantMap answer = action("add");
    answer.insert(QStringLiteral("batch_number"), in.batchNumber);
    answer.insert(QStringLiteral("quantity"), in.quantity);
    answer.insert(QStringLiteral("cost_price"), in.costPrice);
    // The date keys are present only when a date was picked. The screen tests for the key, so an
    // absent one means no date rather than an invalid one.
    if (expiry_) answer.insert(QStringLiteral("expiry_date"), *expiry_);
    if (manufacture_) answer.insert(QStringLiteral("manufacture_date"), *manufacture_);
    NavigationService::pop(this, answer);
}

void NewTransferBatchForm::cancel() { NavigationService::pop(this, action("cancel")); }

// --------------------------------------------------------------------- screen

SelectProductsForTransferView::SelectProductsForTransferView(int64_t businessId, bool fromSupplier,
                                                             std::optional<AvailableTransferProduct> initial, QWidget* parent)
    : QWidget(parent), businessId_(businessId), fromSupplier_(fromSupplier), initial_(std::move(initial)) {
    setObjectName(QStringLiteral("selectProductsForTransferView"));
    setAutoFillBackground(true);
    // Added before the rebuild at the end of the constructor, so the given product is already
    // listed when the screen first appears. Its input opens later, in showEvent.
    if (initial_) selection_.add(*initial_);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chip_ = look::text(QString(), 9, 700, Qt::white, this);
    chip_->setObjectName(QStringLiteral("setLinesChip"));
    chip_->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:10px;padding:2px 9px;}").arg(look::css(rgb(kBrand))));
    BackBar::Options bar;
    bar.title = words("selectProductsToTransfer", "Select products to transfer");
    bar.trailing = chip_;
    column->addWidget(new BackBar(bar, this));

    auto search = new QWidget(this);
    auto sl = new QVBoxLayout(search);
    sl->setContentsMargins(16, 8, 16, 8);
    auto buttons = new QHBoxLayout;
    auto searchButton = look::outlinedButton(words("search", "Search"), icons::Glyph::Search, rgb(kBrand), search);
    searchButton->setObjectName(QStringLiteral("transferSearchButton"));
    auto scanButton = look::outlinedButton(words("scan", "Scan"), icons::Glyph::QrScanner, rgb(kBrand), search);
    scanButton->setObjectName(QStringLiteral("transferScanButton"));
    buttons->addWidget(searchButton, 1);
    buttons->addWidget(scanButton, 1);
    sl->addLayout(buttons);
    auto codeRow = new QHBoxLayout;
    barcode_ = new QLineEdit(search);
    barcode_->setObjectName(QStringLiteral("transferBarcodeField"));
    barcode_->setPlaceholderText(QStringLiteral("Type barcode and press search..."));
    barcode_->addAction(icons::icon(icons::Glyph::Barcode, look::argb(look::kTextGrey), 18), QLineEdit::LeadingPosition);
    codeRow->addWidget(barcode_, 1);
    auto go = new QToolButton(search);
    go->setObjectName(QStringLiteral("transferBarcodeGo"));
    go->setIcon(icons::icon(icons::Glyph::Search, Qt::white, 20));
    go->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:8px;padding:6px;}").arg(look::css(rgb(kBrand))));
    codeRow->addWidget(go);
    sl->addLayout(codeRow);
    column->addWidget(search);
    column->addWidget(divider(this));
    connect(searchButton, &QPushButton::clicked, this, &SelectProductsForTransferView::_searchProduct);
    connect(scanButton, &QPushButton::clicked, this, &SelectProductsForTransferView::_scanProduct);
    connect(go, &QToolButton::clicked, this, &SelectProductsForTransferView::_submitBarcode);
    connect(barcode_, &QLineEdit::returnPressed, this, &SelectProductsForTransferView::_submitBarcode);

    busyCue_ = new QWidget(this);
    busyCue_->setObjectName(QStringLiteral("loadingBatchesCue"));
    auto bl = new QHBoxLayout(busyCue_);
    bl->setContentsMargins(16, 6, 16, 6);
    bl->addWidget(new CircularSpinner(16, 2, rgb(kBrand), busyCue_));
    bl->addWidget(look::text(QStringLiteral("Loading batches..."), 9, 400, look::argb(look::kTextGrey), busyCue_), 1);
    busyCue_->hide();
    column->addWidget(busyCue_);

    auto scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("transferLinesScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    linesHolder_ = new QWidget;
    lines_ = new QVBoxLayout(linesHolder_);
    lines_->setContentsMargins(16, 12, 16, 12);
    lines_->setSpacing(10);
    scroll->setWidget(linesHolder_);
    column->addWidget(scroll, 1);

    auto bottom = new QWidget(this);
    auto bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(16, 8, 16, 14);
    confirm_ = look::filledButton(words("confirmTransfer", "Confirm Transfer"), icons::Glyph::Check, rgb(kBrand), bottom);
    confirm_->setObjectName(QStringLiteral("confirmTransferButton"));
    confirm_->setMinimumHeight(46);
    bh->addWidget(confirm_);
    connect(confirm_, &QPushButton::clicked, this, &SelectProductsForTransferView::_submitSelection);
    column->addWidget(bottom);
    // Has to come last: rebuild uses chip_, confirm_, busyCue_, linesHolder_ and lines_, which
    // must all exist by then.
    rebuild();
}

void SelectProductsForTransferView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again, so the flag makes sure the input for
    // the initial product opens once only.
    if (initial_ && !initialOpened_) {
        initialOpened_ = true;
        const int64_t id = initial_->businessPriceId;
        QPointer<SelectProductsForTransferView> self(this);
        // Waits for the next turn of the event loop, so that the screen has finished this show
        // event before a dialog is opened over it.
        QTimer::singleShot(0, this, [self, id] {
            if (self) self->openInput(id);
        });
    }
}

// Clears the list of lines and builds it again from selection_, so no card has to be kept in step
// with its line. It must follow each change to selection_ or loadingBatches_, as nothing else
// updates the cards, the count, the busy cue or the bottom bar.
void SelectProductsForTransferView::rebuild() {
    widgets::clearLayout(lines_);
    // Counts only lines with a quantity: with three lines of which one is set, the chip shows 1.
    // At 0 the chip and the Confirm bar are both hidden.
    const int set = selection_.setCount();
    chip_->setText(QString::number(set));
    chip_->setVisible(set > 0);
    // Hides the whole bottom bar, which is the button's parent, so its margins don't leave an
    // empty strip below the list.
    confirm_->parentWidget()->setVisible(set > 0);
    busyCue_->setVisible(loadingBatches_);
    if (selection_.isEmpty()) {
        auto empty = new QWidget(linesHolder_);
        empty->setObjectName(QStringLiteral("noTransferLines"));
        auto el = new QVBoxLayout(empty);
        el->setContentsMargins(0, 48, 0, 0);
        auto badge = look::tintedCard(rgb(kBrand), 0.1, 0.0, empty);
        badge->setRadius(48);
        badge->setFixedSize(96, 96);
        auto bl = new QVBoxLayout(badge);
        bl->addWidget(look::iconLabel(icons::Glyph::Package, rgb(kBrand), 44, badge), 0, Qt::AlignCenter);
        el->addWidget(badge, 0, Qt::AlignCenter);
        auto t = look::text(QStringLiteral("Search or scan to add products"), 12, 700, QColor(), empty);
        t->setAlignment(Qt::AlignCenter);
        el->addWidget(t);
        auto s = look::text(QStringLiteral("Use the search button or scan a barcode to find products"), 10, 400,
                            look::argb(look::kTextGrey), empty);
        s->setAlignment(Qt::AlignCenter);
        s->setWordWrap(true);
        el->addWidget(s);
        lines_->addWidget(empty);
        lines_->addStretch(1);
        return;
    }
    QPointer<SelectProductsForTransferView> self(this);
    for (const TransferProductSelection& line : selection_.lines()) {
        // The click handlers capture the id and not the line, because lines can be added or
        // removed before a click comes. openInput and _removeProduct look the id up again and do
        // nothing harmful when it is gone.
        const int64_t id = line.product.businessPriceId;
        auto card = look::plainCard(linesHolder_);
        card->setObjectName(QStringLiteral("transferLineCard"));
        card->setProperty("businessPriceId", qlonglong(id));
        card->setRadius(12);
        card->setBorder(line.isSet() ? rgb(kBrand) : QColor(0xE0, 0xE0, 0xE0), line.isSet() ? 2 : 1);
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 8, 10);
        h->setSpacing(10);
        h->addWidget(look::productThumb(line.product.images && !line.product.images->isEmpty()
                                            ? std::optional<QString>(line.product.images->first()) : std::nullopt,
                                        50, 8, 24, card));
        auto texts = new QVBoxLayout;
        texts->addWidget(look::text(line.product.productName.value_or(QStringLiteral("Unknown")), 11, 700, QColor(), card));
        auto status = look::text(line.statusText(), 9, line.isSet() ? 600 : 400,
                                 line.isSet() ? rgb(kBrand) : look::argb(look::kGrey), card);
        status->setObjectName(QStringLiteral("lineStatus"));
        texts->addWidget(status);
        h->addLayout(texts, 1);
        auto edit = new QToolButton(card);
        edit->setObjectName(QStringLiteral("editLineButton"));
        edit->setAutoRaise(true);
        edit->setToolTip(words("enterQuantity", "Enter quantity"));
        edit->setIcon(icons::icon(icons::Glyph::Edit, rgb(kBrand), 20));
        // Editing is blocked while batches load, but removing is not. That is why the code that
        // receives the batches has to check that the line still exists.
        edit->setEnabled(!loadingBatches_);
        connect(edit, &QToolButton::clicked, this, [self, id] { if (self) self->openInput(id); });
        h->addWidget(edit);
        auto remove = new QToolButton(card);
        remove->setObjectName(QStringLiteral("removeLineButton"));
        remove->setAutoRaise(true);
        remove->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kRed), 20));
        connect(remove, &QToolButton::clicked, this, [self, id] { if (self) self->_removeProduct(id); });
        h->addWidget(remove);
        lines_->addWidget(card);
    }
    // Takes up the space left over, so that a few cards stay at the top at their own height.
    lines_->addStretch(1);
}

// Chooses the input by the product's batch tracking; a listing that doesn't say whether it is
// tracked counts as untracked and gets the plain quantity dialog.
void SelectProductsForTransferView::openInput(int64_t id) {
    TransferProductSelection* line = selection_.line(id);
    if (!line) return;
    if (line->product.batchTracked()) _showBatchInput(id);
    else _showQuantityInput(id);
}

void SelectProductsForTransferView::_addBusinessPriceToSelection(const BusinessPrice& listing) {
    const auto product = AvailableTransferProduct::fromBusinessPrice(listing);
    if (!product) return;
    // Adding the same product again therefore makes no second line; the call below opens the input
    // of the existing one, with its earlier quantity or batches kept.
    selection_.add(*product);  // a line already there stays as it is
    rebuild();
    openInput(product->businessPriceId);
}

// Asks the server which listing a code belongs to and, when it finds one, adds it and opens its
// input. The answer can arrive after the screen has closed, so the handler tests self before
// anything else.
void SelectProductsForTransferView::_processBarcode(const QString& code) {
    Json body = Json::object();
    body["barcode"] = code.toStdString();
    body["business_id"] = businessId_;
    QPointer<SelectProductsForTransferView> self(this);
    ApiService(this).post(QStringLiteral("products/identify_barcode"), body, [self](const ApiResponse& r) {
        if (!self) return;
        const QString notFound = words("productNotFound", "Product not found");
        const QString failed = words("errorIdentifyingProduct", "Error identifying product") + QStringLiteral(": ");
        // Only a 404 says the code is unknown; a refusal is shown as itself.
        const AnswerReader answer = AnswerReader::record(r);
        if (answer.notFound()) return CommunicationServices::showErrorToast(notFound);
        if (!answer.ok()) return CommunicationServices::showErrorToast(failed + answer.errorText());
        const auto it = answer.value().find("business_price");
        // A successful answer can also lack the listing: a missing or null "business_price" gives
        // the same message as an unknown code.
        if (it == answer.value().end() || it->is_null()) return CommunicationServices::showErrorToast(notFound);
        QString why;
        // fromJson is called only on an object, and why receives its reason for refusing. For a
        // value such as 5 it is not called, why stays empty, and the text below names the problem
        // instead.
        const auto listing = it->is_object() ? BusinessPrice::fromJson(*it, &why) : std::nullopt;
        if (!listing) {
            if (why.isEmpty()) why = QStringLiteral("\"business_price\" is not an object");
            return CommunicationServices::showErrorToast(failed + why);
        }
        self->_addBusinessPriceToSelection(*listing);
    });
}

void SelectProductsForTransferView::_submitBarcode() {
    // The code is copied out before the field is cleared, so clearing it for the next entry loses
    // nothing. Blank input sends no request.
    const QString code = barcode_->text().trimmed();
    if (code.isEmpty()) return;
    barcode_->clear();
    barcode_->clearFocus();
    _processBarcode(code);
}

void SelectProductsForTransferView::_scanProduct() {
    QPointer<SelectProductsForTransferView> self(this);
    BarcodeScannerPage::open(this, words("scan", "Scan"), [self](const std::optional<QString>& code) {
        // A scanner closed without a code leaves the selection as it was; a scanned code follows
        // the same path as a typed one.
        if (self && code) self->_processBarcode(*code);
    });
}

void SelectProductsForTransferView::_searchProduct() {
    QPointer<SelectProductsForTransferView> self(this);
    openSearchPageForSelection(this, {QStringLiteral("business_price")}, [self](std::optional<SearchResult> hit) {
        if (!self || !hit) return;
        // The hit's raw JSON is read as a listing and joins the path that barcodes take, so a
        // found product also gets its input opened at once.
        if (const auto listing = BusinessPrice::fromJson(hit->raw())) self->_addBusinessPriceToSelection(*listing);
    });
}

void SelectProductsForTransferView::_showQuantityInput(int64_t id) {
    TransferProductSelection* line = selection_.line(id);
    if (!line) return;
    QPointer<SelectProductsForTransferView> self(this);
    // A copy goes to the dialog because the pointer leads into selection_, which may change while
    // the question is open.
    const TransferProductSelection copy = *line;
    const bool fromSupplier = fromSupplier_;
    DialogService::ask(
        this, {QString::fromLatin1(kQuantityQuestion), words("enterQuantity", "Enter quantity"), copy.product.productName.value_or(QString())},
        [self, copy, fromSupplier](DialogService::Completion answer) {
            // The question must be completed even when the screen is gone. An invalid QVariant
            // does this, and the answer handler below treats it as no answer.
            if (!self) return answer(QVariant());
            DialogService::showDialog(self, new TransferQuantityDialog(copy, fromSupplier), answer, true);
        },
        [self, id](const QVariant& answer) {
            if (!self || !answer.isValid()) return;  // tapped beside it: the line stays
            const QVariantMap m = answer.toMap();
            const QString what = m.value(QStringLiteral("action")).toString();
            // Cancel differs from closing the dialog by tapping beside it: it takes the line out
            // of the selection.
            if (what == QLatin1String("cancel")) return self->_removeProduct(id);
            const double q = transfer_input::readQuantity(m.value(QStringLiteral("quantity")).toString()).value_or(0);
            // Looked up again by id, since the line may have been removed while the dialog was
            // open and an older pointer could be stale.
            TransferProductSelection* l = self->selection_.line(id);
            if (!l) return;
            if (!(q > 0)) return CommunicationServices::showErrorToast(words("enterQuantity", "Enter quantity"));
            // Replaces the amount and does not add to it: 4 followed by 6 leaves 6.
            l->quantity = q;
            self->rebuild();
        });
}

// For a supplier the batches are described by hand in the new batch form. Otherwise they are
// chosen from those the service reports for the listing.
void SelectProductsForTransferView::_showBatchInput(int64_t id) {
    if (!selection_.contains(id)) return;
    if (fromSupplier_) _showNewBatchForm(id);
    else _showBatchPicker(id);
}

void SelectProductsForTransferView::_showBatchPicker(int64_t id) {
    // The flag allows one read at a time. The rebuild after setting it shows the busy cue and
    // turns off the edit buttons.
    if (!selection_.contains(id) || loadingBatches_) return;
    loadingBatches_ = true;
    rebuild();
    QPointer<SelectProductsForTransferView> self(this);
    StockTransferService::instance().getAvailableBatches(this, id, [self, id](QList<AvailableTransferBatch> batches,
                                                                              const QString& error) {
        if (!self) return;
        // Reset before the error is looked at, so that a failed read also ends the busy cue and
        // makes the lines editable again.
        self->loadingBatches_ = false;
        self->rebuild();
        // A failed read offers no batches to pick from: the line stays to try again.
        if (!error.isEmpty()) return CommunicationServices::showErrorToast(error);
        // The remove button still works during the read, so the line may be gone; then there is
        // nothing to ask about.
        TransferProductSelection* line = self->selection_.line(id);
        if (!line) return;
        const QString title = line->product.productName.value_or(QString());
        // Copied so the picker can start from the earlier choice, whatever happens to the line
        // while it is open.
        const std::vector<Json> current = line->batches;
        DialogService::ask(
            self, {QString::fromLatin1(kBatchPickerQuestion), title, QString()},
            [self, batches, title, current](DialogService::Completion answer) {
                if (!self) return answer(QVariant());
                DialogService::showDialog(self, new TransferBatchPickerDialog(batches, title, current), answer, true);
            },
            [self, id, batches](const QVariant& answer) {
                if (!self || !answer.isValid()) return;
                const QVariantMap m = answer.toMap();
                if (m.value(QStringLiteral("action")).toString() == QLatin1String("cancel")) return self->_removeProduct(id);
                // Rebuilds the map that the dialog checked, from its texts. For batches 7 and 9
                // with "3" and an empty text this gives 7 to 3 and 9 to 0, so one batch is picked
                // and the line's quantity becomes 3.
                QHash<int64_t, double> values;
                const QVariantMap typed = m.value(QStringLiteral("values")).toMap();
                for (auto it = typed.begin(); it != typed.end(); ++it)
                    values.insert(it.key().toLongLong(), transfer_input::readQuantity(it.value().toString()).value_or(0));
                // Checked against the same batches the dialog offered, as they were when the read
                // came back.
                const auto picked = transfer_input::pickBatches(batches, values);
                if (const QString* error = std::get_if<QString>(&picked)) return CommunicationServices::showErrorToast(*error);
                const auto& list = std::get<std::vector<Json>>(picked);
                // Confirming with no amount above 0 means that nothing of this product is to be
                // sent, so the line goes.
                if (list.empty()) return self->_removeProduct(id);
                TransferProductSelection* l = self->selection_.line(id);
                if (!l) return;
                // The picker shows every batch with its earlier amount, so its result is the full
                // choice and replaces the old list. The quantity has to be set with it, because
                // isSet and statusText read the quantity and don't add up the batches.
                l->batches = list;
                l->quantity = TransferProductSelection::batchTotal(list);
                self->rebuild();
            });
    });
}

void SelectProductsForTransferView::_showNewBatchForm(int64_t id) {
    TransferProductSelection* line = selection_.line(id);
    if (!line) return;
    // Stays empty when there is no current business or it has no currency; the form's cost label
    // then shows no code.
    QString currency;
    if (MyApp* root = MyApp::of(this))
        if (auto* entities = root->holder<EntityManagement>())
            if (auto b = entities->getCurrentBusiness(); b && b->currency) currency = b->currency->code;
    const TransferProductSelection copy = *line;
    QPointer<SelectProductsForTransferView> self(this);
    DialogService::ask(
        this, {QString::fromLatin1(kNewBatchQuestion), words("addBatch", "Add Batch"), copy.product.productName.value_or(QString())},
        [self, copy, currency](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            DialogService::showDialog(self, new NewTransferBatchForm(copy, currency), answer, true);
        },
        [self, id](const QVariant& answer) {
            if (!self || !answer.isValid()) return;
            const QVariantMap m = answer.toMap();
            if (m.value(QStringLiteral("action")).toString() == QLatin1String("cancel")) return self->_removeProduct(id);
            transfer_input::NewBatchInput in;
            in.batchNumber = m.value(QStringLiteral("batch_number")).toString();
            in.quantity = m.value(QStringLiteral("quantity")).toString();
            in.costPrice = m.value(QStringLiteral("cost_price")).toString();
            // Tested by key so that a missing date stays unset. Calling toDate on a missing entry
            // would store an invalid date, and newBatch would take it for a given one.
            if (m.contains(QStringLiteral("expiry_date"))) in.expiryDate = m.value(QStringLiteral("expiry_date")).toDate();
            if (m.contains(QStringLiteral("manufacture_date"))) in.manufactureDate = m.value(QStringLiteral("manufacture_date")).toDate();
            const auto made = transfer_input::newBatch(in);
            if (const QString* error = std::get_if<QString>(&made)) return CommunicationServices::showErrorToast(*error);
            TransferProductSelection* l = self->selection_.line(id);
            if (!l) return;
            const Json& batch = std::get<Json>(made);
            // Each confirmed form adds one more batch, unlike the picker, which replaces the list.
            // A batch of 5 followed by one of 3 leaves two batches and a quantity of 8.
            l->batches.push_back(batch);
            // Read without a test because newBatch writes a numeric "quantity" into every batch it
            // returns; on a const object, operator[] requires that the key exists.
            l->quantity += batch["quantity"].get<double>();
            self->rebuild();
        });
}

void SelectProductsForTransferView::_removeProduct(int64_t id) {
    // An id that is no longer listed is ignored by remove, so a late answer can call this without
    // checking first.
    selection_.remove(id);
    rebuild();
}

void SelectProductsForTransferView::_submitSelection() {
    // These are copies of the lines with a quantity above 0; lines that were added but not set are
    // left behind without a message.
    const QList<TransferProductSelection> set = selection_.setLines();
    if (set.isEmpty()) {
        CommunicationServices::showErrorToast(words("noProductsSelected", "No products selected"));
        return;
    }
    // The result travels as a QList of TransferProductSelection inside the QVariant, so the opener
    // has to take it out as exactly that type.
    NavigationService::pop(this, QVariant::fromValue(set));
}

}  // namespace app
