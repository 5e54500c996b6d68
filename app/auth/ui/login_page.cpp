/*
 * Draws the sign-in page and walks a person through phone sign-in, e-mail sign-in, registration
 * and password reset. A successful sign-in road ends in cloudSignIn() and then finishUp(); most
 * failures after a request end in handleError(), which signs out so that no half sign-in remains.
 * The page's state is a handful of fields (method, e-mail mode, busy flags, country) that
 * refresh() turns into what the widgets show, so code changes a field and then calls refresh().
 * Steps are asynchronous and hold the page through a QPointer, because it may be closed before an
 * answer arrives.
 */
#include "login_page.h"

#include "theming/icons.h"
#include "auth/auth_service.h"
#include "auth/ui/shared/auth_ui.h"
#include "auth/ui/otp_page.h"
#include "country/ui/country_picker.h"
#include "constants/app_constants.h"
#include "language/ui/language_page.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/cloud/cloud_core.h"
#include "services_and_utils/cloud/cloud_reply.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/utils.h"
#include "theming/app_theme.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/proceed_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// The result's text under `key`, else the fallback.
QString messageOr(const Json& result, const char* fallback) {
    // Reads "message", the key under which AuthService puts a failure's text; an absent or empty
    // one gives the fallback.
    const QString m = lenient::textAt(result, "message");
    return m.isEmpty() ? QString::fromUtf8(fallback) : m;
}

// Toasts that tell of a step in progress. Each goes when its step has its
// answer, and whatever is left goes when the road ends, so none stays stacked
// over the page that comes next.
const QString kSendingCode = QStringLiteral("Sending verification code to your email...");
const QString kVerifying = QStringLiteral("Verifying...");
const QString kSigningIn = QStringLiteral("Signing you in...");
const QString kCreatingAccount = QStringLiteral("Creating your account. Please hold..");
const QString kWorkingOnPhone = QStringLiteral("Working on signing you in. Please hold..");
const QString kAccountExists = QStringLiteral("Account exists. Logging you in...");

// A toast is closed by its kind and text, so the constant used to show it must also be the one
// passed here, and the kind must match.
void endStep(const QString& warning) { CommunicationServices::closeToast(ToastKind::Warning, warning); }

// Closes the step toasts without asking which road was taken, so one call serves success and
// failure alike. The account-exists toast is shown as an info toast and has to be closed as one.
void endRoad() {
    for (const QString& t : {kSendingCode, kVerifying, kSigningIn, kCreatingAccount, kWorkingOnPhone}) endStep(t);
    CommunicationServices::closeToast(ToastKind::Info, kAccountExists);
}

// True just for an explicit false. A result without "account_exists" says nothing about the
// account and must not send the person to registration.
bool saysNoAccount(const Json& result) {
    const Json& v = lenient::at(result, "account_exists");
    return !v.is_null() && !lenient::toBool(v);
}

