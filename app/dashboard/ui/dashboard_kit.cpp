#include "dashboard_kit.h"

#include "auth/auth_service.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/permission_checker.h"
#include "dashboard/dashboard_figures.h"
#include "widgets/screen_context.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "users/user_model.h"
#include "theming/palette.h"
#include "widgets/dividers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

QWidget* greetingHeader(const QString& greeting, const QString& subtitle, const QString& fromColor,
                        const QString& toColor, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("dashboardHeader"));
    box->setStyleSheet(QStringLiteral("#dashboardHeader{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %1,stop:1 %2);"
                                      "border-bottom-left-radius:24px;border-bottom-right-radius:24px;}")
                           .arg(fromColor, toColor));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 24);
    column->setSpacing(8);
    auto hello = new QLabel(greeting, box);
    hello->setObjectName(QStringLiteral("headerGreeting"));
    hello->setTextFormat(Qt::PlainText);
    QFont f = hello->font();
    f.setPointSizeF(20);
    f.setBold(true);
    hello->setFont(f);
    hello->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    column->addWidget(hello);
    auto sub = new QLabel(subtitle, box);
    sub->setObjectName(QStringLiteral("headerSubtitle"));
    sub->setStyleSheet(QStringLiteral("color:rgba(255,255,255,0.8);background:transparent;"));
    column->addWidget(sub);
    return box;
}

bool mayAddPeople(const QWidget* from) { return actingRights(from).canCreateMembers(); }

namespace dashboard_colors {
QColor brandGreen() { return palette::kBrandGreen; }
QColor green() { return palette::kGreen; }
QColor blue() { return palette::kBlue; }
QColor teal() { return palette::kTeal; }
QColor purple() { return palette::kPurple; }
QColor orange() { return palette::kOrange; }
QColor amber() { return palette::kAmber; }
QColor amber700() { return palette::kAmber700; }
QColor red() { return palette::kRed; }
QColor indigo() { return palette::kIndigo; }
QColor deepOrange() { return palette::kDeepOrange; }
QColor orange800() { return palette::kOrange800; }
QColor grey400() { return palette::kFaintIcon; }
QColor grey600() { return palette::kMutedText; }
QColor tint(const QColor& c, double opacity) { return palette::withAlpha(c, opacity); }
}  // namespace dashboard_colors

namespace dashboard_kit_impl {

using namespace dashboard_colors;

QString rgba(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

QString boxStyle(const QString& name, const QColor& fill, const QColor& border, int radius = 8) {
    return QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:%4px;}")
        .arg(name, rgba(fill), rgba(border))
        .arg(radius);
}

QLabel* kitLabel(const QString& text, QWidget* parent, const QColor& color, double points, int weight = QFont::Normal,
              const char* name = nullptr) {
    auto l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    if (points > 0) f.setPointSizeF(points);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(rgba(color)));
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The icon in a tinted circle.
QLabel* circledIcon(icons::Glyph glyph, const QColor& accent, QWidget* parent, int size = 32) {
    auto l = new QLabel(parent);
    l->setFixedSize(size, size);
    l->setAlignment(Qt::AlignCenter);
    l->setPixmap(icons::pixmap(glyph, accent, size / 2 + 2));
    l->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;border:none;").arg(rgba(tint(accent, 0.2))).arg(size / 2));
    return l;
}

}  // namespace dashboard_kit_impl

using namespace dashboard_kit_impl;
using namespace dashboard_colors;

