/*
 * Finds out who a gaming session is for, and then opens the fees page with that person. A member
 * is found by scanning a card or by a delayed search, while a guest is entered by name and phone;
 * these routes meet in one method that builds the next page's arguments. Requests answer later, so
 * their callbacks check that the widget still exists, and searches also carry a counter that drops
 * outdated answers. State is kept in a few fields, and after changing them the methods call one
 * redraw that brings both tabs in line.
 */
#include "gaming_session/new_gaming_session/gaming_step1_identity.h"
#include "widgets/shared_kit.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "country/ui/country_picker.h"
#include "dashboard/models/check_in_codes.h"
#include "gaming_session/ui/shared/gaming_ui_kit.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "users/rules/person_page_rules.h"
#include "users/user_model.h"
#include "widgets/avatar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_barcode_scanner_dialog.h"
#include "widgets/dividers.h"
#include "theming/icons.h"
#include "theming/app_theme.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {
namespace gaming_identity_impl {

using namespace gaming_ui;
using Json = nlohmann::ordered_json;

// Holds the replacement for the search delay's timer, shared by all instances of the step. It is
// created empty on first use, and while it is empty onSearchEdited uses a QTimer.
GamingStep1Identity::Scheduler& scheduler() {
    static GamingStep1Identity::Scheduler s;
    return s;
}

// A card that runs its action on a click.
QLabel* errorBox(QWidget* parent) {
    auto l = new QLabel(parent);
    l->setObjectName(QStringLiteral("identityError"));
    l->setWordWrap(true);
    // Messages can contain text from the server; as plain text, any markup in them is shown
    // literally and not interpreted.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgba(211,47,47,0.08); color: #C62828; border: 1px solid #EF9A9A; border-radius: 10px; padding: 10px; }"));
    // Starts hidden; redraw shows it once there is a message.
    l->hide();
    return l;
}

QLineEdit* field(const QString& hint, icons::Glyph glyph, QWidget* parent, const char* name) {
    auto f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setPlaceholderText(hint);
    f->setMinimumHeight(44);
    // As an action of the field the icon takes its own room at the left, so typed text does not
    // run beneath it.
    f->addAction(icons::icon(glyph, QColor(0x75, 0x75, 0x75)), QLineEdit::LeadingPosition);
    return f;
}

// Raises the first character after each space and leaves the rest alone: "ann lee-roy" becomes
// "Ann Lee-roy", as a hyphen starts no new word. Each character is replaced by one character, so
// the length stays the same and a cursor position taken before remains valid.
QString capitalised(const QString& text) {
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) start = true;
        else if (start) {
            c = c.toUpper();
            // Cleared after the first character of a word even if that has no capital, so "2nd"
            // stays "2nd".
            start = false;
        }
    }
    return out;
}

}  // namespace gaming_identity_impl

using namespace gaming_identity_impl;

// Affects each instance from its next edit on; passing an empty scheduler brings the QTimer back.
void GamingStep1Identity::setScheduler(Scheduler s) { scheduler() = std::move(s); }

// Gives either a prepared phone with an empty error, or no phone with the message to show, so
// callers test the phone. Checks run in the order of the form, and the first that fails decides
// the message.
GamingStep1Identity::GuestCheck GamingStep1Identity::checkGuest(const QString& name, const QString& phone,
                                                                const QString& callingCode) {
    if (name.trimmed().isEmpty()) return {std::nullopt, QStringLiteral("Please enter a name")};
    const QString p = phone.trimmed();
    if (p.isEmpty()) return {std::nullopt, QStringLiteral("Please enter a phone number")};
    // Counts characters after trimming only the ends, so inner spaces count as well: "0700 000
    // 000" has 12 and is refused, while the same digits unspaced are 10 and go on to the next
    // check.
    if (p.size() != 9 && p.size() != 10) return {std::nullopt, QStringLiteral("Please enter a valid phone number")};
    const auto prepared = TextService().preparePhoneNumber(p, callingCode);
    // A number of the right length can still be refused when it is prepared with the country's
    // calling code; the user sees the same message for both.
    if (!prepared) return {std::nullopt, QStringLiteral("Please enter a valid phone number")};
    return {prepared, {}};
}