// The first letter of every word in capitals, the rest as typed.
QString capitalizeWords(const QString& text) {
    // Works letter by letter on a copy: "mary ann mcLeod" becomes "Mary Ann McLeod". One character
    // is replaced by one character, so the length stays the same and the name field can keep its
    // cursor position.
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else {
            if (start) c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QLineEdit* field(const QString& hint, QWidget* parent) {
    auto f = new QLineEdit(parent);
    f->setPlaceholderText(hint);
    f->setMinimumHeight(44);
    f->setClearButtonEnabled(false);
    return f;
}

QColor fieldIconColor() { return QColor(0x75, 0x75, 0x75); }

// A dialog of the password reset: title, text, fields and two actions.
class ResetDialog : public QWidget {
public:
    // The frame shared by both reset steps. The caller adds the fields and connects the confirm
    // button itself, because each step checks its input differently; Cancel is wired here and
    // closes the dialog without a value.
    ResetDialog(const QString& title, const QString& text, const QString& confirm) {
        setObjectName(QStringLiteral("passwordResetDialog"));
        setAutoFillBackground(true);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(24, 20, 24, 20);
        column_->setSpacing(12);
        auto t = new QLabel(title, this);
        QFont f = t->font();
        f.setPointSizeF(16);
        f.setBold(true);
        t->setFont(f);
        column_->addWidget(t);
        auto m = new QLabel(text, this);
        m->setWordWrap(true);
        column_->addWidget(m);
        // An empty layout put in now keeps the place between the text and the buttons; addField()
        // fills it after the constructor has run.
        fields_ = new QVBoxLayout;
        column_->addLayout(fields_);
        auto row = new QHBoxLayout;
        row->addStretch(1);
        cancel_ = new QPushButton(translation().cancel(), this);
        cancel_->setObjectName(QStringLiteral("resetDialogCancel"));
        confirm_ = new QPushButton(confirm, this);
        confirm_->setObjectName(QStringLiteral("resetDialogConfirm"));
        confirm_->setDefault(true);
        confirm_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                               " border-radius: 6px; padding: 8px 16px; font-weight: bold; }")
                                    .arg(AppTheme::brandGreen().name()));
        row->addWidget(cancel_);
        row->addWidget(confirm_);
        column_->addLayout(row);
        connect(cancel_, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
        setMinimumWidth(fontMetrics().averageCharWidth() * 52);
    }
    QLineEdit* addField(const QString& name, const QString& hint) {
        auto f = field(hint, this);
        f->setObjectName(name);
        fields_->addWidget(f);
        if (!focusProxy()) setFocusProxy(f);  // typing starts in the first field
        return f;
    }
    QPushButton* confirmButton() const { return confirm_; }

private:
    QVBoxLayout* column_;
    QVBoxLayout* fields_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace

// ---- LoginPage ----

QString LoginPage::privacyPolicyUrl() { return AppSettings::current().privacyPolicyLink(); }

// Builds the widgets once, mostly without texts. retranslate() at the end fills in the texts and
// refresh() the state, so both count on the widgets above existing. Qt's parent-child ownership
// deletes them, which is why plain pointers are kept.
LoginPage::LoginPage(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)), country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("loginPage"));
    const QColor green = AppTheme::brandGreen();

    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Top row: close (closable only) and the language button.
    auto top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 0);
    if (o_.closable) {
        auto close = new QToolButton(this);
        close->setObjectName(QStringLiteral("loginClose"));
        close->setIcon(icons::icon(icons::Glyph::Close, Qt::white));
        close->setIconSize(QSize(22, 22));
        close->setAccessibleName(QStringLiteral("Close"));
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,0.35); border: none;"
                                            " border-radius: 18px; padding: 7px; }"));
        connect(close, &QToolButton::clicked, this, [this] { NavigationService::pop(this); });
        top->addWidget(close);
    }
    top->addStretch(1);
    auto language = language_ = new QToolButton(this);
    language->setObjectName(QStringLiteral("loginLanguage"));
    language->setText(QStringLiteral("\U0001F310"));
    language->setCursor(Qt::PointingHandCursor);
    language->setToolButtonStyle(Qt::ToolButtonTextOnly);
    language->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,0.35); color: white; border: none;"
                                           " border-radius: 18px; padding: 4px 10px; font-size: 16pt; }"));
    connect(language, &QToolButton::clicked, this, [this] {
        auto page = new LanguagePage;
        connect(page, &LanguagePage::closeRequested, page, [page] { NavigationService::pop(page); });
        connect(page, &LanguagePage::infoToastRequested, page, [](const QString& text) {
            CommunicationServices::showInfoToast(text);
        });
        NavigationService::push(this, page);
    });
    top->addWidget(language);
    outer->addLayout(top);
    outer->addStretch(1);

    // The panel at the bottom.
    auto panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("loginPanel"));
    panel->setMaximumWidth(560);
    auto column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 64, 24, 20);
    column->setSpacing(12);
    auto panelRow = new QHBoxLayout;
    // Stretches of 1, 4 and 1 give the panel about two thirds of the width, up to its maximum:
    // near 400 of 600 pixels, but 560 and not 800 of 1200.
    panelRow->addStretch(1);
    panelRow->addWidget(panel, 4);
    panelRow->addStretch(1);
    outer->addLayout(panelRow);

    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    auto logo = new QLabel(panel);
    const QPixmap pm = UIServices::getImageProvider(dark ? QStringLiteral("assets/images/korvo_logo_light.png")
                                                         : QStringLiteral("assets/images/korvo_logo.png"))
                           .load();
    if (!pm.isNull()) logo->setPixmap(pm.scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);

    // Without cloud options nobody can sign in: say why and where to fix it.
    if (const QString why = CloudCore::unavailableNotice(); !why.isEmpty()) {
        // Besides showing the notice, this pointer is the flag refresh() reads: when it is set,
        // both sign-in buttons stay disabled.
        unavailable_ = new QLabel(why, panel);
        unavailable_->setObjectName(QStringLiteral("signInUnavailable"));
        unavailable_->setWordWrap(true);
        unavailable_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        unavailable_->setStyleSheet(QStringLiteral("QLabel { background: #FFF4E0; color: #8A4B00; border: 1px solid #FFB74D;"
                                                   " border-radius: 8px; padding: 10px; }"));
        column->addWidget(unavailable_);
    }

    // Method tabs.
    auto tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    // The helper captures by reference because it is used within the constructor; the click
    // handler, which lives on, copies the method name. The object names become "phoneTab" and
    // "emailTab".
    auto makeTab = [&](const QString& method) {
        auto b = new QPushButton(panel);
        b->setObjectName(method + QStringLiteral("Tab"));
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, [this, method] { setMethod(method); });
        tabs->addWidget(b, 1);
        return b;
    };
    phoneTab_ = makeTab(QStringLiteral("phone"));
    emailTab_ = makeTab(QStringLiteral("email"));
    column->addLayout(tabs);

    // The order of adding matters: the phone panel becomes index 0 and the e-mail panel index 1,
    // and refresh() picks by those numbers.
    panels_ = new QStackedWidget(panel);
    column->addWidget(panels_);

    // Phone panel.
    auto phonePanel = new QWidget;
    auto pc = new QVBoxLayout(phonePanel);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(12);
    auto phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(0);
    countryButton_ = new QToolButton(phonePanel);
    countryButton_->setObjectName(QStringLiteral("countryPrefix"));
    countryButton_->setCursor(Qt::PointingHandCursor);
    countryButton_->setMinimumHeight(44);
    connect(countryButton_, &QToolButton::clicked, this, &LoginPage::showCountryPicker);
    phoneRow->addWidget(countryButton_);
    phone_ = field(QString(), phonePanel);
    phone_->setObjectName(QStringLiteral("phoneField"));
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(phone_, 1);
    pc->addLayout(phoneRow);
    ProceedButton::Options po;
    po.onTap = [this] { continueWithPhone(); };
    phoneButton_ = new ProceedButton(po, phonePanel);
    phoneButton_->setObjectName(QStringLiteral("continueWithPhone"));
    pc->addWidget(phoneButton_);
    pc->addStretch(1);
    panels_->addWidget(phonePanel);

    // E-mail panel.
    auto emailPanel = new QWidget;
    auto ec = new QVBoxLayout(emailPanel);
    ec->setContentsMargins(0, 0, 0, 0);
    ec->setSpacing(10);
    name_ = field(QString(), emailPanel);
    name_->setObjectName(QStringLiteral("nameField"));
    name_->addAction(icons::icon(icons::Glyph::Person, fieldIconColor()), QLineEdit::LeadingPosition);
    // textEdited fires for typing and not for setText(), so writing the corrected text back does
    // not call this handler again. textChanged still fires and runs refresh().
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString caps = capitalizeWords(text);
        if (caps != text) {
            // setText() moves the cursor to the end; without putting it back, a correction made in
            // the middle of the name would throw the typist to the end.
            const int at = name_->cursorPosition();
            name_->setText(caps);
            name_->setCursorPosition(at);
        }
    });
    ec->addWidget(name_);
    email_ = field(QString(), emailPanel);
    email_->setObjectName(QStringLiteral("emailField"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    email_->addAction(icons::icon(icons::Glyph::Mail, fieldIconColor()), QLineEdit::LeadingPosition);
    ec->addWidget(email_);
    password_ = field(QString(), emailPanel);
    password_->setObjectName(QStringLiteral("passwordField"));
    password_->addAction(icons::icon(icons::Glyph::Lock, fieldIconColor()), QLineEdit::LeadingPosition);
    // The icon stays empty until refresh(), which chooses it from passwordHidden_; the click just
    // flips that field.
    eye_ = password_->addAction(QIcon(), QLineEdit::TrailingPosition);
    eye_->setObjectName(QStringLiteral("passwordEye"));
    connect(eye_, &QAction::triggered, this, [this] {
        passwordHidden_ = !passwordHidden_;
        refresh();
    });
    ec->addWidget(password_);
    forgot_ = new QPushButton(emailPanel);
    forgot_->setObjectName(QStringLiteral("forgotPassword"));
    forgot_->setFlat(true);
    forgot_->setCursor(Qt::PointingHandCursor);
    forgot_->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; font-size: 9pt; }").arg(green.name()));
    connect(forgot_, &QPushButton::clicked, this, &LoginPage::showPasswordResetDialog);
    ec->addWidget(forgot_, 0, Qt::AlignRight);
    ProceedButton::Options eo;
    eo.onTap = [this] { submitEmail(); };
    emailButton_ = new ProceedButton(eo, emailPanel);
    emailButton_->setObjectName(QStringLiteral("emailProceed"));
    ec->addWidget(emailButton_);
    switchLink_ = new QPushButton(emailPanel);
    switchLink_->setObjectName(QStringLiteral("emailModeSwitch"));
    switchLink_->setFlat(true);
    switchLink_->setCursor(Qt::PointingHandCursor);
    switchLink_->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }").arg(green.name()));
    connect(switchLink_, &QPushButton::clicked, this, &LoginPage::switchEmailMode);
    ec->addWidget(switchLink_, 0, Qt::AlignHCenter);
    panels_->addWidget(emailPanel);

    // Desk-mode card.
    auto card = new QFrame(panel);
    card->setObjectName(QStringLiteral("deskModeCard"));
    card->setStyleSheet(QStringLiteral("QFrame#deskModeCard { border: 1px solid rgba(0,0,0,0.12); border-radius: %1px; }")
                            .arg(constants::kStandardBorderRadius));
    auto cc = new QVBoxLayout(card);
    cc->setContentsMargins(12, 10, 12, 10);
    auto cardRow = new QHBoxLayout;
    auto desk = new QLabel(card);
    desk->setPixmap(icons::pixmap(icons::Glyph::Desktop, green, 22));
    cardRow->addWidget(desk);
    cardRow->addWidget(new QLabel(QStringLiteral("Running in Desktop Mode"), card), 1);
    cc->addLayout(cardRow);
    ProceedButton::Options so;
    so.outlined = true;
    so.onTap = [this] { showDesktopModeSwitch(); };
    auto switchDesk = switchDesk_ = new ProceedButton(so, card);
    switchDesk->setObjectName(QStringLiteral("switchDesktopMode"));
    cc->addWidget(switchDesk);
    column->addWidget(card);

    auto privacy = privacy_ = new QPushButton(panel);
    privacy->setObjectName(QStringLiteral("privacyPolicy"));
    privacy->setFlat(true);
    privacy->setCursor(Qt::PointingHandCursor);
    privacy->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #9E9E9E; }"));
    connect(privacy, &QPushButton::clicked, this, [] { Utils().launchTheThing(privacyPolicyUrl()); });
    column->addWidget(privacy, 0, Qt::AlignHCenter);

    // Each edit reruns refresh(), which is how the buttons become pressable as soon as the form is
    // filled. That includes changes made by code, such as clear() and setText().
    for (QLineEdit* f : {phone_, name_, email_, password_}) connect(f, &QLineEdit::textChanged, this, &LoginPage::refresh);
    // Enter in the password field presses the e-mail button, when it can be pressed.
    connect(password_, &QLineEdit::returnPressed, this, [this] {
        // The Enter key does not pass through the button, so the button's own conditions are
        // repeated; without them a second Enter would start a second sign-in.
        if (emailButton_->isActionEnabled() && !emailButton_->isBusy()) submitEmail();
    });
    retranslate();
}

