/*
 * Builds the form for editing one customer record and sends the changes to the server. The
 * constructor takes a baseline from the member record, and the widgets and a few working copies
 * hold the edits. Saving snapshots the form, compares it with the baseline, uploads a newly picked
 * photo first and then puts the update. The answer either becomes the new baseline or opens a
 * conflict dialog, whose choice can send the same body again with extra fields. Two smaller
 * widgets, a referee dialog and a sheet that sends the download link, report back through
 * callbacks. Replies and dialog answers arrive later, so their handlers hold guarded pointers and
 * stop when the page is gone.
 */
#include "users/ui/edit_customer_view.h"
#include "widgets/shared_kit.h"

#include "business_user/business_user.h"
#include "country/ui/country_picker.h"
#include "images/image_services.h"
#include "images/ui/image_picker_widget.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "users/rules/person_page_rules.h"
#include "users/ui/user_pages.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"
#include "widgets/row_selector.h"
#include "widgets/screen_context.h"
#include "widgets/clear_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;
namespace ce = customer_edit;

namespace {

// The style sheets below repeat these three colours as hex text (#EF6C00, #D32F2F, #757575). A
// change made only here leaves icons and texts in different shades.
const QColor kOrange(0xEF, 0x6C, 0x00);
const QColor kRed(0xD3, 0x2F, 0x2F);
const QColor kGrey(0x75, 0x75, 0x75);

QLabel* sectionHeader(const QString& title, QWidget* parent) {
    auto l = new QLabel(title, parent);
    l->setObjectName(QStringLiteral("editCustomerSection"));
    l->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt; padding-top: 6px;"));
    return l;
}

// Returns the frame for the caller to place and hands its layout out through body. The constructor
// reuses one body pointer for several cards, so rows added after a call land in the newest card.
QFrame* card(QWidget* parent, QVBoxLayout** body, const QString& name = QStringLiteral("editCustomerCard")) {
    auto c = roundedCard(name, parent);
    auto v = new QVBoxLayout(c);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);
    *body = v;
    return c;
}

QLabel* customerIcon(icons::Glyph g, const QColor& colour, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(g, colour, size));
    return l;
}

// The label starts hidden, and hidden is how nameError() and emailError() recognise that there is
// no error, so code that reports an error has to show the label as well as set its text.
QLabel* errorLabel(const QString& name, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    l->hide();
    return l;
}

// The mark in front is part of the label's text. Both notes made here get their visibility from
// refreshFlags(), not from this function.
QLabel* note(const QString& name, const QString& text, QWidget* parent) {
    auto l = new QLabel(QStringLiteral("\u24D8  ") + text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #EF6C00; font-style: italic;"));
    return l;
}

QLineEdit* field(const QString& name, const QString& hint, icons::Glyph glyph, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->addAction(icons::icon(glyph, kGrey, 20), QLineEdit::LeadingPosition);
    e->setMinimumHeight(40);
    return e;
}

// A card that acts as one button.
QWidget* tapRow(const QString& name, icons::Glyph glyph, const QColor& tint, const QString& title, const QString& subtitle,
                std::function<void()> onTap, QWidget* parent) {
    auto c = new TapFrame(std::move(onTap), parent);
    c->setObjectName(name);
    // The selector uses the object name, so the border and background apply to this frame and are
    // not inherited by the labels inside it. The name must therefore be usable as a style sheet
    // id.
    c->setStyleSheet(QStringLiteral("#%1 { background: palette(base); border: 1px solid #E0E0E0; border-radius: 12px; }").arg(name));
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(14, 12, 14, 12);
    auto circle = customerIcon(glyph, Qt::white, 20, c);
    circle->setAlignment(Qt::AlignCenter);
    circle->setFixedSize(40, 40);  // the round badge of the icon
    // The radius is half of the fixed 40 pixel side, which turns the square label into a circle.
    // The 20 pixel white icon sits in its middle, so changing one size means changing the other.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(tint.name()));
    row->addWidget(circle);
    // The label is rich text, so title and subtitle are escaped before they are put between the
    // tags. Without that a "<" or "&" in either would be read as markup.
    auto text = new QLabel(QStringLiteral("<b>%1</b><br><span style='color:#757575'>%2</span>").arg(title.toHtmlEscaped(), subtitle.toHtmlEscaped()), c);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    row->addWidget(customerIcon(icons::Glyph::Chevron, kGrey, 20, c));
    return c;
}

QPushButton* dialogButton(const QString& text, const QString& name, const QString& style, QWidget* parent) {
    auto b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(style);
    return b;
}

const QString kFlatButton = QStringLiteral("QPushButton { border: none; padding: 8px 12px; color: #424242; font-weight: 600; }");
const QString kGreenButton = QStringLiteral(
    "QPushButton { background: #00AD30; color: white; border: none; border-radius: 8px; padding: 8px 14px; font-weight: 600; }");
const QString kRedButton = QStringLiteral(
    "QPushButton { background: #D32F2F; color: white; border: none; border-radius: 8px; padding: 8px 14px; font-weight: 600; }");

// Builds the shared head of the three conflict dialogs and returns the column through body for the
// caller to fill. The widget has no parent here; the callers hand it to
// DialogService::showDialog().
QWidget* dialogFrame(const QString& name, icons::Glyph glyph, const QColor& colour, const QString& title, QVBoxLayout** body) {
    auto d = new QWidget;
    d->setObjectName(name);
    d->setAutoFillBackground(true);
    d->setMinimumWidth(460);
    d->setMaximumWidth(560);
    auto column = new QVBoxLayout(d);
    column->setContentsMargins(22, 18, 22, 14);
    column->setSpacing(10);
    auto head = new QHBoxLayout;
    head->addWidget(customerIcon(glyph, colour, 26, d), 0, Qt::AlignTop);
    auto t = new QLabel(title, d);
    t->setObjectName(QStringLiteral("conflictTitle"));
    t->setWordWrap(true);
    t->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt;"));
    head->addWidget(t, 1);
    column->addLayout(head);
    *body = column;
    return d;
}

}  // namespace

// ---------------------------------------------------------------- referee dialog

