#include "onboarding/ui/shared/mandatory_update_view.h"

#include "theming/icons.h"
#include "language/locale_controller.h"
#include "l10n/app_localizations.h"
#include "onboarding/services/version_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

QString rgba(const QColor& c, double alpha) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// A label above a badge holding "v" and the number in the column's colour.
QWidget* versionColumn(QLabel** label, const QString& version, const QColor& color, QWidget* parent) {
    auto column = new QWidget(parent);
    auto layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto caption = *label = new QLabel(column);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    auto badge = new QLabel(QStringLiteral("v") + version, column);
    badge->setObjectName(QStringLiteral("versionBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("QLabel#versionBadge { color: %1; background: %2; border-radius: 8px;"
                                        " padding: 6px 14px; font-weight: bold; font-size: 16pt; }")
                             .arg(color.name(), rgba(color, 0.1)));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    return column;
}

}  // namespace

MandatoryUpdateView::MandatoryUpdateView(int currentVersion, qint64 latestVersion, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mandatoryUpdateView"));
    setAutoFillBackground(true);
    const QColor green = AppTheme::brandGreen();

    auto column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addStretch(1);

    auto logo = new QLabel(this);
    const QPixmap logoPixmap = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo.png")).load();
    if (!logoPixmap.isNull())
        logo->setPixmap(logoPixmap.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(100, 100);
    column->addWidget(logo, 0, Qt::AlignHCenter);

    auto circle = new QLabel(this);
    circle->setObjectName(QStringLiteral("updateIconCircle"));
    circle->setFixedSize(80, 80);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(icons::pixmap(icons::Glyph::SystemUpdate, green, 40));
    circle->setStyleSheet(QStringLiteral("QLabel#updateIconCircle { background: %1; border-radius: 40px; }")
                              .arg(rgba(green, 0.1)));
    column->addWidget(circle, 0, Qt::AlignHCenter);

    auto title = title_ = new QLabel(this);
    title->setObjectName(QStringLiteral("updateTitle"));
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto text = text_ = new QLabel(this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);

    auto card = new QFrame(this);
    card->setObjectName(QStringLiteral("versionCard"));
    card->setStyleSheet(QStringLiteral("QFrame#versionCard { background: %1; border-radius: 12px;"
                                       " border: 1px solid %2; }")
                            .arg(palette().color(QPalette::Base).name(), rgba(palette().color(QPalette::Mid), 0.3)));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(20, 16, 20, 16);
    row->addWidget(versionColumn(&yourVersion_, QString::number(currentVersion), QColor(0xFF, 0x98, 0x00), card), 1);
    auto divider = new QFrame(card);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(40);
    divider->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.15);"));
    row->addWidget(divider);
    row->addWidget(versionColumn(&latestVersion_, QString::number(latestVersion), green, card), 1);
    column->addWidget(card);

    column->addStretch(1);

    update_ = new QPushButton(icons::icon(icons::Glyph::Download, Qt::white), QString(), this);
    update_->setObjectName(QStringLiteral("updateNowButton"));
    update_->setMinimumHeight(56);
    update_->setCursor(Qt::PointingHandCursor);
    update_->setStyleSheet(QStringLiteral("QPushButton#updateNowButton { background: %1; color: white;"
                                          " border: none; border-radius: 16px; font-weight: bold; }")
                               .arg(green.name()));
    connect(update_, &QPushButton::clicked, this, [] { VersionService::openUpdateLink(); });
    column->addWidget(update_);

    auto note = note_ = new QLabel(this);
    QFont nf = note->font();
    nf.setPointSizeF(nf.pointSizeF() * 0.85);
    note->setFont(nf);
    QPalette np = note->palette();
    QColor noteColor = np.color(QPalette::WindowText);
    noteColor.setAlphaF(0.7);
    np.setColor(QPalette::WindowText, noteColor);
    note->setPalette(np);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    retranslate();
}

void MandatoryUpdateView::retranslate() {
    const auto& t = translation();
    title_->setText(t.updateRequired());
    text_->setText(t.yourAppVersionIsTooFarBehind());
    yourVersion_->setText(t.yourVersion());
    latestVersion_->setText(t.latestVersion());
    update_->setText(t.updateNow());
    note_->setText(t.updateToAccessAllFeatures());
}

void MandatoryUpdateView::keyPressEvent(QKeyEvent* event) {
    // No way back: the update must be installed.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace app