// Can run again after a language change, since it sets labels and hints and keeps what was typed
// and chosen. The texts that depend on the e-mail mode are left to refresh().
void LoginPage::retranslate() {
    const auto& t = translation();
    language_->setToolTip(t.changeLanguage());
    language_->setAccessibleName(t.changeLanguage());
    phoneTab_->setText(t.phone());
    emailTab_->setText(t.email());
    phone_->setPlaceholderText(t.phoneNumber());
    phoneButton_->setLabel(t.continueWithPhone());
    name_->setPlaceholderText(t.fullName());
    email_->setPlaceholderText(t.email());
    password_->setPlaceholderText(t.password());
    forgot_->setText(t.forgotPassword());
    privacy_->setText(t.privacyPolicy());
    switchDesk_->setLabel(t.switchDesktopMode());
    refresh();  // the e-mail button and the mode link follow the mode
}

QPushButton* LoginPage::tab(const QString& method) const {
    return method == QLatin1String("email") ? emailTab_ : phoneTab_;
}

void LoginPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Layers from back to front: the page colour, so that something is there if the photo is
    // missing, then the photo, then the fade.
    const QColor canvas = palette().color(QPalette::Window);
    p.fillRect(rect(), canvas);
    DecorationImage{UIServices::getImageProvider(QStringLiteral("assets/images/lobby.jpg")), false}.paint(p, rect());
    // The panel sits on a fade into the page colour.
    QLinearGradient fade(0, height() * 0.25, 0, height() * 0.62);
    // The fade starts as the page colour with alpha 0 at a quarter of the height and is opaque
    // from 62 percent down. On a page 800 pixels high it runs from 200 to 496, and below that the
    // photo is fully covered.
    QColor clear = canvas;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, canvas);
    p.fillRect(rect(), fade);
}

