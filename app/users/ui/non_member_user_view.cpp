/*
 * Shows a person who does not belong to the current business, with an offer to add them, and
 * supplies the session and payment tabs used by the member view. The non-member view loads the
 * account itself, keeps the JSON in data_ and builds its page from it through field(), or shows a
 * failure whose retry calls load() again. Adding opens one of two forms by business type; a true
 * result calls reload_, so the owner can ask for the person again. The session tab configures a
 * paged list and refreshes it through a shared listener; the payment tab wraps an unfiltered
 * history.
 */
#include "users/ui/non_member_user_view.h"
#include "widgets/shared_kit.h"

#include "business/business.h"
#include "business/business_type.h"
#include "business_user/business_user.h"
#include "gaming_session/models/gaming_session_model.h"
#include "gaming_session/ui/shared/single_gaming_session_widget.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/scroll_controller.h"
#include "payments/ui/shared/single_payment_history_view.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"
#include "users/rules/person_page_rules.h"
#include "users/ui/user_pages.h"
#include "widgets/avatar.h"
#include "widgets/circular_spinner.h"
#include "widgets/custom_sliver_app_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/screen_context.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

using Json = nlohmann::ordered_json;

NonMemberUserView::NonMemberUserView(int64_t userId, std::function<void()> reload, QWidget* parent)
    : QWidget(parent), userId_(userId), reload_(std::move(reload)), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("nonMemberUserView"));
    auto loadingPage = new QWidget(this);
    auto l = new QVBoxLayout(loadingPage);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new CustomSliverAppBar(QStringLiteral("User Details"), {}, loadingPage));
    l->addStretch(1);
    l->addWidget(new LoadingWidget(loadingPage), 0, Qt::AlignCenter);
    l->addStretch(1);
    // Has to be the first page added: load() returns to it by index 0, and the failure and account
    // pages are appended after it.
    stack_->addWidget(loadingPage);
    load();
}

// Runs from the constructor and again from the failure page's retry, each time going back to the
// loading page first.
void NonMemberUserView::load() {
    loading_ = true;
    stack_->setCurrentIndex(0);
    QPointer<NonMemberUserView> self(this);
    ApiService(this).get(QStringLiteral("users/%1").arg(userId_), [self](const ApiResponse& r) {
        if (!self) return;
        // Cleared for both outcomes before the page is made. loaded() is emitted after that, so
        // whoever listens finds the final page in place.
        self->loading_ = false;
        // A failed read is shown with Retry, never as an unknown person.
        const AnswerReader account = AnswerReader::record(r);
        if (!account.ok()) {
            self->showFailure(account.errorText());
        } else {
            self->data_ = std::make_shared<const Json>(account.value());
            self->build();
        }
        Q_EMIT self->loaded();
    });
}

void NonMemberUserView::showFailure(const QString& text) {
    auto page = new QWidget(this);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CustomSliverAppBar(QStringLiteral("User Details"), {}, page));
    // The retry action is stored in the error view and may be called much later, so it holds a
    // guarded pointer and not this.
    QPointer<NonMemberUserView> self(this);
    column->addWidget(errorView(text, [self] { if (self) self->load(); }, page), 1);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