EditCustomerRefereeDialog::EditCustomerRefereeDialog(const Json* referee, std::function<void(const Json&)> onSave, QWidget* parent)
    : QWidget(parent), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("editCustomerRefereeDialog"));
    setAutoFillBackground(true);
    setMinimumWidth(420);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 14);
    column->setSpacing(6);
    auto title = new QLabel(referee ? QStringLiteral("Edit Referee") : QStringLiteral("Add Referee"), this);
    title->setObjectName(QStringLiteral("refereeDialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt;"));
    column->addWidget(title);
    // The referee pointer is read only while the constructor runs and is not kept, so a caller may
    // pass the address of a local copy; null means a new referee and gives blank fields. When the
    // key is absent, the "N/A" that refereeField() returns is turned into a blank, so it is not
    // saved back as a real value. If the key is present its text is shown as returned.
    const auto text = [&](const char* key) {
        if (!referee) return QString();
        const QString v = ce::refereeField(*referee, key);
        return v == QLatin1String("N/A") && !(referee->is_object() && referee->contains(key)) ? QString() : v;
    };
    const auto labelled = [&](const QString& label, QLineEdit* e) {
        auto l = new QLabel(label, this);
        l->setStyleSheet(QStringLiteral("color: #616161;"));
        column->addWidget(l);
        column->addWidget(e);
    };
    name_ = field(QStringLiteral("refereeNameField"), QString(), icons::Glyph::Person, this);
    name_->setText(text("name"));
    labelled(QStringLiteral("Name"), name_);
    nameError_ = errorLabel(QStringLiteral("refereeNameError"), this);
    column->addWidget(nameError_);
    phone_ = field(QStringLiteral("refereePhoneField"), QString(), icons::Glyph::Phone, this);
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setText(text("phone_number"));
    labelled(QStringLiteral("Phone Number"), phone_);
    email_ = field(QStringLiteral("refereeEmailField"), QString(), icons::Glyph::Mail, this);
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email_->setText(text("email"));
    labelled(QStringLiteral("Email"), email_);
    emailError_ = errorLabel(QStringLiteral("refereeEmailError"), this);
    column->addWidget(emailError_);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("refereeCancel"), kFlatButton, this);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    buttons->addWidget(cancel);
    auto save = dialogButton(QStringLiteral("Save"), QStringLiteral("refereeSave"), kGreenButton, this);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    buttons->addWidget(save);
    column->addSpacing(8);
    column->addLayout(buttons);
}

// isHidden() reports an explicit hide, while isVisible() would also be false whenever the dialog
// itself is not on screen. The getters therefore give the right answer before the dialog is shown.
QString EditCustomerRefereeDialog::nameError() const { return nameError_->isHidden() ? QString() : nameError_->text(); }
QString EditCustomerRefereeDialog::emailError() const { return emailError_->isHidden() ? QString() : emailError_->text(); }

// Checks the input, hands the referee to onSave_ and closes the dialog with true. On a wrong name
// or email it returns false and the dialog stays open. The phone number is passed on without a
// check.
bool EditCustomerRefereeDialog::save() {
    const auto n = ce::refereeNameError(name_->text());
    const auto e = ce::refereeEmailError(email_->text());
    // Both results are passed on before the return below, so one press of Save reports on the name
    // and the email together instead of one after the other.
    showFieldSentence(name_, nameError_, n.value_or(QString()));
    showFieldSentence(email_, emailError_, e.value_or(QString()));
    if (n || e) return false;
    const Json referee = ce::refereeObject(name_->text(), phone_->text(), email_->text());
    // The callback has to run before the pop: editReferee() fills its result map in it and reads
    // that map when the dialog closes with true.
    if (onSave_) onSave_(referee);
    NavigationService::pop(this, true);
    return true;
}

// ---------------------------------------------------------------- download-link sheet

