#include "otp_page.h"

#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/elided_label.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace app {

namespace {
constexpr int kCell = 48;
constexpr int kGap = 10;
}  // namespace

CodeEntry::CodeEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("codeEntry"));
    setFocusPolicy(Qt::StrongFocus);
    scale_.fill(1.0);
    editor_ = new QLineEdit(this);
    editor_->setObjectName(QStringLiteral("codeEditor"));
    editor_->setMaxLength(kLength);
    editor_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), editor_));
    editor_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    // Kept out of sight: the cells show what it holds.
    editor_->setGeometry(0, 0, 1, 1);
    editor_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; color: transparent; }"));
    setFocusProxy(editor_);
    setFixedSize(sizeHint());
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int i = int(text.size()) - 1;
        if (i >= 0 && i < kLength) {
            auto grow = new QVariantAnimation(this);
            grow->setDuration(180);
            grow->setEasingCurve(QEasingCurve::InQuad);
            grow->setStartValue(0.6);
            grow->setEndValue(1.0);
            connect(grow, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& v) {
                scale_[size_t(i)] = v.toReal();
                update();
            });
            grow->start(QAbstractAnimation::DeleteWhenStopped);
        }
        update();
        if (text.size() == kLength) Q_EMIT completed(text);
    });
}

QSize CodeEntry::sizeHint() const { return {kLength * kCell + (kLength - 1) * kGap, kCell}; }

void CodeEntry::mousePressEvent(QMouseEvent*) { editor_->setFocus(); }

void CodeEntry::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString text = editor_->text();
    QFont f = font();
    f.setPointSizeF(18);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    for (int i = 0; i < kLength; ++i) {
        const QRectF cell(i * (kCell + kGap) + 0.5, 0.5, kCell - 1, kCell - 1);
        const bool current = editor_->hasFocus() && i == std::min<int>(int(text.size()), kLength - 1);
        p.setPen(QPen(current ? AppTheme::brandGreen() : QColor(0x9E, 0x9E, 0x9E), current ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cell, AppTheme::kStandardRadius, AppTheme::kStandardRadius);
        if (i < text.size()) {
            p.save();
            p.translate(cell.center());
            p.scale(scale_[size_t(i)], scale_[size_t(i)]);
            p.setPen(QColor(0x61, 0x61, 0x61));
            p.drawText(QRectF(-kCell / 2.0, -kCell / 2.0, kCell, kCell), Qt::AlignCenter, text.mid(i, 1));
            p.restore();
        }
    }
}

OtpPage::OtpPage(const QString& title, const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("otpPage"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    BackBar::Options bar;
    bar.title = title;
    bar_ = new BackBar(bar, this);
    column->addWidget(bar_);
    column->addSpacing(16);
    auto text = message_ = new QLabel(message, this);
    text->setObjectName(QStringLiteral("otpMessage"));
    text->setWordWrap(true);
    QFont f = text->font();
    f.setPointSizeF(16);
    text->setFont(f);
    column->addWidget(text);
    column->addSpacing(24);
    entry_ = new CodeEntry(this);
    column->addWidget(entry_, 0, Qt::AlignHCenter);
    // The six digits go to the entry as soon as the sheet is shown.
    setFocusProxy(entry_);
    column->addStretch(1);
    connect(entry_, &CodeEntry::completed, this, [this](const QString& code) {
        code_ = code;
        NavigationService::pop(this, code);
    });
}

OtpPage::OtpPage(L10nKey title, L10nKey message, QWidget* parent) : OtpPage(QString(), QString(), parent) {
    titleKey_ = title;
    messageKey_ = message;
    retranslate();
}

void OtpPage::retranslate() {
    if (titleKey_) bar_->titleLabel()->setText(translation().text(*titleKey_));
    if (messageKey_) message_->setText(translation().text(*messageKey_));
}

void OtpPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    entry_->editor()->setFocus();
}

}  // namespace app
