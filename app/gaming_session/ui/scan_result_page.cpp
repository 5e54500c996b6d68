/*
 * Shows the verdict of a scan as a green or red page with a disc, a title, a message and, when the
 * data is there, a member or session card. The constructor does nearly all the work: it picks the
 * colours from the result type, adds the cards and buttons, then starts the animation and plays a
 * sound. Small static helpers turn the type, the names and the session's age into text. The
 * buttons lead on to a details page or pop this one, and scanning again also runs the callback
 * given by the opener. The current time comes from a replaceable clock shared by all these pages.
 */
#include "gaming_session/ui/scan_result_page.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "users/user_model.h"
#include "widgets/avatar.h"
#include "theming/icons.h"
#include "widgets/verdict_page_kit.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace app {
namespace scan_result_impl {

// Holds the replaceable clock in a function-local static, created on first use. It starts as an
// empty function, which the constructor takes to mean the system time.
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> now;
    return now;
}

// The member record already falls back to the account's name, then "No name".
QString displayName(const BusinessUser& m) { return m.name; }

// The word is used three ways: as the badge's text, in its object name and in the style sheet's id
// selector. "Green" gives feeBadgeGreen, so the word must be usable in a selector, without blanks
// or punctuation.
QFrame* feeBadge(const QString& word, bool paid, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("feeBadge") + word);
    box->setProperty("paid", paid);
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius:8px;}")
                           .arg(box->objectName(), paid ? QStringLiteral("rgba(255,255,255,0.25)") : QStringLiteral("rgba(229,57,53,0.55)")));
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 10, 4);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(icons::Glyph::Golf, Qt::white, 16));
    row->addWidget(icon);
    row->addWidget(verdict_page::text(word + (paid ? QStringLiteral(" \u2713") : QStringLiteral(" \u2717")), box, 10, true));
    return box;
}

}  // namespace scan_result_impl

using namespace scan_result_impl;

// Affects pages built afterwards, since the clock is read only during construction. Passing an
// empty function brings back the system time.
void ScanResultPage::setClock(std::function<QDateTime()> now) { clock() = std::move(now); }

// Sound counts as on until a stored preference says otherwise.
bool ScanResultPage::soundOn() { return PrefsService::getBool(QStringLiteral("play_scan_sound")).value_or(true); }

// The error case leaves the switch and shares the final return, which also catches a value outside
// the enumeration. With no default label, compilers can warn when a new result type isn't handled
// here.
QString ScanResultPage::_getTitle(ScanResultType t) {
    switch (t) {
    case ScanResultType::memberSuccess: return QStringLiteral("Valid Member");
    case ScanResultType::sessionValid: return QStringLiteral("Session Approved");
    case ScanResultType::sessionInvalid: return QStringLiteral("Session Invalid");
    case ScanResultType::error: break;
    }
    return QStringLiteral("Error");
}

// A message supplied by the caller wins over the standard wording for every type, even if it is an
// empty string. A successful member scan without a member record reads "Member is approved for
// today".
QString ScanResultPage::_getMessage(ScanResultType t, const BusinessUser* member, const std::optional<QString>& message) {
    if (message) return *message;
    switch (t) {
    case ScanResultType::memberSuccess:
        return (member ? displayName(*member) : QStringLiteral("Member")) + QStringLiteral(" is approved for today");
    case ScanResultType::sessionValid: return QStringLiteral("This session is valid and fully paid");
    case ScanResultType::sessionInvalid: return QStringLiteral("This session is not valid or has unpaid fees");
    case ScanResultType::error: break;
    }
    return QStringLiteral("Something went wrong. Please try again.");
}

