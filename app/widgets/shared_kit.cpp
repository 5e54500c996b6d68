#include "widgets/shared_kit.h"

#include "language/locale_controller.h"
#include "theming/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

QLabel* chip(const QString& text, const QColor& fg, const QColor& bg, QWidget* parent, const ChipLook& look) {
    auto l = new QLabel(text, parent);
    l->setObjectName(look.name);
    const QString selector = look.styleByName ? QStringLiteral("QLabel#") + look.name : QStringLiteral("QLabel");
    QString rule = QStringLiteral("%1 { color:%2; background:%3; border-radius:%4px; padding:2px %5px; font-weight:700;")
                       .arg(selector, fg.name(), palette::css(bg))
                       .arg(look.radius)
                       .arg(look.padding);
    if (!look.fontSize.isEmpty()) rule += QStringLiteral(" font-size:%1;").arg(look.fontSize);
    l->setStyleSheet(rule + QStringLiteral(" }"));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

QFrame* tintBox(const QColor& color, qreal alpha, QWidget* parent) {
    auto f = new QFrame(parent);
    f->setObjectName(QStringLiteral("tintBox"));
    f->setStyleSheet(QStringLiteral("QFrame#tintBox { background:%1; border:1px solid %2; border-radius:10px; }")
                         .arg(palette::css(palette::withAlpha(color, alpha)), palette::css(palette::withAlpha(color, 0.3))));
    return f;
}

QLabel* textLabel(const QString& text, double points, bool bold, const QColor& color, QWidget* parent) {
    auto l = new QLabel(text, parent);
    QFont f = l->font();
    if (points > 0) f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
    l->setWordWrap(true);
    return l;
}

QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setPixmap(icons::pixmap(glyph, color, size));
    l->setFixedSize(size, size);
    return l;
}

QWidget* infoRow(const QString& label, const QString& value, bool bold, bool highlighted, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("infoRow"));
    w->setProperty("label", label);
    w->setProperty("value", value);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 4, 0, 4);
    line->addWidget(textLabel(label, 0, bold, palette::kMutedText, w));
    line->addStretch(1);
    auto v = textLabel(value, 0, bold || highlighted, highlighted ? palette::kOrange : QColor(), w);
    v->setObjectName(QStringLiteral("infoValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(v);
    return w;
}

QWidget* errorView(const QString& text, std::function<void()> retry, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("errorView"));
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(iconLabel(icons::Glyph::ErrorOutline, palette::kRed, 56, w), 0, Qt::AlignHCenter);
    auto message = textLabel(text, 12, false, {}, w);
    message->setObjectName(QStringLiteral("errorText"));
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    auto button = new QPushButton(translation().retry(), w);
    button->setObjectName(QStringLiteral("retryButton"));
    QObject::connect(button, &QPushButton::clicked, w, [retry] { if (retry) retry(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return w;
}

QWidget* unreadableRow(const QString& text, const QString& why, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("unreadableRow"));
    box->setStyleSheet(QStringLiteral("QFrame#unreadableRow{background:rgba(244,67,54,0.08);border:1px solid rgba(244,67,54,0.4);"
                                      "border-radius:12px;}"));
    auto line = new QHBoxLayout(box);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(iconLabel(icons::Glyph::ErrorCircle, palette::kRed, 24, box));
    auto label = textLabel(text, 0, true, palette::kRed, box);
    label->setToolTip(why);
    line->addWidget(label, 1);
    return box;
}

QWidget* emptyView(icons::Glyph glyph, const QString& text, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("emptyView"));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(16, 32, 16, 32);
    column->addWidget(iconLabel(glyph, palette::kFaintIcon, 64, w), 0, Qt::AlignHCenter);
    auto l = textLabel(text, 12, false, palette::kMutedText, w);
    l->setObjectName(QStringLiteral("emptyText"));
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
    return w;
}

QWidget* formHeader(const QString& title, const QString& line, QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 8);
    auto t = textLabel(title, 20, true, {}, w);
    t->setObjectName(QStringLiteral("formTitle"));
    column->addWidget(t);
    column->addWidget(textLabel(line, 11, false, palette::kMutedText, w));
    return w;
}

FormField::FormField(const QString& title, QWidget* input, QWidget* parent) : QWidget(parent), input_(input) {
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(4);
    column->addWidget(textLabel(title, 0, true, {}, this));
    input->setParent(this);
    column->addWidget(input);
    error_ = textLabel(QString(), 9, false, palette::kRed, this);
    error_->setObjectName(QStringLiteral("fieldError"));
    error_->hide();
    column->addWidget(error_);
}

void FormField::setError(const std::optional<QString>& message) {
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
}

QString FormField::errorText() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }

QLineEdit* lineInput(const QString& hint, const QString& objectName, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setObjectName(objectName);
    e->setMinimumHeight(38);
    return e;
}

}  // namespace app
