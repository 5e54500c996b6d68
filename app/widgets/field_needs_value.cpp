#include "widgets/field_needs_value.h"

#include "services_and_utils/support/communication_services.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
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
    auto bringIntoView = [](QWidget* f) {
        // Marks and "Required" notes just shown move the layout: it settles
        // first, so the field is brought to where it will stay.
        f->ensurePolished();
        for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* w = f->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(f)) {
                // The whole field, not only its text cursor (which is all
                // ensureWidgetVisible keeps in view for a focused line edit).
                const QPoint centre = f->mapTo(area->widget(), f->rect().center());
                area->ensureVisible(centre.x(), centre.y(), f->width() / 2 + 16, f->height() / 2 + 24);
            }
    };
    bringIntoView(field);
    field->setFocus(Qt::OtherFocusReason);
    // A layout still settling (a section just shown) may move it again.
    QPointer<QWidget> f(field);
    QTimer::singleShot(0, field, [f, bringIntoView] {
        if (f) bringIntoView(f);
    });
}

void FieldNeedsValue::refuse(QWidget* field, const QString& message) {
    CommunicationServices::showErrorToast(message);
    point(field);
}

}  // namespace app
