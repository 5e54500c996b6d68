/*
 * Loads, shows and submits the form for a new product, a catalogue product or just a business's
 * price for it. The state in s_ is the one source: the load fills it, redraw builds the page from
 * it, and fields and switches write back into it, so the page can be dropped and rebuilt at will.
 * Submit checks that state, uploads photos if the product may be edited, builds one body and hands
 * it to the category page, which does the saving. Callbacks that may outlive the form hold a
 * QPointer and stop when it is gone.
 */
#include "business_price/ui/add_new_product_or_business_price_view.h"
#include "widgets/shared_kit.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_price/ui/add_nutrient_dialog.h"
#include "widgets/listing_context.h"
#include "business_price/ui/product_details_sheet.h"
#include "categories/ui/shared/select_category_page.h"
#include "images/ui/image_picker_widget.h"
#include "widgets/single_image.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "products/ui/shared/select_allergens_view.h"
#include "products/ui/shared/select_dietary_preferences_view.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_barcode_scanner_dialog.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/toggle_switch.h"
#include "widgets/unit_selector_widget.h"
#include "theming/palette.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace product_price_view {

// One function for the whole process, empty until setUploader fills it. While it is empty,
// submitProduct uploads through ImageServices.
AddNewProductOrBusinessPriceView::Uploader& uploader() {
    static AddNewProductOrBusinessPriceView::Uploader u;
    return u;
}

// Writes a colour as style sheet text with an opacity from 0 to 1: red 0, green 173, blue 48 at
// 0.2 becomes rgba(0,173,48,0.2).
QString rgba(const QColor& c, double a) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
}

// A bordered box that runs its action when tapped.
// A heading; with a glyph, the glyph in the heading's colour before it.
QWidget* sectionHeader(const QString& text, std::optional<icons::Glyph> glyph, const QColor& colour, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("sectionHeader"));
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 14, 0, 4);
    row->setSpacing(8);
    if (glyph) {
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(*glyph, colour, 20));
        row->addWidget(icon);
    }
    auto l = new QLabel(text, w);
    l->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: %1;").arg(colour.name()));
    // The text takes the stretch, so a glyph keeps its own width at the left edge.
    row->addWidget(l, 1);
    return w;
}

QFrame* box(QWidget* parent, const QString& name, const QString& background, const QString& border) {
    auto f = new QFrame(parent);
    f->setObjectName(name);
    // The rule is tied to the object name, because a bare rule would also put the border and
    // background on the labels and fields inside the box. The name therefore has to be one that no
    // child of the box uses.
    f->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                         .arg(name, background, border));
    return f;
}

// A row: title and line at the left, a switch at the right.
ToggleSwitch* switchRow(QVBoxLayout* into, const QString& title, const QString& line, bool on, bool enabled,
                        const QString& name, QWidget* parent, std::function<void(bool)> changed) {
    auto row = new QHBoxLayout;
    auto texts = new QVBoxLayout;
    auto t = new QLabel(title, parent);
    t->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(t);
    // An empty line adds no label, so a row such as the discount switch stays one line high.
    if (!line.isEmpty()) {
        auto l = new QLabel(line, parent);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(l);
    }
    row->addLayout(texts, 1);
    auto sw = new ToggleSwitch(parent);
    sw->setObjectName(name);
    // The state is set before the signal is connected, so building a row cannot run its handler.
    // Several handlers queue a redraw, which builds the row again, so a call from here could go
    // round without end.
    sw->setChecked(on);
    sw->setEnabled(enabled);
    QObject::connect(sw, &ToggleSwitch::toggled, parent, [changed](bool v) { if (changed) changed(v); });
    row->addWidget(sw);
    into->addLayout(row);
    return sw;
}

// Builds a rounded label with a remove button. The callback runs inside the button's own click, so
// the callers in this file queue the removal and the redraw instead of dropping the chip while it
// is still handling the click.
QWidget* chip(const QString& text, const QString& glyph, const QColor& ground, const QColor& dark,
              std::function<void()> onRemove, QWidget* parent) {
    auto c = new QFrame(parent);
    c->setObjectName(QStringLiteral("chip"));
    c->setStyleSheet(QStringLiteral("#chip { background: %1; border-radius: 14px; }").arg(rgba(ground, 0.2)));
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(4);
    // The glyph and a space come before the text; with an empty glyph the text stands alone.
    auto label = new QLabel(glyph.isEmpty() ? text : glyph + QLatin1Char(' ') + text, c);
    label->setObjectName(QStringLiteral("chipText"));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(dark.name()));
    row->addWidget(label);
    auto x = new QToolButton(c);
    x->setObjectName(QStringLiteral("chipRemove"));
    x->setText(QStringLiteral("×"));
    x->setAutoRaise(true);
    QObject::connect(x, &QToolButton::clicked, c, [onRemove] { if (onRemove) onRemove(); });
    row->addWidget(x);
    return c;
}

}  // namespace product_price_view

// Replaces the photo upload for every form in the process, not for one instance. Passing an empty
// function goes back to ImageServices.
void AddNewProductOrBusinessPriceView::setUploader(Uploader u) { product_price_view::uploader() = std::move(u); }

AddNewProductOrBusinessPriceView::AddNewProductOrBusinessPriceView(std::optional<int64_t> productId,
                                                                   std::optional<QString> barcode, QWidget* parent)
    : QWidget(parent), productId_(productId), barcode_(std::move(barcode)) {
    setObjectName(QStringLiteral("addNewProductOrBusinessPriceView"));
    setAutoFillBackground(true);
    // productId_ decides whether there is anything to load, while the copy in the state answers
    // isNewProduct for the title, the layout and the save body. Both have to hold the same id.
    s_.productId = productId_;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Comes last because it calls redraw, which adds the page to column_ and needs the state's
    // product id in place.
    fetchPrepareToEditData();
}

bool AddNewProductOrBusinessPriceView::isRestaurant() const { return ListingContext::of(this).isRestaurant(); }
bool AddNewProductOrBusinessPriceView::isProcurement() const { return ListingContext::of(this).isProcurement(); }

// Asks the rule in ProductPriceForm with the business open now and the product loaded so far.
// Nothing is cached, so the answer can change once the load has filled s_.product.
bool AddNewProductOrBusinessPriceView::canEditProduct() const {
    const auto business = ListingContext::of(this).business();
    return ProductPriceForm::canEditProduct(business.get(), s_.product.get(), s_.isNewProduct());
}

// The same condition that submitProduct uses for the product part of the body. Keep the two in
// step, or the form would show product fields that are not sent, or send fields the user could not
// see.
bool AddNewProductOrBusinessPriceView::showsFullBody() const { return s_.isNewProduct() || canEditProduct(); }

QString AddNewProductOrBusinessPriceView::currencyCode() const {
    return ProductPriceForm::currencyCode(ListingContext::of(this).business().get(), s_.businessPrice.get());
}

// While loading or after a failure the state does not yet describe a loaded product, so the title
// names the situation instead of asking the form for one.
QString AddNewProductOrBusinessPriceView::title() const {
    const auto& t = translation();
    if (showing_ == Showing::loading) return t.loading();
    if (showing_ == Showing::error) return t.error();
    return ProductPriceForm::title(s_);
}

