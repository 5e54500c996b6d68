/*
 * Builds the landlord's page as one body widget that redraw() discards and makes again when the
 * state, the connection, the mode or the width class changes. The first show calls _initFutures(),
 * which clears the figures, draws loading blocks and sends the request; onAnswer() stores the
 * outcome and draws again. state_ and figures_ are what the blocks read, and blockContent() turns
 * them into a placeholder, an error box or real cards. Connectivity and mode signals redraw from
 * that state and send no request of their own.
 */
#include "real_estate_manager_dashboard.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "currency/currency_model.h"
#include "dashboard/models/home_rules.h"
#include "dashboard/ui/dashboard_kit.h"
#include "dashboard/ui/home_page_frame.h"
#include "lan/lan_api_interceptor.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/utils.h"
#include "widgets/my_keyboard_listener_widget.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace dashboard_colors;

namespace {

const QString kEstateTitle = QStringLiteral("Property Manager");

// The fixed part of one block. The key is the prefix of its "blockKey" property, and placeholder
// is the height of the loading shimmer that stands in for the content.
struct EstateBlock {
    const char* title;
    const char* key;
    QColor colour;
    int placeholder;
};

// The order is a contract: a block's position here is the number blockContent() switches on, so
// moving an entry means moving its case too. The wide layout also takes the entries two by two, so
// their number must stay even.
QList<EstateBlock> estateBlocks() {
    return {{"Property Overview", "properties_", indigo(), 200},
            {"Rent Collection - This Month", "rent_", green(), 200},
            {"Outstanding Debt", "debt_", red(), 100},
            {"Overdue Tenants", "overdue_", orange(), 200}};
}

// Puts two widgets side by side at equal width, since both have stretch 1. They may come without a
// parent: the new row takes them over, so they are deleted with it.
QWidget* estatePair(QWidget* a, QWidget* b, QWidget* parent) {
    auto w = new QWidget(parent);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    a->setParent(w);
    b->setParent(w);
    line->addWidget(a, 1);
    line->addWidget(b, 1);
    return w;
}

QWidget* estateGridBox(const QString& title, QWidget* content, const QColor& colour, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("gridSection"));
    box->setProperty("sectionTitle", title);
    // The selector names this box's object name, so the tint, a tenth of the block's colour, stays
    // off the labels and cards inside it.
    box->setStyleSheet(QStringLiteral("#gridSection{background:rgba(%1,%2,%3,0.1);border-radius:12px;}")
                           .arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto heading = new QLabel(title, box);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    QFont f = heading->font();
    f.setPointSizeF(20);
    f.setBold(true);
    heading->setFont(f);
    heading->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
    column->addWidget(heading);
    content->setParent(box);
    column->addWidget(content, 1);
    return box;
}

// Hands back two things: the widget as the result and its layout through the column pointer, which
// must not be null. Callers fill the layout and return the widget.
QWidget* estateColumn(const char* name, QWidget* parent, QVBoxLayout** column) {
    auto w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    *column = new QVBoxLayout(w);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(12);
    return w;
}

}  // namespace

RealEstateManagerDashboard::RealEstateManagerDashboard(bool showBackButton, QWidget* parent)
    : QWidget(parent), showBack_(showBackButton) {
    setObjectName(QStringLiteral("realEstateManagerDashboard"));
    // The layout has to exist before the redraw() at the end of the constructor, because redraw()
    // adds the body through layout().
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Both connections use this as their context, so Qt drops them when the dashboard is
    // destroyed.
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, [this] { redraw(); });
    connect(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged, this, [this] { redraw(); });
    redraw();
}

// Measures the top-level window, not this widget, so a side panel does not change the choice. A
// window of 1099 is narrow, one of 1100 is wide.
bool RealEstateManagerDashboard::isWideScreen() const { return window()->width() >= 1100; }

// Recognises the placeholder by its object name, so this test depends on the name that
// buildNoConnectionPage() gives its page.
bool RealEstateManagerDashboard::showingNoConnection() const {
    return body_ && body_->objectName() == QLatin1String("noConnectionPage");
}

void RealEstateManagerDashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt can send a show event more than once, for example after the window was minimised.
    // started_ makes the first one send the request; later ones only rebuild the page if the width
    // class changed while it was hidden.
    if (!started_) {
        started_ = true;
        _initFutures();
    } else if (!showingNoConnection() && isWideScreen() != wide_) {
        redraw();
    }
}

void RealEstateManagerDashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // wide_ is set only by buildDashboard(). While the placeholder shows it can be out of date,
    // and without the first test each resize could then rebuild the page for nothing. Otherwise a
    // redraw happens just on crossing the limit: from 1000 to 1200 it rebuilds, from 1200 to 1300
    // it does not.
    if (!showingNoConnection() && isWideScreen() != wide_) redraw();
}

void RealEstateManagerDashboard::_initFutures() {
    MyApp* root = MyApp::of(this);
    const auto id = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    // The number is raised before the request goes out and copied into the callback. If a refresh
    // raises it from 1 to 2, the answer carrying 1 no longer matches and is dropped.
    const quint64 mine = ++generation_;
    state_ = State::loading;
    // Old figures go before the redraw, so a failed reload cannot leave figures of an earlier
    // request, or of another business, on the page.
    figures_.reset();
    redraw();
    QPointer<RealEstateManagerDashboard> self(this);
    // With business 7 the path ends in "business_id=7"; with no current business the value is left
    // blank and the request is still sent.
    ApiService(this).get(QStringLiteral("real-estate-dashboard?business_id=") + (id ? QString::number(*id) : QString()),
                         [self, mine](const ApiResponse& r) {
                             // A refresh replaced this request: its answer is not shown.
                             if (self && mine == self->generation_) self->onAnswer(r);
                         });
}

// Reached only for the newest generation. It leaves state_ at shown or failed and redraws, which
// replaces all four loading blocks at once.
void RealEstateManagerDashboard::onAnswer(const ApiResponse& r) {
    // Only a 2xx answer that does not say "success": false is figures; an
    // error's body is never shown as zeros.
    if (const AnswerReader read = AnswerReader::record(r); read.ok()) {
        figures_ = RealEstateDashboardFigures::read(r.data());
        state_ = State::shown;
    } else {
        state_ = State::failed;
    }
    redraw();
}

void RealEstateManagerDashboard::_refreshData() {
    // The counter becomes part of each block's "blockKey", so it is raised before _initFutures()
    // redraws. The first load does not count: it stays at 0 until the first refresh.
    ++refreshCounter_;
    _initFutures();
}

// Looks the business up at each call, so a redraw uses the currency of the business that is
// current then. Without a MyApp root, currencyOf() is given a null business.
QString RealEstateManagerDashboard::_currencyCode() const {
    MyApp* root = MyApp::of(this);
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr;
    return MoneyText::currencyOf(business);
}

void RealEstateManagerDashboard::redraw() {
    // Deleted later, not at once: Refresh and the error box's retry call this from inside the
    // body, and an immediate delete would destroy the widget whose handler is still running.
    if (body_) body_->deleteLater();
    const bool cloud = dashboardInCloudMode();
    // Both conditions must hold for the real page: online and in cloud mode. The longer text with
    // the LAN remark is chosen by the mode alone, so in cloud mode without a connection the plain
    // title is used.
    if (!ConnectivityService::instance().isOnline() || !cloud) {
        body_ = buildNoConnectionPage(kEstateTitle, cloud ? kEstateTitle : kEstateTitle + QStringLiteral(" (Cloud features not available in LAN mode)"),
                                      showBack_, this);
    } else {
        body_ = buildDashboard();
    }
    layout()->addWidget(body_);
}

