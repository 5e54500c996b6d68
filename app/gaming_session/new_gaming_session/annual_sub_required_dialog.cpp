/*
 * Builds a bottom sheet from a JSON object of fee details and routes its buttons to the caller's
 * actions. The constructor reads the details into members first, because the labels and fee rows
 * are made from them, then stacks a scrolling information column above a fixed column of buttons.
 * FittingScroll reports the height the wrapped text needs, which lets the sheet be sized to its
 * content. Each click goes through finish, which is the one place where the sheet is closed and an
 * action is run.
 */
#include "gaming_session/new_gaming_session/annual_sub_required_dialog.h"

#include "gaming_session/ui/shared/gaming_ui_kit.h"

#include "services_and_utils/money_text.h"

#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

int64_t AnnualSubRequiredDialog::_parseInt(const nlohmann::ordered_json& value) { return lenient::toInt(value); }

double AnnualSubRequiredDialog::_parseDouble(const nlohmann::ordered_json& value) { return lenient::toDouble(value); }

namespace {

// Takes only a non-empty JSON string; a number, a null or "" gives the fallback, so a
// "member_name" of 12 shows as "Unknown".
QString textOr(const nlohmann::ordered_json& details, const char* key, const QString& fallback) {
    const auto& v = lenient::at(details, key);
    return v.is_string() && !v.get<std::string>().empty() ? QString::fromStdString(v.get<std::string>()) : fallback;
}

// An empty colour means the palette's text colour, and big picks the bold 18px style used for the
// balance. The object name goes to the amount label, not to the row. The row is returned without a
// parent, so the caller must put it in a layout, which then gives it one.
QWidget* feeRow(const QString& label, const QString& amount, const QString& colour, bool big, const char* name) {
    auto w = new QWidget;
    auto row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    auto l = new QLabel(label);
    // The body text at 70 % opacity.
    QColor c = l->palette().color(QPalette::WindowText);
    // The alpha survives only because the colour is written in the HexArgb form, where black
    // becomes #b3000000; the plain name() would drop it.
    c.setAlphaF(0.7);
    l->setStyleSheet(QStringLiteral("font-size:14px;color:%1;").arg(c.name(QColor::HexArgb)));
    auto a = new QLabel(amount);
    a->setObjectName(QString::fromLatin1(name));
    a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    a->setStyleSheet(big ? QStringLiteral("font-size:18px;font-weight:bold;color:%1;").arg(colour.isEmpty() ? QStringLiteral("palette(text)") : colour)
                         : QStringLiteral("font-size:14px;font-weight:500;color:%1;").arg(colour.isEmpty() ? QStringLiteral("palette(text)") : colour));
    row->addWidget(l, 1);
    row->addWidget(a);
    return w;
}

// A scrolling column as tall as its wrapped lines need at the width it is
// given, so the sheet fits it when there is room and scrolls it when not.
class FittingScroll : public QScrollArea {
public:
    // True for content with a layout of any kind, even one whose height does not depend on width,
    // since heightForWidth has an answer for that case too.
    bool hasHeightForWidth() const override { return widget() && widget()->layout(); }
    int heightForWidth(int width) const override {
        const QLayout* l = widget() ? widget()->layout() : nullptr;
        if (!l) return QScrollArea::heightForWidth(width);
        // Wrapped labels make the layout's height depend on its width; a layout without such
        // labels gives its fixed size hint instead.
        return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
    }
    // The base class caps its hint, so a long column would ask for less height than it needs. Only
    // the height is replaced: at a width of 400 where the text needs 620, the hint keeps the plain
    // width and asks for 620. Without a layout or a width the plain hint stands.
    QSize sizeHint() const override {
        const QSize plain = QScrollArea::sizeHint();
        return hasHeightForWidth() && width() > 0 ? QSize(plain.width(), heightForWidth(width())) : plain;
    }
};

}  // namespace

