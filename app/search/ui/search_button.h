#pragma once
// The round magnifier that top bars carry: it opens the global search in
// navigate mode with the kinds that suit the open business.

#include <QToolButton>

namespace app {

class SearchButton : public QToolButton {
    Q_OBJECT
public:
    explicit SearchButton(QWidget* parent = nullptr);
    // The kinds a tap asks for now.
    QStringList permittedTypes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