DashboardSection::DashboardSection(const QString& title, QWidget* content, const QColor& accent, bool centred,
                                   QWidget* parent)
    : QFrame(parent), title_(title), content_(content) {
    setObjectName(QStringLiteral("dashboardSection"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto box = new QFrame(this);
    box->setObjectName(QStringLiteral("dashboardSectionBox"));
    box->setStyleSheet(QStringLiteral("#dashboardSectionBox{background:%1;}").arg(rgba(tint(accent, 0.1))));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto heading = kitLabel(title, box, accent, 16, QFont::DemiBold, "sectionTitle");
    heading->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    column->addWidget(heading);
    if (content) {
        content->setParent(box);
        column->addWidget(content, 0, centred ? Qt::AlignHCenter : Qt::Alignment());
        if (centred) content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
    }
    outer->addWidget(box);
    outer->addWidget(new GrayDivider(this));
}

DashboardEmptyState::DashboardEmptyState(icons::Glyph icon, const QString& message, const QColor& accent, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("dashboardEmptyState"));
    setStyleSheet(boxStyle(objectName(), tint(accent, 0.05), tint(accent, 0.1)));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    auto pic = new QLabel(this);
    pic->setPixmap(icons::pixmap(icon, tint(accent, 0.5), 48));
    pic->setAlignment(Qt::AlignCenter);
    column->addWidget(pic);
    auto text = kitLabel(message, this, grey600(), 0, QFont::Normal, "emptyMessage");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
}

StatCard::StatCard(const QString& title, const QString& value, std::optional<QString> subtitle, icons::Glyph icon,
                   const QColor& accent, std::function<void()> onTap, bool tall, QWidget* parent)
    : QFrame(parent), title_(title), value_(value), subtitle_(std::move(subtitle)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("statCard"));
    setStyleSheet(boxStyle(objectName(), tint(accent, 0.1), tint(accent, 0.3)));
    if (onTap_) setCursor(Qt::PointingHandCursor);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto titleLabel = kitLabel(title, this, accent, 0, QFont::Medium, "statTitle");
    auto valueLabel = kitLabel(value, this, palette().color(QPalette::WindowText), 28, QFont::Bold, "statValue");
    if (tall) {
        setFixedHeight(190);
        column->addWidget(circledIcon(icon, accent, this), 0, Qt::AlignHCenter);
        column->addStretch(1);
        titleLabel->setAlignment(Qt::AlignCenter);
        valueLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(titleLabel);
    } else {
        auto line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(circledIcon(icon, accent, this));
        line->addWidget(titleLabel, 1);
        column->addLayout(line);
    }
    column->addSpacing(12);
    column->addWidget(valueLabel);
    if (subtitle_) {
        column->addSpacing(4);
        auto sub = kitLabel(*subtitle_, this, grey600(), 9, QFont::Normal, "statSubtitle");
        if (tall) sub->setAlignment(Qt::AlignCenter);
        column->addWidget(sub);
    }
}

void StatCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

VisitorCard::VisitorCard(const QString& labelText, int64_t count, int64_t total, const QColor& accent, icons::Glyph icon,
                         std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), label_(labelText), count_(count), total_(total), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("visitorCard"));
    setStyleSheet(boxStyle(objectName(), tint(accent, 0.1), tint(accent, 0.3)));
    setCursor(Qt::PointingHandCursor);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto line = new QHBoxLayout;
    line->addWidget(circledIcon(icon, accent, this));
    line->addWidget(kitLabel(labelText, this, accent, 0, QFont::Medium, "visitorLabel"), 1);
    auto chevron = new QLabel(this);
    chevron->setPixmap(icons::pixmap(icons::Glyph::Chevron, tint(accent, 0.6), 16));
    line->addWidget(chevron);
    column->addLayout(line);
    column->addWidget(kitLabel(countText(), this, palette().color(QPalette::WindowText), 28, QFont::Bold, "visitorCount"));
    column->addWidget(kitLabel(shareLine(), this, grey600(), 0, QFont::Normal, "visitorShare"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("visitorBar"));
    bar_->setRange(0, 1000);
    bar_->setValue(filled());
    bar_->setTextVisible(false);
    bar_->setFixedHeight(4);
    bar_->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:2px;}"
                                       "QProgressBar::chunk{background:%2;border-radius:2px;}")
                            .arg(rgba(tint(accent, 0.2)), rgba(accent)));
    column->addWidget(bar_);
}