AnnualSubRequiredDialog::AnnualSubRequiredDialog(const nlohmann::ordered_json& details, Action onCancel,
                                                 Action onGrantGracePeriod, Action onPayNow, QWidget* parent)
    : QWidget(parent), onCancel_(std::move(onCancel)), onGrant_(std::move(onGrantGracePeriod)), onPayNow_(std::move(onPayNow)) {
    setObjectName(QStringLiteral("AnnualSubRequiredDialog"));
    memberName = textOr(details, "member_name", QStringLiteral("Unknown"));
    annualFee = _parseDouble(lenient::at(details, "annual_fee"));
    amountPaid = _parseDouble(lenient::at(details, "amount_paid"));
    // The balance is read, not worked out: a fee of 500 with 200 paid and a balance of 280 shows
    // 280, as sent.
    balanceRemaining = _parseDouble(lenient::at(details, "balance_remaining"));
    // The fee's own currency, else the business's.
    currency = MoneyText::currency(textOr(details, "currency", QString()), MoneyText::currencyOf(currentBusiness(parent)));

    // The texts are taken once, while the sheet is built, so an open sheet keeps the language it
    // was opened in.
    const AppLocalizations& t = translation();
    // Who and what is owed scroll when the window is too short for them; the
    // buttons below always show.
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    info_ = new QWidget;
    info_->setObjectName(QStringLiteral("annualSubInfo"));
    auto col = new QVBoxLayout(info_);
    // The 6 below this column and the 6 above the buttons add up to 12, the spacing used within
    // both columns, so the seam between them does not show. The side margins of 24 must match
    // those of the buttons as well.
    col->setContentsMargins(24, 10, 24, 6);
    col->setSpacing(12);
    auto handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:#BDBDBD;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto warn = new QLabel(QStringLiteral("\u26A0\uFE0F"));
    warn->setAlignment(Qt::AlignCenter);
    warn->setFixedSize(64, 64);
    // A radius of 32 is half of the fixed 64, which makes the square label a circle; change both
    // together.
    warn->setStyleSheet(QStringLiteral("background:#FFE0B2;border-radius:32px;font-size:30px;"));
    col->addWidget(warn, 0, Qt::AlignHCenter);
    auto title = new QLabel(t.annualSubRequired());
    title->setObjectName(QStringLiteral("annualSubTitle"));
    title->setAlignment(Qt::AlignCenter);
    // Word wrap also gives the layout a height that depends on its width, which is what
    // FittingScroll measures.
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size:20px;font-weight:bold;"));
    col->addWidget(title);
    auto name = new QLabel(memberName);
    name->setObjectName(QStringLiteral("memberName"));
    name->setStyleSheet(QStringLiteral("background:#E8F5E9;color:#2E7D32;border-radius:12px;padding:4px 14px;font-weight:600;"));
    col->addWidget(name, 0, Qt::AlignHCenter);
    auto message = new QLabel(t.annualSubRequiredMessage());
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    col->addWidget(message);
    auto box = new QFrame;
    box->setObjectName(QStringLiteral("feeBox"));
    // The selector keeps the border on the box itself; a bare rule would pass down to the labels
    // and the line inside it. It matches by object name, so the two must stay the same.
    box->setStyleSheet(QStringLiteral("#feeBox{border:1px solid #E0E0E0;border-radius:12px;}"));
    auto bc = new QVBoxLayout(box);
    bc->addWidget(feeRow(t.annualFee(), payment_choice::money(currency, annualFee), {}, false, "annualFee"));
    bc->addWidget(feeRow(t.amountPaid(), payment_choice::money(currency, amountPaid), QStringLiteral("#2E7D32"), false, "amountPaid"));
    auto line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    bc->addWidget(line);
    bc->addWidget(feeRow(t.balanceRemaining(), payment_choice::money(currency, balanceRemaining), QStringLiteral("#C62828"), true,
                         "balanceRemaining"));
    col->addWidget(box);
    scroll_ = new FittingScroll;
    scroll_->setObjectName(QStringLiteral("annualSubScroll"));
    // The column follows the width of the view, so long texts wrap. With the horizontal bar
    // switched off, a column that kept its own width could be cut off at the side.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(info_);
    // The stretch gives spare height to the scroll area, while the buttons, added without one,
    // take only what they need.
    outer->addWidget(scroll_, 1);

    buttons_ = new QWidget;
    buttons_->setObjectName(QStringLiteral("annualSubButtons"));
    auto actions = new QVBoxLayout(buttons_);
    actions->setContentsMargins(24, 6, 24, 20);
    actions->setSpacing(12);
    outer->addWidget(buttons_);
    auto pay = new QPushButton(QStringLiteral("\U0001F4B3 ") + t.payNow());
    pay->setObjectName(QStringLiteral("payNow"));
    pay->setMinimumHeight(46);
    pay->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:10px;font-weight:600;}").arg(AppTheme::brandGreen().name()));
    connect(pay, &QPushButton::clicked, this, [this] { finish(onPayNow_); });
    actions->addWidget(pay);
    // An empty action leaves this button out. The other two are made in any case, and with an
    // empty action they just close the sheet.
    if (onGrant_) {
        auto grant = new QPushButton(QStringLiteral("\U0001F552 ") + t.grantGracePeriod());
        grant->setObjectName(QStringLiteral("grantGracePeriod"));
        grant->setMinimumHeight(46);
        grant->setStyleSheet(QStringLiteral("QPushButton{color:#EF6C00;border:2px solid #EF6C00;border-radius:10px;font-weight:600;}"));
        connect(grant, &QPushButton::clicked, this, [this] { finish(onGrant_); });
        actions->addWidget(grant);
    }
    auto cancel = new QPushButton(t.cancel());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFlat(true);
    cancel->setMinimumHeight(38);
    connect(cancel, &QPushButton::clicked, this, [this] { finish(onCancel_); });
    actions->addWidget(cancel);
}

void AnnualSubRequiredDialog::finish(const Action& action) {
    // The sheet closes before the action runs (it may open another page).
    const Action run = action;
    // The parameter refers to a member of this sheet, so the copy must be made before pop, which
    // may end the sheet's life. Nothing after this line may touch a member.
    NavigationService::pop(this);
    if (run) run();
}

// The constructor copies what it needs out of details, so the JSON need not outlive this call. The
// actions are kept until a button is clicked, so whatever they capture must still be valid then.
void AnnualSubRequiredDialog::show(QWidget* context, const nlohmann::ordered_json& details, Action onCancel,
                                   Action onGrantGracePeriod, Action onPayNow) {
    auto sheet = new AnnualSubRequiredDialog(details, std::move(onCancel), std::move(onGrantGracePeriod), std::move(onPayNow));
    UIServices::showFittedSheet(sheet, context);
}

}  // namespace app