void LoginPage::setSelectedCountry(const Country& country) {
    country_ = country;
    refresh();
}

void LoginPage::setMethod(const QString& method) {
    // method_ holds one of two texts after this: an unknown name falls back to "phone", so the
    // comparisons with "email" elsewhere are enough.
    method_ = method == QLatin1String("email") ? QStringLiteral("email") : QStringLiteral("phone");
    refresh();
}

// Clearing keeps details typed for one mode from being sent in the other. clear() already triggers
// refresh() for a field that had text; the last call covers the case where all were empty.
void LoginPage::switchEmailMode() {
    emailMode_ = emailMode_ == EmailMode::signIn ? EmailMode::registration : EmailMode::signIn;
    name_->clear();
    email_->clear();
    password_->clear();
    refresh();
}

// Sizes are taken after trimming: when registering, " 12345 " counts as 5 characters and is
// refused. A sign-in needs just some password, because the server judges whether it is the right
// one. The form of the address is tested on submit, not here.
bool LoginPage::isEmailFormValid() const {
    const QString email = email_->text().trimmed(), password = password_->text().trimmed();
    if (emailMode_ == EmailMode::signIn) return !email.isEmpty() && !password.isEmpty();
    return !name_->text().trimmed().isEmpty() && !email.isEmpty() && password.size() >= 6;
}