QString VisitorCard::countText() const { return QString::number(count_); }
QString VisitorCard::shareLine() const {
    return QString::number(DashboardFigures::sharePercent(double(count_), double(total_))) + QStringLiteral("% of total");
}
int VisitorCard::filled() const { return total_ < 1 ? 0 : int(std::min<int64_t>(1000, count_ * 1000 / total_)); }

void VisitorCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

RevenueItem::RevenueItem(const QString& typeLabel, double amount, const QColor& accent, icons::Glyph icon,
                         const QString& currencyCode, QWidget* parent)
    : QFrame(parent), label_(typeLabel), amount_(DashboardFigures::revenueAmountText(amount, currencyCode)) {
    setObjectName(QStringLiteral("revenueItem"));
    setStyleSheet(boxStyle(objectName(), tint(accent, 0.05), tint(accent, 0.1)));
    auto line = new QHBoxLayout(this);
    line->setContentsMargins(12, 10, 12, 10);
    auto square = new QLabel(this);
    square->setFixedSize(36, 36);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(icons::pixmap(icon, accent, 20));
    square->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;border:none;").arg(rgba(tint(accent, 0.1))));
    line->addWidget(square);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kitLabel(typeLabel, this, accent, 0, QFont::Medium, "revenueLabel"));
    texts->addWidget(kitLabel(amount_, this, palette().color(QPalette::WindowText), 16, QFont::Bold, "revenueAmount"));
    line->addLayout(texts, 1);
}

QColor LeaderboardItem::rankColor(int rank, bool topThree) {
    if (!topThree) return grey400();
    if (rank == 1) return amber();
    if (rank == 2) return grey600();
    return orange800();
}

LeaderboardItem::LeaderboardItem(int rank, const QString& name, int64_t visits, bool topThree, const QString& visitsWord,
                                 QWidget* parent)
    : QFrame(parent), rank_(rank), name_(name), visits_(QString::number(visits) + QLatin1Char(' ') + visitsWord),
      topThree_(topThree) {
    setObjectName(QStringLiteral("leaderboardItem"));
    setStyleSheet(boxStyle(objectName(), tint(QColor(Qt::gray), 0.05), tint(QColor(Qt::gray), 0.1)));
    const QColor colour = rankColor(rank, topThree);
    auto line = new QHBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    auto badge = new QLabel(QString::number(rank), this);
    badge->setObjectName(QStringLiteral("rankBadge"));
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    QFont bold = badge->font();
    bold.setBold(true);
    badge->setFont(bold);
    badge->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;border-radius:16px;color:%3;")
                             .arg(rgba(tint(colour, 0.2)), rgba(tint(colour, 0.3)), rgba(colour)));
    line->addWidget(badge);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kitLabel(name, this, palette().color(QPalette::WindowText), 0, QFont::Medium, "leaderName"));
    texts->addWidget(kitLabel(visits_, this, grey600(), 9, QFont::Normal, "leaderVisits"));
    line->addLayout(texts, 1);
    if (topThree) {
        auto award = new QLabel(this);
        award->setObjectName(QStringLiteral("rankAward"));
        award->setPixmap(icons::pixmap(rank == 1 ? icons::Glyph::Star : icons::Glyph::SuccessCircle, colour, 20));
        line->addWidget(award);
    }
}

QString ManagerGreetingSection::greetingText() {
    const auto user = AuthService::getCurrentUser();
    const QString hello = translation().hello();
    return user ? hello + QLatin1Char(' ') + user->name + QStringLiteral(" 😃") : hello + QStringLiteral(" 😃");
}

ManagerGreetingSection::ManagerGreetingSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("managerGreeting"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    auto hello = kitLabel(greetingText(), this, palette().color(QPalette::WindowText), 18, QFont::Bold, "greetingText");
    QFont f = hello->font();
    f.setFamilies({f.family(), QStringLiteral("Noto Color Emoji")});
    hello->setFont(f);
    column->addWidget(hello);
    column->addWidget(kitLabel(translation().weAreHappyToSeeYou(), this, grey600(), 0));
    column->addWidget(new GrayDivider(this));
}

}  // namespace app
