#include "desktop_refresh_indicator.h"

#include "icons.h"
#include "loading_widget.h"
#include "widget_colors.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace app {

DesktopRefreshIndicator::DesktopRefreshIndicator(QWidget* content, Refresh refresh, const QColor& color, QWidget* parent)
    : QWidget(parent), refresh_(std::move(refresh)), button_(new QPushButton(this)), content_(content) {
    setObjectName(QStringLiteral("refreshIndicator"));
    const QColor tint = color.isValid() ? color : widgets::brandGreen();
    spinner_ = new LoadingWidget(tint, this);
    spinner_->setWaveSize(12);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    bar->addStretch(1);
    bar->addWidget(spinner_);
    button_->setObjectName(QStringLiteral("refreshButton"));
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    QPalette pal = button_->palette();
    pal.setColor(QPalette::ButtonText, tint);
    button_->setPalette(pal);
    button_->setIcon(icons::icon(icons::Glyph::Refresh, tint));
    bar->addWidget(button_);
    column->addLayout(bar);
    if (content_) {
        content_->setParent(this);
        column->addWidget(content_, 1);
        content_->installEventFilter(this);
        if (auto area = qobject_cast<QAbstractScrollArea*>(content_)) area->viewport()->installEventFilter(this);
    }
    connect(button_, &QPushButton::clicked, this, &DesktopRefreshIndicator::refresh);
    setRefreshing(false);
}

void DesktopRefreshIndicator::setRefreshing(bool refreshing) {
    refreshing_ = refreshing;
    spinner_->setVisible(refreshing);
    button_->setText(refreshing ? QStringLiteral("Refreshing...") : QStringLiteral("Refresh"));
    setProperty("refreshing", refreshing);
}

void DesktopRefreshIndicator::refresh() {
    if (refreshing_ || !refresh_) return;
    setRefreshing(true);
    const int run = ++generation_;
    QPointer<DesktopRefreshIndicator> self(this);
    refresh_([self, run] {
        if (self && self->generation_ == run) self->setRefreshing(false);
    });
}

bool DesktopRefreshIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto wheel = static_cast<QWheelEvent*>(event);
        bool atTop = true;
        if (auto area = qobject_cast<QAbstractScrollArea*>(content_)) atTop = area->verticalScrollBar()->value() == 0;
        if (atTop && wheel->angleDelta().y() > 0) refresh();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace app
