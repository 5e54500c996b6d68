/*
 * Builds the page for one check-in as a view with three states: show() swaps a single widget in a
 * stacked layout for a spinner, an error with a retry button, or the cards. The constructor goes
 * straight to the cards when it is given a record and otherwise calls _fetchSession(), which
 * passes through loading and ends in content or error. The card builders read the shared session_
 * without testing it, because _buildContent() has done so before calling them. Answers from the
 * back end and the printer come later, when the page may be gone, so their callbacks hold it
 * through a QPointer.
 */
#include "gaming_session/ui/gaming_session_details_page.h"

#include "bluetooth/services/bluetooth_service.h"
#include "business/business.h"
#include "gaming_session/ui/shared/gaming_ui_kit.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/avatar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {
namespace gaming_details_impl {

using namespace gaming_ui;

QLabel* sectionTitle(const QString& t, QWidget* parent) { return text(t, parent, 12, true, "sectionTitle"); }

// The label takes the spare width, which pushes the amount to the right edge, so the amounts of
// stacked rows line up. With total set, the row gets another object name, a bold label and a green
// amount.
QWidget* amountRow(const QString& label, const QString& amount, QWidget* parent, bool total = false) {
    auto w = new QWidget(parent);
    w->setObjectName(total ? QStringLiteral("paymentTotalRow") : QStringLiteral("paymentRow"));
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(text(label, w, total ? 12 : 0, total), 1);
    auto a = text(amount, w, total ? 13 : 0, true, "amount");
    if (total) a->setStyleSheet(QStringLiteral("color: %1;").arg(kPaidGreen.name()));
    row->addWidget(a);
    return w;
}

QFrame* divider(QWidget* parent) {
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    return line;
}

}  // namespace gaming_details_impl

using namespace gaming_details_impl;

GamingSessionDetailsPage::GamingSessionDetailsPage(int64_t sessionId, std::shared_ptr<const GamingSessionModel> session,
                                                   QWidget* parent)
    : QWidget(parent), sessionId_(sessionId), session_(std::move(session)) {
    setObjectName(QStringLiteral("gamingSessionDetailsPage"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(QStringLiteral("Session Details"), this));
    auto holder = new QWidget(this);
    body_ = new QStackedLayout(holder);
    column->addWidget(holder, 1);
    // body_ must exist by now, since both branches reach show(), which adds its widget there. A
    // null record is what makes the page load by sessionId_.
    if (session_) show(State::content);
    else _fetchSession();
}

// Rebuilds the visible widget from the current members, so callers set session_ or error_ before
// calling it. Calling it again with the same state is how changed data gets on screen.
void GamingSessionDetailsPage::show(State state) {
    state_ = state;
    // removeWidget() takes the old widget out of the layout but doesn't delete it. The deletion is
    // deferred because this can run inside a signal of one of its children: a click on the retry
    // button calls _fetchSession(), which comes here while that button is still emitting.
    if (shown_) {
        body_->removeWidget(shown_);
        shown_->deleteLater();
    }
    // The button belongs to the widget just given up, so the pointer is cleared before it can
    // dangle. Only _buildActionButtons() sets it again, which leaves it null in the loading and
    // error states.
    print_ = nullptr;
    switch (state) {
    case State::loading: {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("detailsLoading"));
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(new CircularSpinner(32, 3, kGreen, w), 0, Qt::AlignHCenter);
        v->addStretch(1);
        shown_ = w;
        break;
    }
    case State::error: shown_ = _buildErrorState(); break;
    case State::content: shown_ = _buildContent(); break;
    }
    // The builders make their top widget without a parent; adding it to the layout gives it one,
    // and with that an owner.
    body_->addWidget(shown_);
    body_->setCurrentWidget(shown_);
}

