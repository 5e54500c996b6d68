/*
 * Shows one payment as a column of cards, either handed over by the caller or fetched by id.
 * loadPayment() shows a spinner, asks for the current record and, when the answer comes, sets
 * shown_ or error_ and renders again. render() replaces the whole body, and buildBody() chooses
 * spinner, error, empty text or cards from loading_, error_ and shown_, so these must be set
 * before render() is called. The card builders copy the texts they need into labels and click
 * handlers, so no widget depends on the record after it is built.
 */
#include "payments/ui/payment_details_page.h"
#include "widgets/shared_kit.h"
#include "business/entity_management.h"
#include "auth/ui/shared/auth_ui.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "language/locale_controller.h"
#include "order/models/order_model.h"
#include "payments/models/payment_display.h"
#include "payments/ui/shared/single_payment_history_item.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/text_service.h"
#include "theming/app_theme.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace {
// The open business, whose currency labels a payment that carries none.
std::shared_ptr<const Business> detailsPageBusiness(const QWidget* context) {
    // Without an entity manager there is no business, and the amount is formatted with a null one.
    // The shared_ptr keeps the business alive while the caller uses its raw pointer.
    EntityManagement* e = entitiesOf(context);
    return e ? e->getCurrentBusiness() : nullptr;
}
}  // namespace

namespace {

// Alpha is a fraction from 0 to 1, not a value up to 255: the colour 76, 175, 80 at 0.14 becomes
// rgba(76,175,80,0.14).
QString rgbaOf(const QColor& c, double a) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(a);
}

// A titled card; returns the column for its rows.
QVBoxLayout* detailsCard(QWidget*& card, const QString& name, const QString& title, icons::Glyph glyph,
                         const QColor& iconColor, QWidget* parent) {
    // Two results leave this function: the returned layout, to which the caller adds rows, and the
    // frame in card, which the caller uses as parent of those rows and returns as the finished
    // card.
    auto frame = new QFrame(parent);
    frame->setObjectName(name);
    // The rule selects by object name so that border and background stay on this frame. A rule for
    // QFrame would also reach the labels inside, because QLabel is a QFrame.
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #E6E6E6; border-radius: 14px; }").arg(name));
    auto v = new QVBoxLayout(frame);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(10);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(frame);
    // An invalid colour, as QColor() gives, stands for the brand green.
    icon->setPixmap(icons::pixmap(glyph, iconColor.isValid() ? iconColor : AppTheme::brandGreen(), 20));
    head->addWidget(icon);
    auto t = new QLabel(title, frame);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    head->addWidget(t, 1);
    v->addLayout(head);
    card = frame;
    return v;
}

}  // namespace

