#pragma once
// The plain pieces the payment pages of a custom order and a check-in draw
// their steps with: a wrapping label and a filled button.

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace app::payment_page_widgets {

inline QLabel* text(const QString& t, const QString& style = {}, bool centred = false) {
    auto l = new QLabel(t);
    l->setWordWrap(true);
    if (centred) l->setAlignment(Qt::AlignHCenter);
    if (!style.isEmpty()) l->setStyleSheet(style);
    return l;
}

inline QPushButton* filled(const QString& label, const QString& colour, const char* name) {
    auto b = new QPushButton(label);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(46);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:10px;font-weight:600;padding:8px 14px;}"
                                    "QPushButton:disabled{background:#BDBDBD;}").arg(colour));
    return b;
}

}  // namespace app::payment_page_widgets
