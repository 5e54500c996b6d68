/*
 * Reads from a widget who is acting and for which business, and builds the small pieces the
 * transfer screens draw alike. A screen passes itself to TransferContext::of, asks mayOpen, and
 * shows noRightView instead of its content on a refusal. The context is a snapshot, so code that
 * runs later takes a new one.
 */
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "widgets/no_right_view.h"

#include "language/locale_controller.h"
#include "theming/palette.h"
#include "widgets/card.h"
#include "widgets/shared_kit.h"
#include "stock_transfer/models/stock_transfer.h"
#include "stock_transfer/stock_transfer_service.h"
#include "theming/icons.h"
#include "widgets/screen_context.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

TransferContext TransferContext::of(const QWidget* widget) {
    TransferContext c;
    if (!widget) return c;  // no screen yet: no business, no rights
    c.businessId = currentBusinessId(widget);
    c.rights = actingRights(widget);
    const PosOperatorAttribution who = actingOperator(widget);
    // Outside POS mode operatorId stays empty, so an empty id means that no desk operator is
    // acting.
    if (who.isInPosMode) c.operatorId = who.operatorServerId;
    return c;
}

bool TransferContext::mayOpen() const { return rights.holdsRight(QString::fromLatin1(StockTransferService::kRight)); }

namespace transferui {

// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores.
QColor rgb(unsigned argb) { return QColor::fromRgba(argb); }

QString words(const char* key, const char* english) {
    // The English text is used only when the lookup gives no value. It is read as UTF-8 and may
    // hold any character, while the key must stay within Latin-1.
    return translation().textOf(QString::fromLatin1(key)).value_or(QString::fromUtf8(english));
}

QString noRightText() { return QStringLiteral("You don't have permission to manage stock transfers"); }

QWidget* noRightView(QWidget* parent) {
    return makeNoRightView(noRightText(), QStringLiteral("transfersNoRight"), parent);
}

QWidget* directionBadge(bool incoming, int size, QWidget* parent) {
    const QColor c = rgb(incoming ? kIn : kOut);
    auto box = tintedCard(c, 0.12, 0.0, parent);
    box->setObjectName(incoming ? QStringLiteral("incomingBadge") : QStringLiteral("outgoingBadge"));
    box->setRadius(8);
    box->setFixedSize(size, size);
    auto l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    // Integer arithmetic from left to right: a badge of 40 gets an arrow of 120 / 5 = 24. Written
    // as size * (3 / 5) it would be 0.
    l->addWidget(iconLabel(incoming ? icons::Glyph::ArrowDown : icons::Glyph::ArrowUp, c, size * 3 / 5, box), 0,
                 Qt::AlignCenter);
    return box;
}

QWidget* statusChip(const StockTransfer& t, QWidget* parent) {
    const QColor c = t.statusColor();
    auto chip = styledText(t.statusLabel(), 9, 700, c, parent);
    chip->setObjectName(QStringLiteral("transferStatusChip"));
    chip->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;padding:3px 10px;}")
                            .arg(palette::css(palette::withAlpha(c, 0.1)), palette::css(c)));
    return chip;
}

QWidget* divider(QWidget* parent) {
    auto line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    return line;
}

}  // namespace transferui
}  // namespace app