// Derives the changing parts of the page from the fields and the typed text, not from what was
// shown before, so repeating it gives the same picture. It needs the finished constructor.
void LoginPage::refresh() {
    const auto& t = translation();
    const QString green = AppTheme::brandGreen().name();
    for (QPushButton* b : {phoneTab_, emailTab_}) {
        // Both sides say whether something is the e-mail one, so equal means chosen. With method
        // "phone", the phone tab gives false == false and is lit, the e-mail tab true == false and
        // is not.
        const bool on = (b == emailTab_) == (method_ == QLatin1String("email"));
        b->setStyleSheet(on ? QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " font-weight: bold; border-radius: 6px; }")
                                  .arg(green)
                            : QStringLiteral("QPushButton { background: rgba(0,0,0,0.06); border: none;"
                                             " border-radius: 6px; }"));
    }
    // The stack takes the height of the panel shown, not of the taller one.
    const int shown = method_ == QLatin1String("email") ? 1 : 0;
    // QStackedWidget takes its size from all its pages; the ignored policy takes the hidden one's
    // height out of that reckoning, and updateGeometry() makes the layout ask again.
    for (int i = 0; i < panels_->count(); ++i)
        panels_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    panels_->setCurrentIndex(shown);
    panels_->updateGeometry();
    countryButton_->setText(Utils::countryCodeToEmoji(country_.countryCode) + QStringLiteral(" + ") + country_.phoneCode);
    const bool cloudOff = unavailable_ != nullptr;
    phoneButton_->setActionEnabled(!cloudOff && !phone_->text().trimmed().isEmpty());
    phoneButton_->setBusy(phoneBusy_);

    const bool registering = emailMode_ == EmailMode::registration;
    name_->setVisible(registering);
    forgot_->setVisible(!registering);
    emailButton_->setLabel(registering ? t.registerWithEmail() : t.loginWithEmail());
    emailButton_->setActionEnabled(!cloudOff && isEmailFormValid());
    emailButton_->setBusy(emailBusy_);
    switchLink_->setText(registering ? t.alreadyHaveAccountLogin() : t.dontHaveAccountRegister());
    password_->setEchoMode(passwordHidden_ ? QLineEdit::Password : QLineEdit::Normal);
    // While hidden, the hints tell an on-screen keyboard not to predict or remember the text; a
    // shown password gets no hints.
    password_->setInputMethodHints(passwordHidden_ ? (Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData)
                                                   : Qt::ImhNone);
    eye_->setIcon(icons::icon(passwordHidden_ ? icons::Glyph::Eye : icons::Glyph::EyeOff, fieldIconColor()));
    eye_->setToolTip(passwordHidden_ ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
}

void LoginPage::showCountryPicker() {
    QPointer<LoginPage> self(this);
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self](const QVariant& result) {
        // An invalid result means that nothing was chosen; an unknown country code is dropped too,
        // so the present country stays.
        if (!self || !result.isValid()) return;
        if (const auto c = CountryList::byCountryCode(result.toString())) self->setSelectedCountry(*c);
    });
}

// ---- failure and success ----

void LoginPage::handleError(QPointer<LoginPage> page, const QString& message) {
    // The common end of a failed road. It takes the page as a QPointer and goes on without it,
    // since a token may already be stored and has to be removed even if the page was closed.
    endRoad();
    AuthService().signOut(page ? entitiesOf(page) : nullptr, AuthService::SignOutScope::keepUnsyncedWork);
    if (!page) return;
    // Both flags are put down because this end is shared by the phone and the e-mail roads; a flag
    // left up would keep its button busy.
    page->phoneBusy_ = false;
    page->emailBusy_ = false;
    page->refresh();
    CustomDialogBoxOptions o;
    o.text = message + QStringLiteral(".");
    o.showButton = true;
    o.buttonText = QStringLiteral("Okay");
    DialogService::showMessage(page, o);
}

void LoginPage::finishUp() {
    endRoad();
    // The action is copied out first: pop() may delete the page together with o_, so nothing of
    // the page is touched after it.
    const auto onSignedIn = o_.onSignedIn;
    if (o_.closable) NavigationService::pop(this);
    if (onSignedIn) onSignedIn();
}

// The second half of a sign-in, after the back end's token and user are stored. A reply without
// error must still carry a user object, else it counts as a failure. If the page was closed in the
// meantime the sign-in stands, without finishUp().
void LoginPage::cloudSignIn(const QString& token, const QString& noUserMessage) {
    QPointer<LoginPage> self(this);
    AuthService().signInWithCustomToken(token, [self, noUserMessage](const CloudReply& reply) {
        if (!reply.ok()) return handleError(self, "Error signing in: " + reply.errorMessage());
        if (!lenient::at(reply.value(), "user").is_object()) return handleError(self, noUserMessage);
        if (self) self->finishUp();
    });
}

// ---- phone road ----