PaymentDetailsPage::PaymentDetailsPage(std::optional<PaymentModel> payment, std::optional<QString> paymentId, QWidget* parent)
    : QWidget(parent), given_(std::move(payment)), givenId_(std::move(paymentId)) {
    setObjectName(QStringLiteral("paymentDetailsPage"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options o;
    o.title = QStringLiteral("Payment Details");
    o.showNotifications = true;
    column->addWidget(new BackBar(o, this));
    // The holder takes the height left under the bar, so render() can exchange the body without
    // touching the bar.
    auto holder = new QWidget(this);
    content_ = new QVBoxLayout(holder);
    content_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    // This has to come last: loadPayment() renders at once, and render() adds the body to
    // content_.
    loadPayment();
}

QString PaymentDetailsPage::formatDate(const QDateTime& at) {
    // The locale is fixed, so month names and AM/PM stay English whatever the system language is.
    // With AP in the pattern, hh counts twelve hours: 14:07 reads 02:07 PM.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, QStringLiteral("MMM dd, yyyy \u2022 hh:mm AP"));
}

QString PaymentDetailsPage::creatorName(const PaymentModel& p) {
    // The name from the business user record wins unless it is empty or the placeholder "No name";
    // then the name of the user account is tried. If that fails too, the result is "No name" when
    // a business user record exists and "Unknown" when there is none.
    QString name;
    if (p.creatorBusinessUser) name = p.creatorBusinessUser->name;
    if (name.isEmpty() || name == QLatin1String("No name")) {
        if (p.creator && !p.creator->name.isEmpty()) return p.creator->name;
        return p.creatorBusinessUser ? QStringLiteral("No name") : QStringLiteral("Unknown");
    }
    return name;
}

void PaymentDetailsPage::loadPayment() {
    // Raising loading_ and clearing error_ before the first render brings the spinner back on a
    // repeated load, in place of the last error.
    loading_ = true;
    error_.reset();
    render();
    // Each load takes its own number, and the callback compares it with the latest. If load 1 is
    // still waiting when load 2 starts, the answer to load 1 finds generation_ at 2 and is
    // ignored, so a slow old answer cannot overwrite a newer one.
    const quint64 generation = ++generation_;
    // A payment handed over decides the id; givenId_ counts only when there is no such payment.
    std::optional<QString> id = given_ ? given_->id : givenId_;
    // Without an id there is nothing to ask the server for, so the payment is shown just as it was
    // handed over.
    if (given_ && !given_->id) {
        shown_ = given_;
        loading_ = false;
        return render();
    }
    // Reached when neither a payment nor an id was given. With shown_ and error_ both unset,
    // buildBody() falls through to the "not available" text.
    if (!id) {
        loading_ = false;
        return render();
    }
    // The answer can arrive after the page is destroyed. The QPointer turns null then, where a
    // plain this would dangle.
    QPointer<PaymentDetailsPage> self(this);
    PaymentModel::getThisPayment(
        *id,
        [self, generation](ReadRecord<PaymentModel> fetched) {
            // Closed meanwhile, or a newer load under way: dropped.
            if (!self || generation != self->generation_) return;
            if (fetched.ok()) {
                self->shown_ = std::move(fetched.record);
            } else if (self->given_) {
                // The payment handed over stays; a failed refresh says so.
                self->shown_ = self->given_;
                if (!fetched.notFound()) CommunicationServices::showErrorToast(AnswerReader::refreshFailedText(fetched.error));
            } else {
                // "Not found" only for a 404; any other failure as it is, with Refresh.
                self->error_ = fetched.notFound() ? QStringLiteral("Payment not found") : fetched.error;
            }
            // Cleared for success and failure alike, and before render(), since buildBody() tests
            // loading_ first and would otherwise build the spinner again.
            self->loading_ = false;
            self->render();
        },
        this);
}

void PaymentDetailsPage::render() {
    // The old body is deleted later rather than at once because the click that led here may come
    // from a button inside it, such as Refresh, whose signal is still being delivered. It is
    // hidden first so that it does not stay visible beside the new body until the event loop
    // removes it.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = buildBody();
    content_->addWidget(body_);
}

QWidget* PaymentDetailsPage::buildBody() {
    // Makes a column with one part of stretch above; the callers add two parts below. With 300
    // pixels to spare, 100 go above the content and 200 below, so it sits a little higher than the
    // middle. The layout comes back through v.
    auto centredText = [this](QVBoxLayout*& v) {
        auto w = new QWidget(this);
        v = new QVBoxLayout(w);
        v->addStretch(1);
        return w;
    };
    QVBoxLayout* v = nullptr;
    if (loading_) {
        showing_ = Showing::loading;
        QWidget* w = centredText(v);
        v->addWidget(new CircularSpinner(36, 3, AppTheme::brandGreen(), w), 0, Qt::AlignHCenter);
        v->addStretch(2);
        return w;
    }
    // Tested before shown_, so an error takes the place of a record left from an earlier load.
    if (error_) {
        showing_ = Showing::error;
        QWidget* w = centredText(v);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0x9E, 0x9E, 0x9E), 64));
        icon->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        auto text = new QLabel(*error_, w);
        text->setObjectName(QStringLiteral("paymentError"));
        text->setAlignment(Qt::AlignCenter);
        v->addWidget(text);
        auto again = new QPushButton(icons::icon(icons::Glyph::Refresh, AppTheme::brandGreen(), 18), translation().refresh(), w);
        again->setObjectName(QStringLiteral("paymentRefresh"));
        connect(again, &QPushButton::clicked, this, &PaymentDetailsPage::refresh);
        v->addWidget(again, 0, Qt::AlignHCenter);
        v->addStretch(2);
        return w;
    }
    if (!shown_) {
        showing_ = Showing::empty;
        QWidget* w = centredText(v);
        auto text = new QLabel(QStringLiteral("Payment details not available"), w);
        text->setObjectName(QStringLiteral("paymentEmpty"));
        text->setAlignment(Qt::AlignCenter);
        v->addWidget(text);
        v->addStretch(2);
        return w;
    }
    showing_ = Showing::payment;
    // The reference is used only while the cards are being built. A later load may replace shown_,
    // so a click handler must capture copies and not p.
    const PaymentModel& p = *shown_;
    auto scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("paymentScroll"));
    // The inner widget follows the width of the scroll area, which lets the word-wrapped labels
    // break their lines instead of being cut or scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto col = new QVBoxLayout(inner);
    col->setContentsMargins(16, 16, 16, 32);
    col->setSpacing(16);
    col->addWidget(buildStatusCard(p));
    col->addWidget(buildPaymentInfoCard(p));
    // The conditions here are also preconditions of the builders: buildNotesCard() and
    // buildFailureReasonCard() dereference their text without testing it. A party card needs only
    // one of user, business or admin flag, and an order card needs either the nested order or just
    // its id.
    if (p.creatorBusinessUser || p.creator) col->addWidget(buildCreatorCard(p));
    if (p.senderUser || p.senderBusiness || p.isAdminSender) col->addWidget(buildPartyCard(p, true));
    if (p.recepientUser || p.recepientBusiness || p.isAdminRecepient) col->addWidget(buildPartyCard(p, false));
    if (p.order || p.orderId) col->addWidget(buildOrderCard(p));
    if (p.notes && !p.notes->isEmpty()) col->addWidget(buildNotesCard(p));
    if (p.reasonForFailure && !p.reasonForFailure->isEmpty()) col->addWidget(buildFailureReasonCard(p));
    col->addStretch(1);
    scroll->setWidget(inner);
    QPointer<PaymentDetailsPage> self(this);
    return new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        // finished() is called as soon as refresh() returns, and also when the page is gone, so
        // the indicator is told of the end in either case. It does not mark the arrival of the
        // server's answer.
        if (self) self->refresh();
        finished();
    }, QColor(), this);
}