// Serves the first load, the retry button and the refresh gesture. The old session_ stays in place
// while loading, so session() can still return it, and is replaced or dropped only when the answer
// arrives.
void GamingSessionDetailsPage::_fetchSession() {
    error_.reset();
    show(State::loading);
    // Numbers the requests so that only the latest may change the page. If a second call starts
    // while the first is pending, the first carries 1 and generation_ is 2, so a late answer to
    // the first is ignored. The number is taken before the business check, so a call that stops
    // there also outdates earlier requests.
    const int generation = ++generation_;
    const auto businessId = currentBusinessId(this);
    // Without a current business there is nothing to ask with, so the page goes to the error state
    // at once and no request is sent.
    if (!businessId) {
        error_ = QStringLiteral("Business not found");
        return show(State::error);
    }
    QPointer<GamingSessionDetailsPage> self(this);
    GamingSessionModel::getById(sessionId_, *businessId, [self, generation](const ReadRecord<GamingSessionModel>& read) {
        // The pointer is tested first because generation_ is read through it.
        if (!self || generation != self->generation_) return;
        if (!read.ok()) {
            self->session_.reset();
            // "Not found" only when the back end says so; any other failure says why.
            self->error_ = read.notFound() ? QStringLiteral("Session not found") : read.error;
            return self->show(State::error);
        }
        // The record is copied into an object of its own, so the page doesn't depend on `read`
        // after the callback returns, and a record handed in by the caller is left unchanged.
        self->session_ = std::make_shared<const GamingSessionModel>(*read.record);
        self->show(State::content);
    }, this);
}

// Shows whatever error_ holds at this moment, so it has to be set before show(State::error).
QWidget* GamingSessionDetailsPage::_buildErrorState() {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("detailsError"));
    auto v = new QVBoxLayout(w);
    // One part of the spare height goes above and two parts below, so the block sits somewhat
    // above the middle.
    v->addStretch(1);
    auto icon = new QLabel(w);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xE5, 0x39, 0x35), 64));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto t = text(error_.value_or(QString()), w, 13, false, "errorText");
    t->setAlignment(Qt::AlignCenter);
    v->addWidget(t);
    auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), translation().retry(), w);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 20px; }").arg(kGreen.name()));
    connect(retry, &QPushButton::clicked, this, &GamingSessionDetailsPage::_fetchSession);
    v->addWidget(retry, 0, Qt::AlignHCenter);
    v->addStretch(2);
    return w;
}

// Lays out the cards from top to bottom inside a scroll area wrapped in the refresh indicator.
// Without a session only the empty frame is built, which is the test the card builders rely on.
QWidget* GamingSessionDetailsPage::_buildContent() {
    // Read again at each build, and before _buildPaymentCard() formats its amounts with it.
    currency_ = currencyCode(currentBusiness(this).get());
    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("detailsContent"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget;
    auto v = new QVBoxLayout(inner);
    v->setContentsMargins(16, 16, 16, 24);
    v->setSpacing(12);
    if (session_) {
        v->addWidget(_buildHeaderCard(inner));
        v->addWidget(_buildMemberCard(inner));
        v->addWidget(_buildCreatedByCard(inner));
        v->addWidget(sectionTitle(QStringLiteral("Fee Status"), inner));
        v->addWidget(_buildFeeStatusCard(inner));
        // The title and the card appear together or not at all. A missing total or a total of 0
        // hides both, even if single amounts are set.
        if (session_->totalAmount && *session_->totalAmount > 0) {
            v->addWidget(sectionTitle(QStringLiteral("Payment Details"), inner));
            v->addWidget(_buildPaymentCard(inner));
        }
        v->addWidget(_buildActionButtons(inner));
    }
    v->addStretch(1);
    scroll->setWidget(inner);
    QPointer<GamingSessionDetailsPage> self(this);
    return new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        // finished() goes first because _fetchSession() takes this indicator off the page and
        // schedules its deletion. From then on the loading state shows the progress.
        finished();
        if (self) self->_fetchSession();
    });
}

