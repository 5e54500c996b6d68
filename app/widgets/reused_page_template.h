#pragma once
// A full page of one picture with the given content over a fading panel at
// its bottom, and at its top right a telephone (the contact page) and a
// globe (the language page).

#include <QWidget>

class QToolButton;

namespace app {

class ReusedPageTemplate : public QWidget {
    Q_OBJECT
public:
    ReusedPageTemplate(QString backgroundImage, QWidget* content, QWidget* parent = nullptr);
    QToolButton* contactButton() const { return contact_; }
    QToolButton* languageButton() const { return language_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString backgroundImage_;
    QPixmap picture_;
    QWidget* panel_;
    QToolButton* contact_;
    QToolButton* language_;
};

}  // namespace app