SendDownloadLinkSheet::SendDownloadLinkSheet(int64_t businessUserId, bool hasPhone, bool hasEmail,
                                             std::function<void(std::optional<QString>)> onSent, QWidget* parent)
    : QWidget(parent), id_(businessUserId), hasPhone_(hasPhone), hasEmail_(hasEmail), onSent_(std::move(onSent)) {
    setObjectName(QStringLiteral("sendDownloadLinkSheet"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(8);
    auto handle = new QFrame(this);
    handle->setFixedSize(40, 4);  // the drag handle's bar
    handle->setStyleSheet(QStringLiteral("background: #BDBDBD; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto title = new QLabel(QStringLiteral("Send download link to this customer"), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt; padding: 6px 0;"));
    column->addWidget(title);
    // The channel word does three jobs: it goes into the request body, it is kept as a property on
    // the row, and channelEnabled() compares against it. Changing a word here means changing it
    // there too.
    const struct {
        const char* channel;
        icons::Glyph glyph;
        const char* label;
    } rows[] = {{"sms", icons::Glyph::Chat, "Send via SMS"}, {"email", icons::Glyph::Mail, "Send via Email"}, {"both", icons::Glyph::Send, "Send both"}};
    for (const auto& r : rows) {
        const QString channel = QString::fromLatin1(r.channel);
        // The channel is captured by value because the loop variable is gone by the time the row
        // is tapped. Rows stay in place when they are off, so the tap itself has to ask whether
        // the channel may be used now.
        auto option = new TapFrame([this, channel] {
            if (channelEnabled(channel)) send(channel);
        }, this);
        option->setObjectName(QStringLiteral("downloadLinkOption"));
        option->setProperty("channel", channel);
        // The glyph is stored as an int so that it fits a plain dynamic property; refresh() casts
        // it back when it redraws the icon in the current colour.
        option->setProperty("glyph", int(r.glyph));
        option->setProperty("label", QString::fromLatin1(r.label));
        auto row = new QHBoxLayout(option);
        row->setContentsMargins(12, 10, 12, 10);
        // Each row holds three labels in a fixed order: icon, text, chevron. refresh() finds them
        // by the positions 0, 1 and 2, so a label added or moved here must be matched there. The
        // first and last stay empty until refresh() draws them.
        row->addWidget(new QLabel(option));
        row->addWidget(new QLabel(QString::fromLatin1(r.label), option), 1);
        row->addWidget(new QLabel(option));
        options_ << option;
        column->addWidget(option);
    }
    progress_ = new LoadingWidget(this);
    progress_->setObjectName(QStringLiteral("downloadLinkProgress"));
    column->addWidget(progress_);
    // This comes last because refresh() walks options_ and uses progress_, and both must exist by
    // then.
    refresh();
}

// A word other than "sms" or "email" is treated like "both" and needs both contacts. For a
// customer with a phone and no email, "sms" is on while "email" and "both" are off. During a send
// the answer is false for each of them.
bool SendDownloadLinkSheet::channelEnabled(const QString& channel) const {
    if (sending_) return false;
    if (channel == QLatin1String("sms")) return hasPhone_;
    if (channel == QLatin1String("email")) return hasEmail_;
    return hasPhone_ && hasEmail_;
}

// Redraws the rows and the progress widget from sending_ and the two contact flags. Nothing here
// changes that state, so it can be called again after any change to it.
void SendDownloadLinkSheet::refresh() {
    for (QWidget* o : options_) {
        const bool on = channelEnabled(o->property("channel").toString());
        const QColor colour = on ? AppTheme::brandGreen() : QColor(0xBD, 0xBD, 0xBD);
        const auto labels = o->findChildren<QLabel*>();
        labels.at(0)->setPixmap(icons::pixmap(icons::Glyph(o->property("glyph").toInt()), colour, 22));
        labels.at(1)->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(on ? QStringLiteral("#1B5E20") : QStringLiteral("#9E9E9E")));
        // An option that is off gets an empty pixmap, which removes the chevron drawn by an
        // earlier call.
        labels.at(2)->setPixmap(on ? icons::pixmap(icons::Glyph::Chevron, colour, 18) : QPixmap());
        o->setProperty("enabledOption", on);
        o->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        o->setStyleSheet(QStringLiteral("QFrame#downloadLinkOption { border: 1px solid %1; border-radius: 10px; background: %2; }")
                             .arg(on ? QStringLiteral("#A5D6A7") : QStringLiteral("#E0E0E0"), on ? QStringLiteral("#F1F8E9") : QStringLiteral("#FAFAFA")));
    }
    progress_->setVisible(sending_);
}

void SendDownloadLinkSheet::send(const QString& channel) {
    // The options are off while a send runs: one request at a time.
    if (!channelEnabled(channel)) return;
    // The flag is set before refresh(), since the rows read it through channelEnabled(); in the
    // other order they would still look tappable while the request runs.
    sending_ = true;
    refresh();
    Json body = Json::object();
    body["channel"] = channel.toStdString();
    // The sheet can be closed while the request is under way. The reply then finds a null pointer
    // and does nothing, so neither the toast nor onSent_ follows.
    QPointer<SendDownloadLinkSheet> self(this);
    ApiService(this).post(QStringLiteral("business-users/%1/send-download-link").arg(id_), body, [self](const ApiResponse& r) {
        if (!self) return;
        self->sending_ = false;
        self->refresh();
        const ce::SendAnswer a = ce::readSendAnswer(r);
        if (a.sent) {
            CommunicationServices::showSuccessToast(a.toast);
            // The page is told before the sheet is popped. The time may be empty, and the page
            // then drops its note about resending.
            if (self->onSent_) self->onSent_(a.nextSendAvailableAt);
        } else {
            CommunicationServices::showErrorToast(a.toast);
        }
        // Closing depends on the answer's own flag and not on success, so a failed send can close
        // the sheet as well and a successful one can leave it open.
        if (a.closeSheet) NavigationService::pop(self);
    });
}

// ---------------------------------------------------------------- the page

EditCustomerView::EditCustomerView(std::shared_ptr<const BusinessUser> member, CloudStorage* storage, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), storage_(storage) {
    setObjectName(QStringLiteral("editCustomerView"));
    // A null member counts as not permitted. That is what allows the code after the refusal to
    // dereference member_ without another test.
    permitted_ = member_ && person_page::canEditCustomer(actingRights(parent ? parent : this));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Edit Customer");
    bar.showNotifications = true;
    bar.onBack = [this] { leave(); };
    outer->addWidget(new BackBar(bar, this));

    if (!permitted_) {
        // Editing customers is a right of its own; without it the form is never shown.
        auto refusal = new QLabel(QStringLiteral("\U0001F512  You don't have permission to do this"), this);
        refusal->setObjectName(QStringLiteral("editCustomerRefusal"));
        refusal->setAlignment(Qt::AlignCenter);
        refusal->setWordWrap(true);
        refusal->setStyleSheet(QStringLiteral("color: #616161; font-size: 12pt; padding: 24px;"));
        outer->addWidget(refusal, 1);
        // On this path none of the form's widgets are built. For that reason nameError(),
        // setCountry(), setPhotos() and refreshFlags() test their pointers, and handleSubmit()
        // tests permitted_ before it touches a field.
        return;
    }

    // start_ is the baseline that later edits are compared with. Country, gender, photos and
    // referees get working copies below, while name, phone and email live in their line edits;
    // current() gathers both kinds again.
    start_ = ce::startFrom(*member_);
    selectedCountry_ = start_.values.country;
    gender_ = start_.values.gender;
    photos_ = start_.values.photos;
    referees_ = start_.values.referees;

    auto scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The widget is made without a parent; setWidget() at the end of the form passes it to the
    // scroll area, which then owns it and what is inside.
    auto content = new QWidget;
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    // Header.
    auto header = new QFrame(content);
    header->setObjectName(QStringLiteral("editCustomerHeader"));
    header->setStyleSheet(QStringLiteral("#editCustomerHeader { background: #E8F5E9; border-radius: 12px; }"));
    auto hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(14, 12, 14, 12);
    hrow->addWidget(customerIcon(icons::Glyph::Person, AppTheme::brandGreen(), 32, header));
    hrow->addWidget(new QLabel(QStringLiteral("<b style='font-size:13pt'>Edit Customer Information</b><br>"
                                              "<span style='color:#616161'>Update contact details, name, and profile</span>"),
                               header), 1);
    column->addWidget(header);

    // Has-app badge.
    badge_ = new QFrame(content);
    badge_->setObjectName(QStringLiteral("hasAppBadge"));
    badge_->setStyleSheet(QStringLiteral("#hasAppBadge { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 10px; }"));
    auto brow = new QHBoxLayout(badge_);
    brow->setContentsMargins(12, 8, 12, 8);
    brow->addWidget(customerIcon(icons::Glyph::Verified, AppTheme::brandGreen(), 20, badge_));
    auto btext = new QLabel(QStringLiteral("This customer has the app"), badge_);
    btext->setStyleSheet(QStringLiteral("color: #1B5E20; font-weight: 600;"));
    brow->addWidget(btext, 1);
    column->addWidget(badge_);

    // Basic information.
    column->addWidget(sectionHeader(QStringLiteral("Basic Information"), content));
    QVBoxLayout* body = nullptr;
    // From here body points at the layout of this card, until the next call to card() moves it on.
    column->addWidget(card(content, &body));
    body->addWidget(new QLabel(QStringLiteral("Name"), content));
    name_ = field(QStringLiteral("customerNameField"), QStringLiteral("Enter customer's name"), icons::Glyph::Person, content);
    name_->setText(start_.values.name);
    body->addWidget(name_);
    nameError_ = errorLabel(QStringLiteral("customerNameError"), content);
    body->addWidget(nameError_);

    body->addWidget(new QLabel(QStringLiteral("Phone Number"), content));
    auto phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(6);
    country_ = new QToolButton(content);
    country_->setObjectName(QStringLiteral("customerCountryButton"));
    country_->setCursor(Qt::PointingHandCursor);
    country_->setMinimumHeight(40);
    country_->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #E0E0E0; border-radius: 6px; padding: 4px 8px; }"));
    connect(country_, &QToolButton::clicked, this, &EditCustomerView::chooseCountry);
    phoneRow->addWidget(country_);
    phone_ = new QLineEdit(start_.values.phoneField, content);
    phone_->setObjectName(QStringLiteral("customerPhoneField"));
    phone_->setPlaceholderText(translation().phoneNumber());
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phone_->setMinimumHeight(40);
    phoneRow->addWidget(phone_, 1);
    body->addLayout(phoneRow);
    phoneNote_ = note(QStringLiteral("phoneMismatchNote"), QStringLiteral("This phone number differs from the one this customer uses to sign in."), content);
    body->addWidget(phoneNote_);

    body->addWidget(new QLabel(QStringLiteral("Email"), content));
    email_ = field(QStringLiteral("customerEmailField"), QStringLiteral("Email address"), icons::Glyph::Mail, content);
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email_->setText(start_.values.email);
    body->addWidget(email_);
    emailError_ = errorLabel(QStringLiteral("customerEmailError"), content);
    body->addWidget(emailError_);
    emailNote_ = note(QStringLiteral("emailMismatchNote"), QStringLiteral("This email differs from the one linked to this customer's account."), content);
    body->addWidget(emailNote_);

    body->addWidget(new QLabel(QStringLiteral("Gender"), content));
    auto tiles = new QHBoxLayout;
    const QList<QPair<QString, QString>> genders{{"male", "assets/images/man.jpeg"},
                                                 {"female", "assets/images/woman.jpeg"},
                                                 {"rather not say", "assets/images/rather_not_say.jpeg"}};
    for (const auto& [value, picture] : genders) {
        RowSelector::Options o;
        o.label = value.toUpper();
        // If the stored gender matches none of the three values, no tile starts selected and
        // gender_ keeps the stored text until a tile is tapped.
        o.isSelected = gender_ == value;
        o.image = picture;
        // The copy is needed because C++17 does not let a lambda capture a name that comes from a
        // structured binding.
        const QString v = value;
        o.onTap = [this, v] { selectGender(v); };
        auto t = new RowSelector(o, content);
        t->setObjectName(QStringLiteral("customerGender"));
        // selectGender() compares this property and not the label, which is the same word in
        // capitals.
        t->setProperty("gender", value);
        t->setMinimumHeight(96);
        genders_ << t;
        tiles->addWidget(t, 1);
    }
    body->addLayout(tiles);

    // Photo.
    column->addWidget(sectionHeader(QStringLiteral("Profile Photo"), content));
    column->addWidget(card(content, &body));
    body->addWidget(new QLabel(QStringLiteral("Profile Picture"), content));
    // The picker gets the address of photos_ and not a copy, so it reads the list that the page
    // changes. Each change has to be followed by its refresh(), as setPhotos() and send() do.
    picker_ = new ImagePickerWidget(&photos_, [this] { pickPhoto(); }, content);
    body->addWidget(picker_);

    // Role.
    column->addWidget(tapRow(QStringLiteral("changeRoleButton"), icons::Glyph::Shield, QColor(0x19, 0x76, 0xD2),
                             QStringLiteral("Change Role & Permissions"),
                             QStringLiteral("Update this user's role and fine-grained permissions"), [this] { openRoleEditor(); }, content));

    // Referees.
    column->addWidget(sectionHeader(QStringLiteral("Referees"), content));
    auto refCard = card(content, &body, QStringLiteral("refereesCard"));
    auto refHead = new QHBoxLayout;
    auto refTitle = new QLabel(QStringLiteral("Reference Contacts"), refCard);
    refTitle->setStyleSheet(QStringLiteral("font-weight: 600;"));
    refHead->addWidget(refTitle, 1);
    auto add = new QToolButton(refCard);
    add->setObjectName(QStringLiteral("addRefereeButton"));
    add->setToolTip(QStringLiteral("Add Referee"));
    add->setIcon(icons::icon(icons::Glyph::Plus, AppTheme::brandGreen(), 24));
    add->setAutoRaise(true);
    connect(add, &QToolButton::clicked, this, &EditCustomerView::addReferee);
    refHead->addWidget(add);
    body->addLayout(refHead);
    // This layout has no widget of its own. It has to be added to the card's layout before
    // rebuildReferees() runs, because that method asks it for the parent of the new cards.
    refereeBox_ = new QVBoxLayout;
    refereeBox_->setSpacing(8);
    body->addLayout(refereeBox_);
    column->addWidget(refCard);

    // Download link.
    downloadSection_ = new QWidget(content);
    downloadSection_->setObjectName(QStringLiteral("downloadLinkSection"));
    downloadBox_ = new QVBoxLayout(downloadSection_);
    downloadBox_->setContentsMargins(0, 0, 0, 0);
    downloadBox_->setSpacing(6);
    column->addWidget(downloadSection_);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    ProceedButton::Options save;
    save.label = QStringLiteral("Save Changes");
    save.busyLabel = QStringLiteral("Saving...");
    save.onTap = [this] { handleSubmit(); };
    // The button is added to the outer column and not to the scrolled content, so it stays in view
    // however long the form is.
    save_ = new ProceedButton(save, this);
    save_->setObjectName(QStringLiteral("saveCustomerButton"));
    auto bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 12);
    bottom->addWidget(save_);
    outer->addLayout(bottom);

    // These calls fill in what was left blank above: the country button's text, the referee cards,
    // and the visibility of the badge, the notes and the download section. They need the widgets,
    // so they come after the whole form is built.
    setCountry(selectedCountry_);
    rebuildReferees();
    refreshFlags();
}

