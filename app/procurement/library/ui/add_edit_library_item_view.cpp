/*
 * Builds the form's widgets once, then keeps them in step with two pieces of state, the picked
 * file and the link, each redrawn by its own show method after a change. A save checks the name,
 * marks the form busy, uploads a newly picked file if there is one, and only then posts the create
 * or update body. Pickers, uploads, dialogs and requests answer through callbacks that hold a
 * QPointer to the form, because it may be gone by then. The busy flag spans upload and request, so
 * a path that ends a save early has to clear it again.
 */
#include "procurement/library/ui/add_edit_library_item_view.h"
#include "widgets/shared_kit.h"

#include "auth/auth_service.h"
#include "widgets/listing_context.h"
#include "images/ui/image_picker.h"
#include "images/image_services.h"
#include "procurement/library/ui/library_document_picker_view.h"
#include "procurement/library/ui/library_look.h"
#include "procurement/models/document_calls.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "users/user_model.h"
#include "widgets/back_bar.h"
#include "widgets/card.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace add_edit_library_item_view_cpp {
// One pointer shared by all forms in the process and not owned here. It stays null unless
// setStorage is called, and is handed on as it is with each upload.
CloudStorage* gLibraryStorage = nullptr;

QToolButton* redCloseButton(const QString& name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kRed)));
    b->setIconSize(QSize(20, 20));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* sectionHeading(const QString& text, QWidget* parent) { return look::text(text, 12, 600, QColor(), parent); }
}  // namespace add_edit_library_item_view_cpp

using namespace add_edit_library_item_view_cpp;

// The pointer is read when an upload starts, so a change also reaches forms already open. The
// storage has to live as long as forms may upload to it.
void AddEditLibraryItemView::setStorage(CloudStorage* storage) { gLibraryStorage = storage; }

