#pragma once
// The look the procurement forms share: outlined dense inputs and bold
// section titles in the brand colour.

#include "widgets/details_look.h"

#include <QLabel>
#include <QString>

namespace app::procurement_form_look {

inline QString outlined() {
    return QStringLiteral("border: 1px solid rgba(158,158,158,120); border-radius: 10px; padding: 6px;");
}

// The small grey label over an input, also given to a field that draws its own label.
inline void fieldLabelLook(QLabel* label) {
    label->setStyleSheet(QStringLiteral("font-size: 10pt; font-weight: 400; color: %1;").arg(look::css(look::argb(look::kTextGrey))));
}

inline QLabel* sectionTitle(const QString& text, QWidget* parent) {
    return look::text(text, 12, 700, look::argb(look::kGreen), parent);
}

}  // namespace app::procurement_form_look