// The pointer is tested first because the refusal page has no such label; the result is then an
// empty string, the same as for a valid field.
QString EditCustomerView::nameError() const { return nameError_ && !nameError_->isHidden() ? nameError_->text() : QString(); }
QString EditCustomerView::emailError() const { return emailError_ && !emailError_->isHidden() ? emailError_->text() : QString(); }

void EditCustomerView::setCountry(const Country& country) {
    selectedCountry_ = country;
    // The button shows the flag, " + " and the dialling code: with phoneCode "44" the text after
    // the flag is " + 44". The phone field beside it is left as it is.
    if (country_) country_->setText(CountryList::flagEmoji(country.countryCode) + QStringLiteral(" + ") + country.phoneCode);
}

void EditCustomerView::chooseCountry() {
    QPointer<EditCustomerView> self(this);
    // The sheet answers with a country code as text. An invalid value means that nothing was
    // chosen, and a code that the list does not know leaves the selected country unchanged.
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self](const QVariant& r) {
        if (!self || !r.isValid()) return;
        if (auto c = CountryList::byCountryCode(r.toString())) self->setCountry(*c);
    });
}

void EditCustomerView::selectGender(const QString& gender) {
    gender_ = gender;
    // Each tile is set on or off by comparing its value, so the earlier choice is cleared in the
    // same pass and at most one stays selected.
    for (RowSelector* t : genders_) t->setSelected(t->property("gender").toString() == gender);
}

void EditCustomerView::setPhotos(const QList<ImageValue>& photos) {
    photos_ = photos;
    if (picker_) picker_->refresh();
}

void EditCustomerView::pickPhoto() {
    QPointer<EditCustomerView> self(this);
    ImageServices::pickImages(this, [self](const QList<LocalFile>& files) {
        // Coming back without a file keeps the present photo. Picked files replace the whole list,
        // and nothing is uploaded until the form is saved.
        if (!self || files.isEmpty()) return;
        QList<ImageValue> picked;
        for (const LocalFile& f : files) picked << ImageValue(f);
        self->setPhotos(picked);
    }, 1);
}

void EditCustomerView::openRoleEditor() {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Change Role"));
    // The role page receives the record this page was opened with, so edits that are still in the
    // form do not reach it.
    args.insert(QStringLiteral("member"), QVariant::fromValue(member_));
    NavigationService::push(this, PageFactory::create(pages::kEditUserRoleView, args));
}

// Gathers a snapshot from the line edits and the working copies, with the texts exactly as typed.
// The form must have been built, because the fields are read without a null test.
ce::FormValues EditCustomerView::current() const {
    ce::FormValues v;
    v.name = name_->text();
    v.phoneField = phone_->text();
    v.country = selectedCountry_;
    v.email = email_->text();
    v.gender = gender_;
    v.photos = photos_;
    v.referees = referees_;
    return v;
}

