/*
 * Builds two widgets around the stored user: a read-only profile page and the form that edits it.
 * The page's openEditor() pushes the form and rebuilds the content when the form pops with true.
 * In the form, edits collect in the name field, gender_ and photos_, beside start copies taken in
 * the constructor. handleSubmit() checks them, uploads a newly picked photo if there is one, and
 * hands over to send(), which puts the profile to the server, stores the returned user and pops.
 * The busy flag spans that chain, so a path that ends it early must clear it.
 */
#include "users/ui/user_profile_page.h"
#include "widgets/shared_kit.h"

#include "auth/auth_service.h"
#include "business_user/business_user.h"
#include "images/image_services.h"
#include "images/ui/image_picker_widget.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "users/rules/person_page_rules.h"
#include "users/ui/user_pages.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/avatar.h"
#include "widgets/back_bar.h"
#include "widgets/flow_layout.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "widgets/row_selector.h"
#include "widgets/screen_context.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// Target folder that handleSubmit() passes along with a photo upload.
const char* const kProfileFolder = "user_data_profile_images";

// Returns the card and hands its inner layout back through body, so the caller places the card in
// the page and the rows in the card. The title label is already the layout's first item.
QFrame* sectionCard(const QString& title, QWidget* parent, QVBoxLayout** body) {
    auto card = roundedCard(QStringLiteral("profileCard"), parent);
    card->setProperty("title", title);
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    auto t = new QLabel(title, card);
    t->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 12pt;"));
    v->addWidget(t);
    *body = v;
    return card;
}

QWidget* infoRow(icons::Glyph glyph, const QString& label, const QString& value, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("profileInfoRow"));
    w->setProperty("label", label);
    w->setProperty("value", value);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(glyph, AppTheme::brandGreen(), 20));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    auto l = new QLabel(label, w);
    l->setStyleSheet(QStringLiteral("color: #757575; font-size: 9pt;"));
    texts->addWidget(l);
    auto v = new QLabel(value, w);
    v->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(v);
    row->addLayout(texts, 1);
    return w;
}

// An absent address and a placeholder one are treated alike: neither is shown, on the page or in
// the form.
bool shownEmail(const std::optional<QString>& email) { return email && !person_page::isPlaceholderEmail(*email); }

}  // namespace

// ---------------------------------------------------------------- the page

UserProfilePage::UserProfilePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("userProfilePage"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().yourProfile();
    bar.showNotifications = true;
    column_->addWidget(new BackBar(bar, this));
    // Has to come last, since loadUserData() appends to column_ and the scroll area belongs below
    // the bar.
    loadUserData();
}

