/*
 * Builds the form that adds or edits one warehouse item and sends it to the back end. The
 * constructor lays out the fields, or only a notice when the user lacks the right. A picked
 * picture is uploaded at once and its link kept in picture_; submit then checks the fields and
 * posts an update, or a create with an action key. The flags saving_ and uploading_ keep uploads
 * and saves from overlapping, and updateButton mirrors them on the save button. Answers may arrive
 * after the form has closed, so the callbacks hold a QPointer and test it first.
 */
#include "warehouse/ui/add_edit_warehouse_item_view.h"
#include "widgets/shared_kit.h"

#include "images/image_services.h"
#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "warehouse/ui/warehouse_ui_kit.h"
#include "warehouse/warehouse_calls.h"
#include "widgets/field_needs_value.h"
#include "widgets/back_bar.h"
#include "theming/icons.h"
#include "widgets/unit_selector_widget.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using namespace warehouseui;

namespace add_edit_warehouse_item_view_cpp {
// One pointer shared by all forms and read at the moment of each upload, so the latest setStorage
// call counts even for a form already open. It is not deleted here, so whoever sets it keeps
// ownership.
CloudStorage* gStorage = nullptr;

QLabel* label(const QString& text, QWidget* parent) { return look::text(text, 10, 600, QColor(), parent); }

QString fieldStyle() {
    // Set on the scrolled body, from where the selectors reach the line edits and the text edit
    // inside it.
    return QStringLiteral("QLineEdit,QPlainTextEdit{border:1px solid #BDBDBD;border-radius:8px;padding:4px 8px;}"
                          "QLineEdit:focus,QPlainTextEdit:focus{border:2px solid #00AD30;}");
}
}  // namespace add_edit_warehouse_item_view_cpp

using namespace add_edit_warehouse_item_view_cpp;

void AddEditWarehouseItemView::setStorage(CloudStorage* storage) { gStorage = storage; }