QWidget* PaymentDetailsPage::buildStatusCard(const PaymentModel& p) {
    // The case supplies icon, label and tone for the card, while the kind read further down
    // decides the sign before the amount and which badges appear.
    const auto c = PaymentDisplay::pageCase(p);
    const auto colors = PaymentToneColors::of(c.tone);
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("paymentStatusCard"));
    card->setStyleSheet(QStringLiteral("#paymentStatusCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(rgbaOf(colors.base, 0.06), rgbaOf(colors.base, 0.25)));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(16, 18, 16, 18);
    v->setSpacing(8);
    using I = PaymentDisplay::Case::Icon;
    const icons::Glyph g = c.icon == I::cart      ? icons::Glyph::Cart
                           : c.icon == I::minus   ? icons::Glyph::Minus
                           : c.icon == I::plus    ? icons::Glyph::Plus
                           : c.icon == I::check   ? icons::Glyph::SuccessCircle
                           : c.icon == I::pending ? icons::Glyph::Hourglass
                           : c.icon == I::cancel  ? icons::Glyph::ErrorCircle
                                                  : icons::Glyph::Help;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(g, colors.base, 40));
    // A fixed square with a corner radius of half its side, 36 of 72, is drawn as a circle.
    icon->setFixedSize(72, 72);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 36px;").arg(rgbaOf(colors.base, 0.14)));
    v->addWidget(icon, 0, Qt::AlignHCenter);
    // Only the label that is exactly "Deposit" has a translation here; other labels are shown as
    // pageCase() gives them.
    const QString label = c.label == QLatin1String("Deposit") ? translation().deposit() : c.label;
    auto title = new QLabel(label, card);
    title->setObjectName(QStringLiteral("paymentStatusLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 16px;").arg(colors.base.name()));
    v->addWidget(title);
    const auto kind = PaymentDisplay::pageKind(p);
    // A payment without an amount gets no amount line, so a missing value is not mistaken for
    // zero.
    if (p.amount) {
        auto amount = new QLabel(card);
        amount->setObjectName(QStringLiteral("paymentStatusAmount"));
        amount->setAlignment(Qt::AlignCenter);
        amount->setTextFormat(Qt::RichText);
        // The label is rich text, so sign and amount are escaped; a "<" or "&" in them would
        // otherwise be read as markup. The three values go into one arg() call, which fills the
        // places in a single pass, so a "%1" inside a value is not replaced in turn.
        amount->setText(QStringLiteral("<span style='font-size:16px; color:%1'>%2</span><span style='font-size:28px; font-weight:bold; color:%1'>%3</span>")
                            .arg(colors.base.name(), PaymentDisplay::sign(kind).toHtmlEscaped(),
                                 PaymentDisplay::formatAmount(p, detailsPageBusiness(this).get()).toHtmlEscaped()));
        // Keeps sign and amount without the markup, since text() on this label returns the HTML.
        amount->setProperty("plainText", PaymentDisplay::sign(kind) + PaymentDisplay::formatAmount(p, detailsPageBusiness(this).get()));
        v->addWidget(amount);
    }
    auto badges = new QHBoxLayout;
    badges->addStretch(1);
    QStringList names;
    // Adds one label and records its text in names, so the order of the calls below is the order
    // both on screen and in the "badges" property.
    auto badge = [&](const QString& text, PaymentDisplay::Tone tone, icons::Glyph glyph) {
        const auto bc = PaymentToneColors::of(tone);
        auto b = new QLabel(card);
        b->setObjectName(QStringLiteral("paymentBadge"));
        b->setText(text);
        b->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; color: %3; border-radius: 10px; padding: 2px 10px; font-size: 11px; font-weight: 600;")
                             .arg(bc.faint.name(), rgbaOf(bc.base, 0.35), bc.dark.name()));
        Q_UNUSED(glyph);
        badges->addWidget(b);
        names << text;
    };
    // An order payment suppresses the deposit and deduction badges, while the wallet badge is
    // independent. An order payment that is flagged as a deposit and paid from the entity wallet
    // shows ORDER PAYMENT and BUSINESS WALLET, but not DEPOSIT.
    if (kind == PaymentDisplay::Kind::orderPayment) badge(QStringLiteral("ORDER PAYMENT"), PaymentDisplay::Tone::blue, icons::Glyph::Cart);
    if (p.isDeposit && kind != PaymentDisplay::Kind::orderPayment) badge(QStringLiteral("DEPOSIT"), PaymentDisplay::Tone::green, icons::Glyph::ArrowDown);
    if (p.isDeduction && kind != PaymentDisplay::Kind::orderPayment) badge(QStringLiteral("DEDUCTION"), PaymentDisplay::Tone::red, icons::Glyph::Minus);
    if (p.isEntityWalletPayment) badge(QStringLiteral("BUSINESS WALLET"), PaymentDisplay::Tone::purple, icons::Glyph::Wallet);
    badges->addStretch(1);
    card->setProperty("badges", names);
    v->addLayout(badges);
    return card;
}

