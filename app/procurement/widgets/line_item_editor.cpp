/*
 * Draws an editable list of document lines and turns clicks into calls on a LineItemsModel. A
 * button or dialog calls the model, the model emits a signal, and the matching slot builds,
 * replaces or drops one card; a changed line gets a new card rather than an altered one. The
 * position of a card in cards_ is the index of its line. Handlers that run later therefore hold
 * the card and look its position up when they fire. Answers from dialogs and pages may arrive
 * after the editor is gone, hence the QPointer checks.
 */
#include "procurement/widgets/line_item_editor.h"
#include "widgets/amount_field.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "procurement/widgets/line_items_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/card.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace line_item_editor_cpp {

QLabel* boldTitle(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(16);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Hands the layout back through column, which must not be null. Without a parent argument the
// widget starts unowned, so the caller has to pass it on.
QWidget* dialogFrame(QVBoxLayout** column, QWidget* parent = nullptr) {
    auto w = new QWidget(parent);
    w->setAutoFillBackground(true);
    // The width follows the font: at an average character of 7 pixels the minimum is 7 * 48 = 336
    // pixels.
    w->setMinimumWidth(w->fontMetrics().averageCharWidth() * 48);
    auto v = new QVBoxLayout(w);
    v->setContentsMargins(24, 20, 24, 18);
    v->setSpacing(10);
    *column = v;
    return w;
}

// Cancel is wired here because it does the same in both dialogs; the confirm button goes back
// through ok so that each dialog can connect its own result.
QHBoxLayout* dialogButtons(QWidget* dialog, const QString& confirm, QPushButton** ok) {
    auto row = new QHBoxLayout;
    row->addStretch(1);
    auto cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog); });
    *ok = new QPushButton(confirm, dialog);
    (*ok)->setObjectName(QStringLiteral("dialogConfirm"));
    (*ok)->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(*ok);
    return row;
}

// "Section Header" / "Note": one text, closed with the text trimmed.
QWidget* textDialog(bool section, const QString& hint) {
    QVBoxLayout* v = nullptr;
    auto d = dialogFrame(&v);
    d->setObjectName(QStringLiteral("lineTextDialog"));
    v->addWidget(boldTitle(section ? QStringLiteral("Section Header") : QStringLiteral("Note"), d));
    QPushButton* ok = nullptr;
    // A header is a single line, a note may span several. The two field classes share no text
    // getter, so each branch wires its own confirm.
    if (section) {
        auto e = new QLineEdit(d);
        e->setObjectName(QStringLiteral("lineText"));
        e->setPlaceholderText(hint);
        v->addWidget(e);
        e->setFocus();
        auto row = dialogButtons(d, QStringLiteral("Add"), &ok);
        v->addLayout(row);
        QObject::connect(ok, &QPushButton::clicked, d, [d, e] { NavigationService::pop(d, e->text().trimmed()); });
        // Return goes through the button's click, so keyboard and mouse share one confirm path.
        QObject::connect(e, &QLineEdit::returnPressed, ok, &QPushButton::click);
    } else {
        auto e = new QPlainTextEdit(d);
        e->setObjectName(QStringLiteral("lineText"));
        e->setPlaceholderText(hint);
        // Tab would otherwise be typed into the note instead of moving on to the buttons.
        e->setTabChangesFocus(true);
        e->setFixedHeight(e->fontMetrics().lineSpacing() * 2 + 16);
        v->addWidget(e);
        e->setFocus();
        auto row = dialogButtons(d, QStringLiteral("Add"), &ok);
        v->addLayout(row);
        QObject::connect(ok, &QPushButton::clicked, d, [d, e] { NavigationService::pop(d, e->toPlainText().trimmed()); });
    }
    return d;
}