// Builds both tabs up front, so switching between them keeps what was typed and found.
GamingStep1Identity::GamingStep1Identity(QWidget* parent) : QWidget(parent), country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("gamingStep1Identity"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(QStringLiteral("New Gaming Session"), this));
    auto banner = new QWidget(this);
    auto b = new QVBoxLayout(banner);
    b->setContentsMargins(16, 16, 16, 8);
    b->addWidget(stepBanner(1, QStringLiteral("Identify Guest"), banner));
    column->addWidget(banner);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("identityTabs"));
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet(kGreen));
    tabs_->addTab(icons::icon(icons::Glyph::Card, QColor(0x75, 0x75, 0x75), 18), QStringLiteral("MEMBER"));
    tabs_->addTab(icons::icon(icons::Glyph::Person, QColor(0x75, 0x75, 0x75), 18), QStringLiteral("NON-MEMBER"));
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    // The pages must be added in the order of the tabs above, because the tab's index is used
    // directly as the index of the stack.
    stack_->addWidget(memberTab());
    stack_->addWidget(nonMemberTab());
    column->addWidget(stack_, 1);
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    // Comes last because redraw touches widgets of both tabs, which do not exist until memberTab
    // and nonMemberTab have run.
    redraw();
}

// Builds the scan button, the search field, the box for results and this tab's error line. The
// members it fills are the ones redraw later updates, so the method is meant to run once.
QWidget* GamingStep1Identity::memberTab() {
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto v = new QVBoxLayout(inner);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    scanButton_ = new QPushButton(inner);
    scanButton_->setObjectName(QStringLiteral("scanMemberCard"));
    scanButton_->setCursor(Qt::PointingHandCursor);
    scanButton_->setMinimumHeight(72);
    scanButton_->setIconSize(QSize(32, 32));
    scanButton_->setIcon(icons::icon(icons::Glyph::QrScanner, kGreen, 32));
    scanButton_->setText(QStringLiteral("Scan Member Card\nScan the QR code on the member's card"));
    scanButton_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 16px; background: rgba(0,173,48,0.06); border: 1px solid #A5D6A7; border-radius: 12px; font-weight: 600; }"));
    connect(scanButton_, &QPushButton::clicked, this, &GamingStep1Identity::_scanMemberCard);
    v->addWidget(scanButton_);
    v->addWidget(new OrDivider(inner));
    v->addWidget(text(QStringLiteral("Search Member"), inner, 0, true));
    search_ = field(QStringLiteral("Enter name, phone, or email..."), icons::Glyph::Search, inner, "memberSearch");
    // The clear button sits inside the search field: it is the field's child, and a layout on the
    // field pushes it to the right edge.
    clear_ = new QToolButton(search_);
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setIcon(icons::icon(icons::Glyph::Close, QColor(0x75, 0x75, 0x75), 16));
    clear_->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    // Without its own cursor the button would show the text cursor it inherits from the field
    // around it.
    clear_->setCursor(Qt::ArrowCursor);
    auto fieldRow = new QHBoxLayout(search_);
    fieldRow->setContentsMargins(0, 0, 8, 0);
    fieldRow->addStretch(1);
    fieldRow->addWidget(clear_);
    connect(clear_, &QToolButton::clicked, this, &GamingStep1Identity::clearSearch);
    // This signal also fires when code changes the text, which is why clearSearch blocks it.
    connect(search_, &QLineEdit::textChanged, this, &GamingStep1Identity::onSearchEdited);
    v->addWidget(search_);
    resultsBox_ = new QWidget(inner);
    resultsLayout_ = new QVBoxLayout(resultsBox_);
    resultsLayout_->setContentsMargins(0, 0, 0, 0);
    resultsLayout_->setSpacing(8);
    v->addWidget(resultsBox_);
    auto error = errorBox(inner);
    // Each tab adds its own box to the list, and redraw writes the same message into both, so an
    // error is visible whichever tab is open.
    errorBoxes_ << error;
    v->addWidget(error);
    v->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// Builds the guest form. Name and phone stay in their fields until Continue is pressed, when
// _proceedAsNonMember reads and checks them.
QWidget* GamingStep1Identity::nonMemberTab() {
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto v = new QVBoxLayout(inner);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);
    v->addWidget(text(QStringLiteral("Guest Information"), inner, 14, true));
    v->addWidget(text(QStringLiteral("Name"), inner, 0, true));
    name_ = field(QStringLiteral("Enter guest name"), icons::Glyph::Person, inner, "guestName");
    // This signal comes from the user's edits and not from setText, so the correction made inside
    // the handler does not call it again.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString caps = capitalised(t);
        // Text that is already right is left alone, so the field is not rewritten at each key
        // press.
        if (caps == t) return;
        // Read before setText, which moves the cursor to the end. Typing "b" in front of "ob"
        // gives "bob" with the cursor at 1; the text becomes "Bob" and the cursor returns to 1, so
        // typing goes on in the right place.
        const int at = name_->cursorPosition();
        name_->setText(caps);
        name_->setCursorPosition(at);
    });
    v->addWidget(name_);
    v->addWidget(text(QStringLiteral("Phone Number"), inner, 0, true));
    auto phoneRow = new QHBoxLayout;
    countryButton_ = new QToolButton(inner);
    countryButton_->setObjectName(QStringLiteral("countryButton"));
    countryButton_->setMinimumHeight(44);
    countryButton_->setCursor(Qt::PointingHandCursor);
    connect(countryButton_, &QToolButton::clicked, this, &GamingStep1Identity::showCountryPicker);
    phoneRow->addWidget(countryButton_);
    phone_ = field(QStringLiteral("Enter phone number"), icons::Glyph::Phone, inner, "guestPhone");
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(phone_, 1);
    v->addLayout(phoneRow);
    auto go = new QPushButton(icons::icon(icons::Glyph::Chevron, Qt::white, 18), QStringLiteral("Continue"), inner);
    go->setObjectName(QStringLiteral("guestContinue"));
    // Swaps the button's icon and text, so the arrow stands after the word.
    go->setLayoutDirection(Qt::RightToLeft);
    go->setMinimumHeight(48);
    go->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-weight: 600; }").arg(kGreen.name()));
    connect(go, &QPushButton::clicked, this, &GamingStep1Identity::_proceedAsNonMember);
    v->addWidget(go);
    auto error = errorBox(inner);
    errorBoxes_ << error;
    v->addWidget(error);
    v->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// The country serves two ends: redraw puts its flag and code on the button, and
