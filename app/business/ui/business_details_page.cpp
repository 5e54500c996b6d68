/*
 * Builds one scrolling page about a business in its constructor, card by card, and then reacts to
 * clicks. What appears is decided once, from the Business passed in and from the acting person's
 * rights at that moment; later changes to either do not alter a page already built. Handlers keep
 * copies of the strings they need or reach the page through a guarded pointer, because they run
 * long after the constructor's locals are gone. The copy and share actions both take their address
 * from businessLink(), and web and social links share openWebLink(). The username request is the
 * one action here that posts to the back end, and it drives the state of its own button.
 */
#include "business/ui/business_details_page.h"

#include "business/business.h"
#include "business/business_edit.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "images/ui/detailed_image.h"
#include "widgets/single_image.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/share_service.h"
#include "services_and_utils/support/utils.h"
#include "services_and_utils/support/text_service.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace business_details_page_impl {

// Gives null when there is no MyApp instance, so callers test the result before using it, as the
// edit button and the username request do.
EntityManagement* entities() {
    MyApp* root = MyApp::instance();
    return root ? root->holder<EntityManagement>() : nullptr;
}

// The acting person's right: at a desk the operator's, not the terminal account's.
bool actingMay(const QString& permission) {
    MyApp* root = MyApp::instance();
    return PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, entities())
        .hasPermission(permission);
}

// Chooses by presence, not by content: a set but empty first value still wins over the second.
// Callers pass the business's own picture first and the provided one as the fallback.
std::optional<QString> either(const std::optional<QString>& a, const std::optional<QString>& b) { return a ? a : b; }

// Returns the frame and hands its layout back through body, which must not be null. The title is
// already in that layout, so whatever the caller adds lands below it. The caller still has to put
// the frame into the page's own layout.
QFrame* card(const QString& title, QWidget* parent, QVBoxLayout** body) {
    auto f = new QFrame(parent);
    f->setObjectName(QStringLiteral("detailsCard"));
    // The #detailsCard selector keeps the border and background on the frame itself. A sheet
    // without a selector would also apply to the labels and buttons inside it.
    f->setStyleSheet(QStringLiteral("#detailsCard { background: palette(base); border: 1px solid #E0E0E0; border-radius: 8px; }"));
    auto c = new QVBoxLayout(f);
    c->setContentsMargins(16, 12, 16, 12);
    auto t = new QLabel(title, f);
    QFont tf = t->font();
    tf.setBold(true);
    tf.setPointSizeF(13);
    t->setFont(tf);
    c->addWidget(t);
    *body = c;
    return f;
}