// Counts calendar days, not spans of 24 hours: a session made on Monday at 23:30 and scanned on
// Tuesday at 00:10 gives 1, though only 40 minutes have passed. A missing session or an unusable
// date gives 0, and a session dated in the future gives a negative number.
int ScanResultPage::_getDaysAgo(const GamingSessionModel* session, const QDateTime& now) {
    if (!session) return 0;
    // Both days as the desk's calendar has them: a stamp in UTC made just
    // after local midnight is of today, not yesterday.
    const auto made = session->localSessionDate();
    if (!made || !made->isValid()) return 0;
    return int(made->date().daysTo(now.toLocalTime().date()));
}

// Anything below 1 gives empty text, which covers today, unknown dates and future ones; the
// constructor reads that as no banner. 1 gives "1 DAY AGO" and 3 gives "3 DAYS AGO".
QString ScanResultPage::daysAgoText(int days) {
    if (days < 1) return {};
    return days == 1 ? QStringLiteral("1 DAY AGO") : QStringLiteral("%1 DAYS AGO").arg(days);
}

// The pointer, message and callback arguments are moved into the members, so the body must read
// member_, session_, message_ and onScanAgain_, never the emptied parameters.
ScanResultPage::ScanResultPage(ScanResultType resultType, std::shared_ptr<const BusinessUser> member,
                               std::shared_ptr<const GamingSessionModel> session, bool isToday,
                               std::optional<QString> message, std::function<void()> onScanAgain, QWidget* parent)
    : QWidget(parent), type_(resultType), member_(std::move(member)), session_(std::move(session)), isToday_(isToday),
      message_(std::move(message)), onScanAgain_(std::move(onScanAgain)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("scanResultPage"));
    const bool ok = _isSuccess(type_);
    setProperty("verdict", ok ? QStringLiteral("green") : QStringLiteral("red"));
    const QColor top = ok ? QColor(0x66, 0xBB, 0x6A) : QColor(0xEF, 0x53, 0x50);
    const QColor dark = ok ? QColor(0x43, 0xA0, 0x47) : QColor(0xE5, 0x39, 0x35);
    const verdict_page::Frame frame = verdict_page::build(this, top, dark, [this] { _goToDashboard(); });
    QVBoxLayout* column = frame.column;
    QWidget* middle = frame.middle;
    QVBoxLayout* mid = frame.mid;
    // The disc is tied to the animation while that is still idle; its duration, range and curve
    // are set at the end of the constructor, just before it starts.
    disc_ = verdict_page::disc(middle, animation_, icons::pixmap(ok ? icons::Glyph::Check : icons::Glyph::Close, dark, 72), 120,
                               56);
    mid->addWidget(disc_, 0, Qt::AlignHCenter);
    mid->addWidget(verdict_page::text(_getTitle(type_), middle, 24, true, 1.0, "resultTitle"));
    mid->addWidget(verdict_page::text(_getMessage(type_, member_.get(), message_), middle, 0, false, 0.9, "resultMessage"));
    // A card needs both the matching type and its record. If the record is missing, the page still
    // shows its title and message, and the card builders can dereference their pointers without
    // checking.
    if (type_ == ScanResultType::memberSuccess && member_) mid->addWidget(memberCard(middle));
    if (type_ == ScanResultType::sessionValid && session_) {
        const QDateTime now = clock() ? clock()() : QDateTime::currentDateTime();
        const QString old = daysAgoText(_getDaysAgo(session_.get(), now));
        // The banner warns that an approved session is from an earlier day; the verdict itself
        // stays as it was. It is added before the session card and so stands above it.
        if (!old.isEmpty()) {
            auto banner = new QFrame(middle);
            banner->setObjectName(QStringLiteral("oldSessionBanner"));
            banner->setStyleSheet(QStringLiteral("#oldSessionBanner{background:#F57C00;border:2px solid #FFB74D;border-radius:12px;}"));
            auto row = new QHBoxLayout(banner);
            auto warn = new QLabel(banner);
            warn->setPixmap(icons::pixmap(icons::Glyph::Warning, Qt::white, 24));
            warn->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.2);border-radius:18px;padding:6px;"));
            row->addWidget(warn);
            auto texts = new QVBoxLayout;
            auto caption = verdict_page::text(QStringLiteral("OLD SESSION"), banner, 9, true, 0.9, "oldSessionCaption");
            caption->setAlignment(Qt::AlignLeft);
            texts->addWidget(caption);
            auto count = verdict_page::text(old, banner, 18, true, 1.0, "oldSessionDays");
            count->setAlignment(Qt::AlignLeft);
            texts->addWidget(count);
            row->addLayout(texts, 1);
            auto cal = new QLabel(banner);
            cal->setPixmap(icons::pixmap(icons::Glyph::History, Qt::white, 24));
            row->addWidget(cal);
            mid->addWidget(banner);
        }
        mid->addWidget(sessionCard(middle));
    }
    verdict_page::finish(frame);

    // Shared recipe for the buttons below. The click handler copies the member function pointer
    // and this, because it lives on after this local lambda and its arguments are gone.
    auto button = [this, column](const char* name, const QString& text, icons::Glyph glyph, const QString& style,
                                 const QColor& iconColour, void (ScanResultPage::*action)()) {
        verdict_page::button(this, column, name, text, icons::icon(glyph, iconColour, 20), style, 48, [this, action] { (this->*action)(); });
    };
    // A red verdict offers no details button. The other two buttons are added for every result.
    if (ok) {
        const bool member = type_ == ScanResultType::memberSuccess;
        button("viewDetails", member ? QStringLiteral("View Profile") : QStringLiteral("View Details"),
               member ? icons::Glyph::Person : icons::Glyph::Eye,
               QStringLiteral("QPushButton{background:white;color:%1;border:none;border-radius:10px;font-weight:600;}").arg(dark.name()),
               dark, &ScanResultPage::_navigateToDetails);
    }
    button("scanAnother", QStringLiteral("Scan Another"), icons::Glyph::QrScanner,
           QStringLiteral("QPushButton{background:rgba(255,255,255,0.25);color:white;border:none;border-radius:10px;font-weight:600;}"),
           Qt::white, &ScanResultPage::_scanAnother);
    button("backToDashboard", QStringLiteral("Back to Dashboard"), icons::Glyph::Business,
           QStringLiteral("QPushButton{background:transparent;color:white;border:none;}"), Qt::white,
           &ScanResultPage::_goToDashboard);

    animation_->setDuration(600);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    // OutElastic swings past the end value before settling, so whatever follows this animation
    // receives values above 1.0 for a moment.
    animation_->setEasingCurve(QEasingCurve::OutElastic);
    animation_->start();
    // Played once, during construction, and chosen by the same flag as the colours, so sound and
    // colour can't disagree.
    if (soundOn()) {
        if (ok) MusicController::playSuccess();
        else MusicController::playError();
    }
}