// Runs from the constructor and again from the Retry button. It ends in the form or the error page
// and emits loaded in both cases, so a listener has to look at what is showing to tell them apart.
void AddNewProductOrBusinessPriceView::fetchPrepareToEditData() {
    showing_ = Showing::loading;
    // Draws the loading page before the request goes out; after a retry this also takes the error
    // page away.
    redraw();
    // Without a product id there is nothing to ask the server: the fields get their starting
    // values and the form shows at once.
    if (!productId_) {
        ProductPriceForm::startNew(s_, barcode_, isProcurement());
        showing_ = Showing::form;
        redraw();
        // The signal waits for the event loop, because this branch runs inside the constructor,
        // where nobody can have connected to the new object yet.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT loaded(); }, Qt::QueuedConnection);
        return;
    }
    // The business id is sent as null when no business is open, so the key is present in either
    // case.
    nlohmann::ordered_json body{{"product_id", *productId_}, {"business_id", nullptr}};
    if (auto id = ListingContext::of(this).businessId()) body["business_id"] = *id;
    // The answer can arrive after the user has left the page, so the callback checks this pointer
    // before touching the form.
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    ApiService(this).post(QStringLiteral("business_prices/prepare_to_edit"), body, [self](const ApiResponse& r) {
        if (!self) return;
        // A product or listing that does not read is no answer to fill from:
        // a form opened without it would save over the stored listing.
        const AnswerReader answer = AnswerReader::record(r);
        std::shared_ptr<const ProductModel> product;
        std::shared_ptr<const BusinessPrice> listing;
        // Stays empty as long as the answer can be used; the branch below takes an empty text as
        // success.
        QString error;
        if (answer.ok()) {
            RecordReader read(answer.value());
            product = nestedRecord<ProductModel>(read, "product");
            listing = nestedRecord<BusinessPrice>(read, "business_price");
            // Asked after both records have been read, so a fault in either one turns the whole
            // answer into an error and neither is kept.
            if (!read.ok()) error = AnswerReader::unreadableText();
        } else {
            error = answer.errorTextOr(QStringLiteral("Failed to load product data"));
        }
        if (error.isEmpty()) {
            // Product and listing go into the state first, since populate takes its values from
            // there. On an error the state is left untouched and a retry starts from the same
            // point.
            self->s_.product = std::move(product);
            self->s_.businessPrice = std::move(listing);
            ProductPriceForm::populate(self->s_, self->isProcurement());
            self->showing_ = Showing::form;
        } else {
            self->showing_ = Showing::error;
            self->errorMessage_ = error;
        }
        self->redraw();
        // Emitted after the redraw, so a listener finds the finished page, whether it is the form
        // or the error text.
        Q_EMIT self->loaded();
    });
}

// Throws the whole page away and builds it again from s_ and showing_. Typed text survives because
// each field writes its changes into s_ as they happen, but keyboard focus does not, so handlers
// call this only where the layout or a shown value has to change.
void AddNewProductOrBusinessPriceView::redraw() {
    // Read before the old page goes, so that the new one can return to the same place. The loading
    // and error pages have no scroll area, which gives 0, the top.
    const int scrollAt = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
    if (content_) {
        // Hidden at once but deleted later, because the call may come from a widget inside this
        // page: Retry's click, for one, gets here directly and must still return into its button.
        // The hidden page takes no room in the column meanwhile.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    column_->addWidget(content_);
    auto page = new QVBoxLayout(content_);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    const auto& t = translation();
    BackBar::Options bar;
    bar.title = title();
    bar.showNotifications = true;
    page->addWidget(new BackBar(bar, content_));
    // Both pointed into the page just dropped, and the loading and error pages build neither.
    // Cleared, they let setSubmitting and submitProduct skip them with a simple test.
    scroll_ = nullptr;
    submit_ = nullptr;

    if (showing_ == Showing::loading || showing_ == Showing::error) {
        auto centre = new QVBoxLayout;
        // This stretch and the matching one after the content share the free height equally, which
        // keeps the message in the middle.
        centre->addStretch(1);
        if (showing_ == Showing::loading) {
            auto text = new QLabel(t.loadingProductInformation(), content_);
            text->setAlignment(Qt::AlignCenter);
            centre->addWidget(text);
        } else {
            auto icon = new QLabel(content_);
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(icons::pixmap(icons::Glyph::ErrorCircle, palette::fromArgb(0xFFF44336), 72));
            centre->addWidget(icon);
            auto head = new QLabel(t.unableToLoadProduct(), content_);
            head->setAlignment(Qt::AlignCenter);
            head->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            centre->addWidget(head);
            auto msg = new QLabel(errorMessage_, content_);
            msg->setObjectName(QStringLiteral("formErrorMessage"));
            msg->setAlignment(Qt::AlignCenter);
            msg->setWordWrap(true);
            centre->addWidget(msg);
            auto back = new QPushButton(icons::icon(icons::Glyph::Back, Qt::white, 18), t.goBack(), content_);
            back->setObjectName(QStringLiteral("formGoBack"));
            back->setStyleSheet(QStringLiteral("background: #00AD30; color: white; padding: 8px 16px;"));
            // Leaves without a result, so the page underneath is not told of a save.
            connect(back, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
            // A failed load is asked again on request, never shown as an empty form.
            auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, QColor(0x00, 0xAD, 0x30), 18), t.retry(), content_);
            retry->setObjectName(QStringLiteral("formRetry"));
            retry->setStyleSheet(QStringLiteral("color: #00AD30; padding: 8px 16px;"));
            connect(retry, &QPushButton::clicked, this, [this] { fetchPrepareToEditData(); });
            auto buttons = new QHBoxLayout;
            buttons->setSpacing(12);
            buttons->addStretch(1);
            buttons->addWidget(retry);
            buttons->addWidget(back);
            buttons->addStretch(1);
            centre->addLayout(buttons);
        }
        centre->addStretch(1);
        page->addLayout(centre, 1);
        // Neither of these two pages gets a scroll area or a Submit button.
        return;
    }

    scroll_ = new QScrollArea(content_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The layout is chosen anew at each redraw, so a change in what the business may edit shows
    // here as soon as the page is rebuilt.
    QWidget* body = showsFullBody() ? buildFullProductForm(scroll_) : buildPriceOnlyForm(scroll_);
    scroll_->setWidget(body);
    page->addWidget(scroll_, 1);
    ProceedButton::Options po;
    po.label = t.submit();
    po.onTap = [this] { submitProduct(); };
    // Taken from the flag and not from the old button, so a redraw in the middle of an upload
    // still shows the new button as busy.
    po.isBusy = isSubmitting_;
    submit_ = new ProceedButton(po, content_);
    submit_->setObjectName(QStringLiteral("formSubmit"));
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(submit_);
    page->addLayout(foot);
    QScrollArea* sc = scroll_;
    // The new body has no laid-out height yet, so its scroll bar would cut the value down to its
    // present range. Queued, the value is set after the layout; with the scroll area as context
    // the call is dropped if another redraw has deleted it by then.
    QMetaObject::invokeMethod(sc, [sc, scrollAt] { sc->verticalScrollBar()->setValue(scrollAt); }, Qt::QueuedConnection);
}

// Builds an edit bound to one text of the state: it starts with that text and writes each change
// back. The target is kept as a plain pointer, so it has to live as long as the form; the callers
// here pass members of s_. The object name is also how submitProduct finds the field for a
// problem.
QLineEdit* AddNewProductOrBusinessPriceView::lineField(QString* target, const QString& name, const QString& hint,
                                                       const QString& suffix, bool numeric, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setText(*target);
    // This only advises on-screen keyboards. Letters can still be typed or pasted, so the text is
    // judged at Submit.
    if (numeric) e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (!suffix.isEmpty()) {
        auto tail = new QLabel(suffix, e);
        tail->setObjectName(QStringLiteral("fieldSuffix"));
        tail->setStyleSheet(QStringLiteral("color: #757575; padding-right: 8px;"));
        // Keeps typed text from running under the suffix. With a suffix 30 pixels wide the right
        // margin is 34; in an edit 200 wide the label then starts at 166 and ends at 196, 4 short
        // of the edge.
        e->setTextMargins(0, 0, tail->sizeHint().width() + 4, 0);
        auto place = [e, tail] { tail->setGeometry(e->width() - tail->sizeHint().width() - 4, 0, tail->sizeHint().width(), e->height()); };
        QObject::connect(e, &QLineEdit::textChanged, tail, place);
        // The edit has no final width while the form is being built, so the first placing waits
        // for the event loop.
        QMetaObject::invokeMethod(e, place, Qt::QueuedConnection);
        tail->show();
        e->setProperty("suffix", suffix);
        // Keep the suffix at the end as the field resizes.
        class Placer : public QObject {
        public:
            // Takes a plain function instead of offering a signal, because Qt's meta-object
            // compiler does not handle classes declared inside a function.
            Placer(std::function<void()> f, QObject* p) : QObject(p), f_(std::move(f)) {}
            bool eventFilter(QObject*, QEvent* ev) override {
                if (ev->type() == QEvent::Resize) f_();
                // False lets the event go on, so the edit still handles its own resize.
                return false;
            }
            std::function<void()> f_;
        };
        // The edit is the filter's parent, so the filter and the function in it last exactly as
        // long as the edit they use.
        e->installEventFilter(new Placer(place, e));
    }
    e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E0E0E0; border-radius: 12px; padding: 8px; }"));
    // Connected after the first setText, so filling the field does not write back. It listens to
    // textChanged, which also reports text set by code, so the state follows in both cases.
    connect(e, &QLineEdit::textChanged, this, [target](const QString& text) { *target = text; });
    return e;
}