// _proceedAsNonMember checks the phone against its calling code.
void GamingStep1Identity::setSelectedCountry(const Country& c) {
    country_ = c;
    redraw();
}

void GamingStep1Identity::showCountryPicker() {
    QPointer<GamingStep1Identity> self(this);
    UIServices::showDatSheet(new CountryPicker, true, this, 550, [self](const QVariant& result) {
        // An invalid result means the sheet was closed without a choice; the earlier country then
        // stays.
        if (!self || !result.isValid()) return;
        if (const auto c = CountryList::byCountryCode(result.toString())) self->setSelectedCountry(*c);
    });
}

void GamingStep1Identity::onSearchEdited(const QString& text) {
    // Runs at once and not after the delay, so the clear button appears or goes with the first
    // character.
    redraw();
    // A search starts once the field has rested for the delay on this text.
    QPointer<GamingStep1Identity> self(this);
    auto check = [self, text] {
        if (self && self->search_->text() == text) self->_searchMembers(text);
    };
    // Either way the text is captured by value and compared when the delay ends. Typing "a" and
    // then "an" starts two delays: the first finds "an" in the field and does nothing, the second
    // searches. If text is changed and restored within the delay, both may match, and the counter
    // in _searchMembers lets the later one win.
    if (scheduler()) scheduler()(kSearchDelayMs, check);
    else QTimer::singleShot(kSearchDelayMs, this, check);
}

// Puts the search back to its starting state. A delay still running does no harm, as its text no
// longer matches the emptied field.
void GamingStep1Identity::clearSearch() {
    // Makes an answer still under way outdated; without this it would fill the list again after
    // the user cleared it.
    ++searchGeneration_;
    // Has to stand before clear(): it keeps textChanged from starting a new delay for the empty
    // text, and the redraw below does the update instead.
    const QSignalBlocker quiet(search_);
    search_->clear();
    results_.clear();
    errorMessage_.reset();
    isSearching_ = false;
    redraw();
}