void UserProfilePage::loadUserData() {
    const auto user = AuthService::getCurrentUser();
    const auto member = currentMember(this);
    // Only the scroll area is replaced on a reload; the back bar stays. deleteLater() leaves the
    // old widgets alive until control returns to the event loop, so a call that started from one
    // of them can still finish.
    if (content_) content_->deleteLater();
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = scroll;
    auto inner = new QWidget;
    auto outer = new QHBoxLayout(inner);
    auto page = new QWidget(inner);
    // Caps the column at 600 pixels, so a wide window doesn't stretch the cards.
    page->setMaximumWidth(600);
    outer->addWidget(page);
    auto column = new QVBoxLayout(page);
    column->setSpacing(12);

    // The header with the avatar and the name.
    auto header = new QFrame(page);
    header->setObjectName(QStringLiteral("profileHeader"));
    // The id selector keeps the gradient on the frame itself; without a selector the labels inside
    // would inherit it. It matches by object name, so the two must change together.
    header->setStyleSheet(QStringLiteral("#profileHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #00AD30, stop:1 #0066FF); border-radius: 14px; }"));
    header->setMinimumHeight(200);
    auto h = new QVBoxLayout(header);
    auto avatar = new QLabel(header);
    avatar->setObjectName(QStringLiteral("profileAvatar"));
    // The two fallbacks differ: without a user the name reads "User", while a user with an empty
    // name keeps the empty name and only the avatar letter falls back to "U". A user named "grace"
    // gets "G".
    name_ = user ? user->name : QStringLiteral("User");
    std::vector<ImageSource> pictures;
    if (user && user->profileImage && !user->profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*user->profileImage));
    const QString letter = user && !user->name.isEmpty() ? user->name.left(1).toUpper() : QStringLiteral("U");
    avatar->setProperty("letter", letter);
    showAvatar(avatar, pictures, letter, 100);
    h->addWidget(avatar, 0, Qt::AlignHCenter);
    auto name = new QLabel(name_, header);
    name->setObjectName(QStringLiteral("profileName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color: white; font-size: 20pt; font-weight: 700;"));
    h->addWidget(name);
    column->addWidget(header);

    // Each sectionCard() call points body at the newest card, so a card's rows must be added
    // before the next card is created. The email row, for example, has to precede the "Account
    // Details" card.
    QVBoxLayout* body = nullptr;
    column->addWidget(sectionCard(translation().contactInformation(), page, &body));
    if (user && user->phoneNumber)
        body->addWidget(infoRow(icons::Glyph::Phone, translation().phoneNumber(),
                                user->countryCode.value_or(QString()) + QLatin1Char(' ') + *user->phoneNumber, page));
    if (user && shownEmail(user->email)) body->addWidget(infoRow(icons::Glyph::Mail, translation().email(), *user->email, page));
    if (user && user->gender) {
        column->addWidget(sectionCard(QStringLiteral("Account Details"), page, &body));
        body->addWidget(infoRow(icons::Glyph::Person, QStringLiteral("Gender"), *user->gender, page));
    }
    // A membership without a role still gets the card, with just its title; a role without a name
    // shows "N/A".
    if (member) {
        column->addWidget(sectionCard(QStringLiteral("Current Role"), page, &body));
        if (member->role)
            body->addWidget(infoRow(icons::Glyph::Shield, QStringLiteral("Role"), member->role->name.value_or(QStringLiteral("N/A")), page));
    }
    // Assigned even when there is no user, so a reload can't leave badges() returning the previous
    // list.
    badges_ = user ? person_page::profileBadges(*user) : QStringList();
    if (!badges_.isEmpty()) {
        auto section = new QWidget(page);
        section->setObjectName(QStringLiteral("profileBadges"));
        auto v = new QVBoxLayout(section);
        v->setContentsMargins(0, 0, 0, 0);
        auto t = new QLabel(QStringLiteral("Badges"), section);
        t->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 12pt;"));
        v->addWidget(t);
        auto chips = new QWidget(section);
        auto flow = new FlowLayout(chips, 8);
        for (const QString& b : badges_) {
            // Purple for "Admin", blue for "Agent", green for whatever else the rules return.
            const QColor c = b == QLatin1String("Admin") ? QColor(0x7B, 0x1F, 0xA2) : b == QLatin1String("Agent") ? QColor(0x19, 0x76, 0xD2) : QColor(0x2E, 0x7D, 0x32);
            QColor wash = c;
            // The chip background is the text colour at 36 of 255 opacity, about 14 percent.
            // HexArgb is needed below because name() drops the alpha by default: "Agent" becomes
            // #241976d2, where 24 is hexadecimal for 36.
            wash.setAlpha(36);
            auto chip = new QLabel(b, chips);
            chip->setObjectName(QStringLiteral("profileBadge"));
            chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 4px 10px; font-weight: 600; }")
                                    .arg(c.name(), wash.name(QColor::HexArgb)));
            flow->addWidget(chip);
        }
        v->addWidget(chips);
        column->addWidget(section);
    }
    auto edit = new QPushButton(icons::icon(icons::Glyph::Edit, AppTheme::brandGreen(), 20), QStringLiteral("Edit Profile"), page);
    edit->setObjectName(QStringLiteral("editProfileButton"));
    edit->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px; border: 1px solid #E0E0E0; border-radius: 10px; background: palette(base); font-weight: 600; }"));
    connect(edit, &QPushButton::clicked, this, &UserProfilePage::openEditor);
    column->addWidget(edit);
    column->addStretch(1);
    // inner was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(inner);
    column_->addWidget(scroll, 1);
}

void UserProfilePage::openEditor() {
    // The page may be destroyed while the editor is open, and the QPointer then turns null. Only a
    // true result triggers the rebuild, which is what send() pops with after a completed save.
    QPointer<UserProfilePage> self(this);
    NavigationService::push(this, new EditProfileView, [self](const QVariant& result) {
        if (self && result.toBool()) self->loadUserData();
    });
}

// ---------------------------------------------------------------- the form

