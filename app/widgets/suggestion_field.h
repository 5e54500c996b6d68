#pragma once
// An outlined text field with a suggestion list under it: the options whose
// search text contains what is typed (any letter case), the first one
// highlighted so that Enter takes it. The currency and unit fields are built
// on it; they give the options and decide what the field shows in front.

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace app {

class SuggestionField : public QFrame {
    Q_OBJECT
public:
    struct Option {
        QString value;       // what choosing it puts into the field
        QString title;       // first line of its row
        QString subtitle;    // second, smaller grey line (may be empty)
        QString searchText;  // what typing is matched against
    };

    explicit SuggestionField(QWidget* parent = nullptr);

    void setOptions(const QList<Option>& options);
    void setPlaceholderText(const QString& text);
    // The panel's largest height; its width stays within `maxWidthShare` of the window's.
    void setPanelLimits(int maxHeight, qreal maxWidthShare);

    QLineEdit* lineEdit() const { return edit_; }
    QLabel* leadingMark() const { return leading_; }
    // The values the panel offers for the present text, in order.
    QStringList suggestions() const;
    bool isPanelVisible() const;

    // Puts the value into the field as a choice does (emits picked).
    void pick(const QString& value);
    // Shows the suggestions for the present text.
    void showSuggestions();
    // Adds an element at the end of the field (a drop-down button).
    void addTrailing(QWidget* widget);

Q_SIGNALS:
    // Each change typed by the person, with the raw text.
    void edited(const QString& text);
    // A suggestion or menu entry was chosen.
    void picked(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlightFirst();

    QLabel* leading_;
    QLineEdit* edit_;
    QStandardItemModel* model_;
    QCompleter* completer_;
    int panelMaxHeight_ = 280;
    qreal panelWidthShare_ = 0.8;
};

}  // namespace app