// item_ alone decides between edit and create, and nothing assigns it again after this. When an
// item is given, the link argument is ignored in favour of the item's own link.
AddEditLibraryItemView::AddEditLibraryItemView(std::optional<ProcurementLibraryItem> item, library_item::Link link,
                                               QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    setObjectName(QStringLiteral("addEditLibraryItemView"));
    setAutoFillBackground(true);
    // An edit form starts from the item; a create form from the given document.
    link_ = item_ ? library_item::linkOf(*item_) : link;
    // A document id means nothing without its kind, so a link with id 7 but no kind is emptied
    // here. showLink relies on this: it shows "Clear link" by the id alone, which would otherwise
    // appear with no document field above it.
    if (!link_.kind) link_ = {};
    const bool edit = isEditing();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = edit ? QStringLiteral("Edit Library Item") : QStringLiteral("Add Library Item");
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto f = new QVBoxLayout(inner);
    f->setContentsMargins(16, 16, 16, 16);
    f->setSpacing(8);

    f->addWidget(new QLabel(QStringLiteral("Name *"), inner));
    name_ = new QLineEdit(item_ ? item_->name.value_or(QString()) : QString(), inner);
    name_->setObjectName(QStringLiteral("libraryItemNameField"));
    name_->setPlaceholderText(QStringLiteral("e.g. Invoice Scan, Contract PDF"));
    name_->addAction(icons::icon(icons::Glyph::Label, look::argb(look::kGrey)), QLineEdit::LeadingPosition);
    name_->setMinimumHeight(40);
    f->addWidget(name_);
    nameError_ = new QLabel(inner);
    nameError_->setObjectName(QStringLiteral("libraryItemNameError"));
    nameError_->setStyleSheet(QStringLiteral("color: #F44336;"));
    nameError_->hide();
    f->addWidget(nameError_);

    auto descriptionLabel = new QLabel(QStringLiteral("Description"), inner);
    descriptionLabel->setObjectName(QStringLiteral("libraryFieldLabel"));
    f->addWidget(descriptionLabel);
    description_ = new QPlainTextEdit(item_ ? item_->description.value_or(QString()) : QString(), inner);
    description_->setObjectName(QStringLiteral("libraryItemDescriptionField"));
    description_->setPlaceholderText(QStringLiteral("Optional notes about this file"));
    description_->setTabChangesFocus(true);
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 16);
    f->addWidget(description_);
    connect(name_, &QLineEdit::returnPressed, description_, [this] { description_->setFocus(); });
    // Typing can only take the message away: it goes as soon as the name passes the check, while
    // save is what puts it up.
    connect(name_, &QLineEdit::textChanged, this, [this] {
        if (nameError_->isVisible() && !library_item::nameError(name_->text())) nameError_->hide();
    });

    f->addSpacing(8);
    f->addWidget(sectionHeading(QStringLiteral("File"), inner));
    // Left empty here and filled by showFile. The slot keeps the card between the heading and the
    // buttons however often it is rebuilt.
    fileSlot_ = new QVBoxLayout;
    f->addLayout(fileSlot_);
    auto buttons = new QHBoxLayout;
    image_ = look::outlinedButton(QStringLiteral("Image"), icons::Glyph::Image, look::argb(look::kGreen), inner);
    image_->setObjectName(QStringLiteral("pickImage"));
    document_ = look::outlinedButton(QStringLiteral("Document"), icons::Glyph::Document, look::argb(look::kGreen), inner);
    document_->setObjectName(QStringLiteral("pickDocument"));
    forgetFile_ = redCloseButton(QStringLiteral("forgetFile"), inner);
    buttons->addWidget(image_, 1);
    buttons->addWidget(document_, 1);
    buttons->addWidget(forgetFile_);
    f->addLayout(buttons);
    f->addWidget(look::text(QStringLiteral("Max 20 MB"), 10, 400, look::argb(look::kGrey), inner));
    connect(image_, &QPushButton::clicked, this, &AddEditLibraryItemView::pickImage);
    connect(document_, &QPushButton::clicked, this, &AddEditLibraryItemView::pickDocument);
    connect(forgetFile_, &QToolButton::clicked, this, &AddEditLibraryItemView::forgetFile);

    f->addSpacing(8);
    f->addWidget(sectionHeading(QStringLiteral("Link to Document"), inner));
    f->addWidget(look::text(QStringLiteral("Optionally attach this file to a specific document"), 10, 400,
                            look::argb(look::kGrey), inner));
    auto kindRow = new QHBoxLayout;
    kind_ = new QComboBox(inner);
    kind_->setObjectName(QStringLiteral("documentKind"));
    kind_->setPlaceholderText(QStringLiteral("Document Type"));
    kind_->setMinimumHeight(40);
    // The kind is stored as an int in the item data. showLink finds the row by that value and the
    // handler below casts it back, so neither depends on the order of the list.
    for (const auto k : procurement_doc_type::kAll) kind_->addItem(procurement_doc_type::label(k), int(k));
    kindRow->addWidget(kind_, 1);
    clearKind_ = redCloseButton(QStringLiteral("clearKind"), inner);
    kindRow->addWidget(clearKind_);
    f->addWidget(new QLabel(QStringLiteral("Document Type"), inner));
    f->addLayout(kindRow);
    // activated fires for a user's choice only, not for setCurrentIndex. With currentIndexChanged,
    // showLink setting the box would end up in chooseKind, which drops the chosen document.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        chooseKind(ProcurementDocType(kind_->itemData(index).toInt()));
    });
    connect(clearKind_, &QToolButton::clicked, this, [this] { chooseKind(std::nullopt); });
    documentField_ = new QPushButton(inner);
    documentField_->setObjectName(QStringLiteral("documentField"));
    documentField_->setIcon(icons::icon(icons::Glyph::Search, look::argb(look::kGrey)));
    documentField_->setMinimumHeight(44);
    documentField_->setCursor(Qt::PointingHandCursor);
    documentField_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: 1px solid #E0E0E0; border-radius: 8px; }"));
    f->addWidget(documentField_);
    connect(documentField_, &QPushButton::clicked, this, &AddEditLibraryItemView::openPicker);
    clearLink_ = new QPushButton(QStringLiteral("Clear link"), inner);
    clearLink_->setObjectName(QStringLiteral("clearLink"));
    clearLink_->setFlat(true);
    clearLink_->setCursor(Qt::PointingHandCursor);
    clearLink_->setStyleSheet(QStringLiteral("QPushButton { color: #F44336; border: none; text-align: left; }"));
    f->addWidget(clearLink_, 0, Qt::AlignLeft);
    connect(clearLink_, &QPushButton::clicked, this, &AddEditLibraryItemView::clearLink);

    // On a create form delete_ stays null, which is why setBusy tests it before use.
    if (edit) {
        f->addSpacing(24);
        delete_ = look::outlinedButton(QStringLiteral("Delete Item"), icons::Glyph::Delete, look::argb(look::kRed), inner);
        delete_->setObjectName(QStringLiteral("deleteLibraryItem"));
        delete_->setMinimumHeight(44);
        connect(delete_, &QPushButton::clicked, this, &AddEditLibraryItemView::askDelete);
        f->addWidget(delete_);
    }
    f->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options b;
    b.label = edit ? QStringLiteral("Update") : QStringLiteral("Add Item");
    b.onTap = [this] { save(); };
    save_ = new ProceedButton(b, this);
    save_->setObjectName(QStringLiteral("saveLibraryItem"));
    auto bottom = new QWidget(this);
    auto bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(16, 8, 16, 14);
    bl->addWidget(save_);
    column->addWidget(bottom);

    // These two work on widgets built above, through pointers that are null until then, so they
    // have to come after all of them.
    showFile();
    showLink();
}