EditProfileView::EditProfileView(CloudStorage* storage, QWidget* parent) : QWidget(parent), storage_(storage) {
    setObjectName(QStringLiteral("editProfileView"));
    const auto user = AuthService::getCurrentUser();
    startName_ = user ? user->name : QString();
    // A user without a stored gender starts on "male". Since that is also the start value, opening
    // and saving the form untouched still counts as no change.
    startGender_ = user && user->gender ? *user->gender : QStringLiteral("male");
    // The stored photo enters the list as text, a picked one as a LocalFile. handleSubmit() tells
    // by that type whether an upload is needed.
    if (user && user->profileImage && !user->profileImage->isEmpty()) startPhotos_ << ImageValue(*user->profileImage);
    gender_ = startGender_;
    photos_ = startPhotos_;

    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Edit Profile");
    bar.showNotifications = true;
    outer->addWidget(new BackBar(bar, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget;
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto header = new QLabel(QStringLiteral("<b>Edit Your Profile</b><br>Update your name, gender, and profile photo"), content);
    header->setStyleSheet(QStringLiteral("background: #E8F5E9; border-radius: 12px; padding: 12px;"));
    column->addWidget(header);

    QVBoxLayout* body = nullptr;
    column->addWidget(sectionCard(QStringLiteral("Your Information"), content, &body));
    body->addWidget(new QLabel(QStringLiteral("Name"), content));
    name_ = new QLineEdit(startName_, content);
    name_->setObjectName(QStringLiteral("profileNameField"));
    name_->setPlaceholderText(QStringLiteral("Enter your name"));
    body->addWidget(name_);
    nameError_ = new QLabel(content);
    nameError_->setObjectName(QStringLiteral("profileNameError"));
    nameError_->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    nameError_->hide();
    body->addWidget(nameError_);
    body->addWidget(new QLabel(QStringLiteral("Gender"), content));
    auto tiles = new QHBoxLayout;
    const QList<QPair<QString, QString>> genders{{"male", "assets/images/man.jpeg"},
                                                 {"female", "assets/images/woman.jpeg"},
                                                 {"rather not say", "assets/images/rather_not_say.jpeg"}};
    for (const auto& [value, picture] : genders) {
        RowSelector::Options o;
        o.label = value.toUpper();
        // The match is exact, so a stored value spelled differently, such as "Male", selects no
        // tile; it stays in gender_ and is sent back as it was unless a tile is tapped.
        o.isSelected = gender_ == value;
        o.image = picture;
        // A plain copy for the lambda, because a structured binding can't be captured before
        // C++20.
        const QString v = value;
        o.onTap = [this, v] { selectGender(v); };
        auto t = new RowSelector(o, content);
        // selectGender() finds the tile to highlight through this property, not through the
        // upper-case label.
        t->setProperty("gender", value);
        t->setMinimumHeight(100);
        tiles_ << t;
        tiles->addWidget(t, 1);
    }
    body->addLayout(tiles);

    // With neither a phone number nor a showable email contact_ stays null, which is what
    // hasContactSection() reports. The condition also guarantees a user inside the block, so the
    // code there dereferences it unchecked.
    if ((user && user->phoneNumber) || (user && shownEmail(user->email))) {
        contact_ = sectionCard(QStringLiteral("Contact Information"), content, &body);
        body->addWidget(new QLabel(QStringLiteral("Phone number and email cannot be changed here"), contact_));
        const auto locked = [&](const QString& label, const QString& value) {
            // The label text is HTML, so the value is escaped: "a<b" must appear as typed and not
            // open a tag.
            auto l = new QLabel(QStringLiteral("%1<br><span style='color:#616161'>\U0001F512 %2</span>").arg(label, value.toHtmlEscaped()), contact_);
            l->setStyleSheet(QStringLiteral("background: #F5F5F5; border-radius: 8px; padding: 8px;"));
            body->addWidget(l);
        };
        if (user->phoneNumber) locked(QStringLiteral("Phone Number"), *user->phoneNumber);
        if (shownEmail(user->email)) locked(QStringLiteral("Email"), *user->email);
        column->addWidget(contact_);
    }
    column->addWidget(sectionCard(QStringLiteral("Profile Photo"), content, &body));
    body->addWidget(new QLabel(QStringLiteral("Profile Picture"), content));
    // The picker is given the address of photos_, not a copy. setPhotos() therefore assigns to
    // that same list and then calls refresh() to bring the picker up to date.
    picker_ = new ImagePickerWidget(&photos_, [this] { pickPhoto(); }, content);
    body->addWidget(picker_);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    ProceedButton::Options save;
    save.label = QStringLiteral("Save Changes");
    save.busyLabel = QStringLiteral("Saving...");
    save.onTap = [this] { handleSubmit(); };
    save_ = new ProceedButton(save, this);
    save_->setObjectName(QStringLiteral("saveProfileButton"));
    auto bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 12);
    bottom->addWidget(save_);
    outer->addLayout(bottom);
}

void EditProfileView::selectGender(const QString& gender) {
    gender_ = gender;
    for (RowSelector* t : tiles_) t->setSelected(t->property("gender").toString() == gender);
}

void EditProfileView::setPhotos(const QList<ImageValue>& photos) {
    photos_ = photos;
    picker_->refresh();
}

// isHidden() reads the label's own hide flag, so a message is reported even while the form itself
// is not on screen; isVisible() would be false then.
QString EditProfileView::nameError() const { return nameError_->isHidden() ? QString() : nameError_->text(); }

void EditProfileView::pickPhoto() {
    QPointer<EditProfileView> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        // An empty selection keeps the current photo. Otherwise the picked files replace the whole
        // list, the stored photo included.
        if (!self || files.isEmpty()) return;
        QList<ImageValue> picked;
        for (const LocalFile& f : files) picked << ImageValue(f);
        self->setPhotos(picked);
    }, 1);
}

