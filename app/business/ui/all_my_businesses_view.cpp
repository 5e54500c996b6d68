/*
 * Shows a signed-in user's businesses, or the screen that fits when there is no plain list to
 * show. AllMyBusinessesView guards on sign-in and handles the back key; AllMyBusinessesContent
 * loads the memberships and swaps one screen at a time into a stack. A load shows the spinner,
 * asks for the memberships, and showResult then picks the update demand, an error, the empty page,
 * a direct way into a sole business, or the list. The list groups businesses under their parent,
 * and its cards are remembered so that a change of current business updates their marks without a
 * rebuild.
 */
#include "all_my_businesses_view.h"
#include "notifications/services/push_notification_service.h"

#include "auth/ui/login_page.h"
#include "auth/ui/only_when_logged_in.h"
#include "business/business.h"
#include "business/memberships/business_memberships.h"
#include "business/entity_management.h"
#include "business/ui/business_opener.h"
#include "business/ui/shared/single_business.h"
#include "business/ui/single_business_pos_auto_navigator.h"
#include "constants/app_constants.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "language/retranslatable.h"
#include "services_and_utils/ui/my_app.h"
#include "onboarding/ui/shared/mandatory_update_view.h"
#include "onboarding/services/version_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "qr/ui/quick_identity_qr_dialog.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "users/user_role.h"
#include "wallet/models/wallet.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/palette.h"
#include "widgets/new_footer_widget.h"
#include "widgets/proceed_button.h"
#include "widgets/thumbnail.h"
#include "theming/widget_colors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace app {
namespace all_my_businesses_impl {

// A replaceable time source shared by the whole process. While it is empty, nowMs reads the system
// clock.
std::function<qint64()>& clock() {
    static std::function<qint64()> c;
    return c;
}
// What the second back press runs. While it is empty, the application itself is told to quit.
std::function<void()>& quitHandler() {
    static std::function<void()> q;
    return q;
}
// Length of the list's fade-in in milliseconds; 0 shows the list at once.
int& entrance() {
    static int ms = 800;
    return ms;
}

qint64 nowMs() { return clock() ? clock()() : QDateTime::currentMSecsSinceEpoch(); }

// A label whose text comes from the language table and follows a change.
class TableLabel : public QLabel, public Retranslatable {
public:
    // Keeps the function and not its result, so that retranslate can ask again after a language
    // change. The text is shown as plain text, so signs such as < in it are not read as markup.
    TableLabel(std::function<QString()> text, QWidget* parent) : QLabel(parent), text_(std::move(text)) {
        setTextFormat(Qt::PlainText);
        retranslate();
    }
    void retranslate() override { setText(text_()); }

private:
    std::function<QString()> text_;
};

// A proceed button whose label comes from the table.
class TableButton : public ProceedButton, public Retranslatable {
public:
    TableButton(std::function<QString()> text, ProceedButton::Options o, QWidget* parent)
        : ProceedButton(std::move(o), parent), text_(std::move(text)) {
        // The label comes from the function, so a label given in the options is replaced here.
        retranslate();
    }
    void retranslate() override { setLabel(text_()); }

private:
    std::function<QString()> text_;
};

QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(glyph, color, size));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Works on a copy of the font; the caller has to set the result on its widget.
QFont scaled(QFont f, qreal points, bool bold) {
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The franchise panel: a header that opens and closes it over its cards.
class FranchiseGroup : public QWidget {
public:
    // The caller fills headerRow and bodyColumn after construction, and remember is told of later
    // openings and closings. It may be empty.
    FranchiseGroup(const QString& key, bool open, std::function<void(bool)> remember, QWidget* parent)
        : QWidget(parent), remember_(std::move(remember)) {
        setObjectName(key);
        auto column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        header = new QPushButton(this);
        header->setObjectName(QStringLiteral("franchiseHeader"));
        header->setCursor(Qt::PointingHandCursor);
        header->setFlat(true);
        header->setMinimumHeight(64);
        headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(8, 8, 8, 8);
        column->addWidget(header);
        body = new QWidget(this);
        bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(12, 0, 0, 0);
        bodyColumn->setSpacing(12);
        column->addWidget(body);
        chevron = new QLabel(header);
        // isVisibleTo asks whether the body would show if the group did, so the answer does not
        // depend on the group being on screen at that moment.
        QObject::connect(header, &QPushButton::clicked, this, [this] { setOpen(!body->isVisibleTo(this)); });
        // Not stored: the starting state came from the caller, and only a later change is worth
        // remembering. It must run after body and chevron exist.
        setOpen(open, false);
    }
    // Call this once the picture and texts are in the row. The chevron is made early, because
    // setOpen draws on it, but it has to be added last to stand at the right end.
    void finishHeader() { headerRow->addWidget(chevron); }
    void setOpen(bool open, bool store = true) {
        body->setVisible(open);
        chevron->setPixmap(icons::pixmap(open ? icons::Glyph::Minus : icons::Glyph::Plus, widgets::disabledGrey(), 18));
        if (store && remember_) remember_(open);
    }
    // Reads the body's own hidden flag, so it is right even while the page is not shown.
    bool isOpen() const { return !body->isHidden(); }

    QPushButton* header;
    QHBoxLayout* headerRow;
    QWidget* body;
    QVBoxLayout* bodyColumn;
    QLabel* chevron;

private:
    std::function<void(bool)> remember_;
};

}  // namespace all_my_businesses_impl