// saving_ is the lock that handleSubmit() tests; the button's busy look only mirrors it. Changing
// both in one place keeps them from drifting apart.
void EditCustomerView::setSaving(bool saving) {
    saving_ = saving;
    if (save_) save_->setBusy(saving);
}

// The opener gets true if at least one save succeeded while the page was open, and an empty value
// otherwise. Later edits that were not saved do not change this.
void EditCustomerView::leave() { NavigationService::pop(this, saved_ ? QVariant(true) : QVariant()); }

// ---- referees

void EditCustomerView::rebuildReferees() {
    // The cards are thrown away and built again instead of being patched, because their titles and
    // buttons depend on the position in the list.
    widgets::clearLayout(refereeBox_);
    QWidget* host = refereeBox_->parentWidget();
    // The stored value need not be an array. Anything else, null included, is shown like an empty
    // list, and editReferee() turns it into an array when a referee is added.
    if (!referees_.is_array() || referees_.empty()) {
        auto empty = new QLabel(QStringLiteral("No referees added yet"), host);
        empty->setObjectName(QStringLiteral("noReferees"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: #9E9E9E; padding: 10px;"));
        refereeBox_->addWidget(empty);
        return;
    }
    for (int i = 0; i < int(referees_.size()); ++i) {
        const Json& r = referees_[size_t(i)];
        auto c = new QFrame(host);
        c->setObjectName(QStringLiteral("refereeCard"));
        c->setStyleSheet(QStringLiteral("#refereeCard { background: #FAFAFA; border: 1px solid #EEEEEE; border-radius: 10px; }"));
        auto v = new QVBoxLayout(c);
        v->setContentsMargins(12, 8, 12, 10);
        v->setSpacing(4);
        auto head = new QHBoxLayout;
        auto title = new QLabel(QStringLiteral("Referee %1").arg(i + 1), c);
        title->setObjectName(QStringLiteral("refereeTitle"));
        title->setStyleSheet(QStringLiteral("font-weight: 700;"));
        head->addWidget(title, 1);
        auto edit = new QToolButton(c);
        edit->setObjectName(QStringLiteral("editRefereeButton"));
        edit->setIcon(icons::icon(icons::Glyph::Edit, QColor(0x19, 0x76, 0xD2), 20));
        edit->setAutoRaise(true);
        // The position is captured by value and is right only for the list as it is now. This is
        // why a rebuild must follow each change to referees_; the title counts from one, so index
        // 0 reads "Referee 1".
        connect(edit, &QToolButton::clicked, this, [this, i] { editReferee(i); });
        head->addWidget(edit);
        auto del = new QToolButton(c);
        del->setObjectName(QStringLiteral("deleteRefereeButton"));
        del->setIcon(icons::icon(icons::Glyph::Delete, kRed, 20));
        del->setAutoRaise(true);
        connect(del, &QToolButton::clicked, this, [this, i] { deleteReferee(i); });
        head->addWidget(del);
        v->addLayout(head);
        auto line = new QFrame(c);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        v->addWidget(line);
        const struct {
            icons::Glyph g;
            const char* label;
            const char* key;
        } rows[] = {{icons::Glyph::Person, "Name", "name"}, {icons::Glyph::Phone, "Phone", "phone_number"}, {icons::Glyph::Mail, "Email", "email"}};
        for (const auto& row : rows) {
            auto h = new QHBoxLayout;
            h->addWidget(customerIcon(row.g, kGrey, 16, c));
            auto l = new QLabel(QString::fromLatin1(row.label) + QStringLiteral(": ") + ce::refereeField(r, row.key), c);
            l->setObjectName(QStringLiteral("refereeInfoRow"));
            // The values are typed by people, so the label is kept from guessing that they are
            // rich text.
            l->setTextFormat(Qt::PlainText);
            h->addWidget(l, 1);
            v->addLayout(h);
        }
        refereeBox_->addWidget(c);
    }
}

// A position of -1 lies outside any list, which editReferee() takes as a request to add.
void EditCustomerView::addReferee() { editReferee(-1); }

void EditCustomerView::editReferee(int index) {
    // With two referees, 0 and 1 edit an entry, while -1 and 2 add a new one.
    const bool adding = index < 0 || index >= int(referees_.size());
    // This is a copy and not a reference, because the dialog is opened from a callback and the
    // list may be changed or rebuilt in the meantime.
    const Json existing = adding ? Json() : referees_[size_t(index)];
    QPointer<EditCustomerView> self(this);
    // The first function shows the dialog and must complete with an answer on each path; the
    // second applies that answer. Cancel, a page that is gone and a dialog that could not be shown
    // all end in an empty answer, which changes nothing.
    DialogService::ask(
        this, {QStringLiteral("referee"), adding ? QStringLiteral("Add Referee") : QStringLiteral("Edit Referee"), QString()},
        [self, adding, existing](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            // The map is shared by the dialog's save callback, which fills it, and the close
            // callback, which reads it. Both outlive this function, so neither could hold a
            // reference to a local.
            auto result = std::make_shared<QVariantMap>();
            auto dialog = new EditCustomerRefereeDialog(adding ? nullptr : &existing, [result](const Json& r) {
                (*result)[QStringLiteral("name")] = QString::fromStdString(r["name"].get<std::string>());
                (*result)[QStringLiteral("phone_number")] = QString::fromStdString(r["phone_number"].get<std::string>());
                (*result)[QStringLiteral("email")] = QString::fromStdString(r["email"].get<std::string>());
            });
            // The map counts only when the dialog closed with true, as save() does. Any other way
            // of closing gives an empty answer even if the fields were filled in.
            if (!DialogService::showDialog(self, dialog, [answer, result](const QVariant& r) { answer(r.toBool() ? QVariant(*result) : QVariant()); }))
                answer(QVariant());
        },
        [self, index, adding](const QVariant& answer) {
            // The type check tells a saved referee from a cancelled dialog, whose answer is not a
            // map.
            if (!self || answer.typeId() != QMetaType::QVariantMap) return;
            const QVariantMap m = answer.toMap();
            const Json r = ce::refereeObject(m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("phone_number")).toString(),
                                             m.value(QStringLiteral("email")).toString());
            // Appending to a JSON value that is neither null nor an array throws, so such a value
            // is replaced by an empty array first.
            if (!self->referees_.is_array()) self->referees_ = Json::array();
            // The position is tested again because the list may have become shorter while the
            // dialog was open. An edit whose entry no longer exists is dropped instead of writing
            // outside the array.
            if (adding)
                self->referees_.push_back(r);
            else if (index < int(self->referees_.size()))
                self->referees_[size_t(index)] = r;
            self->rebuildReferees();
        });
}

void EditCustomerView::deleteReferee(int index) {
    if (index < 0 || index >= int(referees_.size())) return;
    CustomDialogBoxOptions d;
    d.text = QStringLiteral("Are you sure you want to remove this referee?");
    d.showButton = true;
    d.buttonText = QStringLiteral("Delete");
    QPointer<EditCustomerView> self(this);
    DialogService::showMessage(this, d, [self, index](const QVariant& answer) {
        // The range is tested a second time since the question is answered later, when the list
        // may be shorter than at the tap. Any answer other than a true value keeps the referee.
        if (!self || !answer.toBool() || index >= int(self->referees_.size())) return;
        // The entries behind the removed one move up, so after deleting the first of three the old
        // second one is "Referee 1". The rebuild that follows gives the buttons their new
        // positions. The server learns of it with the next save.
        self->referees_.erase(size_t(index));
        self->rebuildReferees();
    });
}

// ---- download link and flags

void EditCustomerView::refreshFlags() {
    // The refusal page has no badge and none of the widgets used below. The two mismatch notes
    // appear for a customer who has signed in; for one who has not, a mismatch is reported in the
    // download section instead.
    if (!badge_) return;
    badge_->setVisible(userHasSignedIn_);
    phoneNote_->setVisible(userHasSignedIn_ && !phoneMatchesUser_);
    emailNote_->setVisible(userHasSignedIn_ && !emailMatchesUser_);
    rebuildDownloadSection();
}

void EditCustomerView::rebuildDownloadSection() {
    // The old content is cleared before the test for visibility, so a hidden section keeps no
    // stale rows. onAnswer() turns showDownloadLink_ on after a successful save.
    widgets::clearLayout(downloadBox_);
    downloadSection_->setVisible(showDownloadLink_);
    if (!showDownloadLink_) return;
    const auto box = [&](const QString& name, icons::Glyph g, const QColor& colour, const QString& bg, const QString& text) {
        auto f = new QFrame(downloadSection_);
        f->setObjectName(name);
        f->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }").arg(name, bg));
        auto row = new QHBoxLayout(f);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(customerIcon(g, colour, 20, f), 0, Qt::AlignTop);
        auto l = new QLabel(text, f);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        row->addWidget(l, 1);
        downloadBox_->addWidget(f);
        // The section is often rebuilt while the page is on screen, and Qt does not show a child
        // added to a visible parent at once. The explicit show() here and below makes the new
        // widgets visible before onAnswer() scrolls to them.
        f->show();
    };
    // This case is tested first, so a customer who has signed in gets this note whatever the two
    // match flags say.
    if (userHasSignedIn_) {
        box(QStringLiteral("alreadyHasAppNote"), icons::Glyph::Check, QColor(0x2E, 0x7D, 0x32), QStringLiteral("#E8F5E9"),
            QStringLiteral("This customer already has the app"));
        return;
    }
    // The link is offered only when both contacts match the account. A mismatch in just one of
    // them, for example the phone alone, leads to the warning at the end.
    if (phoneMatchesUser_ && emailMatchesUser_) {
        auto title = sectionHeader(QStringLiteral("App Download Link"), downloadSection_);
        downloadBox_->addWidget(title);
        title->show();
        auto send = tapRow(QStringLiteral("sendDownloadLinkCard"), icons::Glyph::Send, AppTheme::brandGreen(),
                           QStringLiteral("Send App Download Link"),
                           QStringLiteral("Send this customer a link to download the Korvo app"),
                           [this] { showSendDownloadLinkSheet(); }, downloadSection_);
        downloadBox_->addWidget(send);
        send->show();
        // The time comes from the last send in this page's sheet. It adds a line of text under the
        // card and does not switch the card off.
        if (nextSend_) {
            auto l = new QLabel(QStringLiteral("Download link sent. Can be resent after ") + ce::formatDate(*nextSend_) + QStringLiteral("."),
                                downloadSection_);
            l->setObjectName(QStringLiteral("resendNote"));
            l->setStyleSheet(QStringLiteral("color: #757575; font-style: italic;"));
            downloadBox_->addWidget(l);
            l->show();
        }
        return;
    }
    box(QStringLiteral("contactsOutOfSyncNote"), icons::Glyph::Warning, kOrange, QStringLiteral("#FFF3E0"),
        QStringLiteral("Contact details are out of sync with the customer's account. Update the contact details to enable sending a download link."));
}

