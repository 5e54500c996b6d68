#pragma once
// The column of floating action buttons at the bottom end of a dashboard,
// kept in its corner as the page resizes, with the page's scrolling content
// ending above it (no text is ever under a button), and the busy look of a
// scan button.

#include "theming/icons.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace app {

class FloatingButtonColumn : public QWidget {
    Q_OBJECT
public:
    explicit FloatingButtonColumn(QWidget* page);
    QPushButton* add(const QString& objectName, const QString& text, icons::Glyph glyph, const QColor& colour,
                     std::function<void()> onPressed);
    // Disabled while busy; with `spinner` the icon gives way to a busy mark.
    static void setBusy(QPushButton* button, bool busy, bool spinner, icons::Glyph glyph);
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepTextClear();
    QVBoxLayout* column_;
};

}  // namespace app