// "Edit Quantity" / "Edit Unit Price": the one amount field; `apply` takes
// the text and answers the sentence to show under it (the dialog then stays open).
QWidget* valueDialog(bool price, const QString& productName, const QString& start,
                     std::function<std::optional<QString>(const QString&)> apply) {
    QVBoxLayout* v = nullptr;
    auto d = dialogFrame(&v);
    d->setObjectName(price ? QStringLiteral("editPriceDialog") : QStringLiteral("editQuantityDialog"));
    v->addWidget(boldTitle(price ? QStringLiteral("Edit Unit Price") : QStringLiteral("Edit Quantity"), d));
    auto name = look::text(productName, 11, 600, QColor(), d);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    v->addWidget(name);
    v->addWidget(look::text(price ? QStringLiteral("Unit Price") : QStringLiteral("Quantity"), 10, 400,
                            look::argb(look::kTextGrey), d));
    // The field gets the same rules that setPriceText and setQuantityText apply in the model, so
    // the two agree on what is acceptable.
    auto e = new AmountField(price ? LineItemsModel::priceRules() : LineItemsModel::quantityRules(), d);
    e->setObjectName(QStringLiteral("lineValue"));
    e->setText(start);
    e->selectAll();
    e->setFocus();
    v->addWidget(e);
    v->addWidget(e->sentenceLabel(d));
    QPushButton* ok = nullptr;
    v->addLayout(dialogButtons(d, QStringLiteral("Confirm"), &ok));
    // apply writes to the model before the dialog closes. A refused value, such as 0 for a
    // quantity, comes back as a sentence and leaves the dialog open. Otherwise it closes with
    // true, which editValue's receiver ignores because it is not a string.
    QObject::connect(ok, &QPushButton::clicked, d, [d, e, apply] {
        if (const auto error = apply(e->text())) return e->showProblem(*error);
        NavigationService::pop(d, true);
    });
    QObject::connect(e, &QLineEdit::returnPressed, ok, &QPushButton::click);
    return d;
}

QToolButton* removeMark(QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("removeLine"));
    b->setIcon(icons::icon(icons::Glyph::Close, Qt::white, 14));
    // The radius of 11 in the style below is half of this 22, which makes the mark a circle;
    // change both together.
    b->setFixedSize(22, 22);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #F44336; border: none; border-radius: 11px; }"));
    b->setToolTip(QStringLiteral("Remove"));
    return b;
}

QPushButton* flatValue(const QString& text, const char* name, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 6px; font-weight: 600; }"));
    return b;
}

}  // namespace line_item_editor_cpp

using namespace line_item_editor_cpp;