// Used for text that comes from the business record. QLabel guesses the format by default, so a
// description holding <b>Sale</b> would be rendered as bold text; with PlainText the characters
// appear as typed.
QLabel* wrapped(const QString& text, QWidget* parent) {
    auto l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace business_details_page_impl

using namespace business_details_page_impl;

BusinessDetailsPage::BusinessDetailsPage(std::shared_ptr<const Business> business, QWidget* parent)
    : QWidget(parent), business_(std::move(business)) {
    setObjectName(QStringLiteral("businessDetailsPage"));
    setAutoFillBackground(true);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A null business ends construction here, so request_ and the buttons whose handlers
    // dereference business_ are never created. Code added below this block may rely on business_
    // being set.
    if (!business_) {
        auto none = new QLabel(QStringLiteral("Business not found"), this);
        none->setObjectName(QStringLiteral("businessNotFound"));
        none->setAlignment(Qt::AlignCenter);
        outer->addWidget(none);
        return;
    }
    const Business& b = *business_;
    const AppLocalizations& t = translation();
    // Handlers capture this guarded pointer instead of the raw one; it turns null when the page is
    // destroyed, and they test it before navigating or calling a member.
    QPointer<BusinessDetailsPage> self(this);

    // The banner: back, search and bell over the photo or the brand colour.
    auto banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("detailsBanner"));
    banner->setMinimumHeight(140);
    banner->setStyleSheet(QStringLiteral("#detailsBanner { background: qlineargradient(x1:0,y1:0,x2:1,y2:1, stop:0 #00AD30, stop:1 #007A22); }"));
    const auto bannerPhoto = either(b.photo, b.providedPhoto);
    const auto bannerLogo = either(b.logo, b.providedLogo);
    auto stack = new QStackedLayout(banner);
    // StackAll keeps both layers visible, which lets the controls lie over the photo. The default
    // mode would show one of them at a time.
    stack->setStackingMode(QStackedLayout::StackAll);
    if (bannerPhoto) {
        SingleImage::Options o;
        o.image = ImageValue(*bannerPhoto);
        o.fit = BoxFit::cover;
        o.darken = true;  // keeps the white buttons readable on any photo
        auto picture = new SingleImage(o, banner);
        picture->setObjectName(QStringLiteral("bannerPhoto"));
        picture->setMinimumHeight(140);
        stack->addWidget(picture);
    }
    auto controls = new QWidget(banner);
    stack->addWidget(controls);
    // The first widget added to a stacked layout becomes the current one, which is the photo when
    // there is one. Making the controls current raises them, so the photo does not cover the
    // buttons or take their clicks.
    stack->setCurrentWidget(controls);
    auto bl = new QHBoxLayout(controls);
    bl->setAlignment(Qt::AlignTop);
    auto back = new QToolButton(controls);
    back->setText(QStringLiteral("\u2190"));
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, [self] {
        if (self) NavigationService::pop(self);
    });
    bl->addWidget(back, 0, Qt::AlignTop);
    // The free part of the banner opens the pictures when there is a photo.
    auto bannerTap = new QPushButton(controls);
    bannerTap->setObjectName(QStringLiteral("bannerTap"));
    bannerTap->setFlat(true);
    bannerTap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bannerTap->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    bannerTap->setFocusPolicy(Qt::NoFocus);
    if (bannerPhoto) {
        // The photo comes first and the viewer opens at index 0, so a tap on the banner starts
        // with the photo and the logo follows. The avatar's list further down has the opposite
        // order, for the same reason.
        QList<ImageValue> images{ImageValue(*bannerPhoto)};
        if (bannerLogo) images << ImageValue(*bannerLogo);
        connect(bannerTap, &QPushButton::clicked, this, [self, images] {
            if (self) NavigationService::push(self, new DetailedImage(images, 0));
        });
    }
    // The stretch of 1 gives this button the width left over by its neighbours, which pushes
    // search and bell to the right edge.
    bl->addWidget(bannerTap, 1);
    // Search and bell are optional: when the factory returns null for a name, that button is left
    // out and the banner still works.
    if (QWidget* search = PageFactory::createOptional(pages::kSearchButton)) bl->addWidget(search, 0, Qt::AlignTop);
    if (QWidget* bell = PageFactory::createOptional(pages::kNotificationsButton, {{QStringLiteral("onDark"), true}}))
        bl->addWidget(bell, 0, Qt::AlignTop);
    outer->addWidget(banner);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because the scroll area takes ownership in setWidget(), called once
    // the layout has been filled.
    auto inner = new QWidget;
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(16, 12, 16, 24);
    c->setSpacing(12);

    // Header card: avatar, name, verified.
    const auto logo = either(b.logo, b.providedLogo);
    const auto photo = either(b.photo, b.providedPhoto);
    auto head = new QHBoxLayout;
    auto avatar = new QPushButton(inner);
    avatar->setObjectName(QStringLiteral("businessAvatar"));
    avatar->setFixedSize(72, 72);
    // The letter stands in for a missing logo: the name "acme" gives "A", while a missing or empty
    // name gives "B".
    const QString initial = b.name && !b.name->isEmpty() ? b.name->left(1).toUpper() : QStringLiteral("B");
    avatar->setText(logo ? QString() : initial);
    avatar->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 36px; font-size: 24pt; font-weight: bold;"));
    if (logo) {
        SingleImage::Options o;
        o.image = ImageValue(*logo);
        o.width = 72;
        o.height = 72;
        o.fit = BoxFit::cover;
        // Half of the 72 pixel side, which makes the picture a circle and matches the button's own
        // 36px border radius. Change the size and both radii together.
        o.cornerRadius = 36;
        auto picture = new SingleImage(o, avatar);
        picture->setObjectName(QStringLiteral("businessLogo"));
        picture->setGeometry(0, 0, 72, 72);
        // The picture is a child that covers the whole button; without this attribute it could
        // receive the mouse presses itself, and the avatar's clicked signal would not fire.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QList<ImageValue> avatarImages;
    if (logo) avatarImages << ImageValue(*logo);
    if (photo) avatarImages << ImageValue(*photo);
    connect(avatar, &QPushButton::clicked, this, [self, avatarImages] {
        // The handler is connected even without pictures, so the emptiness test is what keeps a
        // click on a plain letter from opening a viewer with nothing in it.
        if (self && !avatarImages.isEmpty()) NavigationService::push(self, new DetailedImage(avatarImages, 0));
    });
    head->addWidget(avatar);
    auto nameCol = new QVBoxLayout;
    // The fallback applies to an absent name only. A name that is present but empty stays an empty
    // label, although the avatar then shows "B".
    auto name = wrapped(b.name.value_or(QStringLiteral("Unnamed Business")), inner);
    name->setObjectName(QStringLiteral("businessName"));
    QFont nf = name->font();
    nf.setBold(true);
    nf.setPointSizeF(18);
    name->setFont(nf);
    nameCol->addWidget(name);
    if (b.isVerified == true) {
        auto verified = new QLabel(QStringLiteral("\u2714 Verified"), inner);
        verified->setObjectName(QStringLiteral("verifiedChip"));
        verified->setStyleSheet(QStringLiteral("background: #1E88E5; color: white; border-radius: 10px; padding: 2px 8px;"));
        nameCol->addWidget(verified, 0, Qt::AlignLeft);
    }
    head->addLayout(nameCol, 1);
    c->addLayout(head);

    // Link card.
    if (b.userName) {
        QVBoxLayout* lc = nullptr;
        auto linkCard = card(QStringLiteral("Share Your Business"), inner, &lc);
        // Tagged with a property because the object name must stay detailsCard: the card's style
        // sheet selects by that name, and renaming the frame would drop its border and background.
        linkCard->setProperty("role", QStringLiteral("linkCard"));
        if (b.isUsernamePublic == true) {
            lc->addWidget(new QLabel(QStringLiteral("Username"), linkCard));
            lc->addWidget(wrapped(QStringLiteral("@") + *b.userName, linkCard));
            auto row = new QHBoxLayout;
            auto link = wrapped(QStringLiteral("\U0001F310 ") + businessLink(), linkCard);
            link->setObjectName(QStringLiteral("businessLink"));
            row->addWidget(link, 1);
            auto copy = new QPushButton(QStringLiteral("Copy"), linkCard);
            copy->setObjectName(QStringLiteral("copyLinkButton"));
            connect(copy, &QPushButton::clicked, this, &BusinessDetailsPage::copyLink);
            auto share = new QPushButton(QStringLiteral("Share"), linkCard);
            share->setObjectName(QStringLiteral("shareLinkButton"));
            connect(share, &QPushButton::clicked, this, &BusinessDetailsPage::shareLink);
            row->addWidget(copy);
            row->addWidget(share);
            lc->addLayout(row);
            lc->addWidget(wrapped(QStringLiteral("Share this link with customers to let them place orders, make payments, "
                                                 "or set bookings to your business."),
                                  linkCard));
        } else if (actingMay(QStringLiteral("can_edit_business"))) {
            lc->addWidget(wrapped(QStringLiteral("\U0001F512 Your username is private"), linkCard));
            lc->addWidget(wrapped(QStringLiteral("To share your business link publicly, you need to request a public "
                                                 "username. This will allow customers to find and access your business online."),
                                  linkCard));
            // request_ is assigned in this branch alone, for a private username and a person who
            // may edit the business. requestPublicUsername() uses the pointer without a test, so
            // it must be called only when this button exists.
            request_ = new QPushButton(QStringLiteral("Request Public Username"), linkCard);
            request_->setObjectName(QStringLiteral("requestUsernameButton"));
            connect(request_, &QPushButton::clicked, this, &BusinessDetailsPage::requestPublicUsername);
            lc->addWidget(request_);
        }
        c->addWidget(linkCard);
    }

    // About.
    {
        QVBoxLayout* ac = nullptr;
        auto about = card(QStringLiteral("About"), inner, &ac);
        ac->addWidget(wrapped(b.description.value_or(QStringLiteral("No description available")), about));
        if (b.address) {
            ac->addWidget(new QLabel(QStringLiteral("\U0001F4CD Address"), about));
            ac->addWidget(wrapped(*b.address, about));
        }
        c->addWidget(about);
    }

    // Business types.
    if (b.mainBusinessType || !b.businessTypes.isEmpty()) {
        QVBoxLayout* tc = nullptr;
        auto types = card(QStringLiteral("Business Categories"), inner, &tc);
        if (b.mainBusinessType) {
            tc->addWidget(new QLabel(QStringLiteral("\u2B50 Main Category"), types));
            auto main = wrapped(b.mainBusinessType->name.value_or(QStringLiteral("Unknown")), types);
            QFont mf = main->font();
            mf.setBold(true);
            main->setFont(mf);
            tc->addWidget(main);
            if (b.mainBusinessType->description) {
                auto d = wrapped(*b.mainBusinessType->description, types);
                d->setStyleSheet(QStringLiteral("color: grey;"));
                tc->addWidget(d);
            }
        }
        if (!b.businessTypes.isEmpty()) {
            tc->addWidget(new QLabel(QStringLiteral("Additional Categories"), types));
            QStringList names;
            // A type without a name still takes its place in the line, for example "Cafe  •
            // Unknown  •  Bakery".
            for (const BusinessType& bt : b.businessTypes) names << bt.name.value_or(QStringLiteral("Unknown"));
            tc->addWidget(wrapped(names.join(QStringLiteral("  \u2022  ")), types));
        }
        c->addWidget(types);
    }

    // Contacts.
    if (b.email || b.phoneNumber || b.website || b.currency) {
        QVBoxLayout* cc = nullptr;
        auto contacts = card(t.contactInformation(), inner, &cc);
        // Captures by reference, which is fine because it is called only while the constructor
        // runs. The tap handler outlives it, so each one passed in must hold its own copies. An
        // empty tap gives a row with no arrow and no click action, as for the currency; a phone
        // row reads "Phone: 555  ↗".
        auto row = [&](const char* objectName, const QString& label, const QString& value, std::function<void()> tap) {
            auto btn = new QPushButton(label + QStringLiteral(": ") + value + (tap ? QStringLiteral("  \u2197") : QString()), contacts);
            btn->setObjectName(QString::fromLatin1(objectName));
            btn->setFlat(true);
            btn->setStyleSheet(QStringLiteral("text-align: left;"));
            // tap is moved away here, so the button text, which depends on whether tap is set, has
            // to be built before this.
            if (tap) connect(btn, &QPushButton::clicked, this, std::move(tap));
            cc->addWidget(btn);
        };
        if (b.currency) row("currencyRow", QStringLiteral("Currency"), TextService::withAside(b.currency->name, b.currency->symbol), {});
        if (b.email) {
            // The link is prepared now and copied into the handler, which therefore needs neither
            // the page nor the business when it runs.
            const QString link = BusinessEdit::mailtoLink(*b.email);
            row("emailRow", QStringLiteral("Email"), *b.email, [link] {
                if (!Utils().launchTheThing(link)) CommunicationServices::showErrorToast(QStringLiteral("Could not open email client"));
            });
        }
        if (b.phoneNumber) {
            const QString link = BusinessEdit::telLink(*b.phoneNumber);
            row("phoneRow", QStringLiteral("Phone"), *b.phoneNumber, [link] {
                if (!Utils().launchTheThing(link)) CommunicationServices::showErrorToast(QStringLiteral("Could not open phone dialer"));
            });
        }
        if (b.website) {
            const QString site = *b.website;
            row("websiteRow", QStringLiteral("Website"), site, [self, site] {
                if (self) self->openWebLink(site, QStringLiteral("Could not open website"));
            });
        }
        c->addWidget(contacts);
    }

    // Social links.
    const QList<std::pair<QString, std::optional<QString>>> socials{{QStringLiteral("Facebook"), b.facebookLink},
                                                                   {QStringLiteral("Instagram"), b.instagramLink},
                                                                   {QStringLiteral("LinkedIn"), b.linkedinLink},
                                                                   {QStringLiteral("X (Twitter)"), b.xLink}};
    // Absent links are filtered out first, so that the card is created only when at least one
    // button will go into it.
    QList<std::pair<QString, QString>> present;
    for (const auto& [label, link] : socials)
        if (link) present.append({label, *link});
    if (!present.isEmpty()) {
        QVBoxLayout* sc = nullptr;
        auto social = card(QStringLiteral("Social Media"), inner, &sc);
        auto row = new QHBoxLayout;
        for (const auto& [label, link] : present) {
            auto btn = new QPushButton(label, social);
            // The name is "social_" plus the first six characters in lower case: Facebook gives
            // social_facebo and LinkedIn gives social_linked. Code that looks a button up by name
            // must use the shortened form.
            btn->setObjectName(QStringLiteral("social_") + label.left(1).toLower() + label.mid(1, 5).toLower());
            // Plain copies are needed because C++17 does not let a lambda capture structured
            // bindings, and the list they refer to ends with the constructor.
            const QString l = link, name = label;
            connect(btn, &QPushButton::clicked, this, [self, l, name] {
                if (self) self->openWebLink(l, QStringLiteral("Could not open ") + name);
            });
            row->addWidget(btn);
        }
        sc->addLayout(row);
        c->addWidget(social);
    }

    // Both conditions must hold: access to this business and the acting person's right to edit
    // customers.
    if (b.isPermittedAccess() && actingMay(QStringLiteral("can_edit_customers"))) {
        auto people = new QPushButton(t.manageMyPeople(), inner);
        people->setObjectName(QStringLiteral("manageMyPeopleButton"));
        // Settled when the page is built and passed on as employeesOnly. A business without a main
        // type counts as not procurement, so employeesOnly is then false.
        const bool procurement = b.mainBusinessType && b.mainBusinessType->slug == QStringLiteral("procurement");
        connect(people, &QPushButton::clicked, this, [self, procurement] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kAllBusinessUsersView,
                                                                  {{"title", translation().manageMyPeople()},
                                                                   {"employeesOnly", procurement}}));
        });
        c->addWidget(people);
    }

    EntityManagement* e = entities();
    const auto current = e ? e->getCurrentBusinessID() : std::nullopt;
    // Editing is offered only for the business currently being worked in, not for another one that
    // is merely being viewed. Testing current first means that having no current business hides
    // the button, whatever b.id holds.
    if (current && b.id == current && actingMay(QStringLiteral("can_edit_business"))) {
        auto edit = new QPushButton(QStringLiteral("\u2699 Edit Business"), inner);
        edit->setObjectName(QStringLiteral("editBusinessButton"));
        // The edit page receives a copy of the shared pointer, so both pages refer to the same
        // const Business and it stays alive even if this page closes first.
        connect(edit, &QPushButton::clicked, this, [self] {
            if (self)
                NavigationService::push(self, PageFactory::create(pages::kEditBusinessView,
                                                                  {{"title", QStringLiteral("Edit Business")},
                                                                   {"business", QVariant::fromValue(self->business_)}}));
        });
        c->addWidget(edit);
    }
    // Takes up the spare height when the content is shorter than the window, which keeps the cards
    // together at the top.
    c->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
}