QWidget* PaymentDetailsPage::buildPaymentInfoCard(const PaymentModel& p) {
    QWidget* card = nullptr;
    auto v = detailsCard(card, QStringLiteral("paymentInfoCard"), QStringLiteral("Payment Information"), icons::Glyph::Receipt, QColor(), this);
    QPointer<PaymentDetailsPage> self(this);
    // Builds one line with a small label over its value and, if copyable, a copy button. The label
    // and value are also set as properties on the row, where they can be read without searching
    // its child widgets.
    auto row = [&](icons::Glyph glyph, const QString& label, const QString& value, bool copyable) {
        auto r = new QWidget(card);
        r->setObjectName(QStringLiteral("infoRow"));
        r->setProperty("label", label);
        r->setProperty("value", value);
        auto h = new QHBoxLayout(r);
        h->setContentsMargins(0, 0, 0, 0);
        auto icon = new QLabel(r);
        icon->setPixmap(icons::pixmap(glyph, QColor(0x75, 0x75, 0x75), 18));
        h->addWidget(icon, 0, Qt::AlignTop);
        auto texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto l = new QLabel(label, r);
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
        texts->addWidget(l);
        auto val = new QLabel(value, r);
        val->setWordWrap(true);
        val->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(val);
        h->addLayout(texts, 1);
        if (copyable) {
            auto copy = new QToolButton(r);
            copy->setObjectName(QStringLiteral("copyButton"));
            copy->setAutoRaise(true);
            copy->setIcon(icons::icon(icons::Glyph::Document, AppTheme::brandGreen(), 18));
            copy->setToolTip(QStringLiteral("Copy"));
            // The value and label are captured by copy because the parameters are references that
            // end with this call, long before a click. With r as context, the connection goes away
            // together with the row.
            connect(copy, &QToolButton::clicked, r, [self, value, label] {
                if (self) self->copyToClipboard(value, label);
            });
            h->addWidget(copy);
        }
        v->addWidget(r);
    };
    // A row appears only when its field is present, and the reference and the reason must also be
    // non-empty. A method without a name still gets its row, with "Unknown" as the value.
    if (p.paymentReference && !p.paymentReference->isEmpty()) row(icons::Glyph::Document, QStringLiteral("Payment Ref"), *p.paymentReference, true);
    if (p.paymentMethod) row(icons::Glyph::Payments, translation().paymentMethod(), p.paymentMethod->name.value_or(QStringLiteral("Unknown")), false);
    if (p.currency) row(icons::Glyph::Currency, translation().currency(), TextService::withAside(p.currency->name, p.currency->symbol), false);
    // Copying this row gives the formatted text as displayed, not the underlying time value.
    if (p.createdAt) row(icons::Glyph::Clock, translation().date(), formatDate(*p.createdAt), true);
    if (p.reason && !p.reason->isEmpty()) row(icons::Glyph::Info, translation().reason(), *p.reason, false);
    return card;
}

