/*
 * Shared helpers for the report's cards: colours, money text, the payment switches of a business,
 * the permission check before orders pages and the common frame of a section card. They keep no
 * state; nearly all colours come from the palette and the money text from ReportFigures, so
 * changes there carry through. openOrdersPage asks mayViewOrders before it builds and pushes a
 * page, and makeOrdersScreen can serve as its builder.
 */
#include "end_of_day_report/ui/eod_ui_kit.h"

#include "services_and_utils/money_text.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "currency/currency_model.h"
#include "documents/report_figures.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app::eodui {

QColor green() { return palette::kGreen; }
QColor green700() { return palette::kGreen700; }
QColor orange() { return palette::kOrange; }
QColor orange800() { return palette::kOrange800; }
QColor red() { return palette::kRed; }
QColor red700() { return palette::kRed700; }
QColor blue() { return palette::kBlue; }
QColor teal() { return palette::kTeal; }
QColor purple() { return palette::kPurple; }
QColor deepPurple() { return palette::kDeepPurple; }
QColor indigo() { return palette::kIndigo; }
QColor amber() { return palette::kAmber; }
QColor amber700() { return palette::kAmber700; }
QColor amber800() { return palette::kAmber800; }
// Built from literal channel values, unlike its neighbours, so a palette change does not reach it.
QColor brown400() { return QColor(0x8D, 0x6E, 0x63); }
QColor grey() { return palette::kGrey; }
QColor grey300() { return palette::kBorderGrey; }
QColor grey400() { return palette::kFaintIcon; }
QColor textGrey() { return palette::kMutedText; }

QColor marginColor(double percent) {
    if (percent >= 30) return green();
    if (percent >= 15) return orange();
    return red();
}

QString money(std::optional<double> value) { return ReportFigures::money(value); }
QString money(std::optional<double> value, const QString& code) { return ReportFigures::money(value, code); }

// Without a business the struct's own defaults stand. With one, an unset value counts as on for
// cash, mobile money and bank and as off for the other three; a stored false still turns cash off.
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

// makePage runs only once the right is confirmed, so a refusal builds nothing and returns false
// after the toast.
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

// The card must not have a layout yet, since a widget takes just one. Callers add their content to
// the returned column, below the head row. The title's stretch pushes trailing to the right edge;
// a null trailing is left out.
QVBoxLayout* sectionCard(Card* card, const QString& title, icons::Glyph glyph, const QColor& accent, QWidget* trailing) {
    card->setBorder(palette::withAlpha(accent, 0.35));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    auto head = new QHBoxLayout;
    head->setSpacing(8);
    auto icon = iconLabel(glyph, accent, 18, card);
    icon->setStyleSheet(QStringLiteral("background:%1; border-radius:8px; padding:5px;").arg(palette::css(palette::withAlpha(accent, 0.12))));
    head->addWidget(icon);
    auto t = styledText(title, 13, 700, QColor(), card);
    t->setObjectName(QStringLiteral("sectionTitle"));
    head->addWidget(t, 1);
    if (trailing) head->addWidget(trailing);
    column->addLayout(head);
    return column;
}

QLabel* chevron(const QColor& color, QWidget* parent) {
    auto l = iconLabel(icons::Glyph::Chevron, color, 16, parent);
    l->setObjectName(QStringLiteral("chevron"));
    return l;
}

}  // namespace app::eodui
