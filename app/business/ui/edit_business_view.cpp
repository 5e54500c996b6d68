/*
 * Builds a scrolling form for one business and sends the edits to the server in a single post; it
 * can also delete the business. The constructor copies the stored values into the widgets, and
 * input() reads them back as one record when saving starts. Saving runs as a chain: check the
 * text, check the rights, upload a newly picked logo, then a newly picked photo, then post the
 * body. Each link of the chain starts from the previous one's callback, so the pictures' links are
 * in the record before it is sent. While a save or delete runs, loading_ blocks a second one and
 * the form is hidden.
 */
#include "business/ui/edit_business_view.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "country/ui/country_picker.h"
#include "images/image_services.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/utils.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/statistic_text.h"

#include <nlohmann/json.hpp>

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

namespace edit_business_view_impl {

// An absent stored value and an empty one both start as an empty field. The label is set twice
// because a placeholder disappears once there is text, while the tooltip still names the filled
// field.
QLineEdit* field(const char* name, const QString& label, const std::optional<QString>& start, QWidget* parent) {
    auto f = new QLineEdit(start.value_or(QString()), parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setPlaceholderText(label);
    f->setToolTip(label);
    f->setMinimumHeight(40);
    return f;
}

// With a phoneCode of 44 the text is the flag, then " + 44".
QString prefixText(const Country& c) { return Utils::countryCodeToEmoji(c.countryCode) + QStringLiteral(" + ") + c.phoneCode; }

}  // namespace edit_business_view_impl

using namespace edit_business_view_impl;

EditBusinessView::EditBusinessView(std::shared_ptr<const Business> business, QWidget* parent)
    : QWidget(parent), business_(std::move(business)) {
    setObjectName(QStringLiteral("editBusinessView"));
    setAutoFillBackground(true);
    // The rest of the class dereferences business_ without testing it, so a null argument is
    // replaced here by a default business, before the first use below.
    if (!business_) business_ = std::make_shared<const Business>();
    const Business& b = *business_;
    const AppLocalizations& t = translation();
    // Handlers capture this guarded pointer because a sheet, upload or request may finish after
    // the view is destroyed; it then reads as null and they return.
    QPointer<EditBusinessView> self(this);

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    delete_ = new QPushButton(QStringLiteral("\U0001F5D1"), this);
    delete_->setObjectName(QStringLiteral("deleteBusinessButton"));
    delete_->setToolTip(QStringLiteral("Delete Business"));
    delete_->setStyleSheet(QStringLiteral("background: #FF3A30; color: white; border-radius: 16px; min-width: 32px; min-height: 32px;"));
    connect(delete_, &QPushButton::clicked, this, &EditBusinessView::deleteBusiness);
    BackBar::Options bar;
    bar.title = QStringLiteral("Edit Business");
    bar.trailing = delete_;
    column->addWidget(new BackBar(bar, this));

    spinner_ = new QLabel(QStringLiteral("\u23F3"), this);
    // spinner_ was assigned a QLabel just above, which is what makes this static_cast valid.
    static_cast<QLabel*>(spinner_)->setAlignment(Qt::AlignCenter);
    spinner_->setObjectName(QStringLiteral("editSpinner"));
    spinner_->hide();
    // The spinner and the scroll area have the same stretch, and setLoading shows one and hides
    // the other, so the visible one fills the space between the bar and the button.
    column->addWidget(spinner_, 1);

    auto scroll = new QScrollArea(this);
    // Hiding form_ hides all the fields at once without destroying them, so what was typed is
    // still there when a failed save shows the form again.
    form_ = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(20, 12, 20, 20);
    c->setSpacing(10);

    // The document code and the customer note get widgets only for a procurement business, so
    // other code must test documentCode_ and note_ before using them, as input() does.
    if (BusinessEdit::isProcurement(b)) {
        c->addWidget(new StatisticText(QStringLiteral("Procurement Settings"), inner));
        auto note = new QLabel(QStringLiteral("3-5 uppercase letters/numbers. Used in reference numbers (e.g., RAZE-PO-2026-0001)."), inner);
        note->setWordWrap(true);
        c->addWidget(note);
        documentCode_ = field("documentCodeField", QStringLiteral("Document Code *"), b.documentCode, inner);
        c->addWidget(documentCode_);
        auto market = new QPushButton(QStringLiteral("\U0001F3F7 Manage Market Categories  \u203A"), inner);
        market->setObjectName(QStringLiteral("marketCategoriesButton"));
        // The categories of the business being edited, which need not be the current one.
        const QVariant businessId = b.id ? QVariant(qlonglong(*b.id)) : QVariant();
        // The id is copied into the handler, which runs long after the constructor's locals are
        // gone. A business without an id passes an invalid QVariant.
        connect(market, &QPushButton::clicked, this, [self, businessId] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kMarketCategoriesListView,
                                                                  {{"title", QStringLiteral("Market Categories")},
                                                                   {"businessId", businessId}}));
        });
        c->addWidget(market);
        note_ = new QPlainTextEdit(b.defaultCustomerNote.value_or(QString()), inner);
        note_->setObjectName(QStringLiteral("customerNoteField"));
        note_->setPlaceholderText(QStringLiteral("Default Customer Note"));
        note_->setFixedHeight(80);
        c->addWidget(note_);
    }

    c->addWidget(new StatisticText(t.images(), inner));
    // The card comes back without a parent; adding it to this layout makes it a child of inner,
    // which then owns it.
    c->addWidget(imageCard(QStringLiteral("Business Logo"), true));
    c->addWidget(imageCard(QStringLiteral("Business Photo"), false));

    c->addWidget(new StatisticText(t.contactInformation(), inner));
    name_ = field("nameField", t.name() + QStringLiteral(" *"), b.name, inner);
    c->addWidget(name_);
    description_ = new QPlainTextEdit(b.description.value_or(QString()), inner);
    description_->setObjectName(QStringLiteral("descriptionField"));
    description_->setPlaceholderText(t.description());
    description_->setFixedHeight(80);
    c->addWidget(description_);

    c->addWidget(new StatisticText(t.contactInformation(), inner));
    // The stored number is split in two: the country goes to a member and the prefix button, the
    // remaining text to the field. input() hands both parts back separately.
    const StoredPhone p1 = BusinessEdit::splitStoredPhone(b.phoneNumber);
    const StoredPhone p2 = BusinessEdit::splitStoredPhone(b.phoneNumber2);
    phoneCountry_ = p1.country;
    phone2Country_ = p2.country;
    // The pointers are taken by reference so that one lambda can fill the members of either row.
    // Capturing the locals by reference is fine here because it is called only inside the
    // constructor; the click handler inside it runs later and so captures by value.
    auto phoneRow = [&](QToolButton*& prefix, QLineEdit*& edit, const char* name, const QString& hint, const StoredPhone& sp,
                        bool second) {
        auto row = new QHBoxLayout;
        prefix = new QToolButton(inner);
        prefix->setObjectName(QString::fromLatin1(name) + QStringLiteral("Prefix"));
        prefix->setText(prefixText(sp.country));
        QToolButton* pb = prefix;
        connect(prefix, &QToolButton::clicked, this, [self, pb, second] {
            if (!self) return;
            UIServices::showDatSheet(new CountryPicker, true, self, 550, [self, pb, second](const QVariant& r) {
                // An invalid result, or a code the country list does not know, leaves the earlier
                // country and its label as they were.
                if (!self || !r.isValid()) return;
                // This c is the country that was found; it has nothing to do with the layout named
                // c outside the handler.
                if (auto c = CountryList::byCountryCode(r.toString())) {
                    (second ? self->phone2Country_ : self->phoneCountry_) = *c;
                    // The label changes together with the member, so the prefix on screen matches
                    // the dial code that input() will read.
                    pb->setText(prefixText(*c));
                }
            });
        });
        row->addWidget(prefix);
        edit = field(name, hint, sp.text, inner);
        row->addWidget(edit, 1);
        c->addLayout(row);
    };
    phoneRow(prefix_, phone_, "phoneField", t.phoneNumber(), p1, false);
    phoneRow(prefix2_, phone2_, "phone2Field", QStringLiteral("Secondary Phone"), p2, true);
    email_ = field("emailField", t.email(), b.email, inner);
    email2_ = field("email2Field", QStringLiteral("Secondary Email"), b.email2, inner);
    website_ = field("websiteField", t.website(), b.website, inner);
    c->addWidget(email_);
    c->addWidget(email2_);
    c->addWidget(website_);
    c->addWidget(new StatisticText(QStringLiteral("Social Media"), inner));
    facebook_ = field("facebookField", QStringLiteral("Facebook"), b.facebookLink, inner);
    instagram_ = field("instagramField", QStringLiteral("Instagram"), b.instagramLink, inner);
    x_ = field("xField", QStringLiteral("X (Twitter)"), b.xLink, inner);
    linkedin_ = field("linkedinField", QStringLiteral("LinkedIn"), b.linkedinLink, inner);
    for (QLineEdit* f : {facebook_, instagram_, x_, linkedin_}) c->addWidget(f);
    // The scroll area stretches inner to its own height, so without this the rows would spread
    // apart in a tall window.
    c->addStretch(1);
    // The scroll area takes ownership of inner here, after its layout has been filled.
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    ProceedButton::Options so;
    so.label = QStringLiteral("Update my business");
    so.onTap = [self] {
        if (self) self->updateBusiness();
    };
    save_ = new ProceedButton(so, this);
    save_->setObjectName(QStringLiteral("updateBusinessButton"));
    // The button sits below the scroll area and stays in reach while the form scrolls. setLoading
    // hides this container through save_->parentWidget(), so save_ must remain its direct child.
    auto bottom = new QWidget(this);
    auto bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(20, 8, 20, 12);
    bl->addWidget(save_);
    column->addWidget(bottom);
}