// Needs a non-null business_. The user name is percent-encoded as a single path segment: "my shop"
// becomes /my/my%20shop, and a slash inside a name becomes %2F instead of starting a new segment.
// The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString BusinessDetailsPage::businessLink() const {
    return BackendWebHost::linkHost() + QStringLiteral("/my/") +
           QString::fromLatin1(QUrl::toPercentEncoding(business_->userName.value_or(QString())));
}

// Text that yields no link and a link that fails to launch end in the same toast, worded by the
// caller. The order of the test matters, since link is dereferenced only once it is known to be
// set.
void BusinessDetailsPage::openWebLink(const QString& text, const QString& failure) {
    const auto link = BusinessEdit::webLink(text);
    if (!link || !Utils().launchWebLink(*link)) CommunicationServices::showErrorToast(failure);
}

void BusinessDetailsPage::copyLink() {
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(businessLink());
    CommunicationServices::showSuccessToast(QStringLiteral("Link copied to clipboard"));
}

void BusinessDetailsPage::shareLink() {
    const QString name = business_->name.value_or(QString());
    ShareService::share({}, QStringLiteral("Check out ") + name + QStringLiteral(" on Korvo!\n\n") + businessLink() +
                                QStringLiteral("\n\nPlace orders, make payments, or set bookings directly."),
                        QStringLiteral("Visit ") + name + QStringLiteral(" on Korvo"));
}