void EditCustomerView::showSendDownloadLinkSheet() {
    // The request path of the sheet needs the record's id, so without one the sheet is not opened.
    if (!member_ || !member_->id) return;
    QPointer<EditCustomerView> self(this);
    auto sheet = new SendDownloadLinkSheet(*member_->id, ce::memberHasPhone(*member_), ce::memberHasEmail(*member_),
                                           [self](std::optional<QString> next) {
        if (!self) return;
        // The new time replaces the old one even when it is empty, and the rebuild then leaves the
        // resend note out.
        self->nextSend_ = std::move(next);
        self->rebuildDownloadSection();
    });
    UIServices::showFittedSheet(sheet, this);
}

// ---- saving

void EditCustomerView::handleSubmit() {
    // The checks run from cheap to costly: right, running save, right again, field errors, no
    // change, phone, and only then an upload or a request. A check that fails leaves saving_ as it
    // was.
    if (!permitted_) return;
    // One save at a time: the flag holds until its request ends.
    if (saving_) {
        CommunicationServices::showInfoToast(QStringLiteral("Processing. Please wait.."));
        return;
    }
    // The right is tested again: a desk operator may have changed meanwhile.
    if (!person_page::canEditCustomer(actingRights(this))) {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to do this"));
        return;
    }
    const auto n = ce::nameError(name_->text());
    const auto e = ce::emailError(email_->text());
    // Both sentences are updated before the return, so the name and the email are reported on in
    // one go.
    showFieldSentence(name_, nameError_, n.value_or(QString()));
    showFieldSentence(email_, emailError_, e.value_or(QString()));
    if (n || e) return;
    // The snapshot is what gets sent and what becomes the baseline on success. Text typed while
    // the request is running is not part of it, so it still counts as a change at the next save.
    pending_ = current();
    // An unchanged form closes the page without a request. This uses the snapshot just taken, so
    // the order of these two lines matters.
    if (ce::unchanged(start_, pending_)) {
        // Nothing to send; a save made earlier still counts.
        leave();
        return;
    }
    // This check needs the baseline as well as the new values, so it comes after the snapshot. Its
    // sentence goes into a toast, since the phone field has no error label of its own.
    if (const auto why = ce::phoneError(start_, pending_)) {
        CommunicationServices::showErrorToast(*why);
        return;
    }
    // The lock is taken before the upload and not just before the update, so a second tap during a
    // slow upload cannot start another save.
    setSaving(true);
    // The type of the first photo decides the path: a local file has to be uploaded to get a link,
    // while a text is already a link and is used as it is.
    if (!photos_.isEmpty() && std::holds_alternative<LocalFile>(photos_.first())) {
        QPointer<EditCustomerView> self(this);
        // Failure and completion are reported through separate callbacks, so they share this flag.
        // If one file fails and the completion callback still runs, it sees the flag and does not
        // send the record.
        auto failed = std::make_shared<bool>(false);
        const auto refuse = [self] {
            if (!self) return;
            // The lock must be released on failure, otherwise each later tap on Save would only
            // say that a save is being processed.
            self->setSaving(false);
            CommunicationServices::showErrorToast(QStringLiteral("Error uploading profile picture. Please try again"));
        };
        ImageServices::uploadImages(photos_, [failed, refuse] {
            *failed = true;
            refuse();
        }, QString::fromLatin1(ce::kProfileFolder), [self, failed, refuse](const QStringList& links) {
            // A failed upload stops the save: no record points at a missing file.
            if (!self || *failed) return;
            // Finishing without any link is handled as a failed upload; taking the first entry of
            // an empty list would be invalid.
            if (links.isEmpty()) return refuse();
            self->send(links.first());
        }, this, storage_);
        return;
    }
    // Without a photo this stays empty, which updateBody() receives as no link at all instead of
    // an empty text.
    std::optional<QString> photo;
    if (!photos_.isEmpty())
        if (const auto* text = std::get_if<QString>(&photos_.first())) photo = *text;
    send(photo);
}