// Both checks run before picked_ is touched, so a refused file leaves the earlier pick and its
// card as they were. Both picker buttons come through here and picked_ gets a file nowhere else,
// so the limit holds for each way in.
bool AddEditLibraryItemView::takeFile(const QString& path) {
    const auto file = library_item::pickedFile(path);
    if (!file) {
        CommunicationServices::showErrorToast(QStringLiteral("The file cannot be read"));
        return false;
    }
    if (!library_item::withinLimit(*file)) {
        CommunicationServices::showErrorToast(QString::fromLatin1(library_item::kTooLarge));
        return false;
    }
    picked_ = file;
    showFile();
    return true;
}

// Drops only the new pick. If the edited item has a file link, the card goes back to "Current
// file", and a save then carries no file values.
void AddEditLibraryItemView::forgetFile() {
    picked_.reset();
    showFile();
}

void AddEditLibraryItemView::pickImage() {
    if (busy_) return;
    // The answer may come after the form has closed; the QPointer is null then and the answer is
    // dropped. An empty list changes nothing.
    QPointer<AddEditLibraryItemView> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        if (self && !files.isEmpty()) self->takeFile(files.first().path);
    }, 1);
}

void AddEditLibraryItemView::pickDocument() {
    if (busy_) return;
    QPointer<AddEditLibraryItemView> self(this);
    // A missing path and an empty one are treated alike: the form keeps what it had.
    ImagePicker::pickDocument(this, library_item::documentExtensions(), [self](const std::optional<QString>& path) {
        if (self && path && !path->isEmpty()) self->takeFile(*path);
    });
}

// Builds the card anew from the current state: a picked file wins, then the item's stored file,
// and with neither the slot stays empty. It has to be called after each change of picked_, since
// nothing else updates the card or the forget button.
void AddEditLibraryItemView::showFile() {
    if (fileCard_) {
        // deleteLater keeps the old card alive until the event loop gets to it, so the pointer is
        // cleared at once. Otherwise the early return below would leave fileCard_ pointing at a
        // widget about to be destroyed.
        fileCard_->deleteLater();
        fileCard_ = nullptr;
    }
    // Only a new pick can be forgotten, so the button stays hidden while the card shows the item's
    // stored file.
    forgetFile_->setVisible(picked_.has_value());
    QString icon, title, subtitle;
    if (picked_) {
        icon = library_item::fileIconName(picked_->extension);
        title = picked_->name.isEmpty() ? QStringLiteral("Selected file") : picked_->name;
        if (picked_->size) subtitle = library_item::formatSize(*picked_->size);
    } else if (item_ && library_item::fileLink(*item_)) {
        icon = item_->isImage() ? QStringLiteral("image") : item_->isPdf() ? QStringLiteral("picture_as_pdf")
                                                                           : QStringLiteral("insert_drive_file");
        title = QStringLiteral("Current file");
        // The size text comes first and the file type stands in when it is empty. With neither,
        // the card has its title alone.
        subtitle = item_->fileSizeDisplay();
        if (subtitle.isEmpty()) subtitle = item_->fileType.value_or(QString());
    } else {
        return;
    }
    auto card = look::plainCard(this);
    card->setObjectName(QStringLiteral("pickedFileCard"));
    auto h = new QHBoxLayout(card);
    h->setContentsMargins(12, 10, 12, 10);
    auto glyph = look::iconLabel(library_look::glyphOf(icon), look::argb(look::kGreen), 28, card);
    glyph->setObjectName(QStringLiteral("pickedFileIcon"));
    // Keeps the icon's name readable on the label, which otherwise holds only the drawn glyph.
    glyph->setProperty("iconName", icon);
    h->addWidget(glyph);
    auto texts = new QVBoxLayout;
    auto t = look::text(title, 11, 600, QColor(), card);
    t->setObjectName(QStringLiteral("pickedFileName"));
    texts->addWidget(t);
    if (!subtitle.isEmpty()) {
        auto s = look::text(subtitle, 10, 400, look::argb(look::kGrey), card);
        s->setObjectName(QStringLiteral("pickedFileSize"));
        texts->addWidget(s);
    }
    h->addLayout(texts, 1);
    fileSlot_->addWidget(card);
    fileCard_ = card;
}