void GamingStep1Identity::_searchMembers(const QString& text) {
    // The query is trimmed here, while the delay's check compares the text as typed; a field
    // holding just spaces thus ends in the empty case below.
    const QString query = text.trimmed();
    // Raised before the test for an empty query, so emptying the field also invalidates a search
    // that is still running.
    const int generation = ++searchGeneration_;
    if (query.isEmpty()) {
        results_.clear();
        errorMessage_.reset();
        isSearching_ = false;
        return redraw();
    }
    // Earlier results stay in the list until the answer comes, but redraw shows the spinner in
    // their place.
    isSearching_ = true;
    errorMessage_.reset();
    redraw();
    const auto businessId = currentBusinessId(this);
    // The id is sent as text, so 42 goes out as "42", and without a current business the value is
    // JSON null.
    const Json body = {{"business_id", businessId ? Json(std::to_string(*businessId)) : Json()}, {"query", query.toStdString()}};
    QPointer<GamingStep1Identity> self(this);
    ApiService(this).post(QStringLiteral("business_users/search"), body, [self, generation](const ApiResponse& r) {
        // Only the newest search's answer counts.
        if (!self || generation != self->searchGeneration_) return;
        self->isSearching_ = false;
        self->results_.clear();
        // The order matters: first an error that brought no data, then a refused request, then
        // data that is not a list, and last a readable list. A success without data sets no error
        // and leaves the list empty, which redraw shows as no members found.
        if (r.error() && !r.hasData()) {
            self->errorMessage_ = QStringLiteral("Error: ") + r.messageToShow(QString());
        } else if (!r.succeeded()) {
            self->errorMessage_ = r.messageToShow(QStringLiteral("Search failed"));
        } else if (r.hasData() && !r.data().is_array()) {
            self->errorMessage_ = QStringLiteral("Error: the answer is not a list");
        } else if (r.hasData()) {
            for (const Json& element : r.data()) {
                QString why;
                // An element that is not an object skips the parser and leaves the reason empty,
                // so the general wording is used for it further down.
                auto m = element.is_object() ? BusinessUser::fromJson(element, &why) : std::nullopt;
                if (!m) {
                    // One unreadable member discards the whole list, so a partial result is not
                    // taken for a full one. The break is needed too: going on would add later
                    // members beside the error.
                    self->results_.clear();
                    self->errorMessage_ = QStringLiteral("Error: ") + (why.isEmpty() ? QStringLiteral("a member is not readable") : why);
                    break;
                }
                // Shared and const, so the list, the cards drawn from it and the next page can
                // hold one record without copying it.
                self->results_ << std::make_shared<const BusinessUser>(std::move(*m));
            }
        }
        self->redraw();
    });
}

void GamingStep1Identity::_selectMember(std::shared_ptr<const BusinessUser> member) {
    _proceedToNextStep(std::move(member), true, std::nullopt);
}

void GamingStep1Identity::_scanMemberCard() {
    // The flag is set while a scanned card is being looked up, not while the scanner dialog is
    // open; it keeps a second lookup from starting before the first has ended.
    if (isScanning_) return;
    QPointer<GamingStep1Identity> self(this);
    DesktopBarcodeScannerDialog::show(this, QStringLiteral("Scan Member Card"), [self](const std::optional<QString>& code) {
        // A closed dialog gives no code and is passed over in silence, like an empty code.
        if (!self || !code || code->isEmpty()) return;
        const ScanResult result = UnifiedScanService::parseScanResult(*code, ScanContext::gaming);
        // What the code may be is decided by the parser for the gaming context; its own message is
        // preferred to the general one.
        if (!result.isAllowed) {
            CommunicationServices::showWarningToast(result.errorMessage.value_or(QStringLiteral("Please scan a member card.")));
            return;
        }
        if (result.type == ScanType::customerCard && result.username) return self->_fetchMemberByUsername(*result.username);
        // A session's code is a likely mix-up at this desk, so it gets a hint of its own instead
        // of a lookup.
        if (result.type == ScanType::gamingSession && result.sessionId)
            CommunicationServices::showInfoToast(QStringLiteral("This is a session QR code. Please scan a member card instead."));
    });
}