// The counterpart of lineField for longer text, bound to the state in the same way and under the
// same condition on the target's lifetime.
QTextEdit* AddNewProductOrBusinessPriceView::textField(QString* target, const QString& name, const QString& hint,
                                                       int lines, QWidget* parent) {
    auto e = new QTextEdit(parent);
    e->setObjectName(name);
    // Pasted text loses its formatting here, in line with the plain text that is kept in the
    // state.
    e->setAcceptRichText(false);
    e->setPlaceholderText(hint);
    e->setPlainText(*target);
    // Room for the given number of lines plus 20 pixels for padding and frame: 4 lines at a
    // spacing of 16 give 84. Longer text scrolls inside the field.
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 20);
    e->setStyleSheet(QStringLiteral("QTextEdit { border: 1px solid #E0E0E0; border-radius: 12px; padding: 4px; }"));
    // This signal carries no text, unlike the one of QLineEdit, so the whole content is read back
    // at each change.
    connect(e, &QTextEdit::textChanged, this, [target, e] { *target = e->toPlainText(); });
    return e;
}

// Puts a caption above a field and, for a plain line edit, a hidden error line below it. The
// required flag only draws the red star; whether the field may be empty is decided by the checks
// at Submit.
void AddNewProductOrBusinessPriceView::labelled(QVBoxLayout* into, const QString& label, QWidget* field, bool required,
                                                QWidget* parent) {
    auto l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    // The caption is shown as rich text for the sake of the star, so the label is escaped first;
    // an ampersand or angle bracket in a translation would otherwise be read as markup.
    l->setText(QStringLiteral("<span style=\"font-weight:600\">%1</span>%2")
                   .arg(label.toHtmlEscaped(), required ? QStringLiteral("<span style=\"color:#F44336\"> *</span>") : QString()));
    into->addWidget(l);
    into->addWidget(field);
    // A sentence under the field when Submit finds its text wrong; gone at the next edit.
    if (auto edit = qobject_cast<QLineEdit*>(field)) {
        auto error = new QLabel(parent);
        // submitProduct looks the label up by this name, so the suffix has to be the same in both
        // places: priceField goes with priceFieldError.
        error->setObjectName(edit->objectName() + QStringLiteral("Error"));
        error->setWordWrap(true);
        error->setStyleSheet(QStringLiteral("color: #F44336; font-size: 12px;"));
        error->hide();
        into->addWidget(error);
        // The normal look is kept here, because submitProduct replaces the whole style sheet to
        // draw a red border.
        const QString look = edit->styleSheet();
        // textEdited reports typing by the user and not setText, so a value filled in by code does
        // not clear the message.
        connect(edit, &QLineEdit::textEdited, error, [error, edit, look] {
            error->hide();
            edit->setStyleSheet(look);
        });
    }
    into->addSpacing(6);
}