void EditProfileView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

void EditProfileView::handleSubmit() {
    // One save at a time: the flag holds until its request ends.
    if (busy_) {
        CommunicationServices::showInfoToast(QStringLiteral("Processing. Please wait.."));
        return;
    }
    // Validation runs before the busy flag is set, so a rejected name leaves the form ready for
    // another try.
    if (const auto why = person_page::validateProfileName(name_->text())) {
        showFieldSentence(name_, nameError_, *why);
        return;
    }
    nameError_->hide();
    // The name is compared trimmed, as send() transmits it: "Grace " against a stored "Grace" is
    // no change.
    if (name_->text().trimmed() == startName_ && gender_ == startGender_ && photos_ == startPhotos_) {
        // Nothing changed: nothing to send.
        NavigationService::pop(this);
        return;
    }
    setBusy(true);
    if (!photos_.isEmpty() && std::holds_alternative<LocalFile>(photos_.first())) {
        QPointer<EditProfileView> self(this);
        // Shared by both upload callbacks, which outlive this call. Once the failure callback has
        // cleared the busy state and shown its message, the flag keeps the second callback from
        // sending or reporting again.
        auto failed = std::make_shared<bool>(false);
        ImageServices::uploadImages(photos_, [self, failed] {
            *failed = true;
            if (!self) return;
            self->setBusy(false);
            CommunicationServices::showErrorToast(QStringLiteral("Error uploading profile picture. Please try again"));
        }, QString::fromLatin1(kProfileFolder), [self, failed](const QStringList& links) {
            // A failed upload stops the save: the stored photo stays.
            if (!self || *failed) return;
            // An upload that ends without a link and without a reported failure is handled as a
            // failure too, since first() needs a non-empty list.
            if (links.isEmpty()) {
                self->setBusy(false);
                CommunicationServices::showErrorToast(QStringLiteral("Error uploading profile picture. Please try again"));
                return;
            }
            self->send(links.first());
        }, this, storage_);
        return;
    }
    // No new file to upload: the stored link is sent again unchanged, and an empty list leaves
    // photo unset.
    std::optional<QString> photo;
    if (!photos_.isEmpty())
        if (const auto* text = std::get_if<QString>(&photos_.first())) photo = *text;
    send(photo);
}

void EditProfileView::send(const std::optional<QString>& photo) {
    Json body = Json::object();
    body["name"] = name_->text().trimmed().toStdString();
    body["gender"] = gender_.toStdString();
    // The key is present in each request: the link as a string, or JSON null when there is no
    // photo.
    body["provided_profile_image"] = photo ? Json(photo->toStdString()) : Json();
    QPointer<EditProfileView> self(this);
    ApiService(this).put(QStringLiteral("user/profile"), body, [self](const ApiResponse& r) {
        if (!self) return;
        if (!r.succeeded() || !r.hasData()) {
            self->setBusy(false);
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error updating profile")));
            return;
        }
        const Json& data = r.data();
        // The single success exit, used directly or after the local store. It captures its own
        // QPointer copy because saveToHive() may report back after this response handler has
        // returned.
        const auto done = [self] {
            if (!self) return;
            self->setBusy(false);
            CommunicationServices::showSuccessToast(QStringLiteral("Profile updated successfully"));
            NavigationService::pop(self, true);
        };
        // find() is called only on an object. A reply of another shape, or one whose "user" is
        // missing or null, counts as saved with nothing to store locally.
        const auto user = data.is_object() ? data.find("user") : data.end();
        if (user == data.end() || user->is_null()) return done();
        QString why;
        // A "user" that is present but not an object skips the parser, leaves why empty and so
        // shows "Error: unreadable user".
        const auto model = user->is_object() ? UserModel::fromJson(*user, &why) : std::nullopt;
        if (!model) {
            self->setBusy(false);
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + (why.isEmpty() ? QStringLiteral("unreadable user") : why));
            return;
        }
        // The form pops only once the store has reported success, because the profile page reads
        // the stored user as soon as it gets true. On an error the form stays open with its edits,
        // though the server has already accepted them, and saving again repeats the request.
        model->saveToHive([self, done](const std::optional<QString>& error) {
            if (!self) return;
            if (error) {
                self->setBusy(false);
                CommunicationServices::showErrorToast(QStringLiteral("Error: ") + *error);
                return;
            }
            done();
        });
    });
}

}  // namespace app