QWidget* PaymentDetailsPage::buildUserRow(const QString& name, const QString& sub, const std::optional<QString>& image,
                                          std::optional<int64_t> userId, QWidget* parent) {
    QPointer<PaymentDetailsPage> self(this);
    // Stays empty without a user id. The same emptiness later sets "tappable" to false and leaves
    // out the arrow, so the row does not look as if it opened something.
    std::function<void()> tap;
    if (userId)
        tap = [self, id = *userId] {
            if (self) NavigationService::push(self, PageFactory::create(pages::kNewUserDetailsPage, {{"title", QStringLiteral("Person")}, {"userId", qlonglong(id)}}));
        };
    auto r = new TapFrame(tap, parent);
    r->setObjectName(QStringLiteral("personRow"));
    r->setProperty("name", name);
    r->setProperty("tappable", bool(tap));
    auto h = new QHBoxLayout(r);
    h->setContentsMargins(0, 0, 0, 0);
    auto avatar = new QLabel(r);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.15); color: #00801F; border-radius: 20px; font-weight: bold;"));
    // The picture is the first letter in upper case, so "shop" gives "S"; an empty name gives a
    // question mark rather than a blank circle.
    avatar->setText(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());
    Q_UNUSED(image);  // pictures by link arrive through the image cache elsewhere; the initial stands in
    h->addWidget(avatar);
    auto texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto n = new QLabel(name, r);
    QFont f = n->font();
    f.setWeight(QFont::DemiBold);
    n->setFont(f);
    texts->addWidget(n);
    // An empty second line is left out altogether, so the name is not pushed up by a blank label.
    if (!sub.isEmpty()) {
        auto s = new QLabel(sub, r);
        s->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(s);
    }
    h->addLayout(texts, 1);
    if (tap) {
        auto arrow = new QLabel(r);
        arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 16));
        h->addWidget(arrow);
    }
    return r;
}

QWidget* PaymentDetailsPage::buildCreatorCard(const PaymentModel& p) {
    QWidget* card = nullptr;
    auto v = detailsCard(card, QStringLiteral("creatorCard"), QStringLiteral("Created By"), icons::Glyph::Person, QColor(0x3F, 0x51, 0xB5), this);
    // The role hangs on a chain of optional links: the business user, its role and the role's
    // name. If one of them is missing the text is empty, and buildUserRow() then omits the line.
    const QString role = p.creatorBusinessUser && p.creatorBusinessUser->role ? p.creatorBusinessUser->role->name.value_or(QString()) : QString();
    // The name may come from the business user record, but the link needs the user account:
    // without p.creator the row has no id and cannot be tapped.
    v->addWidget(buildUserRow(creatorName(p), role, p.creator ? p.creator->profileImage : std::nullopt,
                              p.creator ? std::optional<int64_t>(p.creator->id) : std::nullopt, card));
    return card;
}