QWidget* GamingSessionDetailsPage::_buildHeaderCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    const bool paid = s.isPaid();
    auto card = new QFrame(parent);
    card->setObjectName(QStringLiteral("headerCard"));
    card->setProperty("paid", paid);
    // Both rules select by the object name set above, so changing that name loses the gradient and
    // the white text. %1 and %2 are the start and end of the gradient, green when paid and orange
    // when not.
    card->setStyleSheet(QStringLiteral("#headerCard { border-radius: 14px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }"
                                       " #headerCard QLabel { color: white; background: transparent; }")
                            .arg(paid ? QStringLiteral("#43A047") : QStringLiteral("#FB8C00"),
                                 paid ? QStringLiteral("#2E7D32") : QStringLiteral("#EF6C00")));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(18, 16, 18, 16);
    auto top = new QHBoxLayout;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(paid ? icons::Glyph::SuccessCircle : icons::Glyph::Warning, Qt::white, 36));
    top->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->addWidget(text(paid ? QStringLiteral("Session Valid") : QStringLiteral("Fees Pending"), card, 17, true, "headerTitle"));
    // A record without an id leaves just "Session #".
    texts->addWidget(text(QStringLiteral("Session #") + (s.id ? QString::number(*s.id) : QString()), card, 0, false, "headerNumber"));
    top->addLayout(texts, 1);
    v->addLayout(top);
    // Shown in local time: a stamp with a zone keeps its instant.
    const QDateTime when = s.localSessionDate().value_or(QDateTime());
    auto line = new QHBoxLayout;
    auto cal = new QLabel(card);
    cal->setPixmap(icons::pixmap(icons::Glyph::History, Qt::white, 16));
    line->addWidget(cal);
    // A session without a date has become an invalid QDateTime, which is caught here and shown as
    // words.
    line->addWidget(text(when.isValid() ? englishText(when, QStringLiteral("MMMM d, yyyy")) : QStringLiteral("Unknown date"), card, 0,
                         false, "headerDate"));
    line->addSpacing(12);
    auto clock = new QLabel(card);
    clock->setPixmap(icons::pixmap(icons::Glyph::Clock, Qt::white, 16));
    line->addWidget(clock);
    line->addWidget(text(englishText(when, QStringLiteral("h:mm AP")), card, 0, false, "headerTime"));
    line->addStretch(1);
    v->addLayout(line);
    return card;
}

// Shows who played. A missing name gives "?" in the avatar and "Unknown" beside it, while "anna"
// gives the letter "A".
QWidget* GamingSessionDetailsPage::_buildMemberCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    auto box = roundedCard(QStringLiteral("personCard"), parent);
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    auto avatar = new QLabel(box);
    avatar->setObjectName(QStringLiteral("personAvatar"));
    const QString name = s.userName.value_or(QString());
    std::vector<ImageSource> pictures;
    // With no picture the list stays empty, and showAvatar() has only the letter to work with.
    if (s.profileImage && !s.profileImage->isEmpty()) pictures.push_back(UIServices::getImageProvider(*s.profileImage));
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 52);
    row->addWidget(avatar);
    auto texts = new QVBoxLayout;
    texts->addWidget(text(s.userName ? *s.userName : QStringLiteral("Unknown"), box, 13, true, "personName"));
    auto line = new QHBoxLayout;
    line->addWidget(s.isMember ? badge(QStringLiteral("MEMBER"), kPaidGreen, box, "memberBadge")
                               : badge(QStringLiteral("NON-MEMBER"), kOrange, box, "memberBadge"));
    if (s.phoneNumber && !s.phoneNumber->isEmpty()) {
        auto phone = text(*s.phoneNumber, box, 9, false, "personPhone");
        phone->setStyleSheet(QStringLiteral("color: #757575;"));
        line->addWidget(phone);
    }
    line->addStretch(1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    return box;
}