// Builds one picture row; the logo flag chooses the object names, the stored picture and the
// setter that receives a new pick. The caller must place the returned card in a layout to give it
// an owner.
QWidget* EditBusinessView::imageCard(const QString& title, bool logo) {
    auto card = new QFrame;
    card->setObjectName(logo ? QStringLiteral("logoCard") : QStringLiteral("photoCard"));
    auto row = new QHBoxLayout(card);
    auto preview = new QLabel(card);
    preview->setObjectName(logo ? QStringLiteral("logoPreview") : QStringLiteral("photoPreview"));
    preview->setFixedSize(100, 100);
    preview->setAlignment(Qt::AlignCenter);
    preview->setStyleSheet(QStringLiteral("border: 1px solid grey; border-radius: 8px;"));
    const std::optional<QString> stored = logo ? business_->providedLogo : business_->providedPhoto;
    // The symbol is set first and stays when there is no stored picture or the fetch yields none;
    // a pixmap set later replaces it.
    preview->setText(QStringLiteral("\U0001F5BC"));
    if (stored && !stored->isEmpty()) {
        QPointer<QLabel> p(preview);
        UIServices::getImageProvider(*stored).fetch(preview, [p](const QPixmap& pm) {
            // The picture is scaled to cover the square, not to fit inside it: 400x200 becomes
            // 200x100, and the centred 100x100 label shows its middle part.
            if (p && !pm.isNull()) p->setPixmap(pm.scaled(100, 100, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        });
    }
    auto texts = new QVBoxLayout;
    auto head = new QLabel(title, card);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    texts->addWidget(head);
    auto change = new QPushButton(QStringLiteral("\U0001F4F7 Change ") + title.toLower(), card);
    change->setObjectName(logo ? QStringLiteral("changeLogoButton") : QStringLiteral("changePhotoButton"));
    QPointer<EditBusinessView> self(this);
    QPointer<QLabel> p(preview);
    connect(change, &QPushButton::clicked, this, [self, logo, p] {
        if (!self) return;
        ImageServices::pickImages(
            self,
            [self, logo, p](const QList<LocalFile>& files) {
                // Closing the picker without a file keeps the earlier pick and its preview.
                if (!self || files.isEmpty()) return;
                logo ? self->setPickedLogo(files.first()) : self->setPickedPhoto(files.first());
                if (p) p->setPixmap(QPixmap(files.first().path).scaled(100, 100, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            },
            1);
    });
    texts->addWidget(change);
    row->addWidget(preview);
    row->addLayout(texts, 1);
    return card;
}

// Picking uploads nothing. A file held here counts as a change in updateBusiness, which uploads it
// when saving; a later pick replaces it.
void EditBusinessView::setPickedLogo(const LocalFile& file) { logo_ = file; }
void EditBusinessView::setPickedPhoto(const LocalFile& file) { photo_ = file; }

// Takes the texts exactly as typed. Picked files are not part of the record; updateBusiness adds
// uploadedLogo and uploadedPhoto once the uploads have returned links.
EditBusinessInput EditBusinessView::input() const {
    EditBusinessInput in;
    in.name = name_->text();
    in.description = description_->toPlainText();
    in.phone = phone_->text();
    in.phone2 = phone2_->text();
    in.email = email_->text();
    in.email2 = email2_->text();
    in.website = website_->text();
    in.facebook = facebook_->text();
    in.instagram = instagram_->text();
    in.x = x_->text();
    in.linkedin = linkedin_->text();
    if (documentCode_) in.documentCode = documentCode_->text();
    if (note_) in.defaultCustomerNote = note_->toPlainText();
    // The dial codes come from the chosen countries, not from the text fields, so typing in a
    // field does not change them.
    in.phoneDialCode = phoneCountry_.phoneCode;
    in.phone2DialCode = phone2Country_.phoneCode;
    return in;
}

// Shows the refusal message itself, so callers only have to stop. The same right covers both
// updating and deleting, and it is looked up afresh on each call.
bool EditBusinessView::mayEdit() const {
    MyApp* root = MyApp::instance();
    const PermissionChecker rights = PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr,
                                                                    root ? root->holder<EntityManagement>() : nullptr);
    if (rights.hasPermission(QStringLiteral("can_edit_business"))) return true;
    CommunicationServices::showErrorToast(QStringLiteral("You do not have permission to edit this business"));
    return false;
}

// Switches between form and spinner. Whatever stops a save or delete after setLoading(true) must
// call this with false, or the form stays hidden and loading_ keeps blocking new attempts.
void EditBusinessView::setLoading(bool loading) {
    loading_ = loading;
    // The delete button sits in the bar, outside form_, so it stays visible and has to be disabled
    // separately.
    delete_->setEnabled(!loading);
    form_->setVisible(!loading);
    spinner_->setVisible(loading);
    save_->parentWidget()->setVisible(!loading);
}

void EditBusinessView::updateBusiness() {
    if (loading_) return;
    EditBusinessInput in = input();
    // The input is checked before anything is uploaded, so a mistake in the text costs no upload
    // and leaves the form open.
    if (auto error = BusinessEdit::check(*business_, in)) return CommunicationServices::showErrorToast(*error);
    if (!mayEdit()) return;
    // Nothing to save: nothing is sent and the form closes.
    if (!logo_ && !photo_ && !BusinessEdit::changesAnything(*business_, in)) return NavigationService::pop(this);
    setLoading(true);
    // For id 12 the pictures go to business/12/logos and business/12/photos.
    const QString base = QStringLiteral("business/") + QString::number(business_->id.value_or(0));
    QPointer<EditBusinessView> self(this);
    // The second half of the save, run after the logo upload or directly when there is none. It
    // takes the record as a parameter because the logo's link may have been added by then, and
    // captures by value because it can outlive this function.
    auto afterLogo = [self, base](EditBusinessInput in) {
        if (!self) return;
        // Without a new photo the record is sent straight away, with uploadedPhoto left unset.
        if (!self->photo_) return self->send(std::move(in));
        ImageServices::uploadImages(
            {*self->photo_}, [] { CommunicationServices::showErrorToast(QStringLiteral("Failed to upload photo")); },
            base + QStringLiteral("/photos"),
            [self, in](const QStringList& links) mutable {
                if (!self) return;
                // A photo that did not upload stops the save: no record points at a missing file.
                if (links.isEmpty()) return self->setLoading(false);
                // The handler owns its copy of the record, and mutable lets it write to that copy.
                // One file was sent, so the first link belongs to it.
                in.uploadedPhoto = links.first();
                self->send(std::move(in));
            },
            self);
    };
    if (!logo_) return afterLogo(std::move(in));
    // The failure callback only shows a message; the form is brought back in the result handler,
    // when the list of links is empty.
    ImageServices::uploadImages(
        {*logo_}, [] { CommunicationServices::showErrorToast(QStringLiteral("Failed to upload logo")); },
        base + QStringLiteral("/logos"),
        [self, in, afterLogo](const QStringList& links) mutable {
            if (!self) return;
            if (links.isEmpty()) return self->setLoading(false);  // the logo's failure stops the save
            in.uploadedLogo = links.first();
            // The photo starts only now that the logo has its link, so a failed logo means no
            // photo upload and no post.
            afterLogo(std::move(in));
        },
        this);
}

void EditBusinessView::send(EditBusinessInput in) {
    // The rights are asked again just before sending.
    if (!mayEdit()) return setLoading(false);
    QPointer<EditBusinessView> self(this);
    ApiService(this).post(QStringLiteral("business/update"), BusinessEdit::updateBody(*business_, in), [self](const ApiResponse& r) {
        if (!self) return;
        // Success does not end the loading state: the app restarts from here, and until then no
        // second save can start.
        if (r.succeeded()) {
            CommunicationServices::showSuccessToast(translation().success());
            return NavigationService::restartApp(self);
        }
        // No answer at all shows the transport error; an answer that reports failure gets the
        // fixed text. Both then return to the form with the typed values intact.
        if (r.gotNoAnswer())
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + r.error().value_or(QString()));
        else
            CommunicationServices::showErrorToast(
                QStringLiteral("Error updating your business. Check your internet connection and try again"));
        self->setLoading(false);
    });
}

void EditBusinessView::deleteBusiness() {
    if (loading_) return;
    QPointer<EditBusinessView> self(this);
    DialogService::confirm(
        this, QStringLiteral("Delete Business"),
        QStringLiteral("Are you sure you want to delete ") + business_->name.value_or(QString()) +
            QStringLiteral("? This action cannot be undone."),
        QStringLiteral("Delete"), translation().cancel(),
        [self](bool confirmed) {
            // The view is tested before it is used, and the rights only after the user confirms,
            // so cancelling never shows the permission message.
            if (!self || !confirmed || !self->mayEdit()) return;
            self->setLoading(true);
            // For id 12 the path is business/delete_my_business/12.
            ApiService(self).del(QStringLiteral("business/delete_my_business/") + QString::number(self->business_->id.value_or(0)),
                                 [self](const ApiResponse& r) {
                                     if (!self) return;
                                     // A 204 without a body is a success too.
                                     if (r.deleted()) {
                                         CommunicationServices::showSuccessToast(QStringLiteral("Business deleted successfully"));
                                         return NavigationService::restartApp(self);
                                     }
                                     // As in send(), a missing answer shows the transport error,
                                     // but here a refusal goes through messageToShow, with a fixed
                                     // text as its argument.
                                     if (r.gotNoAnswer())
                                         CommunicationServices::showErrorToast(QStringLiteral("Error: ") + r.error().value_or(QString()));
                                     else
                                         CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to delete business")));
                                     // Reached only on failure, since success has returned above;
                                     // the form and the delete button become usable again.
                                     self->setLoading(false);
                                 });
        },
        true);
}

}  // namespace app