QWidget* PaymentDetailsPage::buildPartyCard(const PaymentModel& p, bool sender) {
    QWidget* card = nullptr;
    auto v = detailsCard(card, sender ? QStringLiteral("senderCard") : QStringLiteral("recipientCard"),
                         sender ? QStringLiteral("Sender") : QStringLiteral("Recipient"),
                         sender ? icons::Glyph::ArrowUp : icons::Glyph::ArrowDown,
                         sender ? QColor(0xFF, 0x98, 0x00) : QColor(0x4C, 0xAF, 0x50), this);
    // One builder serves both sides; the flag picks the fields, title, arrow and colour. User,
    // business and admin rows are not exclusive, so a side that has both a user and a business
    // shows both.
    const auto& user = sender ? p.senderUser : p.recepientUser;
    const auto& business = sender ? p.senderBusiness : p.recepientBusiness;
    if (user) v->addWidget(buildUserRow(user->name, user->phoneNumber.value_or(QString()), user->profileImage, user->id, card));
    // A row for facts that lead nowhere: it has neither a tap action nor a copy button.
    auto plain = [&](icons::Glyph g, const QString& label, const QString& value) {
        auto r = new QWidget(card);
        r->setObjectName(QStringLiteral("infoRow"));
        r->setProperty("label", label);
        r->setProperty("value", value);
        auto h = new QHBoxLayout(r);
        h->setContentsMargins(0, 0, 0, 0);
        auto icon = new QLabel(r);
        icon->setPixmap(icons::pixmap(g, QColor(0x75, 0x75, 0x75), 18));
        h->addWidget(icon);
        auto texts = new QVBoxLayout;
        auto l = new QLabel(label, r);
        l->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
        texts->addWidget(l);
        texts->addWidget(new QLabel(value, r));
        h->addLayout(texts, 1);
        v->addWidget(r);
    };
    // An absent name and an empty one are treated alike. The dereference in the last branch is
    // reached only with a non-empty name, so the optional is known to hold a value there.
    if (business) plain(icons::Glyph::Business, QStringLiteral("Business"), business->name.value_or(QString()).isEmpty() ? QStringLiteral("Unknown Business") : *business->name);
    if (sender && p.isAdminSender) plain(icons::Glyph::Shield, QStringLiteral("Type"), QStringLiteral("Admin Sender"));
    if (!sender && p.isAdminRecepient) plain(icons::Glyph::Shield, QStringLiteral("Type"), QStringLiteral("Admin Recipient"));
    return card;
}