// Sets the link widgets from link_ and changes no state itself, so it can also be used to undo a
// choice the box already shows.
void AddEditLibraryItemView::showLink() {
    const bool hasKind = link_.kind.has_value();
    // Index -1 selects no row, which brings back the box's placeholder text.
    kind_->setCurrentIndex(hasKind ? kind_->findData(int(*link_.kind)) : -1);
    clearKind_->setVisible(hasKind);
    documentField_->setVisible(hasKind);
    if (hasKind) {
        // The field's text goes by the reference, while "Clear link" below goes by the id.
        const bool chosen = !link_.reference.isEmpty();
        documentField_->setText(chosen ? link_.reference : QStringLiteral("Tap to select"));
        documentField_->setToolTip(QStringLiteral("Select ") + procurement_doc_type::label(*link_.kind));
        documentField_->setAccessibleName(documentField_->toolTip());
        documentField_->setProperty("placeholder", !chosen);
        documentField_->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border: 1px solid #E0E0E0; border-radius: 8px; color: %1; }")
                .arg(chosen ? QStringLiteral("palette(text)") : QStringLiteral("#9E9E9E")));
    }
    clearLink_->setVisible(link_.documentId.has_value());
}

// Choosing a kind starts the link over, because an id belongs to one kind: with purchase order 7
// linked, a switch to invoice must not leave 7 behind as an invoice id. The box also signals when
// the same kind is chosen again, and that drops the document too.
void AddEditLibraryItemView::chooseKind(std::optional<ProcurementDocType> kind) {
    // The box has already switched to the user's choice when this runs, so while busy it has to be
    // set back from link_; a bare return would leave it showing a kind the form does not hold.
    if (busy_) return showLink();
    link_ = {};
    link_.kind = kind;
    showLink();
}

// Removes the document but keeps the kind, so the field stays and another document of that kind
// can be picked. Clearing the kind goes through chooseKind and removes both.
void AddEditLibraryItemView::clearLink() {
    if (busy_) return;
    link_.documentId.reset();
    link_.reference.clear();
    showLink();
}

void AddEditLibraryItemView::openPicker() {
    if (busy_ || !link_.kind) return;
    const auto kind = *link_.kind;
    QPointer<AddEditLibraryItemView> self(this);
    NavigationService::push(this, new LibraryDocumentPickerView(kind), [self, kind](const QVariant& result) {
        // A result that is not a map changes nothing. The kind is compared with the one the picker
        // was opened for, so that an id from a list of purchase orders cannot land on a link that
        // has since become an invoice.
        if (!self || result.typeId() != QMetaType::QVariantMap || self->link_.kind != kind) return;
        self->takePicked(result.toMap());
    });
}

// The id is read as text and has to parse as a whole number: "42" gives 42, while "" or "A7"
// leaves the link without an id. An empty reference is replaced by the id, as in "ID: 42", because
// showLink takes an empty one for no choice.
void AddEditLibraryItemView::takePicked(const QVariantMap& picked) {
    bool ok = false;
    const qlonglong id = picked.value(QStringLiteral("id")).toString().toLongLong(&ok);
    link_.documentId = ok ? std::optional<int64_t>(id) : std::nullopt;
    const QString reference = picked.value(QStringLiteral("reference")).toString();
    link_.reference = reference.isEmpty() ? QStringLiteral("ID: ") + picked.value(QStringLiteral("id")).toString() : reference;
    showLink();
}

// Only the save and delete buttons are told of the state. Handlers of the other controls get no
// help from here and have to test busy_ themselves.
void AddEditLibraryItemView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
    if (delete_) delete_->setEnabled(!busy);
}