// Looks the card's holder up in two steps: first among members, then, if that answers not found,
// among user accounts. A member goes straight on to the fees, a mere account leads to the sheet
// for adding a member, and neither gives an error text.
void GamingStep1Identity::_fetchMemberByUsername(const QString& userName) {
    const auto memberPath = CheckInCodes::memberPath(userName);
    const auto userPath = CheckInCodes::userPath(userName);
    // "", "." and ".." name nobody: no request is made for them.
    if (!memberPath || !userPath) {
        errorMessage_ = translation().userNotFoundInSystem();
        return redraw();
    }
    MusicController::playInfo();
    // Stays set through both requests, so the button keeps its hourglass without a flicker between
    // them. Each way out has to clear it, or the button would remain off.
    isScanning_ = true;
    errorMessage_.reset();
    redraw();
    const auto businessId = currentBusinessId(this);
    ApiService::GetOptions options;
    options.queryParams = ApiService::QueryParams{{QStringLiteral("business_id"), businessId ? QString::number(*businessId) : QString()}};
    QPointer<GamingStep1Identity> self(this);
    // Copied because the callback runs after this method has returned and its local values are
    // gone.
    const QString second = *userPath;
    ApiService(this).get(*memberPath, [self, second](const ApiResponse& r) {
        if (!self) return;
        // Shared by both requests' callbacks and copied into the second. It uses the guarded
        // pointer without testing it, so callers must have checked it first, as both do.
        const auto failed = [self](const QString& why) {
            self->isScanning_ = false;
            self->errorMessage_ = QStringLiteral("Error: ") + why;
            self->redraw();
        };
        // Only a 404 says the card's holder is no member; any other failure
        // is shown as it is.
        const auto member = readRecord<BusinessUser>(r);
        if (!member.ok() && !member.notFound()) return failed(member.error);
        if (member.ok()) {
            // Cleared and redrawn before the next page opens, so the scan button works again when
            // the user comes back.
            self->isScanning_ = false;
            self->redraw();
            return self->_proceedToNextStep(std::make_shared<const BusinessUser>(*member.record), true, std::nullopt);
        }
        // Made only after the member lookup answered not found. It asks for the account alone and
        // carries no business id.
        ApiService(self).get(second, [self, failed](const ApiResponse& u) {
            if (!self) return;
            const AnswerReader account = AnswerReader::record(u);
            if (!account.ok() && !account.notFound()) return failed(account.errorText());
            self->isScanning_ = false;
            if (account.ok()) {
                self->redraw();
                return self->_showAddMemberBottomSheet(account.value());
            }
            // Both lookups answered not found, so the card names neither a member nor an account.
            self->errorMessage_ = translation().userNotFoundInSystem();
            self->redraw();
        });
    }, options);
}