void LoginPage::continueWithPhone() {
    // Counts characters, 9 or 10: "712345678" and "0712345678" both pass, while "+256712345678"
    // has 13 and is refused, because the country code comes from the picker.
    const QString phone = phone_->text().trimmed();
    if (phone.size() != 9 && phone.size() != 10) {
        CommunicationServices::showErrorToast(QStringLiteral("Please provide a valid phone number"));
        return;
    }
    const auto number = TextService().preparePhoneNumber(phone, country_.phoneCode);
    if (!number) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid phone number."));
        return;
    }
    initiateLoginNewStyle(*number);
}

void LoginPage::initiateLoginNewStyle(const QString& number) {
    phoneBusy_ = true;
    refresh();
    CommunicationServices::showWarningToast(kWorkingOnPhone);
    QPointer<LoginPage> self(this);
    // checkPhone() waits for one answer, so each way out has to give one: the page is gone, the
    // sheet could not be shown, or it was closed. Without it the road would stop here with the
    // button still busy.
    auto askCode = [self](std::function<void(const std::optional<QString>&)> answer) {
        if (!self) return answer(std::nullopt);
        auto page = new OtpPage(QStringLiteral("Enter the 6 digit OTP"),
                                QStringLiteral("We have just sent you an SMS with 6 digits. Enter them here to continue."));
        const bool shown = UIServices::showDatSheet(page, true, self, std::nullopt, [answer](const QVariant& r) {
            answer(r.isValid() && !r.toString().isEmpty() ? std::optional<QString>(r.toString()) : std::nullopt);
        });
        if (!shown) answer(std::nullopt);
    };
    AuthService().checkPhone(number, askCode, [self, number](const Json& result, const std::optional<QString>& failure) {
        // Looked at first, because the result is an empty object whenever a failure text is set.
        if (failure) return handleError(self, "Error: " + *failure);
        if (!lenient::boolAt(result, "all_good")) return handleError(self, lenient::textAt(result, "message"));
        // checkWithServer() reports its failures through onError before it calls back with
        // "all_good" false, so the callback below just returns; handling it there as well would
        // show a second dialog.
        auto onError = [self](const QString& message) { handleError(self, message); };
        AuthService().checkWithServer(onError, lenient::textAt(result, "otp"), lenient::textAt(result, "otp_id"), number,
                                      [self](const Json& signedIn) {
                                          if (!lenient::boolAt(signedIn, "all_good")) return;
                                          // The bearer token and user are stored by now, so a
                                          // closed page ends in handleError(), which takes them
                                          // out again.
                                          if (!self) return handleError(self, QStringLiteral("Error: the page closed"));
                                          self->cloudSignIn(
                                              lenient::textAt(signedIn, "token"),
                                              QStringLiteral("Error signing in. Please ensure you entered the number in "
                                                             "the format +256712345678 and ensure you have internet "
                                                             "connection."));
                                      });
    });
}

// ---- e-mail roads ----

void LoginPage::submitEmail() {
    if (emailMode_ == EmailMode::signIn)
        loginWithEmail();
    else
        registerWithEmail();
}

// Turns a failed sign-in into a registration form: the address stays, the password is cleared and
// refresh() shows the name field. There is no sign-out here, because an answer without an account
// has stored nothing.
void LoginPage::accountNotFound() {
    endRoad();
    emailMode_ = EmailMode::registration;
    password_->clear();
    emailBusy_ = false;
    refresh();
    CommunicationServices::showWarningToast(QStringLiteral("Account not found. Enter your name to create a new account."));
}

