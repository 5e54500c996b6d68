/*
 * Runs a form that gathers a name, a description, images and optionally listings, and sends them
 * in one request. The constructor copies an edited category into the fields and into images_ and
 * products_, which are from then on the working state that the pickers and rows change. save()
 * checks the name, uploads the images if there are any and hands their links to post(), which
 * builds the body from the form as it then stands. busy_ spans that whole path: success closes the
 * page with true, while a failure releases the form for another try.
 */
#include "categories/ui/shared/add_new_category.h"

#include "business_price/business_price.h"
#include "business_price/listing_texts.h"
#include "widgets/listing_context.h"
#include "categories/category_forms.h"
#include "images/image_services.h"
#include "images/ui/image_picker_widget.h"
#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/custom_sliver_app_bar.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "theming/palette.h"
#include "widgets/clear_layout.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace add_new_category {

QLabel* heading(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px; margin-top: 12px;"));
    return l;
}

}  // namespace add_new_category

AddNewCategory::AddNewCategory(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("addNewCategory"));
    setAutoFillBackground(true);
    const auto& t = translation();
    using add_new_category::heading;
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomSliverAppBar(title(), {}, this));

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto form = new QVBoxLayout(body);
    form->setContentsMargins(20, 8, 20, 16);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    if (o_.parent) {
        auto box = new QFrame(body);
        box->setObjectName(QStringLiteral("parentBox"));
        box->setStyleSheet(QStringLiteral("#parentBox { background: #E3F2FD; border-radius: 8px; }"));
        auto row = new QHBoxLayout(box);
        auto arrow = new QLabel(box);
        arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette::fromArgb(0xFF1976D2), 20));
        row->addWidget(arrow);
        auto texts = new QVBoxLayout;
        auto small = new QLabel(QStringLiteral("Creating subcategory under:"), box);
        small->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        auto parentName = new QLabel(o_.parent->name, box);
        parentName->setStyleSheet(QStringLiteral("font-weight: bold; color: #1976D2;"));
        texts->addWidget(small);
        texts->addWidget(parentName);
        row->addLayout(texts, 1);
        form->addWidget(box);
    }

    form->addWidget(heading(o_.parent ? QStringLiteral("Name of the Subcategory") : t.nameOfTheCategory(), body));
    name_ = new QLineEdit(body);
    name_->setObjectName(QStringLiteral("categoryName"));
    name_->setPlaceholderText(o_.parent ? QStringLiteral("Eg: Cold Drinks") : QStringLiteral("Eg: Lunch Meals"));
    form->addWidget(name_);

    form->addWidget(heading(t.descriptionOfTheCategory(), body));
    description_ = new QTextEdit(body);
    description_->setObjectName(QStringLiteral("categoryDescription"));
    description_->setPlaceholderText(t.optionalField());
    description_->setAcceptRichText(false);
    // Room for five lines of the field's font plus 16 pixels: a line spacing of 18 gives 18 * 5 +
    // 16 = 106.
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 5 + 16);
    form->addWidget(description_);

    // Filled once as the editor opens; the images are the provided ones.
    if (o_.category) {
        name_->setText(o_.category->name);
        description_->setPlainText(o_.category->description.value_or(QString()));
        for (const QString& l : o_.category->providedImages) images_ << ImageValue(l);
        products_ = o_.listings;
    }

    form->addWidget(heading(QStringLiteral("Category Images"), body));
    // The picker receives a pointer to images_, not a copy. The list is therefore filled before
    // this line, and code that appends to it later must call refresh() on the picker, as
    // pickImages() does.
    picker_ = new ImagePickerWidget(&images_, [this] { pickImages(); }, body);
    form->addWidget(picker_);

    // Without this section productRows_ stays null and no rows are drawn, yet products_ keeps the
    // listings of an edited category and post() still sends their ids.
    if (o_.showProducts) {
        form->addWidget(heading(t.productsOrServicesInThisCategory(), body));
        auto add = new QPushButton(icons::icon(icons::Glyph::Plus, palette::fromArgb(0xFF00AD30), 18), t.addANewProduct(), body);
        add->setObjectName(QStringLiteral("categoryAddProducts"));
        connect(add, &QPushButton::clicked, this, [this] { addProducts(); });
        auto centre = new QHBoxLayout;
        centre->addStretch(1);
        centre->addWidget(add);
        centre->addStretch(1);
        form->addLayout(centre);
        productsBox_ = new QWidget(body);
        productRows_ = new QVBoxLayout(productsBox_);
        productRows_->setContentsMargins(0, 0, 0, 0);
        form->addWidget(productsBox_);
        rebuildProducts();
    }
    form->addStretch(1);

    ProceedButton::Options po;
    po.label = t.proceed();
    po.onTap = [this] { save(); };
    save_ = new ProceedButton(po, this);
    save_->setObjectName(QStringLiteral("categorySave"));
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(save_);
    column->addLayout(foot);
}