// The form for a new product or one the business may change. It has no categories section: those
// are chosen on the page that opens after Submit. Sections appear in the order they are added, and
// each field writes straight into s_.
QWidget* AddNewProductOrBusinessPriceView::buildFullProductForm(QWidget* parent) {
    using namespace product_price_view;
    const auto& t = translation();
    auto body = new QWidget(parent);
    body->setObjectName(QStringLiteral("fullProductForm"));
    auto col = new QVBoxLayout(body);
    col->setContentsMargins(20, 8, 20, 16);
    col->addWidget(sectionHeader(t.requiredInformation(), icons::Glyph::Star, palette::fromArgb(0xFFF44336), body));
    labelled(col, t.productName(), lineField(&s_.name, QStringLiteral("nameField"), t.productNameHint(), {}, false, body), true, body);

    auto barcodeRow = new QWidget(body);
    auto br = new QHBoxLayout(barcodeRow);
    br->setContentsMargins(0, 0, 0, 0);
    // The edit sits in a row with the scan button, so labelled receives the row and adds no error
    // line. A problem that names this field is shown as a toast instead.
    br->addWidget(lineField(&s_.barcode, QStringLiteral("barcodeField"), t.enterBarcodeManually(), {}, false, barcodeRow), 1);
    auto scan = new QToolButton(barcodeRow);
    scan->setObjectName(QStringLiteral("scanBarcode"));
    scan->setToolTip(t.scanBarcode());
    scan->setIcon(icons::icon(icons::Glyph::Barcode, palette::fromArgb(0xFF00AD30)));
    scan->setIconSize(QSize(24, 24));
    connect(scan, &QToolButton::clicked, this, [this] { scanBarcode(); });
    br->addWidget(scan);
    labelled(col, t.productBarcode(), barcodeRow, false, body);

    buildPriceAndUnitSection(col, body);
    col->addWidget(sectionHeader(t.inventoryManagement(), std::nullopt, palette::fromArgb(0xFF212121), body));
    buildInventoryManagementSection(col, body);

    col->addWidget(sectionHeader(t.imagesAndMedia(), std::nullopt, palette::fromArgb(0xFF212121), body));
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    // The picker works on the state's own photo list, not on a copy. The callback it gets runs the
    // file picking and appends the chosen files to what is already there.
    auto picker = new ImagePickerWidget(&s_.photos, [self] {
        if (!self) return;
        ImageServices::pickImages(self, [self](const QList<LocalFile>& files) {
            // Checked again, since the form may have closed while the files were being chosen. An
            // empty list means nothing was picked and needs no redraw.
            if (!self || files.isEmpty()) return;
            for (const LocalFile& f : files) self->s_.photos << ImageValue(f);
            self->redraw();
        });
    }, body);
    picker->setObjectName(QStringLiteral("productPhotos"));
    col->addWidget(picker);
    labelled(col, t.youtubeVideo(), lineField(&s_.video, QStringLiteral("videoField"), t.youtubeVideoHint(), {}, false, body), false, body);

    col->addWidget(sectionHeader(t.productDetails(), std::nullopt, palette::fromArgb(0xFF212121), body));
    labelled(col, t.description(), textField(&s_.description, QStringLiteral("descriptionField"), t.descriptionHint(), 4, body), false, body);
    labelled(col, t.storageInstructions(),
             textField(&s_.storageInstructions, QStringLiteral("storageInstructionsField"), t.storageInstructionsHint(), 3, body),
             false, body);

    // Weight, calories, nutrients, diets and allergens are shown for restaurants alone. The same
    // answer goes to buildBody at Submit, so form and body follow one rule.
    if (isRestaurant()) {
        col->addWidget(sectionHeader(t.nutritionalInformationOptionalTitle(), std::nullopt, palette::fromArgb(0xFF212121), body));
        auto info = box(body, QStringLiteral("nutritionInfoBox"), QStringLiteral("#E3F2FD"), QStringLiteral("#90CAF9"));
        auto il = new QHBoxLayout(info);
        auto ii = new QLabel(info);
        ii->setPixmap(icons::pixmap(icons::Glyph::Info, palette::fromArgb(0xFF1976D2), 18));
        il->addWidget(ii);
        auto it = new QLabel(t.addNutritionalInfoHelp(), info);
        it->setWordWrap(true);
        il->addWidget(it, 1);
        col->addWidget(info);
        auto halves = new QHBoxLayout;
        auto left = new QVBoxLayout;
        labelled(left, t.weight(), lineField(&s_.weight, QStringLiteral("weightField"), QStringLiteral("0.0"), {}, true, body), false, body);
        auto right = new QVBoxLayout;
        labelled(right, t.calories(), lineField(&s_.calories, QStringLiteral("caloriesField"), QStringLiteral("0"), {}, true, body), false, body);
        halves->addLayout(left, 1);
        halves->addLayout(right, 1);
        col->addLayout(halves);
        buildNutrientsSection(col, body);
        col->addWidget(sectionHeader(t.dietaryPreferencesTitle(), icons::Glyph::Leaf, palette::fromArgb(0xFF4CAF50), body));
        // The flag picks the list: false builds the dietary preferences, true the allergens.
        buildChosenItems(col, body, false);
        col->addWidget(sectionHeader(t.allergenInformationTitle(), icons::Glyph::Warning, palette::fromArgb(0xFFFF9800), body));
        buildChosenItems(col, body, true);
    }
    col->addWidget(sectionHeader(t.features(), std::nullopt, palette::fromArgb(0xFF212121), body));
    buildFeatureToggle(col, body);
    col->addStretch(1);
    return body;
}

// The form for a catalogue product the business may list but not change: the product appears as a
// read-only card, and below it come the listing's own fields and the categories.
QWidget* AddNewProductOrBusinessPriceView::buildPriceOnlyForm(QWidget* parent) {
    using namespace product_price_view;
    const auto& t = translation();
    auto body = new QWidget(parent);
    body->setObjectName(QStringLiteral("priceOnlyForm"));
    auto col = new QVBoxLayout(body);
    col->setContentsMargins(20, 8, 20, 16);
    // The summary card dereferences the product, so without one the method stops here with a
    // message. This happens when the answer to the load was readable but held no product.
    if (!s_.product) {
        col->addWidget(new QLabel(t.errorCannotDisplayPriceForm(), body));
        col->addStretch(1);
        return body;
    }
    col->addWidget(buildProductSummaryCard(body));
    buildPriceAndUnitSection(col, body);
    col->addWidget(sectionHeader(t.inventoryManagement(), std::nullopt, palette::fromArgb(0xFF212121), body));
    buildInventoryManagementSection(col, body);
    col->addWidget(sectionHeader(t.categories(), std::nullopt, palette::fromArgb(0xFF212121), body));
    buildCategoriesSection(col, body);
    col->addWidget(sectionHeader(t.features(), std::nullopt, palette::fromArgb(0xFF212121), body));
    buildFeatureToggle(col, body);
    col->addStretch(1);
    return body;
}