// Four requests in a row: send the code, check it, sign in at the back end, sign in at the cloud
// platform. The password leaves the page with the third, after the code was accepted.
void LoginPage::loginWithEmail() {
    emailBusy_ = true;
    refresh();
    // Read once and passed along by copy, so the code, its check and the sign-in all use the same
    // address even if the fields are edited in between.
    const QString email = email_->text().trimmed(), password = password_->text().trimmed();
    // A light test for an obvious slip, such as a name typed without a domain. The busy flag set
    // above is put back before leaving.
    if (!email.contains('@')) {
        CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid email address"));
        emailBusy_ = false;
        refresh();
        return;
    }
    CommunicationServices::showWarningToast(kSendingCode);
    QPointer<LoginPage> self(this);
    AuthService().sendEmailLoginOtp(email, [self, email, password](const Json& sent) {
        // Closed before looking at the page, so the toast goes even when the page was closed. In
        // that case the road simply ends, as nothing has been stored yet.
        endStep(kSendingCode);
        if (!self) return;
        if (!lenient::boolAt(sent, "success")) {
            if (saysNoAccount(sent)) return self->accountNotFound();
            return handleError(self, messageOr(sent, "Failed to send verification code"));
        }
        const Json otpId = lenient::at(sent, "otp_id");
        auto page = new OtpPage(L10nKey::verifyEmail, L10nKey::otpSentToEmail);
        UIServices::showDatSheet(page, true, self, std::nullopt, [self, email, password, otpId](const QVariant& code) {
            if (!self) return;
            // Leaving the sheet without a code does not go to handleError(): this road has stored
            // nothing, so putting back the flag, closing the toasts and a short message are
            // enough, and the form keeps its text.
            if (!code.isValid() || code.toString().isEmpty()) {
                self->emailBusy_ = false;
                self->refresh();
                endRoad();
                CommunicationServices::showErrorToast(QStringLiteral("Please enter the verification code to continue."));
                return;
            }
            CommunicationServices::showWarningToast(kVerifying);
            AuthService().verifyEmailOtp(email, code.toString(), otpId, [self, email, password](const Json& verified) {
                endStep(kVerifying);
                if (!lenient::boolAt(verified, "success"))
                    return handleError(self, messageOr(verified, "Invalid verification code"));
                CommunicationServices::showWarningToast(kSigningIn);
                AuthService().loginWithEmail(email, password, [self](const Json& login) {
                    if (lenient::boolAt(login, "success")) {
                        if (!self) return handleError(self, QStringLiteral("Error: the page closed"));
                        return self->cloudSignIn(lenient::textAt(login, "sign_in_token"),
                                                 QStringLiteral("Error signing in. Please try again."));
                    }
                    if (saysNoAccount(login)) {
                        if (self) self->accountNotFound();
                        return;
                    }
                    handleError(self, messageOr(login, "Login failed"));
                });
            });
        });
    });
}

void LoginPage::registerWithEmail() {
    emailBusy_ = true;
    refresh();
    const QString email = email_->text().trimmed(), password = password_->text().trimmed(),
                  name = name_->text().trimmed();
    // Captures `this` directly, which holds because it is called within this method and not from a
    // later answer. It undoes the busy flag set above.
    auto stop = [this](const QString& toast) {
        CommunicationServices::showErrorToast(toast);
        emailBusy_ = false;
        refresh();
    };
    if (!email.contains('@')) return stop(QStringLiteral("Please enter a valid email address"));
    if (password.size() < 6) return stop(QStringLiteral("Password must be at least 6 characters"));
    CommunicationServices::showWarningToast(kCreatingAccount);
    QPointer<LoginPage> self(this);
    AuthService().registerWithEmail(email, name, password, [self, email, password](const Json& registered) {
        if (lenient::boolAt(registered, "success")) {
            if (!self) return handleError(self, QStringLiteral("Error: the page closed"));
            // Registration already brings both tokens, so a new account goes straight to the cloud
            // step without a second login.
            return self->cloudSignIn(lenient::textAt(registered, "sign_in_token"),
                                     QStringLiteral("Error creating account. Please try again."));
        }
        // The account exists already: the same address and password are tried as a login instead
        // of sending the person back to type them again.
        const Json& exists = lenient::at(registered, "account_exists");
        if (!exists.is_null() && lenient::toBool(exists)) {
            endStep(kCreatingAccount);
            CommunicationServices::showInfoToast(kAccountExists);
            AuthService().loginWithEmail(email, password, [self](const Json& login) {
                if (lenient::boolAt(login, "success")) {
                    if (!self) return handleError(self, QStringLiteral("Error: the page closed"));
                    return self->cloudSignIn(lenient::textAt(login, "sign_in_token"),
                                             QStringLiteral("Error signing in. Please try again."));
                }
                // The form is turned to sign-in before handleError() opens its dialog, so the
                // person finds the right mode behind it. The address and password stay for another
                // try.
                if (self) {
                    self->emailMode_ = EmailMode::signIn;
                    self->name_->clear();
                    self->emailBusy_ = false;
                    self->refresh();
                }
                handleError(self, messageOr(login, "Login failed. Please try again."));
            });
            // The login answers later; without this return the code would run on into the
            // registration failure below.
            return;
        }
        handleError(self, messageOr(registered, "Registration failed"));
    });
}

// ---- password reset ----

void LoginPage::showPasswordResetDialog() {
    QPointer<LoginPage> self(this);
    const auto& t = translation();
    // ask() takes three parts: a name with the dialog's texts, a builder that must give one
    // answer, and a receiver for that answer.
    DialogService::ask(
        this, {QStringLiteral("passwordResetEmail"), t.resetPassword(), t.enterEmailForOtp()},
        [self](DialogService::Completion answer) {
            const auto& t = translation();
            auto dialog = new ResetDialog(t.resetPassword(), t.enterEmailForOtp(), t.sendOtp());
            auto email = dialog->addField(QStringLiteral("resetEmailField"), t.email());
            email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
            connect(dialog->confirmButton(), &QPushButton::clicked, dialog, [dialog, email] {
                const QString address = email->text().trimmed();
                // A refused address leaves the dialog open, so the person can correct it; pop()
                // below closes it and hands the address over as the answer.
                if (address.isEmpty() || !address.contains('@')) {
                    CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid email address"));
                    return;
                }
                NavigationService::pop(dialog, address);
            });
            // If the dialog cannot be shown, an invalid value is given as the answer, which the
            // receiver takes as cancelled, so the question is not left open.
            if (!self || !DialogService::showDialog(self, dialog, answer)) answer(QVariant());
        },
        [self](const QVariant& answer) {
            if (!self || !answer.isValid()) return;
            const QString address = answer.toString();
            AuthService().requestPasswordReset(address, [self, address](const Json& result) {
                // The next step needs a page to stand on; without one the reset ends and the code
                // goes unused.
                if (!self) return;
                if (lenient::boolAt(result, "success"))
                    return self->showOtpVerificationDialog(address, lenient::at(result, "otp_id"));
                CommunicationServices::showErrorToast(messageOr(result, "Failed to send OTP"));
            });
        });
}