// Offers to turn an account holder into a member of the current business. What it shows depends on
// the right to create members: a button that opens the membership payment, or a note that this is
// not permitted.
void GamingStep1Identity::_showAddMemberBottomSheet(const Json& user) {
    // "Unknown" stands in for a missing name; a name that is present but empty stays empty and
    // gets a question mark as its avatar letter below.
    const QString name = lenient::optTextAt(user, "name").value_or(QStringLiteral("Unknown"));
    const QString userName = lenient::textAt(user, "username");
    const QString picture = lenient::textAt(user, "profile_image");
    // Can be empty when the record holds no usable whole number; the sheet still opens, and the id
    // is checked when the button is pressed.
    const std::optional<int64_t> userId = wholeNumber(lenient::at(user, "id"));
    const auto business = currentBusiness(this);
    // The acting person's right: at a shared desk, the operator's.
    const bool mayAdd = actingRights(this).hasPermission(QStringLiteral("can_create_members"));

    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("addMemberSheet"));
    auto column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(10);
    auto pic = new QLabel(sheet);
    pic->setObjectName(QStringLiteral("addMemberPicture"));
    std::vector<ImageSource> pictures;
    if (!picture.isEmpty()) pictures.push_back(UIServices::getImageProvider(ImageValue(picture)));
    showAvatar(pic, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 88);
    column->addWidget(pic, 0, Qt::AlignHCenter);
    auto n = text(name, sheet, 17, true, "addMemberName");
    n->setAlignment(Qt::AlignCenter);
    column->addWidget(n);
    if (!userName.isEmpty()) {
        auto handle = text(QStringLiteral("@") + userName, sheet, 0, false, "addMemberHandle");
        handle->setAlignment(Qt::AlignCenter);
        handle->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(handle);
    }
    auto note = text(translation().notAMemberYet(), sheet, 0, false, "notAMemberYet");
    note->setStyleSheet(QStringLiteral("background: rgba(255,152,0,0.12); color: #E65100; border-radius: 8px; padding: 8px;"));
    column->addWidget(note);
    QPointer<GamingStep1Identity> self(this);
    if (mayAdd) {
        // A business without a name, or no business at all, puts empty text into the label instead
        // of dereferencing a missing value.
        auto add = new QPushButton(icons::icon(icons::Glyph::PersonAdd, Qt::white, 18),
                                   translation().addMemberTo(business && business->name ? *business->name : QString()), sheet);
        add->setObjectName(QStringLiteral("addMemberButton"));
        add->setMinimumHeight(46);
        add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; font-weight: 600; }").arg(kGreen.name()));
        // The values are copied, since the user record is a reference that is valid only during
        // this call. With the sheet as context, the connection ends when the sheet is deleted.
        connect(add, &QPushButton::clicked, sheet, [sheet, self, userId, name, userName, picture] {
            // The sheet is closed first, so the payment page opens above this step and going back
            // does not return to the sheet.
            NavigationService::pop(sheet);
            if (!self) return;
            // An id that names nobody never reaches the membership payment.
            if (!userId || *userId < 1) {
                CommunicationServices::showErrorToast(translation().userNotFoundInSystem());
                return;
            }
            NavigationService::push(self, PageFactory::create(QString::fromLatin1(pages::kAddMemberPaymentFlow),
                                                              {{"userId", qlonglong(*userId)}, {"name", name}, {"userName", userName},
                                                               {"profileImage", picture}, {"title", QStringLiteral("Add Member")}}));
        });
        column->addWidget(add);
    } else {
        auto locked = text(translation().notPermittedToAddMembers(), sheet, 0, false, "notPermittedToAddMembers");
        locked->setStyleSheet(QStringLiteral("background: rgba(244,67,54,0.12); color: #C62828; border-radius: 8px; padding: 8px;"));
        column->addWidget(locked);
    }
    // With nothing to confirm there is nothing to cancel, so the word changes when the add button
    // is absent.
    auto close = new QPushButton(mayAdd ? translation().cancel() : translation().close(), sheet);
    close->setObjectName(QStringLiteral("addMemberClose"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, sheet, [sheet] { NavigationService::pop(sheet); });
    column->addWidget(close);
    UIServices::showFittedSheet(sheet, this);
}

void GamingStep1Identity::_proceedAsNonMember() {
    // All checks on the form happen in checkGuest; a present phone means that the name passed too.
    const GuestCheck check = checkGuest(name_->text(), phone_->text(), country_.phoneCode);
    if (!check.phone) return CommunicationServices::showErrorToast(check.error);
    // The guest is built by the same parser as members from the server, so the next page gets one
    // kind of record. No id is set, the permissions are empty, and the phone travels beside the
    // record instead of in it.
    Json guest = {{"name", name_->text().trimmed().toStdString()}, {"permissions", Json::array()}, {"is_franchise_member", false}};
    auto person = BusinessUser::fromJson(guest);
    if (!person) return CommunicationServices::showErrorToast(QStringLiteral("Please enter a name"));
    _proceedToNextStep(std::make_shared<const BusinessUser>(std::move(*person)), false, check.phone);
}

// The single way to the fees page, used by the search, the card scan and the guest form, so the
// three hand over the same set of arguments.
void GamingStep1Identity::_proceedToNextStep(std::shared_ptr<const BusinessUser> person, bool isMember,
                                             std::optional<QString> guestPhone) {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Fees & Charges"));
    // Stored as a shared pointer to a const record; the receiver has to ask the variant for
    // exactly this type, as another would give a null pointer.
    args.insert(QStringLiteral("member"), QVariant::fromValue(person));
    args.insert(QStringLiteral("isMember"), isMember);
    args.insert(QStringLiteral("minorRate"), isMinor_);
    // The key exists for guests only, so its absence, and not an empty text, marks a person
    // without a separate phone.
    if (guestPhone) args.insert(QStringLiteral("guestPhone"), *guestPhone);
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kGamingStep2Fees), args));
}

