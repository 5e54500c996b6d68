#pragma once
// The look the procurement forms share: outlined dense inputs and bold
// section titles in the brand colour.

#include "products/ui/details_look.h"

#include <QLabel>
#include <QString>

namespace app::procurement_form_look {

inline QString outlined() {
    return QStringLiteral("border: 1px solid rgba(158,158,158,120); border-radius: 10px; padding: 6px;");
}

inline QLabel* sectionTitle(const QString& text, QWidget* parent) {
    return look::text(text, 12, 700, look::argb(look::kGreen), parent);
}

}  // namespace app::procurement_form_look