// The second reset step. otpId is captured by copy, as it refers into the answer of the first
// request, which need not live until the person has typed the code.
void LoginPage::showOtpVerificationDialog(const QString& email, const Json& otpId) {
    QPointer<LoginPage> self(this);
    const auto& t = translation();
    DialogService::ask(
        this, {QStringLiteral("passwordResetCode"), t.resetPassword(), t.enterOtpAndNewPassword()},
        [self](DialogService::Completion answer) {
            const auto& t = translation();
            auto dialog = new ResetDialog(t.resetPassword(), t.enterOtpAndNewPassword(), t.resetPassword());
            auto code = dialog->addField(QStringLiteral("resetCodeField"), t.otp6Digits());
            code->setInputMethodHints(Qt::ImhDigitsOnly);
            auto password = dialog->addField(QStringLiteral("resetPasswordField"), t.newPasswordMin6Characters());
            password->setEchoMode(QLineEdit::Password);
            connect(dialog->confirmButton(), &QPushButton::clicked, dialog, [dialog, code, password] {
                const QString c = code->text().trimmed(), p = password->text().trimmed();
                // The digits hint helps on-screen keyboards but does not stop other characters, so
                // the count is what is tested: "12345" is refused, six characters pass.
                if (c.size() != 6)
                    return CommunicationServices::showErrorToast(QStringLiteral("Please enter a valid 6-digit OTP"));
                if (p.size() < 6)
                    return CommunicationServices::showErrorToast(
                        QStringLiteral("Password must be at least 6 characters"));
                // Both values travel as one map, because a dialog gives back a single QVariant;
                // the receiver takes them out by the same keys.
                NavigationService::pop(dialog, QVariantMap{{QStringLiteral("otp"), c}, {QStringLiteral("password"), p}});
            });
            if (!self || !DialogService::showDialog(self, dialog, answer)) answer(QVariant());
        },
        [self, email, otpId](const QVariant& answer) {
            if (!self || !answer.isValid()) return;
            const QVariantMap m = answer.toMap();
            AuthService().resetPasswordWithOtp(email, m.value(QStringLiteral("password")).toString(),
                                               m.value(QStringLiteral("otp")).toString(), otpId,
                                               [self, email](const Json& result) {
                                                   // Toasts do not need the page, so success and
                                                   // failure are told even when it was closed; just the
                                                   // changes to the form come after the test of `self`.
                                                   if (!lenient::boolAt(result, "success"))
                                                       return CommunicationServices::showErrorToast(
                                                           messageOr(result, "Failed to reset password"));
                                                   CommunicationServices::showSuccessToast(
                                                       QStringLiteral("Password reset successfully. Please login."));
                                                   if (!self) return;
                                                   // Leaves the person at the e-mail sign-in with the
                                                   // address filled in and the password empty, ready
                                                   // for the new one.
                                                   self->method_ = QStringLiteral("email");
                                                   self->emailMode_ = EmailMode::signIn;
                                                   self->email_->setText(email);
                                                   self->password_->clear();
                                                   self->refresh();
                                               });
        });
}

// ---- desk mode ----

void LoginPage::showDesktopModeSwitch() {
    QPointer<LoginPage> self(this);
    const QString text = QStringLiteral(
        "Choose how this device should operate:\n\n"
        "\u2022 Standard Mode - Normal login experience\n"
        "\u2022 POS Mode - Multi-operator point of sale\n"
        "\u2022 Kiosk Mode - Customer self-service");
    DialogService::confirm(this, translation().switchDesktopMode(), text, QStringLiteral("Choose Mode"),
                           translation().cancel(), [self](bool confirmed) {
                               if (!confirmed) return;
                               DesktopModeService::instance().reset();
                               // The mode is reset either way; the page is exchanged just while it
                               // is still on screen, so a page that was left in the meantime does
                               // not replace what is shown now.
                               if (self && self->isVisible())
                                   NavigationService::pushReplacement(self, PageFactory::create(pages::kModeSelectionView));
                           });
}

}  // namespace app
