#pragma once
// A question with a few named answers ("Cancel", "Open Settings", ...),
// asked through the dialog seam: the answer is the chosen button's value,
// empty when the dialog was closed.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace app {

class ChoiceDialog : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString label;
        QString value;  // empty: closes without an answer
        bool primary = false;
    };
    ChoiceDialog(const QString& title, const QString& text, const QList<Choice>& choices, QWidget* parent = nullptr);

    static void ask(QWidget* context, const QString& title, const QString& text, const QList<Choice>& choices,
                    std::function<void(const QString& value)> done);
};

}  // namespace app