QWidget* RealEstateManagerDashboard::buildDashboard() {
    // Remembers the width class this body was built for; showEvent() and resizeEvent() compare
    // against it to decide on a rebuild.
    wide_ = isWideScreen();
    QPointer<RealEstateManagerDashboard> self(this);
    auto frame = new HomePageFrame(kEstateTitle, showBack_, [self] { if (self) self->_refreshData(); });
    frame->content()->addWidget(new ManagerGreetingSection(frame));
    const QList<EstateBlock> list = estateBlocks();
    auto layoutBox = new QWidget(frame);
    layoutBox->setObjectName(wide_ ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout"));
    auto column = new QVBoxLayout(layoutBox);
    if (wide_) {
        column->setContentsMargins(12, 12, 12, 0);
        column->setSpacing(12);
        // Takes blocks in pairs: i = 0 gives blocks 0 and 1, i = 2 gives blocks 2 and 3. The
        // access to i + 1 is within the list only because its length is even.
        for (int i = 0; i < list.size(); i += 2) {
            auto a = estateGridBox(QString::fromLatin1(list[i].title), blockContent(i, nullptr), list[i].colour, nullptr);
            auto b = estateGridBox(QString::fromLatin1(list[i + 1].title), blockContent(i + 1, nullptr), list[i + 1].colour, nullptr);
            column->addWidget(estatePair(a, b, layoutBox));
        }
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < list.size(); ++i)
            column->addWidget(new DashboardSection(QString::fromLatin1(list[i].title), blockContent(i, nullptr), list[i].colour, false,
                                                   layoutBox));
    }
    frame->content()->addWidget(layoutBox);
    frame->addFooter();
    return new MyKeyboardListenerWidget(frame, this);
}

// Chooses the content by state before touching the figures: idle and loading give the shimmer,
// failed or absent figures give the error box, and only then are the content methods called. They
// dereference figures_ without a test of their own, so they must be reached through here.
QWidget* RealEstateManagerDashboard::blockContent(int block, QWidget* parent) {
    // A copy, because the list returned by estateBlocks() is gone at the end of this statement.
    const EstateBlock b = estateBlocks()[block];
    QWidget* w = nullptr;
    if (state_ == State::idle || state_ == State::loading) {
        w = new DashboardShimmerLoading(b.placeholder, parent);
    } else if (state_ == State::failed || !figures_) {
        QPointer<RealEstateManagerDashboard> self(this);
        w = new DashboardErrorWidget([self] { if (self) self->_refreshData(); }, b.colour, parent);
    } else {
        switch (block) {
        case 0: w = _propertyOverviewContent(parent); break;
        case 1: w = _rentCollectionContent(parent); break;
        case 2: w = _outstandingDebtContent(parent); break;
        default: w = _overdueTenantsContent(parent); break;
        }
    }
    // Changes with each refresh: the rent block has "rent_0" at first and "rent_1" after one
    // refresh.
    w->setProperty("blockKey", QString::fromLatin1(b.key) + QString::number(refreshCounter_));
    return w;
}

QWidget* RealEstateManagerDashboard::_propertyOverviewContent(QWidget* parent) {
    const RealEstateDashboardFigures& f = *figures_;
    QVBoxLayout* column = nullptr;
    auto w = estateColumn("propertyOverview", parent, &column);
    // Makes a card without a parent; estatePair() adopts it when it lays the two side by side.
    auto card = [](const QString& title, int64_t value, std::optional<QString> extra, icons::Glyph g, const QColor& c) {
        return new StatCard(title, QString::number(value), extra, g, c, {}, false);
    };
    column->addWidget(estatePair(card(QStringLiteral("Properties"), f.properties, std::nullopt, icons::Glyph::Business, indigo()),
                           card(QStringLiteral("Total Units"), f.unitsTotal, std::nullopt, icons::Glyph::Box, blue()), w));
    column->addWidget(estatePair(card(QStringLiteral("Occupied"), f.unitsOccupied, f.occupancyLine(), icons::Glyph::Person, green()),
                           card(QStringLiteral("Vacant"), f.unitsVacant, f.availableLine(), icons::Glyph::Extension, orange()), w));
    return w;
}