QWidget* PaymentDetailsPage::buildOrderCard(const PaymentModel& p) {
    QPointer<PaymentDetailsPage> self(this);
    // The payment's own orderId takes precedence; the id of the nested order is the fallback,
    // turned into text. With no orderId and a nested id of 57, the page is opened with "57". If
    // both are missing, target is empty and the card gets no tap action.
    const std::optional<QString> target = p.orderId ? p.orderId
                                          : (p.order && p.order->id) ? std::optional<QString>(QString::number(*p.order->id))
                                                                     : std::nullopt;
    std::function<void()> tap;
    if (target)
        tap = [self, id = *target] {
            if (self) NavigationService::push(self, PageFactory::create(pages::kOrderDetailsPage, {{"title", QStringLiteral("Order")}, {"orderId", id}}));
        };
    auto card = new TapFrame(tap, this);
    card->setObjectName(QStringLiteral("orderCard"));
    card->setStyleSheet(QStringLiteral("#orderCard { background: white; border: 1px solid #E6E6E6; border-radius: 14px; }"));
    auto h = new QHBoxLayout(card);
    h->setContentsMargins(16, 12, 16, 12);
    auto tile = new QLabel(card);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(icons::Glyph::Receipt, AppTheme::brandGreen(), 22));
    tile->setStyleSheet(QStringLiteral("background: rgba(0,173,48,0.12); border-radius: 10px;"));
    h->addWidget(tile);
    auto texts = new QVBoxLayout;
    auto small = new QLabel(QStringLiteral("Associated Order"), card);
    small->setStyleSheet(QStringLiteral("color: #757575; font-size: 11px;"));
    texts->addWidget(small);
    // The title prefers the readable order number and falls back to orderId: a number "A17" gives
    // "Order #A17", while a payment that carries only the id "57" gives "Order #57".
    const QString number = p.order && p.order->orderNumber ? *p.order->orderNumber : p.orderId.value_or(QString());
    auto title = new QLabel(QStringLiteral("Order #") + number, card);
    title->setObjectName(QStringLiteral("orderCardTitle"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    texts->addWidget(title);
    // The status is known only through the nested order, so a payment with just an orderId shows
    // no chip. The tone is looked up from the status as received; upper case is for display only.
    if (p.order && p.order->status) {
        const auto c = PaymentToneColors::of(PaymentDisplay::orderStatusTone(*p.order->status));
        auto chip = new QLabel(p.order->status->toUpper(), card);
        chip->setObjectName(QStringLiteral("orderStatusChip"));
        chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 8px; font-size: 11px; font-weight: 600;")
                                .arg(c.faint.name(), c.dark.name()));
        texts->addWidget(chip, 0, Qt::AlignLeft);
    }
    h->addLayout(texts, 1);
    auto arrow = new QLabel(card);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 16));
    h->addWidget(arrow);
    return card;
}

QWidget* PaymentDetailsPage::buildNotesCard(const PaymentModel& p) {
    QWidget* card = nullptr;
    auto v = detailsCard(card, QStringLiteral("notesCard"), translation().notes(), icons::Glyph::Document, QColor(0x21, 0x96, 0xF3), this);
    auto h = new QHBoxLayout;
    auto text = new QLabel(*p.notes, card);
    text->setWordWrap(true);
    h->addWidget(text, 1);
    auto copy = new QToolButton(card);
    copy->setObjectName(QStringLiteral("copyNotes"));
    copy->setAutoRaise(true);
    copy->setIcon(icons::icon(icons::Glyph::Document, AppTheme::brandGreen(), 18));
    QPointer<PaymentDetailsPage> self(this);
    // A copy of the text for the click handler, as shown_ may hold another record, or none of
    // these notes, by the time of the click.
    const QString notes = *p.notes;
    connect(copy, &QToolButton::clicked, card, [self, notes] {
        if (self) self->copyToClipboard(notes, translation().notes());
    });
    h->addWidget(copy);
    v->addLayout(h);
    return card;
}

QWidget* PaymentDetailsPage::buildFailureReasonCard(const PaymentModel& p) {
    // Built by hand because detailsCard() fixes a white background and grey border, while this
    // card is red throughout. The caller has already checked that the reason is present and not
    // empty.
    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("failureCard"));
    card->setStyleSheet(QStringLiteral("#failureCard { background: #FFEBEE; border: 1px solid #FFCDD2; border-radius: 14px; }"));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(16, 12, 16, 12);
    auto head = new QHBoxLayout;
    auto icon = new QLabel(card);
    icon->setPixmap(icons::pixmap(icons::Glyph::ErrorOutline, QColor(0xC6, 0x28, 0x28), 20));
    head->addWidget(icon);
    auto t = new QLabel(QStringLiteral("Reason for Failure"), card);
    t->setStyleSheet(QStringLiteral("color: #B71C1C; font-weight: bold;"));
    head->addWidget(t, 1);
    v->addLayout(head);
    auto text = new QLabel(*p.reasonForFailure, card);
    text->setWordWrap(true);
    v->addWidget(text);
    return card;
}

// Shared by the info rows and the notes card. The label opens the message, as in "Payment Ref
// copied to clipboard", so it should read as the name of the copied field.
void PaymentDetailsPage::copyToClipboard(const QString& value, const QString& label) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(value);
    CommunicationServices::showSuccessToast(label + QStringLiteral(" copied to clipboard"));
}

}  // namespace app