void EditCustomerView::send(const std::optional<QString>& photoLink) {
    if (photoLink && !photos_.isEmpty() && std::holds_alternative<LocalFile>(photos_.first())) {
        // The uploaded picture is the stored one from now on: never uploaded twice.
        photos_.first() = ImageValue(*photoLink);
        // The snapshot must carry the link too, because it becomes the baseline on success. With
        // the local file left in it, it would no longer match the photo the form now holds. If the
        // update fails, the next save finds a link and goes straight to the request.
        pending_.photos = photos_;
        if (picker_) picker_->refresh();
    }
    const Json body = ce::updateBody(start_, pending_, photoLink);
    // The first full body is kept for the conflict dialogs. Their follow-ups call submitUpdate()
    // directly and so do not overwrite it: a merge that then meets a wallet conflict is again
    // built from this body, not from the merge request.
    lastSubmitted_ = body;
    submitUpdate(body);
}

void EditCustomerView::submitUpdate(const Json& body) {
    // The lock is set again here because a follow-up after a conflict does not pass through
    // handleSubmit(), and the previous answer has already released it.
    setSaving(true);
    QPointer<EditCustomerView> self(this);
    const QString path = QStringLiteral("business-users/%1/update-customer").arg(member_->id.value_or(0));
    // The body travels along in the callback because onAnswer() reads from it what was sent.
    ApiService(this).put(path, body, [self, body](const ApiResponse& r) {
        if (!self) return;
        // The lock is released before the answer is handled, since a conflict may lead to another
        // request or close the page. After an error the user can press Save again at once.
        self->setSaving(false);
        self->onAnswer(ce::readUpdateAnswer(r), body);
    });
}

void EditCustomerView::onAnswer(const ce::UpdateAnswer& a, const Json& sent) {
    // A conflict or an error returns early, so the baseline stays as it was and the edits in the
    // form still count as unsaved.
    switch (a.outcome) {
    case ce::Outcome::conflict:
        handleConflict(a.conflict);
        return;
    case ce::Outcome::error:
        CommunicationServices::showErrorToast(a.toast);
        return;
    case ce::Outcome::success:
        break;
    }
    CommunicationServices::showSuccessToast(a.toast);
    saved_ = true;
    showDownloadLink_ = true;
    // An answer without flags leaves the earlier values in place instead of resetting them.
    if (a.hasFlags) {
        userHasSignedIn_ = a.userHasSignedIn;
        phoneMatchesUser_ = a.phoneMatchesUser;
        emailMatchesUser_ = a.emailMatchesUser;
    }
    // What was saved is what the form starts from now: saving again unchanged sends nothing.
    start_.values = pending_;
    // The stored phone is taken from the request and not from the field, because the field holds
    // only part of the number and the country is chosen apart from it. If the body has no
    // phone_number, or one that is not a string, the stored phone becomes empty.
    const auto phone = sent.find("phone_number");
    start_.storedPhone = phone != sent.end() && phone->is_string() ? QString::fromStdString(phone->get<std::string>()) : QString();
    // Once a real email was saved, the baseline no longer counts as holding a placeholder. A blank
    // field, or one with only spaces, leaves the mark as it was.
    if (!pending_.email.trimmed().isEmpty()) start_.placeholderEmail = false;
    // The save is complete, so nothing may be sent again from the old body. The merge and wallet
    // handlers test this value before they send a follow-up.
    lastSubmitted_.reset();
    refreshFlags();
    // What the save brought (the app and the link) is at the end of the form.
    QPointer<EditCustomerView> self(this);
    // The scroll waits for the event loop, because the section has only just been rebuilt and
    // shown and has no final size or position yet.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->scroll_) return;
        // Forces the pending layout to be worked out now; without it the scroll could aim at the
        // section's old geometry.
        self->scroll_->widget()->layout()->activate();
        self->scroll_->ensureWidgetVisible(self->downloadSection_, 0, 16);
    });
}

// ---- conflicts

void EditCustomerView::handleConflict(const Json& body) {
    // The answer's body is turned into one of four kinds, and the kind picks the dialog. For none
    // the page keeps its edits, and Save works again because the lock is already released.
    const ce::Conflict c = ce::readConflict(body);
    switch (c.kind) {
    case ce::ConflictKind::merge: return handleMergeConflict(c);
    case ce::ConflictKind::wallet: return handleWalletConflict(c);
    case ce::ConflictKind::admin: return handleAdminConflict(c);
    case ce::ConflictKind::none: return;  // nothing to ask: the page stays as it is
    }
}