QWidget* RealEstateManagerDashboard::_rentCollectionContent(QWidget* parent) {
    const RealEstateDashboardFigures& f = *figures_;
    const QString code = _currencyCode();
    QVBoxLayout* column = nullptr;
    auto w = estateColumn("rentCollection", parent, &column);
    // Captures the currency code by reference, which holds because the lambda is used only inside
    // this method.
    auto money = [&](double v) { return MoneyText::of(v, code, MoneyText::Format{0, false, true}); };
    column->addWidget(estatePair(new StatCard(QStringLiteral("Paid"), QString::number(f.paidCount), money(f.paidAmount),
                                        icons::Glyph::SuccessCircle, green(), {}, false),
                           new StatCard(QStringLiteral("Unpaid"), QString::number(f.unpaidCount), money(f.unpaidAmount),
                                        icons::Glyph::ErrorCircle, red(), {}, false),
                           w));
    // The count is of part-paid rents, while the amount is labelled as what remains of them,
    // unlike the Paid card, whose amount is labelled as paid.
    column->addWidget(new StatCard(QStringLiteral("Partially Paid"), QString::number(f.partiallyPaidCount),
                                   money(f.partiallyPaidAmount) + QStringLiteral(" remaining"), icons::Glyph::Hourglass, amber(),
                                   {}, false, w));
    return w;
}

QWidget* RealEstateManagerDashboard::_outstandingDebtContent(QWidget* parent) {
    QVBoxLayout* column = nullptr;
    auto w = estateColumn("outstandingDebt", parent, &column);
    column->addWidget(new StatCard(QStringLiteral("Total Outstanding Debt"),
                                   MoneyText::of(figures_->totalOutstandingDebt, _currencyCode(), MoneyText::Format{0, false, true}),
                                   std::nullopt, icons::Glyph::Warning, red(), {}, false, w));
    return w;
}

QWidget* RealEstateManagerDashboard::_overdueTenantsContent(QWidget* parent) {
    const RealEstateDashboardFigures& f = *figures_;
    // No overdue tenants is good news, not a failure, so it gets a green message of its own
    // instead of an empty column.
    if (f.overdueTenants.isEmpty())
        return new DashboardEmptyState(icons::Glyph::SuccessCircle, QStringLiteral("No overdue tenants"), green(), parent);
    const QString code = _currencyCode();
    QVBoxLayout* column = nullptr;
    auto w = estateColumn("overdueTenants", parent, &column);
    for (const OverdueTenantLine& t : f.overdueTenants) {
        auto row = new QFrame(w);
        row->setObjectName(QStringLiteral("overdueTenantRow"));
        row->setStyleSheet(QStringLiteral("#overdueTenantRow{background:palette(base);border-radius:10px;}"));
        auto line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        auto icon = new QLabel(row);
        icon->setPixmap(icons::pixmap(icons::Glyph::Clock, orange(), 28));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto name = new QLabel(t.tenantName, row);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        texts->addWidget(name);
        auto place = new QLabel(t.propertyName + QStringLiteral(" - ") + t.unitName, row);
        place->setStyleSheet(QStringLiteral("color:%1;").arg(grey600().name()));
        texts->addWidget(place);
        texts->addWidget(new QLabel(QStringLiteral("Rent: ") + MoneyText::of(t.agreedRent, code, MoneyText::Format{0, false, true}), row));
        auto owed = new QLabel(QStringLiteral("Outstanding: ") + MoneyText::of(t.outstandingBalance, code, MoneyText::Format{0, false, true}), row);
        owed->setObjectName(QStringLiteral("overdueOutstanding"));
        owed->setFont(bold);
        owed->setStyleSheet(QStringLiteral("color:%1;").arg(red().name()));
        texts->addWidget(owed);
        line->addLayout(texts, 1);
        // A tenant without a phone number gets no call button; the row is otherwise the same.
        if (!t.tenantPhone.isEmpty()) {
            auto call = new QToolButton(row);
            call->setObjectName(QStringLiteral("callTenantButton"));
            call->setIcon(icons::icon(icons::Glyph::Phone, green(), 24));
            call->setAutoRaise(true);
            call->setCursor(Qt::PointingHandCursor);
            call->setToolTip(QStringLiteral("Call ") + t.tenantName);
            // The handler keeps its own copy of the number. t refers into figures_, which a
            // refresh clears, so a captured reference could outlive what it points to.
            const QString phone = t.tenantPhone;
            connect(call, &QToolButton::clicked, call, [phone] { Utils().launchTheThing(Utils::telLink(phone)); });
            line->addWidget(call, 0, Qt::AlignVCenter);
        }
        column->addWidget(row);
    }
    return w;
}

}  // namespace app
