/*
 * Gives the wallet screens their common parts: styled labels, top bar and section headings, the
 * still-open test and the reporting of an update's result. The builders return widgets or layouts
 * that the caller goes on filling. After a wait, a screen first asks stillOpen() and then passes
 * its result to tellUpdateOutcome(), which may close it.
 */
#include "wallet/ui/wallet_ui_kit.h"

#include "auth/ui/shared/auth_ui.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "wallet/wallet_rules.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace app::wallet_ui {

bool stillOpen(const QWidget* screen) {
    if (!screen) return false;
    const PageStack* stack = NavigationService::stackOf(screen);
    // On a page stack, having a route decides, so a page covered by another still counts as open.
    // Outside a stack, visibility is the only sign left.
    return stack ? stack->routeOf(screen) != nullptr : screen->isVisible();
}

void tellUpdateOutcome(QWidget* screen, const WalletUpdateOutcome& outcome, const ApiResponse& response,
                       const QString& debugPrefix) {
    // The toast comes before the pop, and nothing uses the screen afterwards, as leaving it may
    // end its life. The other two outcomes keep the screen open.
    if (outcome.saved()) {
        CommunicationServices::showSuccessToast(translation().walletUpdatedSuccessfully());
        NavigationService::pop(screen, true);
        return;
    }
    if (outcome.kind == WalletUpdateOutcome::Kind::unanswered) {
        // Not a failure: the move may have been made.
        qDebug().noquote() << debugPrefix + response.error().value_or(QString());
        return CommunicationServices::showWarningToast(outcome.message);
    }
    CommunicationServices::showErrorToast(outcome.message);
}

// An opaque grey gives "#757575"; the same grey with alpha 0x80 gives "#80757575", alpha first.
QString css(const QColor& c) { return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

QLabel* label(const QString& text, int pointSize, bool bold, const QColor& color, QWidget* parent, const QString& objectName) {
    auto l = new QLabel(text, parent);
    // Keeps Qt from guessing rich text, so a title or name containing tags shows exactly as
    // written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    // Callers pass {} for the colour to get an invalid QColor, which leaves the label in the
    // theme's text colour.
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    return l;
}

QFrame* topBar(QWidget* screen, const QColor& color, icons::Glyph modeGlyph) {
    auto bar = new QFrame(screen);
    bar->setObjectName(QStringLiteral("walletTopBar"));
    // Selected by name, so the bar's colour is not applied to the widgets placed in it.
    bar->setStyleSheet(QStringLiteral("#walletTopBar { background: %1; }").arg(css(color)));
    auto row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    auto close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("walletCloseButton"));
    close->setIcon(icons::icon(icons::Glyph::Close, Qt::white, 22));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; padding: 4px; }"));
    close->setCursor(Qt::PointingHandCursor);
    // Leaves without a result, unlike the true given after a saved update.
    QObject::connect(close, &QToolButton::clicked, screen, [screen] { NavigationService::pop(screen); });
    row->addWidget(close);
    auto modeIcon = new QLabel(bar);
    modeIcon->setPixmap(icons::pixmap(modeGlyph, Qt::white, 22));
    row->addWidget(modeIcon);
    return bar;
}

QHBoxLayout* sectionHeading(icons::Glyph glyph, const QColor& color, const QString& title, QWidget* parent) {
    // Has no parent layout yet: the caller must add it to one, while the labels already belong to
    // `parent`.
    auto row = new QHBoxLayout;
    auto icon = new QLabel(parent);
    icon->setPixmap(icons::pixmap(glyph, color, 18));
    row->addWidget(icon);
    row->addWidget(label(title, 12, true, {}, parent), 1);
    return row;
}

}  // namespace app::wallet_ui