ScanResultPage::~ScanResultPage() = default;

bool ScanResultPage::animationRunning() const { return animation_->state() == QAbstractAnimation::Running; }
int ScanResultPage::animationDuration() const { return animation_->duration(); }

// Requires member_ to be set; the constructor checks that before calling.
QWidget* ScanResultPage::memberCard(QWidget* parent) {
    auto card = new QFrame(parent);
    card->setObjectName(QStringLiteral("memberCard"));
    card->setStyleSheet(QStringLiteral("#memberCard{background:rgba(255,255,255,0.18);border-radius:14px;}"));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    const QString name = displayName(*member_);
    auto avatar = new QLabel(card);
    avatar->setObjectName(QStringLiteral("resultAvatar"));
    std::vector<ImageSource> pictures;
    // The member's own profile image comes first, and the provided one is used only when that is
    // missing or empty. With neither, the list stays empty and the avatar has just the letter to
    // go on.
    if (member_->profileImage && !member_->profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*member_->profileImage));
    else if (member_->providedProfileImage && !member_->providedProfileImage->isEmpty())
        pictures.push_back(UIServices::getImageProvider(*member_->providedProfileImage));
    // The fallback letter is the first character in upper case, so "anna" gives "A"; an empty name
    // gives "?".
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 56);
    row->addWidget(avatar);
    auto texts = new QVBoxLayout;
    auto n = verdict_page::text(name, card, 14, true, 1.0, "resultName");
    n->setAlignment(Qt::AlignLeft);
    texts->addWidget(n);
    auto tag = verdict_page::text(QStringLiteral("MEMBER"), card, 8, true, 1.0, "memberTag");
    tag->setAlignment(Qt::AlignLeft);
    texts->addWidget(tag);
    row->addLayout(texts, 1);
    return card;
}