// Brings the widgets in line with the fields and can be called at any time after construction. It
// changes no state, so callers set their fields first.
void GamingStep1Identity::redraw() {
    clear_->setVisible(!search_->text().isEmpty());
    scanButton_->setEnabled(!isScanning_);
    scanButton_->setIcon(isScanning_ ? icons::icon(icons::Glyph::Hourglass, kGreen, 32) : icons::icon(icons::Glyph::QrScanner, kGreen, 32));
    countryButton_->setText(country_.flagEmoji + QStringLiteral(" +") + country_.phoneCode + QStringLiteral(" \u25BE"));
    // The error is one shared field: it shows on both tabs and goes from both when it is reset.
    for (QLabel* box : errorBoxes_) {
        box->setText(errorMessage_.value_or(QString()));
        box->setVisible(errorMessage_.has_value());
    }
    // The result area is emptied and built again on each call, so nothing should keep a pointer to
    // a card in it.
    widgets::clearLayout(resultsLayout_);
    if (isSearching_) {
        resultsLayout_->addWidget(new CircularSpinner(28, 3, kGreen, resultsBox_), 0, Qt::AlignHCenter);
        // Returns early so that neither old results nor the empty notice appears beside the
        // spinner.
        return;
    }
    // An empty field asks for nobody, so it gets neither cards nor the notice.
    if (results_.isEmpty() && !search_->text().isEmpty()) {
        auto none = new QWidget(resultsBox_);
        none->setObjectName(QStringLiteral("noMembersFound"));
        auto v = new QVBoxLayout(none);
        auto icon = new QLabel(none);
        icon->setPixmap(icons::pixmap(icons::Glyph::Blocked, QColor(0xBD, 0xBD, 0xBD), 48));
        icon->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        auto t = text(QStringLiteral("No members found"), none);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("color: #757575;"));
        v->addWidget(t);
        resultsLayout_->addWidget(none);
        return;
    }
    for (const auto& m : results_) {
        QPointer<GamingStep1Identity> self(this);
        // The card holds its own shared pointer to the member, so a tap still has a valid record
        // after the list has been cleared or replaced.
        auto card = new TapFrame([self, m] { if (self) self->_selectMember(m); }, resultsBox_);
        card->setObjectName(QStringLiteral("memberResult"));
        card->setStyleSheet(QStringLiteral("#memberResult { background: palette(base); border: 1px solid #E0E0E0; border-radius: 12px; }"));
        auto row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        auto avatar = new QLabel(card);
        std::vector<ImageSource> pictures;
        // The member's own picture goes before the provided one; with neither, the first letter of
        // the name is passed for the avatar, or a question mark when the name is empty.
        if (m->profileImage && !m->profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*m->profileImage));
        else if (m->providedProfileImage && !m->providedProfileImage->isEmpty())
            pictures.push_back(UIServices::getImageProvider(*m->providedProfileImage));
        showAvatar(avatar, pictures, m->name.isEmpty() ? QStringLiteral("?") : m->name.left(1).toUpper(), 44);
        row->addWidget(avatar);
        auto texts = new QVBoxLayout;
        texts->addWidget(text(m->name, card, 0, true, "memberResultName"));
        if (m->user && m->user->phoneNumber && !m->user->phoneNumber->isEmpty()) {
            auto p = text(*m->user->phoneNumber, card, 9);
            p->setStyleSheet(QStringLiteral("color: #757575;"));
            texts->addWidget(p);
        }
        // An address recognised as a placeholder is left out like an empty one, so staff do not
        // take it for a real contact.
        if (m->user && m->user->email && !m->user->email->isEmpty() && !person_page::isPlaceholderEmail(*m->user->email)) {
            auto e = text(*m->user->email, card, 9);
            e->setStyleSheet(QStringLiteral("color: #757575;"));
            texts->addWidget(e);
        }
        row->addLayout(texts, 1);
        auto arrow = new QLabel(card);
        arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 18));
        row->addWidget(arrow);
        resultsLayout_->addWidget(card);
    }
}

}  // namespace app