namespace ambi = all_my_businesses_impl;

// ---------------------------------------------------------------- content

AllMyBusinessesContent::AllMyBusinessesContent(const QString& userId, QWidget* parent)
    : QWidget(parent), userId_(userId) {
    setObjectName(QStringLiteral("allMyBusinessesContent"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    opener_ = new BusinessOpener(this);
    const DesktopMode mode = DesktopModeService::instance().getMode();
    // Read once, so a change of mode shows only in newly made content. On a terminal the list
    // leaves out the add, QR, settings and wallet buttons.
    terminal_ = mode == DesktopMode::pos || mode == DesktopMode::kiosk;
    if (MyApp* root = MyApp::of(this))
        connect(root->holder<EntityManagement>(), &EntityManagement::changed, this, [this] { refreshSelection(); });
    // Comes last because loading puts a screen into the stack straight away.
    load();
}

void AllMyBusinessesContent::reload() { load(); }

void AllMyBusinessesContent::load() {
    ++loads_;
    // Numbers the load so that a late answer can be told apart. If reload is called while load 1
    // is waiting, generation_ becomes 2, and the answer to load 1 is dropped when it arrives.
    const int run = ++generation_;
    // Shown before the request goes out, so an answer that comes back at once replaces the spinner
    // and is not covered by it.
    show(buildLoading(), Showing::loading);
    QPointer<AllMyBusinessesContent> self(this);
    BusinessMemberships::getBusinesses(
        [self, run](const BusinessMemberships::Result& result, const QString& error, bool savedHere) {
            if (self && self->generation_ == run) self->showResult(result, error, savedHere);
        },
        this);
}

// Takes over a newly built view and retires the one before it. The signal goes out last, when
// shown_ and showing_ already hold the new state.
void AllMyBusinessesContent::show(QWidget* view, Showing showing) {
    // Remembers how far the list was scrolled before it is replaced, so that the next list can
    // return there.
    if (scroll_) scrollValue_ = scroll_->verticalScrollBar()->value();
    QPointer<QWidget> old = shown_;
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
    shown_ = view;
    showing_ = showing;
    // Deleted later and not at once, because the switch may have been started by a widget inside
    // the old view whose code is still running.
    if (old && old != view) old->deleteLater();
    Q_EMIT showingChanged(showing);
}

// The order of the checks is the order of importance. A mandatory update wins even over a failed
// load; a missing result is an error, while an empty one means the user has no businesses.
void AllMyBusinessesContent::showResult(const std::optional<QList<BusinessUser>>& result, const QString& error,
                                        bool savedHere) {
    savedHere_ = savedHere;
    // Cleared before the result is looked at, so no memberships of an earlier load remain after a
    // failure.
    memberships_.clear();
    // Each membership is shared and constant: cards and their callbacks hold it too, so it lives
    // on for them when this list is cleared by a reload.
    if (result)
        for (const BusinessUser& m : *result) memberships_.append(std::make_shared<const BusinessUser>(m));
    if (VersionService::isUpdateMandatory())
        return show(new MandatoryUpdateView(constants::kVersionNumber, VersionService::getLatestVersion().value_or(0)),
                    Showing::updateDemand);
    if (!result) return show(buildError(error), Showing::error);
    if (memberships_.isEmpty())
        return show(PageFactory::create(pages::kNewNoBusinessesPage, {{"title", QStringLiteral("New Business")}}),
                    Showing::noBusinesses);
    // On a terminal a sole business goes to the navigator, which is also given the list page built
    // for it.
    if (memberships_.size() == 1 && terminal_)
        return show(new SingleBusinessPosAutoNavigator(memberships_.first(), buildList()), Showing::autoNavigator);
    if (memberships_.size() == 1) {
        // A null answer means there is no home shell to show for this business, and the usual list
        // follows with its one card.
        if (QWidget* home = BusinessOpener::homeShellForOnlyBusiness(this, memberships_.first()))
            return show(home, Showing::onlyBusiness);
    }
    show(buildList(), Showing::list);
}

QList<SingleBusiness*> AllMyBusinessesContent::cards() const {
    QList<SingleBusiness*> out;
    // Cards are deleted along with their page, so entries that have turned null are left out.
    for (const auto& c : cards_)
        if (c) out << c.data();
    return out;
}

QWidget* AllMyBusinessesContent::buildLoading() {
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("businessListLoading"));
    page->setAutoFillBackground(true);
    // The fill set above paints with the palette's window colour, which is why the green goes in
    // there.
    QPalette p = page->palette();
    p.setColor(QPalette::Window, widgets::brandGreen());
    page->setPalette(p);
    auto column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new CircularSpinner(36, 3, Qt::white, page), 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

QWidget* AllMyBusinessesContent::buildError(const QString& reason) {
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("businessListError"));
    page->setAutoFillBackground(true);
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(ambi::iconLabel(icons::Glyph::ErrorCircle, widgets::errorRed(), 72, page), 0, Qt::AlignCenter);
    auto title = new ambi::TableLabel([] { return translation().errorLoadingYourBusinesses(); }, page);
    title->setObjectName(QStringLiteral("errorTitle"));
    title->setFont(ambi::scaled(title->font(), 18, true));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto line = new ambi::TableLabel([] { return translation().pleaseCheckYourConnectionAndTryAgain(); }, page);
    line->setObjectName(QStringLiteral("errorLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    // What went wrong, in the back end's words or words for no answer.
    if (!reason.isEmpty()) {
        auto why = new QLabel(reason, page);
        why->setObjectName(QStringLiteral("errorReason"));
        // The reason comes from outside this page, so it is shown literally and not as rich text.
        why->setTextFormat(Qt::PlainText);
        why->setAlignment(Qt::AlignCenter);
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("color: #757575;"));
        column->addWidget(why);
    }
    column->addSpacing(12);
    ProceedButton::Options o;
    // Retry restarts the whole app and does not just load the list again. The page outlives its
    // button, so it can be captured directly.
    o.onTap = [page] { NavigationService::restartApp(page); };
    auto retry = new ambi::TableButton([] { return translation().retry(); }, o, page);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setFixedWidth(220);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return page;
}

QWidget* AllMyBusinessesContent::buildHeader() {
    auto bar = new QWidget;
    bar->setObjectName(QStringLiteral("businessListBar"));
    bar->setAutoFillBackground(true);
    auto row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    auto square = new QLabel(bar);
    square->setFixedSize(44, 44);
    square->setPixmap(thumbnailPixmap(QString(), 44, icons::Glyph::Business, 10));
    row->addWidget(square);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto title = new ambi::TableLabel([] { return translation().myBusinesses(); }, bar);
    title->setObjectName(QStringLiteral("businessListTitle"));
    title->setFont(ambi::scaled(title->font(), 18, true));
    texts->addWidget(title);
    auto subtitle = new ambi::TableLabel([] { return translation().manageYourBusinessPortfolio(); }, bar);
    subtitle->setObjectName(QStringLiteral("businessListSubtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    return bar;
}

// Sorts memberships into groups by parent id and a list without parents, keeping the order of
// first appearance. For A under 5, B with no parent, C under 8 and D under 5 it gives the groups
// 5: A, D and 8: C, with B standalone. A membership without a business counts as standalone. A
// group is made together with its first member, so none is ever empty.
AllMyBusinessesContent::Grouping AllMyBusinessesContent::groupBusinessesByParent(
    const QList<std::shared_ptr<const BusinessUser>>& memberships) {
    Grouping g;
    for (const auto& m : memberships) {
        const auto parent = m->business ? m->business->parentBusinessId : std::nullopt;
        if (!parent) {
            g.standalone.append(m);
            continue;
        }
        auto it = std::find_if(g.groups.begin(), g.groups.end(), [&](const auto& e) { return e.first == *parent; });
        if (it == g.groups.end()) g.groups.append({*parent, {m}});
        else it->second.append(m);
    }
    return g;
}

SingleBusiness* AllMyBusinessesContent::buildBusinessCard(const std::shared_ptr<const BusinessUser>& membership,
                                                          bool franchiseCard, QWidget* parent) {
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    // The person acting at this desk: the open desk session's operator, else
    // this card's member.
    PermissionChecker rights = PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, nullptr);
    // Set after the checker is made, so that the card's own membership is in place for the
    // permission questions below.
    rights.businessUser = membership;

    SingleBusiness::Options o;
    o.business = membership->business;
    const auto current = entities ? entities->getCurrentBusinessID() : std::nullopt;
    // The leading check on current matters: two empty ids compare equal, so without it a business
    // with no id would be marked while nothing is open.
    o.selected = current && membership->business && membership->business->id == current;
    QPointer<AllMyBusinessesContent> self(this);
    // Holds the membership itself, not its place in the list, so a tap still has it if the list
    // has been refilled meanwhile.
    o.onTap = [self, membership] {
        if (self) self->opener_->open(membership);
    };
    o.showSettings = !terminal_ && rights.hasPermission(QStringLiteral("can_edit_business"));
    o.onSettings = [self, membership, entities] {
        if (!self) return;
        // The business and membership being edited are set before the page is pushed, so they are
        // in place when it opens.
        if (entities) {
            entities->editBusinessModel(membership->business, false);
            entities->editBusinessUserModel(membership, false);
        }
        NavigationService::push(self, PageFactory::create(pages::kEditBusinessView,
                                                          {{"title", QStringLiteral("Edit Business")},
                                                           {"business", QVariant::fromValue(membership->business)}}));
    };
    // Franchise cards get no wallet button. That covers the members inside a group and also a
    // standalone business that is the parent of one.
    o.showWallet = !terminal_ && !franchiseCard && rights.isManager();
    o.onWallet = [self, membership] {
        if (!self) return;
        // The button depends on the person's rights and not on a wallet being there, so a missing
        // one is answered here with a toast.
        if (!membership->business || !membership->business->wallet) {
            CommunicationServices::showInfoToast(QStringLiteral("Wallet not available"));
            return;
        }
        NavigationService::push(self, PageFactory::create(pages::kBusinessWalletManagementView,
                                                          {{"title", QStringLiteral("Business Wallet")},
                                                           {"wallet", QVariant::fromValue(membership->business->wallet)},
                                                           {"mode", QStringLiteral("deposit")}}));
    };
    auto card = new SingleBusiness(o, parent);
    // Recorded so that refreshSelection can reach the card later, wherever it sits in the page.
    cards_.append(card);
    return card;
}

// Needs at least one member, because the parent's name and picture are taken from the first one's
// business. Without parent data the title falls back to "Franchise".
QWidget* AllMyBusinessesContent::buildGroup(int64_t parentId, const QList<std::shared_ptr<const BusinessUser>>& members) {
    // For parent 12 this is franchise_12. It serves as the widget's object name and as the key
    // under which the open state is kept.
    const QString key = QStringLiteral("franchise_%1").arg(parentId);
    QPointer<AllMyBusinessesContent> self(this);
    // The open state lives in this content and not in the panel, so it survives a reload, which
    // builds new panels.
    auto group = new ambi::FranchiseGroup(key, isGroupOpen(key), [self, key](bool open) {
        if (self) self->groupsOpen_.insert(key, open);
    }, nullptr);
    const auto& first = members.first();
    const std::shared_ptr<const Business> parent = first->business ? first->business->parent : nullptr;
    group->headerRow->addWidget(SingleBusiness::businessPicture(parent ? SingleBusiness::pictureOf(*parent) : QString(),
                                                                48, icons::Glyph::Business, 12, group->header));
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    const bool named = parent && parent->name && !parent->name->isEmpty();
    auto title = new QLabel(named ? *parent->name : QStringLiteral("Franchise"), group->header);
    title->setObjectName(QStringLiteral("franchiseTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(ambi::scaled(title->font(), 15, true));
    texts->addWidget(title);
    const int count = int(members.size());
    // Captures the number and not the finished words, so a language change gives the right
    // singular or plural again.
    auto subtitle = new ambi::TableLabel([count] {
        return QString::number(count) + QLatin1Char(' ') +
               (count == 1 ? translation().business() : translation().businesses());
    }, group->header);
    subtitle->setObjectName(QStringLiteral("franchiseSubtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: #757575;"));
    texts->addWidget(subtitle);
    group->headerRow->addLayout(texts, 1);
    // Only now, with the picture and texts in the row, can the chevron go to the right end.
    group->finishHeader();
    for (const auto& m : members) group->bodyColumn->addWidget(buildBusinessCard(m, true, group->body));
    return group;
}

QWidget* AllMyBusinessesContent::buildList() {
    // Forgets the cards of the previous list; the ones built below register themselves again.
    cards_.clear();
    auto page = new QWidget;
    page->setObjectName(QStringLiteral("businessList"));
    page->setAutoFillBackground(true);
    auto outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildHeader());

    auto scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("all_my_businesses_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget;
    auto column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    if (!terminal_) {
        ProceedButton::Options add;
        // The button is a child of body, so body is still there whenever a tap runs this.
        add.onTap = [body] {
            NavigationService::push(body, PageFactory::create(pages::kStep1BusinessDetails,
                                                              {{"title", QStringLiteral("Business Details")}}));
        };
        auto addButton = new ambi::TableButton([] { return translation().addNewBusiness(); }, add, body);
        addButton->setObjectName(QStringLiteral("addNewBusinessButton"));
        column->addWidget(addButton);
        ProceedButton::Options qr;
        qr.outlined = true;
        qr.onTap = [body] { showQuickIdentityQRDialog(body); };
        auto qrButton = new ambi::TableButton([] { return translation().showMyQrCode(); }, qr, body);
        qrButton->setObjectName(QStringLiteral("showMyQrCodeButton"));
        column->addWidget(qrButton);
        column->addSpacing(8);
    }
    // Tells the user why the list may be out of date: it was read from this computer and not from
    // the server.
    if (savedHere_) {
        auto saved = new QLabel(QStringLiteral("No answer from the server. These are the businesses saved on this "
                                               "computer: a business opens on its saved prices and sells, and its "
                                               "sales are uploaded when the server answers again."),
                                body);
        saved->setObjectName(QStringLiteral("savedBusinessesNotice"));
        saved->setWordWrap(true);
        saved->setStyleSheet(palette::noticeStyle());
        column->addWidget(saved);
    }
    auto heading = new ambi::TableLabel([] { return translation().selectABusinessToContinue(); }, body);
    heading->setObjectName(QStringLiteral("selectABusinessHeading"));
    heading->setFont(ambi::scaled(heading->font(), 15, true));
    column->addWidget(heading);

    const Grouping grouping = groupBusinessesByParent(memberships_);
    // Groups come first, then the standalone businesses, both in the order in which the
    // memberships arrived.
    for (const auto& [parentId, members] : grouping.groups) column->addWidget(buildGroup(parentId, members));
    for (const auto& m : grouping.standalone) {
        const auto id = m->business ? m->business->id : std::nullopt;
        // True for a standalone business that is itself the parent in one of the groups above:
        // business 5 next to a group with parent id 5. It is then built as a franchise card,
        // without the wallet button.
        const bool parentOfGroup =
            id && std::any_of(grouping.groups.begin(), grouping.groups.end(), [&](const auto& g) { return g.first == *id; });
        column->addWidget(buildBusinessCard(m, parentOfGroup, body));
    }

    column->addSpacing(24);
    column->addWidget(ambi::iconLabel(icons::Glyph::Logout, widgets::errorRed(), 56, body), 0, Qt::AlignCenter);
    column->addWidget(new SignOutButton(body));
    column->addWidget(new NewFooterWidget(body));
    column->addStretch(1);
    scroll->setWidget(body);

    QPointer<AllMyBusinessesContent> self(this);
    auto refresh = new DesktopRefreshIndicator(scroll, [self](std::function<void()> finished) {
        // Reported as finished at once, since the loading screen shows the progress from here on.
        finished();
        // The loading screen takes the list's place: start on a fresh turn so
        // the bar is not removed under its own call.
        QTimer::singleShot(0, self, [self] {
            if (self) self->reload();
        });
    }, QColor(), page);
    outer->addWidget(refresh, 1);
    scroll_ = scroll;
    // Copied now because show() overwrites scrollValue_ when this page goes in. With the old list
    // at 300, the loading screen's show() stores 300 and this copies it; the list's own show()
    // then stores the new bar's 0, and the timer still sets 300.
    const int restore = scrollValue_;
    // Put off to a later turn because the bar has no range until the page is laid out, and a value
    // set now would be cut to that empty range. The timer is dropped if the scroll area is deleted
    // first.
    QTimer::singleShot(0, scroll, [scroll, restore] { scroll->verticalScrollBar()->setValue(restore); });

    if (AllMyBusinessesView::entranceMs() > 0) {
        auto fade = new QGraphicsOpacityEffect(page);
        // Starts fully transparent, so the page does not flash up before the first step of the
        // animation.
        fade->setOpacity(0);
        page->setGraphicsEffect(fade);
        auto animation = new QPropertyAnimation(fade, "opacity", page);
        animation->setDuration(AllMyBusinessesView::entranceMs());
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        // Taking the effect off deletes it, as the page owns it, and lets the page paint directly
        // again once the fade is over.
        QObject::connect(animation, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    return page;
}

// Changes only the marks on existing cards, so scroll position and open panels stay as they are.
void AllMyBusinessesContent::refreshSelection() {
    MyApp* root = MyApp::of(this);
    const auto current = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    // As when a card is built, no current business means no mark, even on a business without an
    // id.
    for (const auto& card : cards_)
        if (card) card->setSelected(current && card->business() && card->business()->id == current);
}

// ---------------------------------------------------------------- view

AllMyBusinessesView::AllMyBusinessesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("allMyBusinessesView"));
    // Lets the view take the keyboard focus by click or tab, which it needs for the back key to
    // reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The guard chooses between the login page and the content, and the content is built for the
    // user id it passes in.
    OnlyWhenLoggedIn::Options o;
    o.signedOutView = [] { return new LoginPage(LoginPage::Options{}); };
    o.builder = [](const QString& uid) -> QWidget* { return new AllMyBusinessesContent(uid); };
    guard_ = new OnlyWhenLoggedIn(o, this);
    layout->addWidget(guard_);
    // Push messages do not exist here; both calls complete at once.
    PushNotificationService push;
    push.setup();
    push.checkForInitialMessage();
}

AllMyBusinessesContent* AllMyBusinessesView::content() const {
    // Gives null while the guard shows something else, such as the login page, so callers have to
    // check.
    return qobject_cast<AllMyBusinessesContent*>(guard_->current());
}

// An empty function brings back the system clock; in the same way an empty quit handler brings
// back the normal quit.
void AllMyBusinessesView::setClock(std::function<qint64()> clock) { ambi::clock() = std::move(clock); }
void AllMyBusinessesView::setQuitHandler(std::function<void()> quit) { ambi::quitHandler() = std::move(quit); }
// Negative values become 0, which turns the fade off.
void AllMyBusinessesView::setEntranceMs(int ms) { ambi::entrance() = std::max(0, ms); }
int AllMyBusinessesView::entranceMs() { return ambi::entrance(); }

// Leaves the app on the second of two presses at most 2000 ms apart. After a press at 10000, one
// at 12000 still quits, while one at 12001 counts as a new first press and shows the hint again.
void AllMyBusinessesView::backPressed() {
    const qint64 now = ambi::nowMs();
    if (!lastBack_ || now - *lastBack_ > 2000) {
        lastBack_ = now;
        CommunicationServices::showErrorToast(translation().pressBackOnceMoreToExit() + QLatin1Char(' ') +
                                              constants::kAppTitle);
        return;
    }
    // Forgotten before quitting, so if a handler leaves the app running, the next press starts
    // over with the hint.
    lastBack_.reset();
    if (ambi::quitHandler()) ambi::quitHandler()();
    else QCoreApplication::quit();
}

void AllMyBusinessesView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        backPressed();
        // Accepted so that the key does not travel on to a parent widget and act a second time
        // there.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace app