// Requires session_ to be set. A session without a name shows "Unknown" beside a "?" avatar, and
// one without an id shows "Session #" with nothing after it.
QWidget* ScanResultPage::sessionCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    auto card = new QFrame(parent);
    card->setObjectName(QStringLiteral("sessionCard"));
    card->setStyleSheet(QStringLiteral("#sessionCard{background:rgba(255,255,255,0.18);border-radius:14px;}"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    auto row = new QHBoxLayout;
    const QString name = s.userName.value_or(QString());
    auto avatar = new QLabel(card);
    avatar->setObjectName(QStringLiteral("resultAvatar"));
    std::vector<ImageSource> pictures;
    if (s.profileImage && !s.profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*s.profileImage));
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 56);
    row->addWidget(avatar);
    auto texts = new QVBoxLayout;
    auto n = verdict_page::text(s.userName ? *s.userName : QStringLiteral("Unknown"), card, 14, true, 1.0, "resultName");
    n->setAlignment(Qt::AlignLeft);
    texts->addWidget(n);
    auto number = verdict_page::text(QStringLiteral("Session #") + (s.id ? QString::number(*s.id) : QString()), card, 0, false, 0.85,
                            "sessionNumber");
    number->setAlignment(Qt::AlignLeft);
    texts->addWidget(number);
    row->addLayout(texts, 1);
    column->addLayout(row);
    auto fees = new QHBoxLayout;
    // The two fees are shown independently, so one badge can carry a tick while the other carries
    // a cross.
    fees->addWidget(feeBadge(QStringLiteral("Green"), s.isGreenFeesPaid, card));
    fees->addWidget(feeBadge(QStringLiteral("Range"), s.isRangeFeesPaid, card));
    fees->addStretch(1);
    column->addLayout(fees);
    return card;
}

// Opens the details page that fits the result. If the record or its id is missing, neither branch
// applies and the click does nothing.
void ScanResultPage::_navigateToDetails() {
    if (type_ == ScanResultType::memberSuccess && member_ && member_->userId) {
        NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kNewUserDetailsPage),
                                                          {{"userId", qlonglong(*member_->userId)}, {"title", displayName(*member_)}}));
        return;
    }
    if (type_ == ScanResultType::sessionValid && session_ && session_->id) {
        // Passes both the id and the shared pointer. The copy in the QVariant shares ownership, so
        // the session record stays alive even if this page is destroyed first. The cast to
        // qlonglong picks a type that QVariant accepts without ambiguity on every platform.
        PageArgs args;
        args.insert(QStringLiteral("title"), QStringLiteral("Session Details"));
        args.insert(QStringLiteral("sessionId"), qlonglong(*session_->id));
        args.insert(QStringLiteral("session"), QVariant::fromValue(session_));
        NavigationService::push(this, PageFactory::create(QStringLiteral("GamingSessionDetailsPage"), args));
    }
}

// The callback is copied to a local first, because popping may destroy this page and onScanAgain_
// with it. The pop comes before the call so that a page opened by the callback isn't placed on top
// of the old verdict. An empty callback makes this a plain pop.
void ScanResultPage::_scanAnother() {
    auto again = onScanAgain_;
    NavigationService::pop(this);
    if (again) again();
}

// Also serves as the action handed to the page frame in the constructor. It pops this page without
// running the scan callback.
void ScanResultPage::_goToDashboard() { NavigationService::pop(this); }

}  // namespace app