// The constructor calls this for the app bar, so it may read o_, which is set before the
// constructor's body runs, but not the fields built later. Editing wins over a parent: a category
// named Drinks gives "Edit Drinks" even when a parent is set too.
QString AddNewCategory::title() const {
    if (o_.category) return QStringLiteral("Edit ") + o_.category->name;
    if (!o_.parent) return translation().addNewCategory();
    return QStringLiteral("Add Subcategory");
}

void AddNewCategory::pickImages() {
    QPointer<AddNewCategory> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        // The files arrive in a callback that may outlive the editor, hence the QPointer; an empty
        // choice changes nothing.
        if (!self || files.isEmpty()) return;
        for (const LocalFile& f : files) self->images_ << ImageValue(f);
        self->picker_->refresh();
    }, 10);
}

void AddNewCategory::addProducts() {
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().addANewProduct());
    QVariantList given;
    // The listings held now travel wrapped in SharedBusinessPrice, a type that QVariant can carry,
    // and the result below is unwrapped the same way.
    for (const Listing& l : products_) given << QVariant::fromValue(SharedBusinessPrice(l));
    args.insert(QStringLiteral("selected"), given);
    QPointer<AddNewCategory> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectMultipleBusinessPrices, args),
                            [self](const QVariant& result) {
                                // The result counts only when it is a list; any other value leaves
                                // the products as they are. Entries of another type inside the
                                // list are passed over.
                                if (!self || result.typeId() != QMetaType::QVariantList) return;
                                QList<Listing> picked;
                                for (const QVariant& v : result.toList())
                                    if (v.canConvert<SharedBusinessPrice>()) picked << v.value<SharedBusinessPrice>();
                                self->addListings(picked);
                            });
}

// Merges and never replaces: held listings keep their place, and one left out of picked stays
// until removeListing() drops it. Because products_ grows inside the loop, a repeat within picked
// is caught too: holding 4 and given 7, 4, 7 ends as 4, 7.
void AddNewCategory::addListings(const QList<Listing>& picked) {
    for (const Listing& l : picked) {
        if (!l) continue;
        bool held = false;
        for (const Listing& p : products_)
            if (p && p->id == l->id) held = true;
        if (!held) products_ << l;
    }
    rebuildProducts();
}

void AddNewCategory::removeListing(int index) {
    if (index < 0 || index >= products_.size()) return;
    products_.removeAt(index);
    rebuildProducts();
}

void AddNewCategory::rebuildProducts() {
    // The product section may not have been built; the change to products_ then stands without any
    // rows to redraw.
    if (!productRows_) return;
    widgets::clearLayout(productRows_);
    for (int i = 0; i < products_.size(); ++i) {
        const Listing& l = products_[i];
        auto row = new QFrame(productsBox_);
        row->setObjectName(QStringLiteral("categoryProductRow"));
        auto line = new QHBoxLayout(row);
        const QString picture = l->thumbnail();
        if (!picture.isEmpty()) {
            SingleImage::Options so;
            so.image = picture;
            so.width = 40;
            so.height = 40;
            line->addWidget(new SingleImage(so, row));
        } else {
            auto bag = new QLabel(row);
            bag->setPixmap(icons::pixmap(icons::Glyph::ShoppingBag, palette::fromArgb(0xFF757575), 28));
            line->addWidget(bag);
        }
        auto texts = new QVBoxLayout;
        texts->addWidget(new QLabel(l->productName(), row));
        auto price = new QLabel(ListingTexts::amountWithCode(l->price, ListingTexts::currency(*l, currencyCode(this))), row);
        price->setStyleSheet(QStringLiteral("color: #757575;"));
        texts->addWidget(price);
        line->addLayout(texts, 1);
        auto bin = new QToolButton(row);
        bin->setObjectName(QStringLiteral("removeProduct"));
        bin->setIcon(icons::icon(icons::Glyph::Delete, Qt::white, 18));
        bin->setStyleSheet(QStringLiteral("background: #F44336; border-radius: 14px; padding: 4px;"));
        // The handler remembers the listing's id and not its row index, since the answer comes
        // later and the list may have changed by then. With ids 5, 8, 9 the row of 9 has index 2,
        // but once 5 is removed 9 is at index 1.
        const int64_t id = l->id.value_or(-1);
        QPointer<AddNewCategory> self(this);
        connect(bin, &QToolButton::clicked, this, [self, id] {
            CustomDialogBoxOptions d;
            d.text = QStringLiteral("Are you sure you want to remove this product?");
            d.showButton = true;
            d.buttonText = QStringLiteral("Do it");
            DialogService::showMessage(self, d, [self, id](const QVariant& answer) {
                if (!self || !answer.toBool()) return;
                // The list is searched only after a yes. removeListing() shifts the later entries
                // and rebuilds the rows, so the loop must stop right after it.
                for (int j = 0; j < self->products_.size(); ++j)
                    if (self->products_[j]->id.value_or(-1) == id) {
                        self->removeListing(j);
                        break;
                    }
            });
        });
        line->addWidget(bin);
        productRows_->addWidget(row);
    }
}