// The editor starts without cards. They come from the model's signals, so the connections at the
// end must exist before a form fills the model through model().
LineItemEditor::LineItemEditor(bool priced, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lineItemEditor"));
    model_ = new LineItemsModel(priced, this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    heading_ = look::text(QStringLiteral("Items (0)"), 12, 700, look::argb(look::kGreen), this);
    heading_->setObjectName(QStringLiteral("itemsHeading"));
    column->addWidget(heading_);
    cards_ = new QVBoxLayout;
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(8);
    column->addLayout(cards_);
    auto buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    product_ = look::outlinedButton(QStringLiteral("Product"), icons::Glyph::Plus, look::argb(look::kGreen), this);
    product_->setObjectName(QStringLiteral("addProductLine"));
    section_ = look::outlinedButton(QStringLiteral("Section"), icons::Glyph::TextSize, look::argb(look::kGreen), this);
    section_->setObjectName(QStringLiteral("addSectionLine"));
    note_ = look::outlinedButton(QStringLiteral("Note"), icons::Glyph::Document, look::argb(look::kGreen), this);
    note_->setObjectName(QStringLiteral("addNoteLine"));
    for (QPushButton* b : {product_, section_, note_}) buttons->addWidget(b, 1);
    column->addLayout(buttons);
    connect(product_, &QPushButton::clicked, this, &LineItemEditor::addProduct);
    connect(section_, &QPushButton::clicked, this, &LineItemEditor::addSection);
    connect(note_, &QPushButton::clicked, this, &LineItemEditor::addNote);

    connect(model_, &LineItemsModel::lineInserted, this, &LineItemEditor::insertCard);
    connect(model_, &LineItemsModel::lineChanged, this, &LineItemEditor::redrawCard);
    connect(model_, &LineItemsModel::lineRemoved, this, &LineItemEditor::removeCard);
    // The number covers lines of every kind: two products and a note read "Items (3)".
    connect(model_, &LineItemsModel::countChanged, this,
            [this](int n) { heading_->setText(QStringLiteral("Items (%1)").arg(n)); });
}

QWidget* LineItemEditor::card(int index) const {
    QLayoutItem* item = cards_->itemAt(index);
    return item ? item->widget() : nullptr;
}

int LineItemEditor::cardCount() const { return cards_->count(); }

// Finds a card by identity. The result is -1 for a card that a redraw or removal has taken out of
// the layout, even while the object still waits for its deferred deletion.
int LineItemEditor::indexOfCard(const QWidget* card) const {
    for (int i = 0; i < cards_->count(); ++i)
        if (cards_->itemAt(i)->widget() == card) return i;
    return -1;
}

// buildCard reads the line from the model, so the model must hold the line before it emits
// lineInserted. Using the same index keeps the later cards aligned with their lines.
void LineItemEditor::insertCard(int index) { cards_->insertWidget(index, buildCard(index)); }

void LineItemEditor::redrawCard(int index) {
    QWidget* old = card(index);
    if (!old) return;
    QWidget* fresh = buildCard(index);
    cards_->replaceWidget(old, fresh);
    // The click that led here may come from a button on this very card, as with plus, so deleting
    // the card at once would destroy the sender during its own signal. Hiding it covers the time
    // until the event loop deletes it.
    old->hide();
    old->deleteLater();
}

// The model has already erased the line when this runs, so index is good for the layout but no
// longer names that line in the model.
void LineItemEditor::removeCard(int index) {
    QWidget* old = card(index);
    if (!old) return;
    cards_->removeWidget(old);
    old->hide();
    old->deleteLater();
}

// Builds a card from the line as it is now; nothing on it updates later. Each kind gets a title
// and a remove mark, and products go on to the unit, the stepper and, when the line holds a price,
// the price column.
QWidget* LineItemEditor::buildCard(int index) {
    const auto kind = model_->kindOf(index);
    const QString description = QString::fromStdString(model_->line(index).value("description", std::string()));
    Card* card = kind == LineItemsModel::Kind::section ? look::tintedCard(look::argb(look::kGreen), 0.05, 0.2, this)
                                                        : look::plainCard(this);
    card->setObjectName(QStringLiteral("lineCard"));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(4);
    auto top = new QHBoxLayout;
    QLabel* title = nullptr;
    if (kind == LineItemsModel::Kind::product) {
        title = look::text(model_->productName(index), 11, 600, QColor(), card);
    } else {
        // A section carries the title mark and a note the note mark, as their buttons do.
        const bool isSection = kind == LineItemsModel::Kind::section;
        top->addWidget(look::iconLabel(isSection ? icons::Glyph::TextSize : icons::Glyph::Document,
                                       look::argb(isSection ? look::kGreen : look::kGrey), 16, card),
                       0, Qt::AlignTop);
        title = look::text(description, 11, isSection ? 700 : 400, QColor(), card);
        if (kind == LineItemsModel::Kind::note) {
            QFont f = title->font();
            f.setItalic(true);
            title->setFont(f);
        }
    }
    title->setObjectName(QStringLiteral("lineTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    top->addWidget(title, 1);
    auto remove = removeMark(card);
    QPointer<QWidget> self(card);
    connect(remove, &QToolButton::clicked, this, [this, self] {
        // For a card already out of the layout the lookup gives -1, which the model's remove
        // ignores.
        if (self) model_->remove(indexOfCard(self));
    });
    top->addWidget(remove, 0, Qt::AlignTop);
    v->addLayout(top);
    if (kind != LineItemsModel::Kind::product) return card;

    const QString unit = model_->unit(index);
    if (!unit.isEmpty()) {
        auto u = look::text(QStringLiteral("Unit: ") + unit, 9, 400, look::argb(look::kGrey), card);
        u->setObjectName(QStringLiteral("lineUnit"));
        u->setTextFormat(Qt::PlainText);
        v->addWidget(u);
    }
    auto row = new QHBoxLayout;
    auto stepper = new QFrame(card);
    stepper->setObjectName(QStringLiteral("lineStepper"));
    // The selector is the frame's object name, so the border stays off the buttons inside;
    // renaming the object loses it.
    stepper->setStyleSheet(QStringLiteral("#lineStepper { border: 1px solid #BDBDBD; border-radius: 8px; }"));
    auto s = new QHBoxLayout(stepper);
    s->setContentsMargins(2, 2, 2, 2);
    s->setSpacing(0);
    auto minus = new QToolButton(stepper);
    minus->setObjectName(QStringLiteral("lineMinus"));
    minus->setIcon(icons::icon(icons::Glyph::Minus, look::argb(look::kTextGrey), 18));
    minus->setAutoRaise(true);
    auto quantity = flatValue(model_->quantityText(index), "lineQuantity", stepper);
    auto plus = new QToolButton(stepper);
    plus->setObjectName(QStringLiteral("linePlus"));
    plus->setIcon(icons::icon(icons::Glyph::Plus, look::argb(look::kTextGrey), 18));
    plus->setAutoRaise(true);
    s->addWidget(minus);
    s->addWidget(quantity);
    s->addWidget(plus);
    // The call needs this-> because the local button minus hides the member function of the same
    // name.
    connect(minus, &QToolButton::clicked, this, [this, self] {
        if (self) this->minus(indexOfCard(self));
    });
    connect(plus, &QToolButton::clicked, this, [this, self] {
        if (self) model_->increase(indexOfCard(self));
    });
    connect(quantity, &QPushButton::clicked, this, [this, self] {
        if (self) editQuantity(indexOfCard(self));
    });
    row->addWidget(stepper);
    row->addStretch(1);
    // The line decides, not the model's priced flag: a stored line with a unit price shows it even
    // in a quantity-only form.
    if (model_->hasPrice(index)) {
        auto priceColumn = new QVBoxLayout;
        priceColumn->setSpacing(2);
        auto price = flatValue(model_->priceText(index), "linePrice", card);
        price->setIcon(icons::icon(icons::Glyph::Edit, look::argb(look::kGrey), 14));
        price->setLayoutDirection(Qt::RightToLeft);  // the pencil after the price
        connect(price, &QPushButton::clicked, this, [this, self] {
            if (self) editPrice(indexOfCard(self));
        });
        priceColumn->addWidget(price, 0, Qt::AlignRight);
        auto sub = look::text(model_->subText(index), 11, 700, look::argb(look::kGreen), card);
        sub->setObjectName(QStringLiteral("lineSub"));
        priceColumn->addWidget(sub, 0, Qt::AlignRight);
        row->addLayout(priceColumn);
    }
    v->addLayout(row);
    return card;
}

// The page answers later, perhaps after the editor has gone. A result that is no listing, or a
// null one, adds nothing.
void LineItemEditor::addProduct() {
    QPointer<LineItemEditor> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectBusinessPrice), [self](const QVariant& result) {
        if (!self || !result.canConvert<SharedBusinessPrice>()) return;
        if (const auto listing = result.value<SharedBusinessPrice>()) self->model_->addProduct(*listing);
    });
}

void LineItemEditor::addSection() { addText(true); }
void LineItemEditor::addNote() { addText(false); }

// Shared path of the two text buttons. ask gets a description of what is wanted, a function that
// opens the dialog and a receiver for the answer. The hint is copied at the click, so a later
// setTextHints does not reach this request.
void LineItemEditor::addText(bool section) {
    QPointer<LineItemEditor> self(this);
    DialogService::ask(
        this, {QStringLiteral("text"), section ? QStringLiteral("Section Header") : QStringLiteral("Note"), QString()},
        [self, section, hint = section ? sectionHint_ : noteHint_](DialogService::Completion answer) {
            // When no dialog can be shown, answer is still called, with an empty QVariant, so the
            // request is completed. The receiver drops it because it is not a string.
            if (!self) return answer(QVariant());
            if (!DialogService::showDialog(self, textDialog(section, hint), answer)) answer(QVariant());
        },
        [self, section](const QVariant& answer) {
            if (!self || answer.typeId() != QMetaType::QString) return;
            if (section) self->model_->addSection(answer.toString());
            else self->model_->addNote(answer.toString());
        });
}

// decreaseNeedsRemoval does the decrease itself, so the condition is also the action: a quantity
// of 3 becomes 2 and the method returns. At 1 nothing changes and the user is asked first.
void LineItemEditor::minus(int index) {
    if (index < 0 || index >= model_->count() || !model_->decreaseNeedsRemoval(index)) return;
    QPointer<LineItemEditor> self(this);
    // Lines may shift while the question is open, so the card stands in for the index. If it was
    // redrawn meanwhile, it is null or looks up as -1, and nothing is removed.
    QPointer<QWidget> which(card(index));
    DialogService::confirm(this, QStringLiteral("Remove"), QStringLiteral("Remove this item from the list?"),
                           QStringLiteral("Remove"), QStringLiteral("Cancel"), [self, which](bool yes) {
                               if (!self || !which || !yes) return;
                               self->model_->remove(self->indexOfCard(which));
                           }, true);
}

void LineItemEditor::editQuantity(int index) { editValue(index, false); }
void LineItemEditor::editPrice(int index) { editValue(index, true); }

void LineItemEditor::editValue(int index, bool price) {
    // The model's readers below use lines_.at, which throws on a bad index, so this check has to
    // come first.
    if (index < 0 || index >= model_->count()) return;
    if (price && !model_->hasPrice(index)) return;
    QPointer<LineItemEditor> self(this);
    QPointer<QWidget> which(card(index));
    // Applies a typed value to the line the dialog was opened for.
    auto apply = [self, which, price](const QString& text) -> std::optional<QString> {
        // nullopt means there is no sentence to show, so with the editor or card gone the dialog
        // closes and the value is dropped.
        if (!self || !which) return std::nullopt;
        const int i = self->indexOfCard(which);
        // A successful edit redraws the line and takes this card out of the layout, so a second
        // call would end here.
        if (i < 0) return std::nullopt;
        return price ? self->model_->setPriceText(i, text) : self->model_->setQuantityText(i, text);
    };
    const QString name = model_->productName(index);
    // The entry texts carry no thousands separators, unlike the texts on the card.
    const QString start = price ? model_->priceEntry(index) : model_->quantityEntry(index);
    DialogService::ask(
        this, {QStringLiteral("value"), price ? QStringLiteral("Edit Unit Price") : QStringLiteral("Edit Quantity"), name},
        [self, price, name, start, apply](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            if (!DialogService::showDialog(self, valueDialog(price, name, start, apply), answer)) answer(QVariant());
        },
        [apply](const QVariant& answer) {
            // An answer given in advance is the typed text; the dialog itself
            // has applied its value already and closes with true.
            if (answer.typeId() != QMetaType::QString) return;
            // On this path there is no open field to show the sentence under, so it goes to a
            // toast.
            if (const auto error = apply(answer.toString())) CommunicationServices::showErrorToast(*error);
        });
}

}  // namespace app
