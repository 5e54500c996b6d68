#include "widgets/field_needs_value.h"

#include "services_and_utils/communication_services.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>

namespace app {

namespace field_needs_value_cpp {

constexpr const char* kMark = "needsValue";
constexpr const char* kStyleBefore = "needsValueStyleBefore";
constexpr const char* kWatcher = "needsValueWatcher";

// Takes the mark away at the person's first change of the field.
class ClearOnEdit : public QObject {
public:
    explicit ClearOnEdit(QWidget* field) : QObject(field), field_(field) {
        setObjectName(QString::fromLatin1(kWatcher));
        if (auto* line = qobject_cast<QLineEdit*>(field)) connect(line, &QLineEdit::textEdited, this, &ClearOnEdit::done);
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            connect(combo, &QComboBox::currentIndexChanged, this, &ClearOnEdit::done);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            connect(plain, &QPlainTextEdit::textChanged, this, &ClearOnEdit::done);
        else if (auto* text = qobject_cast<QTextEdit*>(field)) connect(text, &QTextEdit::textChanged, this, &ClearOnEdit::done);
        else if (auto* button = qobject_cast<QAbstractButton*>(field))
            connect(button, &QAbstractButton::clicked, this, &ClearOnEdit::done);
    }

private:
    void done() {
        if (field_) FieldNeedsValue::clear(field_);
    }
    QPointer<QWidget> field_;
};

}  // namespace field_needs_value_cpp

using namespace field_needs_value_cpp;

bool FieldNeedsValue::isMarked(const QWidget* field) { return field && field->property(kMark).toBool(); }

void FieldNeedsValue::clear(QWidget* field) {
    if (!isMarked(field)) return;
    field->setProperty(kMark, false);
    field->setStyleSheet(field->property(kStyleBefore).toString());
    for (QObject* watcher : field->findChildren<QObject*>(QString::fromLatin1(kWatcher), Qt::FindDirectChildrenOnly))
        watcher->deleteLater();
}

void FieldNeedsValue::point(QWidget* field) {
    if (!field) return;
    if (!isMarked(field)) {
        field->setProperty(kStyleBefore, field->styleSheet());
        field->setProperty(kMark, true);
        // The edge is drawn on the marked field only (its children keep
        // theirs); a composite field of our own draws it as a panel would.
        field->setAttribute(Qt::WA_StyledBackground, true);
        const QString before = field->styleSheet();
        const QString edge = QStringLiteral("border: 2px solid #D32F2F; border-radius: 6px;");
        // A sheet of bare declarations is the field's own: the edge joins them.
        field->setStyleSheet(before.contains(u'{') ? before + QStringLiteral("\n*[needsValue=\"true\"] { ") + edge + u'}'
                                                   : QStringLiteral("*[needsValue=\"true\"] { ") + before + u' ' + edge + u'}');
        new ClearOnEdit(field);
    }
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget() && area->widget()->isAncestorOf(field)) area->ensureWidgetVisible(field, 16, 24);
        }
    field->setFocus(Qt::OtherFocusReason);
    // A layout still settling (a section just shown) may move it again.
    QPointer<QWidget> f(field);
    QTimer::singleShot(0, field, [f] {
        if (!f) return;
        for (QWidget* w = f->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(f))
                area->ensureWidgetVisible(f, 16, 24);
    });
}

void FieldNeedsValue::refuse(QWidget* field, const QString& message) {
    CommunicationServices::showErrorToast(message);
    point(field);
}

}  // namespace app