// Gives a value only for a JSON string; a missing key, null or a number all become nullopt. An
// empty string is still returned: {"name": ""} gives an empty text, {"name": null} gives nullopt.
// Callers that want no blanks test for them.
std::optional<QString> NonMemberUserView::field(const char* key) const {
    if (!data_) return std::nullopt;
    const auto it = data_->find(key);
    if (it == data_->end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The fallback covers a missing name but not an empty one, which passes through as it is.
QString NonMemberUserView::shownName() const { return field("name").value_or(QStringLiteral("Unknown User")); }

void NonMemberUserView::build() {
    auto page = new QWidget(this);
    auto outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CustomSliverAppBar(QStringLiteral("User Details"), {}, page));
    auto scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands it to the scroll area. Its layout is
    // installed before that call, as QScrollArea requires for the content to show.
    auto content = new QWidget;
    auto column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    const QString name = shownName();
    auto avatar = new QLabel(content);
    avatar->setObjectName(QStringLiteral("nonMemberAvatar"));
    std::vector<ImageSource> pictures;
    // An empty address counts as no picture, which leaves the list empty.
    if (const auto img = field("profile_image"); img && !img->isEmpty()) pictures.push_back(UIServices::getImageProvider(*img));
    // The letter is the first of the shown name in upper case: "ada" gives "A", a missing name
    // gives "U" from the fallback text, and an empty name gives "?".
    showAvatar(avatar, pictures, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), 120);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto title = new QLabel(name, content);
    title->setObjectName(QStringLiteral("nonMemberName"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700;"));
    column->addWidget(title);
    if (const auto user = field("username"); user && !user->isEmpty()) {
        auto u = new QLabel(QStringLiteral("@") + *user, content);
        u->setAlignment(Qt::AlignCenter);
        u->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(u);
    }
    const auto business = currentBusiness(this);
    // Tests the business, then its name, then for blank text, so the notice and the add button
    // always have something to print.
    const QString businessName = business && business->name && !business->name->isEmpty() ? *business->name : QStringLiteral("this business");
    auto notice = new QLabel(QStringLiteral("\u2139  Not a member of ") + businessName, content);
    notice->setObjectName(QStringLiteral("notMemberNotice"));
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("background: #FFF3E0; color: #E65100; border: 1px solid #FFB74D; border-radius: 10px; padding: 10px;"));
    column->addWidget(notice);

    auto email = field("email");
    // A placeholder address is treated like a missing one, so it is not displayed as a real
    // contact.
    if (email && (email->isEmpty() || person_page::isPlaceholderEmail(*email))) email.reset();
    auto phone = field("phone_number");
    if (phone && phone->isEmpty()) phone.reset();
    // With neither email nor phone left, the whole card is omitted instead of showing a bare
    // heading.
    if (email || phone) {
        auto card = roundedCard(QStringLiteral("nonMemberContact"), content);
        auto c = new QVBoxLayout(card);
        auto head = new QLabel(QStringLiteral("Contact Information"), card);
        head->setStyleSheet(QStringLiteral("font-weight: 700;"));
        c->addWidget(head);
        if (email) c->addWidget(new QLabel(QStringLiteral("\u2709  ") + *email, card));
        if (phone) c->addWidget(new QLabel(QStringLiteral("\u260E  ") + *phone, card));
        column->addWidget(card);
    }
    // Both a current member and the right are required. Otherwise the refusal notice takes the
    // button's place, so the page tells why nothing can be added.
    const auto member = currentMember(this);
    // Adding people needs the right of whoever acts here.
    if (member && actingRights(this).hasPermission(QStringLiteral("can_create_members"))) {
        add_ = new QPushButton(icons::icon(icons::Glyph::PersonAdd, Qt::white, 20),
                               QStringLiteral("Add ") + person_page::firstWord(name) + QStringLiteral(" to ") + businessName, content);
        add_->setObjectName(QStringLiteral("addNonMemberButton"));
        add_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border: none; border-radius: 10px; padding: 12px; font-weight: 700; }"));
        connect(add_, &QPushButton::clicked, this, &NonMemberUserView::addPerson);
        column->addWidget(add_);
    } else {
        auto refused = new QLabel(QStringLiteral("\U0001F512  ") + translation().notPermittedToAddMembers(), content);
        refused->setObjectName(QStringLiteral("notPermittedNotice"));
        refused->setStyleSheet(QStringLiteral("background: #FFEBEE; color: #C62828; border: 1px solid #EF9A9A; border-radius: 10px; padding: 10px;"));
        column->addWidget(refused);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
}

// Opens the form that fits the business and hands it what the account holds. The values come from
// field(), not shownName(), so the "Unknown User" fallback never ends up in a form.
void NonMemberUserView::addPerson() {
    const auto business = currentBusiness(this);
    // Compared in lower case, so "Sports" matches as well. A missing business, type or slug counts
    // as not sports and leads to the general form.
    const bool sports = business && business->mainBusinessType &&
                        business->mainBusinessType->slug.value_or(QString()).toLower() == QStringLiteral("sports");
    PageArgs args;
    args.insert(QStringLiteral("userId"), qlonglong(userId_));
    // Copies one account field into the arguments. When the field is absent, the flag decides
    // between an empty string and no argument: without "username" the sports form gets userName as
    // "", without "email" it gets no email argument at all.
    const auto put = [&](const char* arg, const char* key, bool emptyWhenAbsent) {
        const auto v = field(key);
        if (v) args.insert(QString::fromLatin1(arg), *v);
        else if (emptyWhenAbsent) args.insert(QString::fromLatin1(arg), QString());
    };
    QWidget* page = nullptr;
    if (sports) {
        args.insert(QStringLiteral("title"), QStringLiteral("Membership Payment"));
        // Name and user name are passed in any case on this path, while the remaining fields
        // appear only if the account has them.
        put("name", "name", true);
        put("userName", "username", true);
        put("profileImage", "profile_image", false);
        put("email", "email", false);
        put("phoneNumber", "phone_number", false);
        page = PageFactory::create(pages::kAddMemberPaymentFlow, args);
    } else {
        args.insert(QStringLiteral("title"), QStringLiteral("Add Person"));
        put("name", "name", false);
        put("email", "email", false);
        put("phoneNumber", "phone_number", false);
        put("profileImage", "profile_image", false);
        // Gender goes to this form alone, just as the user name goes to the payment flow alone.
        put("gender", "gender", false);
        page = PageFactory::create(pages::kAddNewBusinessUserView, args);
    }
    QPointer<NonMemberUserView> self(this);
    NavigationService::push(this, page, [self](const QVariant& result) {
        // On NewUserDetailsPage reload_ repeats the member request. Once the person is found as a
        // member, that page shows the member view and deletes this one. A form closed without a
        // value converts to false and changes nothing.
        if (self && result.toBool() && self->reload_) self->reload_();
    });
}

// ---------------------------------------------------------------- sessions

Json CustomerGamingSessionsTab::requestParams(std::optional<int64_t> businessId, int64_t userId, bool initiated) {
    // Ids are sent as text, and the flag picks the key that carries the person. Business 7, user
    // 42 and initiated true give {"business_id": "7", "created_by_user_id": "42"}; with initiated
    // false the second key is user_id. Without a business the first value is null.
    Json p = Json::object();
    p["business_id"] = businessId ? Json(std::to_string(*businessId)) : Json();
    p[initiated ? "created_by_user_id" : "user_id"] = std::to_string(userId);
    return p;
}

CustomerGamingSessionsTab::CustomerGamingSessionsTab(int64_t userId, bool initiated, QWidget* parent)
    : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)), scroll_(new ScrollController(this)) {
    setObjectName(QStringLiteral("customerGamingSessionsTab"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The options carry the listener and the scroll controller, so both are created in the
    // initializer list, before the list that receives them.
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("gaming_sessions"));
    o.httpMethod = HttpMethod::get;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(requestParams(currentBusinessId(parent ? parent : this), userId, initiated));
    o.perPage = 16;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh_};
    o.scrollController = scroll_;
    o.emptyText = QStringLiteral("No data found");
    o.initialLoader = [] {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        v->addWidget(new CircularSpinner(32, 3, AppTheme::brandGreen(), w), 0, Qt::AlignHCenter);
        v->addStretch(2);
        return w;
    };
    // Captures the flag by value, because the list may call this after the constructor has
    // returned.
    o.emptyView = [initiated] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("sessionsEmpty"));
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::Golf, QColor(0xBD, 0xBD, 0xBD), 64));
        icon->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        auto t = new QLabel(initiated ? QStringLiteral("No sessions initiated") : QStringLiteral("No gaming sessions"), w);
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
        v->addWidget(t);
        auto s = new QLabel(initiated ? QStringLiteral("This user has not initiated any sessions")
                                      : QStringLiteral("This user has no gaming session history"), w);
        s->setAlignment(Qt::AlignCenter);
        s->setStyleSheet(QStringLiteral("color: #757575;"));
        v->addWidget(s);
        v->addStretch(2);
        return w;
    };
    // An unreadable session keeps its place and says so.
    o.itemBuilder = [](const PagedItems& items, int index) -> QWidget* {
        // Filled by fromJson when the item cannot be read, and then shown in the row. A row is
        // returned either way, so row positions keep matching the item indexes.
        QString why;
        auto s = GamingSessionModel::fromJson(items.at(index), &why);
        if (!s) return SingleGamingSessionWidget::unreadableRow(why);
        return new SingleGamingSessionWidget(std::make_shared<const GamingSessionModel>(std::move(*s)), false);
    };
    list_ = new PaginateLaravel(o);
    list_->setObjectName(QStringLiteral("gamingSessionsList"));
    // Makes the controller live as long as the list that uses it. As a child of the list it is
    // deleted after the list's own destructor has run.
    scroll_->setParent(list_);
    QPointer<CustomerGamingSessionsTab> self(this);
    // finished() is called right after the refresh is requested, and also when the tab is already
    // gone, so the indicator is never left waiting.
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->refresh();
        finished();
    }), 1);
}

// Does not call the list directly: it sets the flag on the listener that was handed over in the
// options.
void CustomerGamingSessionsTab::refresh() { refresh_->setRefreshed(true); }

// ---------------------------------------------------------------- payments

CustomerPaymentHistory::CustomerPaymentHistory(std::shared_ptr<const BusinessUser> member, int64_t userId, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("customerPaymentHistory"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Same precedence as in buildTab: the record's user id first, the given id when there is no
    // member or the record has none.
    const int64_t uid = member && member->userId ? *member->userId : userId;
    // No filter is passed, so nothing is narrowed down here, unlike the deposits and reductions
    // tabs, which use the same view with one.
    column->addWidget(new SinglePaymentHistoryView(uid, currentBusinessId(parent ? parent : this), std::nullopt, nullptr), 1);
}

}  // namespace app
