#include "toast_host.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

QPixmap toastIcon(ToastKind kind, int size, const QColor& color) {
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const qreal s = size;
    const QRectF box(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    switch (kind) {
    case ToastKind::Error:
        p.drawEllipse(box);
        p.drawLine(QPointF(s * 0.36, s * 0.36), QPointF(s * 0.64, s * 0.64));
        p.drawLine(QPointF(s * 0.64, s * 0.36), QPointF(s * 0.36, s * 0.64));
        break;
    case ToastKind::Success:
        p.drawEllipse(box);
        p.drawPolyline(QPolygonF({QPointF(s * 0.30, s * 0.52), QPointF(s * 0.44, s * 0.66), QPointF(s * 0.70, s * 0.38)}));
        break;
    case ToastKind::Warning: {
        QPainterPath tri;
        tri.moveTo(s * 0.5, s * 0.10);
        tri.lineTo(s * 0.92, s * 0.86);
        tri.lineTo(s * 0.08, s * 0.86);
        tri.closeSubpath();
        p.drawPath(tri);
        p.drawLine(QPointF(s * 0.5, s * 0.38), QPointF(s * 0.5, s * 0.60));
        p.drawPoint(QPointF(s * 0.5, s * 0.74));
        break;
    }
    case ToastKind::Info:
        p.drawEllipse(box);
        p.drawLine(QPointF(s * 0.5, s * 0.46), QPointF(s * 0.5, s * 0.70));
        p.drawPoint(QPointF(s * 0.5, s * 0.31));
        break;
    }
    return pm;
}

Toast::Toast(ToastKind kind, const QString& text, QWidget* parent)
    : QWidget(parent), kind_(kind), icon_(new QLabel(this)), text_(new QLabel(text, this)), close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("toast"));
    setProperty("kind", CommunicationServices::nameOf(kind));
    setAttribute(Qt::WA_StyledBackground, false);

    auto row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(10);

    const int iconSize = fontMetrics().height() + 6;
    icon_->setObjectName(QStringLiteral("toastIcon"));
    icon_->setPixmap(toastIcon(kind, iconSize, Qt::white));
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    text_->setObjectName(QStringLiteral("toastText"));
    QFont f = text_->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::Medium);
    text_->setFont(f);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    text_->setPalette(pal);
    // Wide enough for a sentence, never wider than a comfortable line.
    text_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 24);
    text_->setMaximumWidth(text_->fontMetrics().averageCharWidth() * 48);
    row->addWidget(text_, 1);

    close_->setObjectName(QStringLiteral("toastClose"));
    close_->setText(QStringLiteral("\u2715"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setAccessibleName(QStringLiteral("Close"));
    QPalette cp = close_->palette();
    cp.setColor(QPalette::ButtonText, Qt::white);
    close_->setPalette(cp);
    row->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, &Toast::closeRequested);

    auto shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 31));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(12);
    setGraphicsEffect(shadow);
}

QString Toast::text() const { return text_->text(); }

QColor Toast::color() const { return QColor::fromRgba(CommunicationServices::colorOf(kind_)); }

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

ToastHost::ToastHost(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("toastHost"));
    column_->setContentsMargins(16, 16, 16, 24);
    column_->setSpacing(8);
    column_->setSizeConstraint(QLayout::SetFixedSize);
    hide();
}

QList<Toast*> ToastHost::toasts() const {
    QList<Toast*> out;
    for (int i = 0; i < column_->count(); ++i)
        if (auto t = qobject_cast<Toast*>(column_->itemAt(i)->widget())) out << t;
    return out;
}

void ToastHost::showToast(ToastKind kind, const QString& text) {
    auto toast = new Toast(kind, text, this);
    column_->addWidget(toast, 0, Qt::AlignHCenter);
    connect(toast, &Toast::closeRequested, this, [this, toast] { closeToast(toast); });
    toast->show();
    QPointer<Toast> guard(toast);
    QTimer::singleShot(lifetime_, this, [this, guard] {
        if (guard) closeToast(guard);
    });
    show();
    raise();
    Q_EMIT toastShown(toast);
}

void ToastHost::closeToast(Toast* toast) {
    if (column_->indexOf(toast) < 0) return;
    column_->removeWidget(toast);
    toast->hide();
    toast->deleteLater();
    if (column_->count() == 0) hide();
    Q_EMIT toastClosed();
}

}  // namespace app