void EditCustomerView::handleMergeConflict(const ce::Conflict& c) {
    QPointer<EditCustomerView> self(this);
    // The dialog answers with a word: "view", "cancel", "no" or "yes". An empty answer, given when
    // the page is gone or the dialog cannot be shown, is treated like "cancel".
    DialogService::ask(
        this, {QStringLiteral("merge_conflict"), ce::mergeTitle(c), ce::mergeExplanation(c)},
        [self, c](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            QVBoxLayout* column = nullptr;
            auto d = dialogFrame(QStringLiteral("mergeConflictDialog"), icons::Glyph::Warning, kOrange, ce::mergeTitle(c), &column);
            auto text = new QLabel(ce::mergeExplanation(c), d);
            text->setObjectName(QStringLiteral("conflictText"));
            text->setWordWrap(true);
            // The explanation can contain a customer's name, so it is shown literally and not read
            // as markup.
            text->setTextFormat(Qt::PlainText);
            column->addWidget(text);
            if (c.existingIdPresent) {
                auto link = dialogButton(QStringLiteral("View ") + c.name + QStringLiteral("'s profile"), QStringLiteral("viewExistingProfile"),
                                         QStringLiteral("QPushButton { border: none; color: #1976D2; text-align: left; padding: 4px 0; font-weight: 600; }"), d);
                link->setIcon(icons::icon(icons::Glyph::Person, QColor(0x19, 0x76, 0xD2), 18));
                // The button only closes the dialog with its word. The answer handler opens the
                // profile afterwards, so the new page is not pushed while the question is still
                // open.
                QObject::connect(link, &QPushButton::clicked, d, [d] { NavigationService::pop(d, QStringLiteral("view")); });
                column->addWidget(link, 0, Qt::AlignLeft);
            }
            auto q = new QLabel(QStringLiteral("Please confirm with your customer: is this the same person?"), d);
            q->setWordWrap(true);
            q->setStyleSheet(QStringLiteral("font-weight: 600;"));
            column->addWidget(q);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            const struct {
                const char* text;
                const char* name;
                const char* answer;
                bool green;
            } bs[] = {{"Cancel", "conflictCancel", "cancel", false},
                      {"No, different person", "conflictNo", "no", false},
                      {"Yes, same person", "conflictYes", "yes", true}};
            for (const auto& b : bs) {
                auto button = dialogButton(QString::fromLatin1(b.text), QString::fromLatin1(b.name), b.green ? kGreenButton : kFlatButton, d);
                // The word is copied into a string of its own, because the table it comes from is
                // a local that no longer exists when the button is clicked.
                const QString value = QString::fromLatin1(b.answer);
                QObject::connect(button, &QPushButton::clicked, d, [d, value] { NavigationService::pop(d, value); });
                buttons->addWidget(button);
            }
            column->addSpacing(6);
            column->addLayout(buttons);
            if (!DialogService::showDialog(self, d, answer, false)) answer(QVariant());
        },
        [self, c](const QVariant& answer) {
            if (!self) return;
            // "cancel" and an empty answer match none of the branches below, so nothing is sent
            // and the form keeps its edits.
            const QString choice = answer.toString();
            if (choice == QLatin1String("view")) {
                if (c.existingIdPresent) self->openExistingProfile(c.existingId.value_or(0));
                return;
            }
            // Without the earlier body there is nothing to extend. The view choice is handled
            // above this test because it sends nothing.
            if (!self->lastSubmitted_) return;
            if (choice == QLatin1String("yes")) {
                // Without an account to merge with there is nothing to confirm.
                if (!c.existingIdPresent) return;
                // The two choices differ in the arguments: "yes" passes the existing id with both
                // flags false, while "no" passes no id and sets the last flag.
                self->submitUpdate(ce::followUpBody(*self->lastSubmitted_, c.existingId, false, false));
            } else if (choice == QLatin1String("no")) {
                self->submitUpdate(ce::followUpBody(*self->lastSubmitted_, std::nullopt, false, true));
            }
        });
}

void EditCustomerView::handleWalletConflict(const ce::Conflict& c) {
    QPointer<EditCustomerView> self(this);
    const QString explanation = c.message.value_or(QStringLiteral("The customer being merged has a wallet balance."));
    // Here the answer is a plain yes or no, so Cancel, a missing page and a dialog that cannot be
    // shown all give false, and a merge of balances needs an explicit confirmation.
    DialogService::ask(
        this, {QStringLiteral("wallet_conflict"), QStringLiteral("Wallet balance will be merged"), explanation},
        [self, c, explanation](DialogService::Completion answer) {
            if (!self) return answer(false);
            QVBoxLayout* column = nullptr;
            auto d = dialogFrame(QStringLiteral("walletConflictDialog"), icons::Glyph::Wallet, kRed,
                                 QStringLiteral("Wallet balance will be merged"), &column);
            auto text = new QLabel(explanation, d);
            text->setWordWrap(true);
            text->setTextFormat(Qt::PlainText);
            column->addWidget(text);
            // This label is rich text because of the bold balance, so both values are escaped,
            // unlike the plain text label above it.
            auto box = new QLabel(QStringLiteral("Balance: <b>%1</b><br>Business: %2").arg(c.balance.toHtmlEscaped(), c.businessName.toHtmlEscaped()), d);
            box->setObjectName(QStringLiteral("walletConflictBox"));
            box->setStyleSheet(QStringLiteral("background: #FFEBEE; border: 1px solid #EF9A9A; border-radius: 8px; padding: 10px;"));
            column->addWidget(box);
            auto warn = new QLabel(QStringLiteral("Merging will combine this balance into the surviving account. This action cannot be undone."), d);
            warn->setWordWrap(true);
            warn->setStyleSheet(QStringLiteral("color: #D32F2F;"));
            column->addWidget(warn);
            auto buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("walletCancel"), kFlatButton, d);
            QObject::connect(cancel, &QPushButton::clicked, d, [d] { NavigationService::pop(d, false); });
            buttons->addWidget(cancel);
            auto confirm = dialogButton(QStringLiteral("Confirm Merge"), QStringLiteral("walletConfirm"), kRedButton, d);
            QObject::connect(confirm, &QPushButton::clicked, d, [d] { NavigationService::pop(d, true); });
            buttons->addWidget(confirm);
            column->addSpacing(6);
            column->addLayout(buttons);
            if (!DialogService::showDialog(self, d, answer, false)) answer(false);
        },
        [self, c](const QVariant& answer) {
            // A confirmation is acted on only when the page, the earlier body and the target
            // account are all present. If the conflict named no target, the dialog closes and no
            // request is made.
            if (!self || !answer.toBool() || !self->lastSubmitted_ || !c.walletTargetId) return;
            // The follow-up uses the wallet conflict's own target id, and the first flag is true,
            // which the merge dialog's "yes" leaves false. The answer comes back through
            // onAnswer(), so it can raise a further conflict.
            self->submitUpdate(ce::followUpBody(*self->lastSubmitted_, c.walletTargetId, true, false));
        });
}

void EditCustomerView::handleAdminConflict(const ce::Conflict& c) {
    QPointer<EditCustomerView> self(this);
    const QString text = c.message.value_or(QStringLiteral("This operation cannot be completed automatically. Admins have been notified."));
    // This dialog offers no choice, and its answer is not looked at. The page closes however the
    // dialog ends, also when it could not be shown.
    DialogService::ask(
        this, {QStringLiteral("admin_conflict"), QStringLiteral("Cannot Proceed"), text},
        [self, text](DialogService::Completion answer) {
            if (!self) return answer(QVariant());
            QVBoxLayout* column = nullptr;
            auto d = dialogFrame(QStringLiteral("adminConflictDialog"), icons::Glyph::Blocked, kRed, QStringLiteral("Cannot Proceed"), &column);
            auto l = new QLabel(text, d);
            l->setWordWrap(true);
            l->setTextFormat(Qt::PlainText);
            column->addWidget(l);
            auto ok = dialogButton(QStringLiteral("OK"), QStringLiteral("adminConflictOk"), kGreenButton, d);
            QObject::connect(ok, &QPushButton::clicked, d, [d] { NavigationService::pop(d, true); });
            column->addWidget(ok, 0, Qt::AlignRight);
            if (!DialogService::showDialog(self, d, answer, true)) answer(QVariant());
        },
        [self](const QVariant&) {
            // The edit ends here, unsaved; the opener does not reload.
            if (self) NavigationService::pop(self);
        });
}

// The profile is pushed on top of this page, so the unsaved edits are still here when the user
// comes back.
void EditCustomerView::openExistingProfile(int64_t userId) {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("User Details"));
    // The cast picks one QVariant constructor: on platforms where int64_t is long, passing it
    // directly can be ambiguous.
    args.insert(QStringLiteral("userId"), qlonglong(userId));
    NavigationService::push(this, PageFactory::create(pages::kNewUserDetailsPage, args));
}

}  // namespace app