AddEditWarehouseItemView::AddEditWarehouseItemView(std::optional<WarehouseItem> item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    setObjectName(QStringLiteral("addEditWarehouseItemView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = isEditing() ? QStringLiteral("Edit Item") : QStringLiteral("Add Item");
    column->addWidget(new BackBar(bar, this));
    const WarehouseContext ctx = WarehouseContext::of(this);
    // Both rights are needed. The early return comes before any field is created, so code that can
    // run on a refused form must not assume they exist; this is why submit and updateButton test
    // save_.
    if (!ctx.mayOpen() || !ctx.mayChange()) {
        refused_ = true;
        column->addWidget(noRightView(this), 1);
        return;
    }
    if (item_) {
        unit_ = item_->unit;
        // A provided photo wins unless it is missing or empty, and then the item's image URL is
        // used. Only an upload sets pictureChanged_, so this starting picture is not reported to
        // ItemInput as a change.
        picture_ = item_->providedPhoto && !item_->providedPhoto->isEmpty() ? item_->providedPhoto : item_->getImageUrl();
    }

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto body = new QWidget(scroll);
    scroll->setWidget(body);
    body->setStyleSheet(fieldStyle());
    auto form = new QVBoxLayout(body);
    form->setContentsMargins(20, 16, 20, 24);
    form->setSpacing(8);

    auto box = new TapFrame([this] { pickImage(); }, body);
    box->setObjectName(QStringLiteral("pictureBox"));
    box->setFixedSize(120, 120);
    box->setStyleSheet(QStringLiteral("#pictureBox{background:%1;border:1px dashed %2;border-radius:12px;}")
                           .arg(look::css(look::withAlpha(rgb(kBrand), 0.08)), look::css(rgb(kBrand))));
    auto bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    // showPicture works on this holder and its layout, so both must be in place before it is
    // called below.
    pictureHolder_ = box;
    form->addWidget(box, 0, Qt::AlignHCenter);
    showPicture();

    form->addWidget(label(QStringLiteral("Item Name *"), body));
    name_ = new QLineEdit(body);
    name_->setObjectName(QStringLiteral("itemNameField"));
    name_->setPlaceholderText(QStringLiteral("e.g. Rice, Sugar, Flour"));
    name_->setMinimumHeight(40);
    if (item_) name_->setText(item_->name);
    form->addWidget(name_);
    nameProblem_ = look::text(QString(), 9, 400, rgb(kRemove), body);
    nameProblem_->setObjectName(QStringLiteral("nameProblem"));
    nameProblem_->hide();
    form->addWidget(nameProblem_);

    // The selector reports a choice through setUnit. For a new item the quantity suffix is created
    // further down, and when editing it is not created at all, which is why setUnit tests suffix_.
    unitField_ = new UnitSelectorWidget(unit_, [this](const QString& u) { setUnit(u); }, translation().unitAsterisk(), body);
    unitField_->setObjectName(QStringLiteral("unitField"));
    form->addWidget(unitField_);

    // An initial quantity exists only for a new item. When editing, quantity_ is not created, and
    // submit leaves initialQuantity alone.
    if (!isEditing()) {
        form->addWidget(label(QStringLiteral("Initial Quantity"), body));
        auto row = new QHBoxLayout;
        quantity_ = new QLineEdit(body);
        quantity_->setObjectName(QStringLiteral("initialQuantityField"));
        quantity_->setPlaceholderText(QStringLiteral("0"));
        // Only a hint to the input method, for instance an on-screen keyboard. It does not check
        // the text, which submit passes on as typed.
        quantity_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        quantity_->setMinimumHeight(40);
        row->addWidget(quantity_, 1);
        suffix_ = look::text(unit_.value_or(QString()), 10, 400, look::argb(look::kTextGrey), body);
        suffix_->setObjectName(QStringLiteral("quantitySuffix"));
        row->addWidget(suffix_);
        form->addLayout(row);
    }

    form->addWidget(label(translation().description(), body));
    description_ = new QPlainTextEdit(body);
    description_->setObjectName(QStringLiteral("descriptionField"));
    description_->setPlaceholderText(QStringLiteral("Optional description..."));
    // Three lines of the field's own font plus 18 pixels, so the height follows the font.
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 3 + 18);
    if (item_ && item_->description) description_->setPlainText(*item_->description);
    form->addWidget(description_);

    save_ = look::filledButton(isEditing() ? QStringLiteral("Update Item") : QStringLiteral("Create Item"),
                               icons::Glyph::Check, rgb(kBrand), body);
    save_->setObjectName(QStringLiteral("saveWarehouseItem"));
    save_->setMinimumHeight(46);
    connect(save_, &QPushButton::clicked, this, &AddEditWarehouseItemView::submit);
    form->addSpacing(8);
    form->addWidget(save_);
    form->addStretch(1);
    column->addWidget(scroll, 1);
}

void AddEditWarehouseItemView::showPicture() {
    auto* l = pictureHolder_->layout();
    // Runs at build time and again after each upload, so the old picture or placeholder has to go
    // before the new one is added.
    widgets::clearLayout(l);
    // The cast holds because the constructor gives the box a QVBoxLayout; another layout type
    // there would make it invalid.
    auto* column = static_cast<QVBoxLayout*>(l);
    if (picture_) {
        SingleImage::Options o;
        o.image = *picture_;
        o.width = 120;
        o.height = 120;
        o.fit = BoxFit::cover;
        o.cornerRadius = 12;
        auto image = new SingleImage(o, pictureHolder_);
        image->setObjectName(QStringLiteral("itemPicture"));
        // Lets a press fall through to the box beneath, so that tapping the picture itself opens
        // the picker. The placeholder's glyph and text need the same.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(image);
        return;
    }
    column->addStretch(1);
    auto glyph = look::iconLabel(icons::Glyph::Image, rgb(kBrand), 36, pictureHolder_);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(glyph, 0, Qt::AlignCenter);
    auto text = look::text(QStringLiteral("Add Photo"), 9, 600, rgb(kBrand), pictureHolder_);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(text, 0, Qt::AlignCenter);
    column->addStretch(1);
}

void AddEditWarehouseItemView::setUnit(const QString& unit) {
    unit_ = unit;
    if (suffix_) suffix_->setText(unit);
}

void AddEditWarehouseItemView::updateButton() {
    if (!save_) return;
    // Either activity disables the button, but only saving replaces its text. Each change of the
    // two flags has to be followed by a call here, unless the form is closing.
    save_->setEnabled(!saving_ && !uploading_);
    if (saving_) save_->setText(QStringLiteral("…"));
    else save_->setText(isEditing() ? QStringLiteral("Update Item") : QStringLiteral("Create Item"));
}

void AddEditWarehouseItemView::pickImage() {
    if (uploading_ || saving_) return;
    // The picker answers later, when the form may already be gone. The final 1 in the call limits
    // the choice to a single picture.
    QPointer<AddEditWarehouseItemView> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        if (self) self->uploadPicked(files);
    }, 1);
}

