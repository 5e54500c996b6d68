#include "toast_host.h"

#include "theming/icons.h"

#include <QImage>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QRegion>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace app {

QPixmap toastIcon(ToastKind kind, int size, const QColor& color) {
    switch (kind) {
    case ToastKind::Error: return icons::pixmap(icons::Glyph::ErrorCircle, color, size);
    case ToastKind::Success: return icons::pixmap(icons::Glyph::SuccessCircle, color, size);
    case ToastKind::Warning: return icons::pixmap(icons::Glyph::Warning, color, size);
    case ToastKind::Info: break;
    }
    return icons::pixmap(icons::Glyph::Info, color, size);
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

}

QString Toast::text() const { return text_->text(); }

QColor Toast::color() const { return QColor::fromRgba(CommunicationServices::colorOf(kind_)); }

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A thin white edge keeps a toast apart from a page of its own colour
    // (a success toast on the brand green).
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    p.setBrush(color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
}

namespace {
constexpr int kShadowBlur = 12;  // how far the shadow fades out
constexpr int kShadowDrop = 4;   // how far below the toast it falls

// The soft shadow of a toast of that size: its rounded shape in black at
// 12 %, blurred (three box passes, close to a Gaussian) once and kept in the
// pixmap cache. The host draws it behind the toast, so a repaint of the page
// under a toast costs no blur.
QPixmap toastShadow(QSize size, qreal dpr) {
    const QString key = QStringLiteral("tavu-toast-shadow:%1x%2@%3").arg(size.width()).arg(size.height()).arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    const int r = qRound(kShadowBlur * dpr);
    QImage alpha(size * dpr + QSize(2 * r, 2 * r), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 31));
        p.drawRoundedRect(QRectF(r, r, size.width() * dpr, size.height() * dpr), 8 * dpr, 8 * dpr);
    }
    const int w = alpha.width(), h = alpha.height(), box = std::max(1, r / 3);
    std::vector<int> line(size_t(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int n = horizontal ? w : h, lines = horizontal ? h : w;
            for (int l = 0; l < lines; ++l) {
                auto at = [&](int i) -> uchar& {
                    return horizontal ? alpha.scanLine(l)[i] : alpha.scanLine(i)[l];
                };
                for (int i = 0; i < n; ++i) line[size_t(i)] = at(i);
                int sum = 0;
                for (int i = -box; i <= box; ++i) sum += (i >= 0 && i < n) ? line[size_t(i)] : 0;
                for (int i = 0; i < n; ++i) {
                    at(i) = uchar(sum / (2 * box + 1));
                    const int out = i - box, in = i + box + 1;
                    if (out >= 0) sum -= line[size_t(out)];
                    if (in < n) sum += line[size_t(in)];
                }
            }
        }
    }
    QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* to = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const uchar* from = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x) to[x] = qRgba(0, 0, 0, from[x]);
    }
    QPixmap pm = QPixmap::fromImage(std::move(shadow));
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pm);
    return pm;
}
}  // namespace

void ToastHost::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    for (Toast* t : toasts()) {
        if (!t->isVisible()) continue;
        const QRect g = t->geometry();
        const QPoint at = g.topLeft() + QPoint(-kShadowBlur, -kShadowBlur + kShadowDrop);
        if (!event->rect().intersects(QRect(at, g.size() + QSize(2 * kShadowBlur, 2 * kShadowBlur)))) continue;
        p.drawPixmap(at, toastShadow(g.size(), dpr));
    }
}

ToastHost::ToastHost(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("toastHost"));
    column_->setContentsMargins(16, 16, 16, kStandardBottomMargin);
    column_->setSpacing(8);
    column_->setSizeConstraint(QLayout::SetFixedSize);
    // The host places itself: bottom centre of its parent, lifted over the
    // page's controls.
    if (parent) parent->installEventFilter(this);
    hide();
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ToastHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ToastHost::place() {
    QWidget* root = parentWidget();
    if (!root) return;
    // The toasts' bottom stands the page's clearance (at least the standard
    // margin) above the root's bottom, and higher still when controls of the
    // page reach up under them: then the whole host, margin included, ends
    // a little above the highest of those controls.
    const int left = (root->width() - width()) / 2;
    const int reach = reach_ && isVisible() ? reach_(left, left + width()) : 0;
    constexpr int kGap = 4;
    const int lift = reach > 0 ? std::max(reach + kGap, clearance_ - kStandardBottomMargin) : 0;
    QMargins m = column_->contentsMargins();
    const int bottom = reach > 0 ? kStandardBottomMargin : std::max(kStandardBottomMargin, clearance_);
    if (m.bottom() != bottom) {
        m.setBottom(bottom);
        column_->setContentsMargins(m);  // resizes the host, which places it again
        return;
    }
    move(left, root->height() - lift - height());
    updateMask();
}

void ToastHost::updateMask() {
    // Clicks beside, between and below the toasts reach the page; a toast and
    // its shadow take them.
    QRegion region;
    for (Toast* t : toasts())
        if (t->isVisible())
            region += t->geometry().adjusted(-kShadowBlur, -kShadowBlur + kShadowDrop, kShadowBlur, kShadowBlur + kShadowDrop);
    if (region.isEmpty()) clearMask();
    else setMask(region);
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
    column_->activate();
    place();
    Q_EMIT toastShown(toast);
}

void ToastHost::closeToasts(ToastKind kind, const QString& text) {
    for (Toast* t : toasts())
        if (t->kind() == kind && t->text() == text) closeToast(t);
}

void ToastHost::setBottomClearance(int pixels) {
    clearance_ = std::max(0, pixels);
    place();
}

void ToastHost::closeToast(Toast* toast) {
    if (column_->indexOf(toast) < 0) return;
    column_->removeWidget(toast);
    toast->hide();
    toast->deleteLater();
    if (column_->count() == 0) hide();
    else {
        column_->activate();
        place();
    }
    Q_EMIT toastClosed();
}

}  // namespace app
