#include "end_of_day_report/ui/eod_ui_kit.h"

#include "services_and_utils/money_text.h"

#include "auth/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "currency/currency_model.h"
#include "documents/report_figures.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app::eodui {

QColor green() { return QColor(0x4C, 0xAF, 0x50); }
QColor green700() { return QColor(0x38, 0x8E, 0x3C); }
QColor orange() { return QColor(0xFF, 0x98, 0x00); }
QColor orange800() { return QColor(0xEF, 0x6C, 0x00); }
QColor red() { return QColor(0xF4, 0x43, 0x36); }
QColor red700() { return QColor(0xD3, 0x2F, 0x2F); }
QColor blue() { return QColor(0x21, 0x96, 0xF3); }
QColor teal() { return QColor(0x00, 0x96, 0x88); }
QColor purple() { return QColor(0x9C, 0x27, 0xB0); }
QColor deepPurple() { return QColor(0x67, 0x3A, 0xB7); }
QColor indigo() { return QColor(0x3F, 0x51, 0xB5); }
QColor amber() { return QColor(0xFF, 0xC1, 0x07); }
QColor amber700() { return QColor(0xFF, 0xA0, 0x00); }
QColor amber800() { return QColor(0xFF, 0x8F, 0x00); }
QColor brown400() { return QColor(0x8D, 0x6E, 0x63); }
QColor grey() { return QColor(0x9E, 0x9E, 0x9E); }
QColor grey300() { return QColor(0xE0, 0xE0, 0xE0); }
QColor grey400() { return QColor(0xBD, 0xBD, 0xBD); }
QColor textGrey() { return QColor(0x75, 0x75, 0x75); }

QColor marginColor(double percent) {
    if (percent >= 30) return green();
    if (percent >= 15) return orange();
    return red();
}

QString money(std::optional<double> value) { return ReportFigures::money(value); }
QString money(std::optional<double> value, const QString& code) { return ReportFigures::money(value, code); }

PaymentSwitches PaymentSwitches::of(const Business* b) {
    PaymentSwitches s;
    if (!b) return s;
    s.cash = b->isCashEnabled.value_or(true);
    s.mobileMoney = b->isMobileMoneyEnabled.value_or(true);
    s.bank = b->isBankEnabled.value_or(true);
    s.entityWallets = b->enableEntityWallets.value_or(false);
    s.externalPayment = b->isExternalPaymentEnabled.value_or(false);
    s.enforcePaymentBeforeService = b->enforcePaymentBeforeService.value_or(false);
    return s;
}

bool mayViewOrders(const QWidget* context) {
    return actingRights(context).hasPermission(QStringLiteral("can_view_order_history"));
}

bool openOrdersPage(QWidget* from, const std::function<QWidget*()>& makePage) {
    if (!mayViewOrders(from)) {
        CommunicationServices::showErrorToast(QString::fromLatin1(kNoOrdersRight));
        return false;
    }
    NavigationService::push(from, makePage());
    return true;
}

QWidget* makeOrdersScreen() {
    return PageFactory::create(QString::fromLatin1(pages::kOrdersView), {{QStringLiteral("embedded"), false},
                                                                          {QStringLiteral("showBackButton"), true},
                                                                          {QStringLiteral("title"), QStringLiteral("Orders")}});
}

TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent) : QFrame(parent), onTap_(std::move(onTap)) {
    if (onTap_) setCursor(Qt::PointingHandCursor);
}

void TapFrame::tap() {
    if (onTap_) onTap_();
}

void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
    QFrame::mouseReleaseEvent(event);
}

QVBoxLayout* sectionCard(Card* card, const QString& title, icons::Glyph glyph, const QColor& accent, QWidget* trailing) {
    card->setBorder(look::withAlpha(accent, 0.35));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    auto head = new QHBoxLayout;
    head->setSpacing(8);
    auto icon = look::iconLabel(glyph, accent, 18, card);
    icon->setStyleSheet(QStringLiteral("background:%1; border-radius:8px; padding:5px;").arg(look::css(look::withAlpha(accent, 0.12))));
    head->addWidget(icon);
    auto t = look::text(title, 13, 700, QColor(), card);
    t->setObjectName(QStringLiteral("sectionTitle"));
    head->addWidget(t, 1);
    if (trailing) head->addWidget(trailing);
    column->addLayout(head);
    return column;
}

QLabel* chevron(const QColor& color, QWidget* parent) {
    auto l = look::iconLabel(icons::Glyph::Chevron, color, 16, parent);
    l->setObjectName(QStringLiteral("chevron"));
    return l;
}

}  // namespace app::eodui