void AddEditWarehouseItemView::uploadPicked(const QList<LocalFile>& files) {
    // Tested again after pickImage because time passes while the picker is open and another upload
    // may have begun. An empty list leaves the form as it was.
    if (files.isEmpty() || uploading_) return;
    uploading_ = true;
    updateButton();
    QPointer<AddEditWarehouseItemView> self(this);
    QList<ImageValue> images{ImageValue(files.first())};
    ImageServices::uploadImages(
        images, [] { CommunicationServices::showErrorToast(QStringLiteral("Failed to upload image")); },
        QStringLiteral("warehouse_items"),
        [self, picked = ImageServices::pickedNames(images).value(0)](const QStringList& links) {
            if (!self) return;
            // Cleared before the links are looked at, so a failed upload frees the form as well.
            // Otherwise uploading_ would stay set and block both picking and saving.
            self->uploading_ = false;
            // A failed upload gives no link: the picture stays as it was.
            if (!links.isEmpty()) {
                // These three belong together: the link to show and send, the name of the picked
                // file for the create action, and the mark that the photo changed. The name was
                // captured when this upload started, so it matches this link.
                self->picture_ = links.first();
                self->picked_ = picked;
                self->pictureChanged_ = true;
                self->showPicture();
            }
            self->updateButton();
        },
        this, gStorage);
}

void AddEditWarehouseItemView::submit() {
    if (saving_ || uploading_ || !save_) return;
    if (name_->text().trimmed().isEmpty()) {
        showFieldSentence(name_, nameProblem_, QStringLiteral("Please enter item name"));
        return;
    }
    nameProblem_->hide();
    const QString unit = unitField_ ? unitField_->text().trimmed() : QString();
    // A non-blank text in the selector overrides whatever setUnit stored last, while a blank one
    // keeps the earlier unit. Trimming serves only the tests; the unit is stored as the field
    // gives it.
    if (!unit.isEmpty()) unit_ = unitField_->text();
    if (!unit_ || unit_->trimmed().isEmpty()) {
        FieldNeedsValue::refuse(unitField_, QStringLiteral("Please select a unit"));
        return;
    }
    WarehouseContext ctx = WarehouseContext::of(this);
    warehouse_calls::ItemInput in;
    in.businessId = ctx.businessId;
    in.name = name_->text();
    in.unit = *unit_;
    in.description = description_->toPlainText();
    in.providedPhoto = picture_;
    in.photoChanged = pictureChanged_;
    // Points into the local ctx, so the input must not outlive this call. Both kinds of body are
    // built before submit returns.
    in.operatorParams = &ctx.operatorParams;
    if (quantity_) in.initialQuantity = quantity_->text();
    if (item_) in.id = item_->id;
    const bool editing = isEditing();
    // Nothing to save: nothing is sent and the form closes.
    if (editing && !warehouse_calls::changesAnything(in, *item_)) return NavigationService::pop(this);
    // Set only after every check has passed, so a refused form stays usable, and before the post,
    // so that a second press returns at the top.
    saving_ = true;
    updateButton();
    const auto body = editing ? warehouse_calls::updateBody(in) : warehouse_calls::createBody(in);
    QPointer<AddEditWarehouseItemView> self(this);
    // Handles create and update alike. Success closes the form with true as its result, unlike the
    // plain pop for an unchanged item. Failure shows the reason and enables the button again, with
    // the fields still filled for another try.
    auto done = [self, editing](const ApiResponse& r) {
                              if (!self) return;
                              self->saving_ = false;
                              if (warehouse_calls::saved(r)) {
                                  CommunicationServices::showSuccessToast(editing ? QStringLiteral("Item updated successfully")
                                                                                  : QStringLiteral("Item created successfully"));
                                  NavigationService::pop(self, true);
                                  return;
                              }
                              CommunicationServices::showErrorToast(warehouse_calls::saveFailureText(r));
                              self->updateButton();
    };
    // An update is posted without an action key. The return also keeps it from running on into the
    // create below.
    if (editing) return warehouse_calls::post(this, warehouse_calls::kUpdatePath, body, done);
    // The key follows the form as filled: the same picture picked again in a
    // new form is uploaded under a new link and is still the same item.
    auto action = body;
    // Only the action copy gets the picked name; the body still carries the uploaded link. If
    // "rice.jpg" is uploaded twice it may have two links, yet both actions hold "rice.jpg".
    if (!picked_.isEmpty()) action["provided_photo"] = picked_.toStdString();
    // createKey_ is a member, so another press on the same form hands the same object to
    // ActionKey::post.
    ActionKey::post(this, QString::fromLatin1(warehouse_calls::kCreatePath), body, action, createKey_, done);
}

}  // namespace app