QWidget* GamingSessionDetailsPage::_buildCreatedByCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    // The presence of an operator id alone decides the wording, the extra line and the icon. The
    // name comes from effectiveCreatorName() in either case.
    const bool till = s.posOperatorId.has_value();
    const QString name = s.effectiveCreatorName();
    auto box = roundedCard(QStringLiteral("createdByCard"), parent);
    auto row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    auto avatar = new QLabel(box);
    avatar->setObjectName(QStringLiteral("creatorAvatar"));
    showAvatar(avatar, {}, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 44);
    row->addWidget(avatar);
    auto texts = new QVBoxLayout;
    auto label = text(till ? QStringLiteral("Processed By") : QStringLiteral("Created By"), box, 9, false, "creatorLabel");
    label->setStyleSheet(QStringLiteral("color: #757575;"));
    texts->addWidget(label);
    texts->addWidget(text(name, box, 0, true, "creatorName"));
    if (till) {
        auto pos = text(QStringLiteral("POS Operator"), box, 9, false, "posOperatorLine");
        pos->setStyleSheet(QStringLiteral("color: %1;").arg(kPaidGreen.name()));
        texts->addWidget(pos);
    }
    row->addLayout(texts, 1);
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(till ? icons::Glyph::PointOfSale : icons::Glyph::PersonAdd, QColor(0x75, 0x75, 0x75), 24));
    row->addWidget(icon);
    return box;
}

QWidget* GamingSessionDetailsPage::_buildFeeStatusCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    auto box = roundedCard(QStringLiteral("feeStatusCard"), parent);
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(14, 8, 14, 8);
    // One entry per fee, so another fee needs only another line here. The accent colours the icon
    // tile; whether the fee is paid shows in the chip.
    const struct {
        QString label;
        bool paid;
        QColor accent;
    } rows[] = {{translation().greenFees(), s.isGreenFeesPaid, QColor(0x43, 0xA0, 0x47)},
                {translation().rangeFees(), s.isRangeFeesPaid, QColor(0x00, 0x89, 0x7B)},
                {QStringLiteral("Annual Subscription"), s.isAnnualSubPaid, QColor(0x8E, 0x24, 0xAA)}};
    bool first = true;
    for (const auto& r : rows) {
        // The line goes before each row except the first, so three rows get two dividers and none
        // hangs at the edge.
        if (!first) v->addWidget(divider(box));
        first = false;
        auto w = new QWidget(box);
        w->setObjectName(QStringLiteral("feeStatusRow"));
        // The rows share one object name, so these properties are what tells them apart from
        // outside.
        w->setProperty("label", r.label);
        w->setProperty("paid", r.paid);
        auto row = new QHBoxLayout(w);
        row->setContentsMargins(0, 6, 0, 6);
        auto tile = new QLabel(w);
        // An alpha of 30 out of 255 leaves a tint of about 12 percent. HexArgb is needed to keep
        // it, since the plain name drops alpha: 43A047 becomes #1e43a047.
        QColor wash = r.accent;
        wash.setAlpha(30);
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 6px;").arg(wash.name(QColor::HexArgb)));
        tile->setPixmap(icons::pixmap(icons::Glyph::Golf, r.accent, 20));
        row->addWidget(tile);
        row->addWidget(text(r.label, w), 1);
        auto chip = badge(r.paid ? QStringLiteral("\u2713 Paid") : QStringLiteral("\u2717 Not Paid"), r.paid ? kPaidGreen : kRed, w, "feeChip");
        row->addWidget(chip);
        v->addWidget(w);
    }
    return box;
}

// Lists the single amounts and then the total as the record states it; nothing is added up here.
QWidget* GamingSessionDetailsPage::_buildPaymentCard(QWidget* parent) {
    const GamingSessionModel& s = *session_;
    auto box = roundedCard(QStringLiteral("paymentCard"), parent);
    auto v = new QVBoxLayout(box);
    v->setContentsMargins(14, 10, 14, 10);
    const std::pair<QString, std::optional<double>> rows[] = {{translation().greenFees(), s.greenFeesAmount},
                                                              {translation().rangeFees(), s.rangeFeesAmount},
                                                              {QStringLiteral("Annual Subscription"), s.annualSubscriptionAmount}};
    // Missing and zero amounts get no row. With green fees 50, range fees 0 and no subscription
    // amount, the card has one row, the divider and the total.
    for (const auto& [label, amount] : rows)
        if (amount && *amount > 0) v->addWidget(amountRow(label, money(currency_, *amount), box));
    v->addWidget(divider(box));
    v->addWidget(amountRow(QStringLiteral("Total"), money(currency_, s.totalAmount.value_or(0)), box, true));
    return box;
}

