#pragma once
// Why a form did not save, shown where the person looks: the message as an
// error toast, the first field that needs a value scrolled into view, marked
// with a red edge and given the focus. The mark goes as soon as the person
// changes that field. Every form's refused save goes through here.

#include <QString>

class QWidget;

namespace app {

class FieldNeedsValue {
public:
    // Shows `message` and brings `field` (may be null) into view, marked.
    static void refuse(QWidget* field, const QString& message);
    // The mark only (a form that shows its own message under the field).
    static void point(QWidget* field);
    static bool isMarked(const QWidget* field);
    static void clear(QWidget* field);
};

}  // namespace app