// Sends the request and follows the button through it: disabled with a waiting text while the call
// runs, then restored whatever the outcome. Without a current member, that member's user id or a
// current business id it stops with a toast, before the button is touched.
void BusinessDetailsPage::requestPublicUsername() {
    EntityManagement* e = entities();
    const auto member = e ? e->getCurrentBusinessUser() : nullptr;
    const auto businessId = e ? e->getCurrentBusinessID() : std::nullopt;
    if (!member || !member->userId || !businessId)
        return CommunicationServices::showErrorToast(QStringLiteral("Unable to submit request. Please try again."));
    // Disabled before the post, so that a second click cannot send another request while this one
    // is still under way.
    request_->setEnabled(false);
    request_->setText(QStringLiteral("Submitting Request..."));
    // The optionals dereferenced here were checked above. For a business "Acme" with the user name
    // "acme" the suggestion ends in "Acme (@acme)". toStdString() yields UTF-8, the encoding the
    // JSON library expects.
    const nlohmann::ordered_json body{
        {"user_id", *member->userId},
        {"business_id", *businessId},
        {"suggestion", (QStringLiteral("Request for public username for business: ") + business_->name.value_or(QString()) +
                        QStringLiteral(" (@") + business_->userName.value_or(QString()) + QStringLiteral(")"))
                           .toStdString()}};
    QPointer<BusinessDetailsPage> self(this);
    ActionKey::post(this, QStringLiteral("suggestions/create"), body, requestKey_, [self](const ApiResponse& r) {
        if (r.created())  // the request is recorded on 200 and on 201
            CommunicationServices::showSuccessToast(QStringLiteral("Request submitted successfully! We will review your request."));
        else if (r.gotNoAnswer())
            CommunicationServices::showErrorToast(QStringLiteral("Error: ") + r.error().value_or(QString()));
        else
            CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to submit request. Please try again.")));
        // The page may have been closed while the request ran. The toasts above do not need it and
        // come first, so the outcome is still reported; only restoring the button depends on the
        // page.
        if (!self || !self->request_) return;
        self->request_->setEnabled(true);
        self->request_->setText(QStringLiteral("Request Public Username"));
    });
}

}  // namespace app