// Needs s_.product to be set; buildPriceOnlyForm tests that before the call.
QWidget* AddNewProductOrBusinessPriceView::buildProductSummaryCard(QWidget* parent) {
    using namespace product_price_view;
    const ProductModel& p = *s_.product;
    auto card = box(parent, QStringLiteral("productSummaryCard"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
    auto col = new QVBoxLayout(card);
    auto row = new QHBoxLayout;
    const QStringList pics = ProductDetailsSheet::pictures(p);
    // The first picture stands for the product. Without pictures a grey square of the same 80 by
    // 80 pixels keeps the text beside it in the same place.
    if (!pics.isEmpty()) {
        SingleImage::Options o;
        o.image = pics.first();
        o.width = 80;
        o.height = 80;
        o.fit = BoxFit::cover;
        auto img = new SingleImage(o, card);
        img->setObjectName(QStringLiteral("summaryPicture"));
        row->addWidget(img);
    } else {
        auto grey = new QLabel(card);
        grey->setObjectName(QStringLiteral("summaryPlaceholder"));
        grey->setFixedSize(80, 80);
        grey->setAlignment(Qt::AlignCenter);
        grey->setStyleSheet(QStringLiteral("background: #E0E0E0; border-radius: 8px;"));
        grey->setPixmap(icons::pixmap(icons::Glyph::Image, palette::fromArgb(0xFF9E9E9E), 32));
        row->addWidget(grey);
    }
    auto texts = new QVBoxLayout;
    auto name = new QLabel(p.name, card);
    name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // A missing and an empty description are treated alike: no label, and so no gap under the
    // name.
    if (p.description && !p.description->isEmpty()) {
        auto d = new QLabel(*p.description, card);
        d->setObjectName(QStringLiteral("summaryDescription"));
        d->setWordWrap(true);
        // Cuts the description after two lines: with a line spacing of 16 the limit is 34 pixels.
        // The button below opens the details.
        d->setMaximumHeight(d->fontMetrics().lineSpacing() * 2 + 2);
        d->setStyleSheet(QStringLiteral("color: #757575;"));
        texts->addWidget(d);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    col->addLayout(row);
    auto view = new QPushButton(icons::icon(icons::Glyph::Info, palette::fromArgb(0xFF00AD30), 18), translation().viewProductDetails(), card);
    view->setObjectName(QStringLiteral("viewProductDetails"));
    view->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #00AD30; color: #00AD30; border-radius: 8px; padding: 8px; }"));
    connect(view, &QPushButton::clicked, this, [this] { showProductDetails(); });
    col->addWidget(view);
    return card;
}

void AddNewProductOrBusinessPriceView::showProductDetails() {
    // The sheet shares ownership of the product through the pointer, and nothing opens when there
    // is none.
    if (s_.product) ProductDetailsSheet::show(this, s_.product);
}

// Adds price, unit, cost price, discount and the cashier switch. Both forms use it, so a change
// here shows in the full form and in the price-only form alike.
void AddNewProductOrBusinessPriceView::buildPriceAndUnitSection(QVBoxLayout* col, QWidget* body) {
    using namespace product_price_view;
    const auto& t = translation();
    // Shown as the suffix of the three money fields. An empty code adds no suffix label at all,
    // see lineField.
    const QString code = currencyCode();
    col->addWidget(sectionHeader(t.priceAndUnit(), std::nullopt, palette::fromArgb(0xFF212121), body));
    auto halves = new QHBoxLayout;
    auto left = new QVBoxLayout;
    labelled(left, t.priceAsterisk(), lineField(&s_.price, QStringLiteral("priceField"), QStringLiteral("0.00"), code, true, body), false, body);
    halves->addLayout(left, 1);
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    // Choosing a unit changes the suffix labels in place instead of redrawing the page, so scroll
    // position and the other fields are left as they are.
    auto unit = new UnitSelectorWidget(s_.unit, [self](const QString& u) {
        if (!self) return;
        self->s_.unit = u;
        // The unit shows beside the stock fields: redraw after the typing settles.
        QMetaObject::invokeMethod(self, [self] {
            if (!self) return;
            // The currency labels carry the same object name, so the parent edit's name picks out
            // the two stock fields. If these are not on the page, the loop changes nothing and the
            // next build takes the unit from the state.
            for (QLabel* l : self->findChildren<QLabel*>(QStringLiteral("fieldSuffix")))
                if (l->parentWidget() && (l->parentWidget()->objectName() == QLatin1String("quantityField") ||
                                          l->parentWidget()->objectName() == QLatin1String("reorderLevelField")))
                    l->setText(self->s_.unit && !self->s_.unit->isEmpty() ? *self->s_.unit : QStringLiteral("units"));
        }, Qt::QueuedConnection);
    }, t.unitAsterisk(), body);
    unit->setObjectName(QStringLiteral("unitField"));
    halves->addWidget(unit, 1, Qt::AlignTop);
    col->addLayout(halves);

    auto cost = lineField(&s_.costPrice, QStringLiteral("costPriceField"), QStringLiteral("0.00"), code, true, body);
    labelled(col, t.costPriceOptional(), cost, false, body);
    auto helper = new QLabel(t.costPriceHelperText(), body);
    helper->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    col->addWidget(helper);

    auto discount = box(body, QStringLiteral("discountBox"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
    auto dl = new QVBoxLayout(discount);
    switchRow(dl, QStringLiteral("🏷 ") + t.discountOptional(), {}, s_.isDiscounted, true, QStringLiteral("discountSwitch"),
              discount, [this](bool on) {
                  // The rule is applied to the state at once; the redraw waits until the switch
                  // has finished its signal, and then adds or removes the discounted price field
                  // to match.
                  ProductPriceForm::setDiscounted(s_, on);
                  QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
              });
    // The field exists only while the discount is on. A problem reported for it when it is not on
    // the page has no edit to mark and falls back to a toast.
    if (s_.isDiscounted)
        labelled(dl, t.discountedPrice(),
                 lineField(&s_.discountedPrice, QStringLiteral("discountedPriceField"), QStringLiteral("0.00"), code, true, discount),
                 false, discount);
    col->addWidget(discount);

    auto custom = box(body, QStringLiteral("customPriceBox"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
    auto cl = new QVBoxLayout(custom);
    switchRow(cl, QStringLiteral("Customizable Price"), QStringLiteral("Allow cashiers to edit price at point of sale"),
              s_.customizablePrice, true, QStringLiteral("customizablePriceSwitch"), custom,
              [this](bool on) { s_.customizablePrice = on; });
    col->addWidget(custom);
}

// Builds the stock part from three facts: whether stock is tracked, whether it is tracked in
// batches, and the kind of business. Both switches change which fields exist, so each one applies
// its rule to the state and then asks for a redraw.
void AddNewProductOrBusinessPriceView::buildInventoryManagementSection(QVBoxLayout* col, QWidget* body) {
    using namespace product_price_view;
    const auto& t = translation();
    const bool procurement = isProcurement();
    // Queued for the same reason as for the discount: the switch that calls it belongs to the page
    // that the redraw drops.
    auto later = [this] { QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection); };
    auto card = box(body, QStringLiteral("inventoryCard"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
    auto cl = new QVBoxLayout(card);
    // Locked for a procurement business, which tracks stock in batches whatever was loaded; the
    // switch still shows the state.
    switchRow(cl, t.trackInventory(), t.monitorStockLevels(), s_.trackInventory, !procurement,
              QStringLiteral("trackInventorySwitch"), card, [this, later](bool on) {
                  ProductPriceForm::setTrackInventory(s_, on);
                  later();
              });
    if (s_.trackInventory) {
        auto line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        cl->addWidget(line);
        // A missing or empty unit reads as "units". The callback of the unit selector uses the
        // same word, so keep both alike.
        const QString unit = s_.unit && !s_.unit->isEmpty() ? *s_.unit : QStringLiteral("units");
        auto row = new QHBoxLayout;
        // With batch tracking on, no quantity is typed here and the reorder level takes the whole
        // row. With it off, the two share the width equally.
        if (!s_.useBatchTracking) {
            auto q = new QVBoxLayout;
            labelled(q, t.currentQuantity(), lineField(&s_.quantity, QStringLiteral("quantityField"), QStringLiteral("0"), unit, true, card), true, card);
            row->addLayout(q, 1);
        }
        auto r = new QVBoxLayout;
        labelled(r, t.reorderLevel(), lineField(&s_.reorderLevel, QStringLiteral("reorderLevelField"), QStringLiteral("0"), unit, true, card), true, card);
        row->addLayout(r, 1);
        cl->addLayout(row);
        auto noteRow = new QHBoxLayout;
        auto noteIcon = new QLabel(card);
        noteIcon->setPixmap(icons::pixmap(icons::Glyph::Info, palette::fromArgb(0xFF757575), 14));
        noteRow->addWidget(noteIcon, 0, Qt::AlignTop);
        auto note = new QLabel(t.reorderLevelNotification(), card);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        noteRow->addWidget(note, 1);
        cl->addLayout(noteRow);
    }
    col->addWidget(card);

    // Batch tracking builds on stock tracking, so its card is hidden while that is off, and
    // restaurants are not offered it at all.
    if (s_.trackInventory && !isRestaurant()) {
        auto adv = box(body, QStringLiteral("advancedStockCard"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
        auto al = new QVBoxLayout(adv);
        switchRow(al, t.advancedStockManagement(), t.trackBatchesExpiry(), s_.useBatchTracking, !procurement,
                  QStringLiteral("batchTrackingSwitch"), adv, [this, later](bool on) {
                      ProductPriceForm::setBatchTracking(s_, on);
                      later();
                  });
        for (const QString& f : {t.trackStockInBatches(), t.monitorExpiryDates(), t.recordSupplierInfo(), t.detailedBatchReporting()}) {
            auto l = new QLabel(QStringLiteral("✓ ") + f, adv);
            al->addWidget(l);
        }
        auto good = box(adv, QStringLiteral("recommendedBox"), QStringLiteral("#E8F5E9"), QStringLiteral("#A5D6A7"));
        auto gl = new QVBoxLayout(good);
        // The label recognises the bold tag and shows rich text, so the translated words are
        // escaped before they go in. The two headings further down do the same.
        gl->addWidget(new QLabel(QStringLiteral("💡 <b>%1</b>").arg(t.recommendedFor().toHtmlEscaped()), good));
        auto gt = new QLabel(t.recommendedBusinesses(), good);
        gt->setWordWrap(true);
        gl->addWidget(gt);
        al->addWidget(good);
        auto bad = box(adv, QStringLiteral("notRecommendedBox"), QStringLiteral("#FFEBEE"), QStringLiteral("#EF9A9A"));
        auto bl = new QVBoxLayout(bad);
        bl->addWidget(new QLabel(QStringLiteral("⛔ <b>%1</b>").arg(t.notRecommendedFor().toHtmlEscaped()), bad));
        auto bt = new QLabel(t.notRecommendedBusinesses(), bad);
        bt->setWordWrap(true);
        bl->addWidget(bt);
        al->addWidget(bad);
        // The notice appears only once batch tracking is on; turning the switch redraws the page
        // and so brings it in or takes it away.
        if (s_.useBatchTracking) {
            auto notice = box(adv, QStringLiteral("batchNotice"), QStringLiteral("#FFF3E0"), QStringLiteral("#FFCC80"));
            auto nl = new QVBoxLayout(notice);
            nl->addWidget(new QLabel(QStringLiteral("⚠ <b>%1</b>").arg(t.importantNotice().toHtmlEscaped()), notice));
            auto nt = new QLabel(t.batchSelectionNotice(), notice);
            nt->setWordWrap(true);
            nl->addWidget(nt);
            al->addWidget(notice);
        }
        col->addWidget(adv);
    }
    // Stands outside the cards and is offered whether or not stock is tracked.
    labelled(col, t.storageLocation(),
             lineField(&s_.storageLocation, QStringLiteral("storageLocationField"), QStringLiteral("e.g., Aisle 5, Shelf B"), {}, false, body),
             false, body);
}

// Shows the chosen categories as a box to tap and one removable chip each. Only the price-only
// form uses it; the choice is passed on to the category page after Submit as its starting
// selection.
void AddNewProductOrBusinessPriceView::buildCategoriesSection(QVBoxLayout* col, QWidget* body) {
    using namespace product_price_view;
    const auto& t = translation();
    auto tap = new TapFrame([this] { selectCategories(); }, body);
    tap->setObjectName(QStringLiteral("categoriesBox"));
    tap->setStyleSheet(QStringLiteral("#categoriesBox { border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto row = new QHBoxLayout(tap);
    auto icon = new QLabel(tap);
    icon->setPixmap(icons::pixmap(icons::Glyph::Folder, palette::fromArgb(0xFF00AD30), 20));
    row->addWidget(icon);
    // With three categories chosen the box shows the number 3, a space and the translated words;
    // with none it invites the user to choose.
    auto text = new QLabel(s_.selectedCategories.isEmpty()
                               ? t.tapToSelectCategories()
                               : QString::number(s_.selectedCategories.size()) + QLatin1Char(' ') + t.categoriesSelected(),
                           tap);
    text->setObjectName(QStringLiteral("categoriesText"));
    if (!s_.selectedCategories.isEmpty()) text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    row->addWidget(text, 1);
    auto arrow = new QLabel(tap);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette::fromArgb(0xFF9E9E9E), 18));
    row->addWidget(arrow);
    col->addWidget(tap);
    if (!s_.selectedCategories.isEmpty()) {
        auto chips = new QWidget(body);
        chips->setObjectName(QStringLiteral("categoryChips"));
        auto flow = new FlowLayout(chips);
        for (int i = 0; i < s_.selectedCategories.size(); ++i) {
            // Each chip remembers its position in the list. That position holds only until the
            // next removal, which is why a redraw follows each one and builds the chips with new
            // positions.
            flow->addWidget(chip(s_.selectedCategories[i].name, QStringLiteral("📁"), palette::fromArgb(0xFF00AD30), palette::fromArgb(0xFF1B5E20), [this, i] {
                QMetaObject::invokeMethod(this, [this, i] {
                    // A second click may be queued before the redraw. With three categories, two
                    // clicks on the last chip both carry index 2: the first leaves two entries,
                    // and the second fails this test instead of removing past the end.
                    if (i < s_.selectedCategories.size()) s_.selectedCategories.removeAt(i);
                    redraw();
                }, Qt::QueuedConnection);
            }, chips));
        }
        col->addWidget(chips);
    }
}

// Ends both forms with the featured switch. Its value goes straight into the state, and since
// nothing else on the page depends on it there is no redraw.
void AddNewProductOrBusinessPriceView::buildFeatureToggle(QVBoxLayout* col, QWidget* body) {
    using namespace product_price_view;
    const auto& t = translation();
    auto b = box(body, QStringLiteral("featuredBox"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
    auto l = new QVBoxLayout(b);
    switchRow(l, t.featuredProduct(), t.highlightProductOnPage(), s_.isFeatured, true, QStringLiteral("featuredSwitch"), b,
              [this](bool on) { s_.isFeatured = on; });
    col->addWidget(b);
}

// Lists the nutrients with a delete button each, or a box that says there are none. The add button
// is there in both cases, as it is added before the empty test returns.
void AddNewProductOrBusinessPriceView::buildNutrientsSection(QVBoxLayout* col, QWidget* body) {
    using namespace product_price_view;
    const auto& t = translation();
    auto head = new QHBoxLayout;
    auto title = new QLabel(t.nutrients(), body);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    head->addWidget(title, 1);
    auto add = new QPushButton(icons::icon(icons::Glyph::Plus, palette::fromArgb(0xFF00AD30), 16), t.addNutrient(), body);
    add->setObjectName(QStringLiteral("addNutrientButton"));
    add->setFlat(true);
    connect(add, &QPushButton::clicked, this, [this] { addNutrient(); });
    head->addWidget(add);
    col->addLayout(head);
    if (s_.nutrients.isEmpty()) {
        auto empty = box(body, QStringLiteral("noNutrientsBox"), QStringLiteral("transparent"), QStringLiteral("#E0E0E0"));
        auto el = new QHBoxLayout(empty);
        auto text = new QLabel(QStringLiteral("ⓘ ") + t.noNutrientsAdded(), empty);
        text->setWordWrap(true);
        el->addWidget(text);
        col->addWidget(empty);
        return;
    }
    for (int i = 0; i < s_.nutrients.size(); ++i) {
        // A reference into the list is enough, because the list does not change while the cards
        // are built; the click handler keeps the index and not this reference.
        const Nutrient& n = s_.nutrients[i];
        auto card = box(body, QStringLiteral("nutrientCard"), QStringLiteral("palette(base)"), QStringLiteral("#E0E0E0"));
        auto row = new QHBoxLayout(card);
        auto texts = new QVBoxLayout;
        auto key = new QLabel(n.nutrient.toUpper(), card);
        key->setObjectName(QStringLiteral("nutrientKey"));
        key->setStyleSheet(QStringLiteral("font-weight: 600;"));
        texts->addWidget(key);
        auto line = new QLabel(n.getDisplayString(), card);
        line->setObjectName(QStringLiteral("nutrientLine"));
        line->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(line);
        row->addLayout(texts, 1);
        auto del = new QToolButton(card);
        del->setObjectName(QStringLiteral("deleteNutrient"));
        del->setIcon(icons::icon(icons::Glyph::Delete, palette::fromArgb(0xFFF44336)));
        del->setAutoRaise(true);
        connect(del, &QToolButton::clicked, this, [this, i] {
            // Works as for the category chips: the click returns first, then the entry is removed
            // if the index still exists, and the redraw gives the cards new indexes.
            QMetaObject::invokeMethod(this, [this, i] {
                if (i < s_.nutrients.size()) s_.nutrients.removeAt(i);
                redraw();
            }, Qt::QueuedConnection);
        });
        row->addWidget(del);
        col->addWidget(card);
    }
}

// Builds one box for two lists, allergens or dietary preferences. The flag selects the list, the
// colours, the words, the object names and the page that opens, so a change to the layout covers
// both.
void AddNewProductOrBusinessPriceView::buildChosenItems(QVBoxLayout* col, QWidget* body, bool allergens) {
    using namespace product_price_view;
    const auto& t = translation();
    const QColor colour = allergens ? palette::fromArgb(0xFFFF9800) : palette::fromArgb(0xFF4CAF50);
    const QColor dark = allergens ? palette::fromArgb(0xFFE65100) : palette::fromArgb(0xFF1B5E20);
    // The names are copied out so that the rest of the method need not know the two item types.
    // They keep the order of the list, which lets a chip's index serve for removal from the state.
    QStringList names;
    if (allergens)
        for (const Allergen& a : s_.allergens) names << a.name;
    else
        for (const DietaryPreference& d : s_.dietaryPreferences) names << d.name;
    const QString name = allergens ? QStringLiteral("allergensBox") : QStringLiteral("dietsBox");
    auto tap = new TapFrame([this, allergens] { allergens ? selectAllergens() : selectDietaryPreferences(); }, body);
    tap->setObjectName(name);
    // A filled box gets a faint tint of its colour: for allergens, red 255, green 152, blue 0 at
    // 0.05 opacity gives rgba(255,152,0,0.05). An empty one keeps the plain background.
    tap->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid #E0E0E0; border-radius: 12px; }")
                           .arg(name, names.isEmpty() ? QStringLiteral("palette(base)") : rgba(colour, 0.05)));
    auto row = new QHBoxLayout(tap);
    auto icon = new QLabel(tap);
    icon->setPixmap(icons::pixmap(allergens ? icons::Glyph::Warning : icons::Glyph::Leaf, colour, 20));
    row->addWidget(icon);
    auto text = new QLabel(names.isEmpty() ? (allergens ? t.tapToAddAllergens() : t.tapToAddDietaryPreferences())
                                           : QString::number(names.size()) +
                                                 (allergens ? QStringLiteral(" allergen(s) selected")
                                                            : QStringLiteral(" preference(s) selected")),
                           tap);
    text->setObjectName(QStringLiteral("chosenText"));
    if (!names.isEmpty()) text->setStyleSheet(QStringLiteral("font-weight: 600;"));
    row->addWidget(text, 1);
    auto arrow = new QLabel(tap);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette::fromArgb(0xFF9E9E9E), 18));
    row->addWidget(arrow);
    col->addWidget(tap);
    if (names.isEmpty()) return;
    auto chips = new QWidget(body);
    chips->setObjectName(allergens ? QStringLiteral("allergenChips") : QStringLiteral("dietChips"));
    auto flow = new FlowLayout(chips);
    for (int i = 0; i < names.size(); ++i)
        flow->addWidget(chip(names[i], allergens ? QStringLiteral("⚠") : QStringLiteral("✓"), colour, dark, [this, i, allergens] {
            // The flag travels with the index, so the removal hits the list this chip came from.
            // Each list is tested against its own size, as the entry may already have gone.
            QMetaObject::invokeMethod(this, [this, i, allergens] {
                if (allergens && i < s_.allergens.size()) s_.allergens.removeAt(i);
                if (!allergens && i < s_.dietaryPreferences.size()) s_.dietaryPreferences.removeAt(i);
                redraw();
            }, Qt::QueuedConnection);
        }, chips));
    col->addWidget(chips);
}

void AddNewProductOrBusinessPriceView::addNutrient() {
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    // Each nutrient from the dialog is appended at the end; the list is not searched for one of
    // the same name.
    auto dialog = new AddNutrientDialog([self](const Nutrient& n) {
        if (!self) return;
        self->s_.nutrients << n;
        self->redraw();
    });
    // When the dialog is not shown, nobody else has taken it over, so it is deleted here.
    if (!DialogService::showDialog(this, dialog, {})) delete dialog;
}

// Opens the page with the present choice and takes its answer as the whole new list, not as an
// addition. An empty list of the right type clears the choice; an answer of another type, such as
// an invalid QVariant, leaves it alone.
void AddNewProductOrBusinessPriceView::selectAllergens() {
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    NavigationService::push(this, new SelectAllergensView(s_.allergens), [self](const QVariant& r) {
        if (!self || !r.canConvert<QList<Allergen>>()) return;
        self->s_.allergens = r.value<QList<Allergen>>();
        self->redraw();
    });
}

void AddNewProductOrBusinessPriceView::selectDietaryPreferences() {
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    NavigationService::push(this, new SelectDietaryPreferencesView(s_.dietaryPreferences), [self](const QVariant& r) {
        // The same rule as for allergens: only a list of the expected type replaces the choice.
        if (!self || !r.canConvert<QList<DietaryPreference>>()) return;
        self->s_.dietaryPreferences = r.value<QList<DietaryPreference>>();
        self->redraw();
    });
}

// Uses the category page just to choose: it gets no body to save and gives the selection back.
// goToCategory opens the same page to save.
void AddNewProductOrBusinessPriceView::selectCategories() {
    SelectCategoryPage::Options o;
    o.selectionOnly = true;
    o.initialCategories = s_.selectedCategories;
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    NavigationService::push(this, new SelectCategoryPage(o), [self](const QVariant& r) {
        // The list type is asked for exactly, so that a page closed without a choice is not
        // mistaken for an empty selection. A real empty list does clear the categories.
        if (!self || r.typeId() != QMetaType::QVariantList) return;
        QList<Category> chosen;
        // Entries that do not hold a category are passed over, and the rest keep their order.
        for (const QVariant& v : r.toList())
            if (v.canConvert<Category>()) chosen << v.value<Category>();
        self->s_.selectedCategories = chosen;
        self->redraw();
    });
}

void AddNewProductOrBusinessPriceView::scanBarcode() {
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    DesktopBarcodeScannerDialog::show(this, translation().scanBarcode(), [self](const std::optional<QString>& code) {
        // Without a code, or with an empty one, the field keeps the text it had and no message
        // appears.
        if (!self || !code || code->isEmpty()) return;
        // The scan service decides whether the code fits a product; other kinds of code end in the
        // warning below and do not reach the field.
        const ScanResult r = UnifiedScanService::parseScanResult(*code, ScanContext::products);
        if (r.isAllowed) {
            self->s_.barcode = r.rawValue;
            // The scanned code replaces what was typed. The edit does not watch the state, so the
            // page is rebuilt to show it.
            self->redraw();
            return;
        }
        CommunicationServices::showWarningToast(r.errorMessage.value_or(QStringLiteral("Please scan a product barcode.")));
    });
}

// Keeps the flag and the button in step. The flag is the part that counts: submitProduct tests it,
// and redraw reads it for a new button, so it is set even when no button is on the page.
void AddNewProductOrBusinessPriceView::setSubmitting(bool on) {
    isSubmitting_ = on;
    if (submit_) submit_->setBusy(on);
}

// Runs in a fixed order: check the input, find the business, lock the button, upload photos where
// needed, build the body and open the category page. Every way out after the lock that still finds
// the form releases it again, or Submit would stay dead.
void AddNewProductOrBusinessPriceView::submitProduct() {
    // Stops a second tap while an upload runs, and a call while the loading or error page is
    // showing.
    if (isSubmitting_ || showing_ != Showing::form) return;
    const bool edit = canEditProduct();
    // The two flags differ in use: this one decides whether product fields are checked and sent,
    // while edit alone decides further down whether photos are uploaded.
    const bool productPart = s_.isNewProduct() || edit;
    if (auto problem = ProductPriceForm::problem(s_, productPart)) {
        // Inside this block edit is the field and hides the flag of the same name. The message
        // goes under the field when both the edit and its error label are found; with no field
        // named, or one without a label, it becomes a toast.
        auto edit = problem->field.isEmpty() ? nullptr : findChild<QLineEdit*>(problem->field);
        auto error = edit ? findChild<QLabel*>(problem->field + QStringLiteral("Error")) : nullptr;
        if (!error) {
            CommunicationServices::showErrorToast(problem->message);
            return;
        }
        error->setText(problem->message);
        error->show();
        // Stays red until the user types in the field, when the handler from labelled puts the old
        // style back and hides the message.
        edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #F44336; border-radius: 12px; padding: 8px; }"));
        edit->setFocus();
        if (scroll_) scroll_->ensureWidgetVisible(edit);
        return;
    }
    // The body needs a real business id, so the submission ends here without one. This comes
    // before the button is locked, so nothing has to be undone.
    const auto businessId = ListingContext::of(this).businessId();
    if (!businessId) {
        CommunicationServices::showErrorToast(translation().error() + QStringLiteral(": no business is open"));
        return;
    }
    setSubmitting(true);
    const bool restaurant = isRestaurant();
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    // The last step for both ways, with and without an upload. Business id, product part and kind
    // of business are fixed at the tap, so a switch of context during the upload does not alter
    // them.
    auto proceed = [self, productPart, restaurant, id = *businessId](const QStringList& links) {
        if (!self) return;
        const auto body = ProductPriceForm::buildBody(self->s_, id, productPart, restaurant, links);
        // Released before the category page opens, so a user who comes back without saving can
        // press Submit again.
        self->setSubmitting(false);
        self->goToCategory(body);
    };
    // Without the right to edit the product, or without photos, there is nothing to upload and the
    // body is built at once with an empty list of links.
    if (!edit || s_.photos.isEmpty()) {
        proceed({});
        return;
    }
    // A failed upload ends the submission: the form stays as it was and
    // nothing is saved without the photos the user chose.
    auto failed = std::make_shared<bool>(false);
    // The flag is shared by this callback and done, which both run after submitProduct may have
    // returned, so it lives on the heap and not on the stack.
    auto onError = [failed] { *failed = true; };
    auto done = [self, failed, proceed](const QStringList& links) {
        if (!self) return;
        // Looks at the flag and not at the number of links, so one reported error is enough to
        // stop the save, even when other photos did get a link.
        if (*failed) {
            self->setSubmitting(false);
            CommunicationServices::showErrorToast(translation().errorUploadingYourImagesCheckYourInternetConnectionAndTryAgain());
            return;
        }
        proceed(links);
    };
    const QString folder = QStringLiteral("user_submitted_products");
    // A replaced uploader gets the same five arguments as ImageServices, so it has to report
    // errors through onError and finish through done in the same way.
    if (product_price_view::uploader()) product_price_view::uploader()(s_.photos, onError, folder, done, this);
    else ImageServices::uploadImages(s_.photos, onError, folder, done, this);
}

// Hands the finished body to the category page, which adds the choice of categories and does the
// posting. The form stays open beneath it with its state intact.
void AddNewProductOrBusinessPriceView::goToCategory(const nlohmann::ordered_json& body) {
    SelectCategoryPage::Options o;
    o.payload = body;
    // Tells the page to save and not just to return a selection, the opposite of selectCategories.
    o.selectionOnly = false;
    o.initialCategories = s_.selectedCategories;
    QPointer<AddNewProductOrBusinessPriceView> self(this);
    // Any answer that does not read as true, such as going back, leaves the form open for changes
    // and another Submit.
    NavigationService::push(this, new SelectCategoryPage(o), [self](const QVariant& r) {
        // The category page saved and closed with true: the form closes with true too.
        if (self && r.toBool()) NavigationService::pop(self, true);
    });
}

}  // namespace app
