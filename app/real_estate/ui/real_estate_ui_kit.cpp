/*
 * Builds the small widgets and the form frame that the landlord screens share, and ends a form's
 * save. formPage() sets up the bar and the scrolled column and lets the caller add fields through
 * a callback; closeWhenSaved() later closes such a view or leaves it open with an error. Money is
 * labelled from the business open at the moment of the call, so text already shown does not follow
 * a later change of business.
 */
#include "real_estate/ui/real_estate_ui_kit.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/money_text.h"
#include "language/locale_controller.h"
#include "theming/palette.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app::real_estate {

QString shopMoney(const std::optional<double>& amount) {
    MyApp* root = MyApp::instance();
    return MoneyText::of(amount, MoneyText::currencyOf(root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr));
}

QLabel* statusChip(const QString& text, const QColor& color, QWidget* parent) {
    // Named "statusChip"; a list that renames one (a count badge) keeps it plain.
    return chip(text, color, palette::withAlpha(color, 0.15), parent,
                {10, 10, QStringLiteral("9pt"), QStringLiteral("statusChip"), true});
}

RowCard::RowCard(const QColor& color, std::function<void()> onTap, QWidget* parent)
    : TapFrame(std::move(onTap), parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("rowCard"));
    // Matched by a property, not the name: callers name their cards.
    setProperty("rowCard", true);
    // The selector keeps the border to the card itself: QLabel is a QFrame too, so a bare QFrame
    // rule would also frame the labels inside. A colour of 76, 175, 80 gives rgba(76,175,80,0.3).
    setStyleSheet(QStringLiteral("QFrame[rowCard=\"true\"]{background:palette(base);border:1px solid rgba(%1,%2,%3,0.3);"
                                 "border-radius:12px;}")
                      .arg(color.red()).arg(color.green()).arg(color.blue()));
    column_->setContentsMargins(14, 12, 14, 12);
    column_->setSpacing(6);
}

QWidget* unreadableRow(const QString& why, QWidget* parent) {
    return app::unreadableRow(QStringLiteral("This record could not be shown"), why, parent);
}

void formPage(QWidget* view, const QString& title, const std::function<void(QWidget* inner, QVBoxLayout* form)>& fill) {
    auto column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = title;
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, view));
    auto scroll = new QScrollArea(view);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto inner = new QWidget;
    auto form = new QVBoxLayout(inner);
    form->setContentsMargins(20, 16, 20, 24);
    form->setSpacing(10);
    // Runs before formPage() returns, so the callback may capture the caller's locals by
    // reference. The stretch is added after it, which keeps a short form at the top.
    fill(inner, form);
    form->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
}

QPlainTextEdit* noteInput(const QString& hint, const QString& objectName, const QString& text) {
    auto box = new QPlainTextEdit;
    box->setObjectName(objectName);
    box->setPlaceholderText(hint);
    if (!text.isEmpty()) box->setPlainText(text);
    // Three text lines plus 16 pixels: a line spacing of 17 gives a height of 67.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 16);
    return box;
}

void closeWhenSaved(QWidget* view, const ApiResponse& answer, const QString& saved, const QString& failed) {
    // Only created() closes the view; another answer leaves it open with what was typed.
    if (answer.created()) {
        CommunicationServices::showSuccessToast(saved);
        NavigationService::pop(view, true);
    } else {
        CommunicationServices::showErrorToast(answer.messageToShow(failed));
    }
}

}  // namespace app::real_estate