// First half of a save. Without a new pick it goes on to send at once; with one, send runs from
// the upload's callback, so the body can carry the stored link.
void AddEditLibraryItemView::save() {
    if (busy_) return;  // one request per press
    if (const auto error = library_item::nameError(name_->text())) {
        showFieldSentence(name_, nameError_, *error);
        return;
    }
    nameError_->hide();
    setBusy(true);
    if (!picked_) return send(std::nullopt);
    const auto businessId = ListingContext::of(this).businessId().value_or(0);
    // A copy, because picked_ can change while the upload runs. The extension and size sent
    // afterwards still describe the file that was uploaded.
    const library_item::PickedFile file = *picked_;
    QPointer<AddEditLibraryItemView> self(this);
    // A file that did not reach the storage stops the save: no record points at a missing file.
    ImageServices::uploadFile(
        file.path, library_item::inferMimeType(file.extension), QStringLiteral("library-items/%1").arg(businessId),
        [self, file](const std::optional<QString>& link) {
            if (!self) return;
            if (!link) {
                self->setBusy(false);
                CommunicationServices::showErrorToast(QStringLiteral("File upload failed"));
                return;
            }
            library_item::StoredFile stored;
            stored.link = *link;
            stored.extension = file.extension;
            stored.size = file.size;
            // Without a signed-in user, or with one that has no id, uploadedBy stays empty and the
            // save goes on.
            if (const auto user = AuthService::getCurrentUser(); user && user->id) stored.uploadedBy = user->id;
            self->send(stored);
        },
        this, gLibraryStorage);
}

// Second half of a save, entered with the form already busy. The texts and the link are read at
// this point, after any upload. An edit may end without a request, while a create posts the full
// body under an idempotency key.
void AddEditLibraryItemView::send(std::optional<library_item::StoredFile> file) {
    library_item::FormValues v;
    v.name = name_->text();
    v.description = description_->toPlainText();
    v.link = link_;
    v.file = std::move(file);
    const bool editing = isEditing();
    nlohmann::ordered_json body;
    QString path;
    ApiService::PostOptions options;
    if (editing) {
        // The update path is built from the id, so an item without one cannot be sent.
        if (!item_->id) {
            setBusy(false);
            CommunicationServices::showErrorToast(QStringLiteral("Error"));
            return;
        }
        body = library_item::updateBody(v, *item_);
        if (body.empty()) {
            // Nothing changed: nothing to send, nothing for the opener to reload.
            setBusy(false);
            // Closes without a result, unlike the true handed back after a real save.
            NavigationService::pop(this);
            return;
        }
        path = QStringLiteral("library-items/%1/update").arg(*item_->id);
    } else {
        const int64_t businessId = ListingContext::of(this).businessId().value_or(0);
        body = library_item::createBody(v, businessId);
        path = QStringLiteral("library-items/create");
        // The key follows the form as filled: a resend uploads the file
        // again under a new link and is still the same item.
        library_item::FormValues form = v;
        // Puts the local path in place of the stored link, in a copy used for the key alone; the
        // posted body keeps the real link. If a first try stores scan.pdf under link A and a
        // resend under link B, both key bodies hold the same path and are equal. picked_ is tested
        // because the pick can be forgotten while the upload runs.
        if (form.file && picked_) form.file->link = picked_->path;
        options.idempotencyKey = createKey_.take(path, library_item::createBody(form, businessId));
    }
    QPointer<AddEditLibraryItemView> self(this);
    ApiService(this).post(path, body, [self, editing](const ApiResponse& r) {
        if (!self) return;
        // Only a create took a key above, so only a create passes its answer back to it.
        if (!editing) self->createKey_.settle(r);
        // Cleared before the outcome is looked at: after a failure the form stays open with its
        // values and can be saved again.
        self->setBusy(false);
        if (r.created()) {
            CommunicationServices::showSuccessToast(editing ? QStringLiteral("Updated") : QStringLiteral("Created"));
            NavigationService::pop(self, true);
            return;
        }
        CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
    }, options);
}

// Does nothing on a create form, which has no item to delete.
void AddEditLibraryItemView::askDelete() {
    if (busy_ || !item_) return;
    QPointer<AddEditLibraryItemView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Delete Item"), QStringLiteral("Are you sure you want to delete this library item?"),
        QStringLiteral("Delete"), QStringLiteral("Cancel"),
        [self](bool yes) {
            // The answer comes later than the test above, so busy_ is tested again before a
            // request is started.
            if (!self || !yes || self->busy_) return;
            if (!self->item_->id) {
                CommunicationServices::showErrorToast(QStringLiteral("Error deleting"));
                return;
            }
            self->setBusy(true);
            ProcurementLibraryItem::remove(
                *self->item_->id,
                [self](const ApiResponse& r) {
                    if (!self) return;
                    self->setBusy(false);
                    if (r.deleted()) {
                        CommunicationServices::showSuccessToast(QStringLiteral("Deleted"));
                        // Reads as true; the item's own screen also closes on it.
                        NavigationService::pop(self, QString::fromLatin1(AddEditLibraryItemView::kDeleted));
                    } else {
                        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error deleting")));
                    }
                },
                self);
        },
        true);
}

}  // namespace app