// The flag and the button change together here. save() tests the flag, so a second call is refused
// even when it does not come from the button.
void AddNewCategory::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

void AddNewCategory::save() {
    if (busy_) return;
    // A name made only of spaces counts as empty. The check comes before setBusy(true), so this
    // return has nothing to undo.
    if (name_->text().trimmed().isEmpty()) {
        CommunicationServices::showErrorToast(QStringLiteral("Please provide a name for this category"));
        return;
    }
    setBusy(true);
    if (images_.isEmpty()) {
        post({});
        return;
    }
    const auto businessId = ListingContext::of(this).businessId();
    // Business 42 uploads into "categories/42"; without a business id the folder is "categories/".
    const QString folder = QStringLiteral("categories/") + (businessId ? QString::number(*businessId) : QString());
    // A failed upload stops the save: sending no links would empty the
    // category's images.
    auto failed = std::make_shared<bool>(false);
    QPointer<AddNewCategory> self(this);
    ImageServices::uploadImages(
        images_,
        [failed] {
            *failed = true;
            CommunicationServices::showErrorToast(QStringLiteral("Error uploading images"));
        },
        folder,
        [self, failed](const QStringList& links) {
            if (!self) return;
            // This callback can follow a failed upload as well, so the flag decides whether the
            // save goes on. It sits in a shared_ptr because both callbacks need the same flag,
            // possibly after save() has returned.
            if (*failed) {
                self->setBusy(false);
                return;
            }
            self->post(links);
        },
        this);
}

void AddNewCategory::post(const QStringList& links) {
    CategoryForms::EditorInput in;
    in.name = name_->text();
    in.description = description_->toPlainText();
    if (o_.category) in.categoryId = o_.category->id;
    if (o_.parent) in.parentId = o_.parent->id;
    // A listing without an id has nothing to be named by in the request and is left out.
    for (const Listing& l : products_)
        if (l && l->id) in.listingIds << *l->id;
    in.businessId = ListingContext::of(this).businessId().value_or(0);
    // The key follows the form as filled: a resend uploads the pictures
    // again under new links and is still the same save.
    in.imageLinks = ImageServices::pickedNames(images_);
    // The order matters: form must be built while imageLinks holds the picked names. The uploaded
    // links replace them only afterwards, so the two bodies are built from inputs that differ in
    // the images alone.
    const auto form = CategoryForms::editorBody(in);
    in.imageLinks = links;
    QPointer<AddNewCategory> self(this);
    ActionKey::post(this, QStringLiteral("categories/create"), CategoryForms::editorBody(in), form, saveKey_, [self](const ApiResponse& r) {
        if (!self) return;
        if (r.created()) {
            CommunicationServices::showSuccessToast(QStringLiteral("Success"));
            NavigationService::pop(self, true);
            // busy_ stays set on success, so another tap while the page closes sends nothing.
            return;
        }
        // The fields, images_ and products_ are untouched by a failure, and saveKey_ belongs to
        // the editor and not to this call, so a retry starts from the same form and the same key
        // object.
        self->setBusy(false);
        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error uploading your category. Try again")));
    });
}

}  // namespace app