QWidget* GamingSessionDetailsPage::_buildActionButtons(QWidget* parent) {
    auto w = new QWidget(parent);
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 8, 0, 0);
    // This local name hides the member function show() for the rest of the method.
    auto show = new QPushButton(icons::icon(icons::Glyph::QrCode, kPaidGreen, 20), QStringLiteral("Show QR"), w);
    show->setObjectName(QStringLiteral("showQrButton"));
    show->setMinimumHeight(46);
    show->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 2px solid %1; border-radius: 10px; background: transparent; font-weight: 600; }").arg(kPaidGreen.name()));
    connect(show, &QPushButton::clicked, this, &GamingSessionDetailsPage::_showQRCode);
    row->addWidget(show, 1);
    print_ = new QPushButton(icons::icon(icons::Glyph::Print, Qt::white, 20), QStringLiteral("Print QR"), w);
    print_->setObjectName(QStringLiteral("printQrButton"));
    print_->setMinimumHeight(46);
    // printing_ belongs to the page and outlives the button, so content rebuilt during a print
    // starts with the button disabled.
    print_->setEnabled(!printing_);
    print_->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; border-radius: 10px; background: %1; font-weight: 600; }"
                                         " QPushButton:disabled { background: #A5D6A7; }").arg(kPaidGreen.name()));
    connect(print_, &QPushButton::clicked, this, &GamingSessionDetailsPage::_printQRCode);
    row->addWidget(print_, 1);
    return w;
}

// Opens the code display page for this session. Without a session or an id the click does nothing,
// as the id is needed for the subtitle, such as "#17".
void GamingSessionDetailsPage::_showQRCode() {
    if (!session_ || !session_->id) return;
    const GamingSessionModel& s = *session_;
    PageArgs args;
    args.insert(QStringLiteral("data"), s.getQRCodeData());
    args.insert(QStringLiteral("title"), s.userName ? *s.userName : QStringLiteral("Guest"));
    args.insert(QStringLiteral("subtitle"), QStringLiteral("#%1").arg(*s.id));
    // These two keys are left out when the record has no value, rather than passed empty, whereas
    // the title falls back to "Guest".
    if (s.profileImage) args.insert(QStringLiteral("profileImage"), *s.profileImage);
    if (s.userName) args.insert(QStringLiteral("name"), *s.userName);
    NavigationService::push(this, PageFactory::create(QString::fromLatin1(pages::kQRCodeDisplayPage), args));
}

void GamingSessionDetailsPage::_printQRCode() {
    // One ticket per press: the button waits for the printer's answer.
    if (!session_ || !session_->id || printing_) return;
    // Set before the printer is called, so that an answer arriving at once still clears the flag
    // last. Set afterwards, it could stay true and block further prints.
    printing_ = true;
    if (print_) print_->setEnabled(false);
    QPointer<GamingSessionDetailsPage> self(this);
    // The service object is a temporary that ends with this statement, so the callback refers only
    // to the guarded page pointer.
    BluetoothService(this, currentBusiness(this))
        .printGamingSessionQR(*session_->id, session_->userName.value_or(QStringLiteral("Guest")), [self](bool ok) {
            if (!self) return;
            self->printing_ = false;
            // Looked up through the page at answer time: a reload may have put a new button here,
            // or none while the page shows loading or an error.
            if (self->print_) self->print_->setEnabled(true);
            // Only a failure is reported; after success the enabled button is the only sign. If
            // the page has been closed, neither happens.
            if (!ok) CommunicationServices::showErrorToast(QStringLiteral("Failed to print QR code"));
        });
}

}  // namespace app
