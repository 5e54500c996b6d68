#pragma once
// The language page: one tile per language; a tap stores the choice, switches
// the interface at once, asks for an info toast and closes the page.

#include "language/language.h"
#include "language/retranslatable.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace app {

class LanguageTile : public QAbstractButton, public Retranslatable {
    Q_OBJECT
public:
    LanguageTile(const Language& language, QWidget* parent = nullptr);
    const Language& language() const { return language_; }
    void retranslate() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Language language_;
    QLabel* subtitle_;
};

class LanguagePage : public QWidget {
    Q_OBJECT
public:
    explicit LanguagePage(QWidget* parent = nullptr);
    QList<LanguageTile*> tiles() const { return tiles_; }

    // What a tap on the tile of `code` does.
    void choose(const QString& code);

signals:
    // "<name> selected"; the toast host shows it.
    void infoToastRequested(const QString& text);
    // After a choice or the back button: the navigator removes the page.
    void closeRequested();
    void notificationsRequested();

private:
    void requestClose();
    QList<LanguageTile*> tiles_;
};

// A round picture of the language's image, or a drawn stand-in when the image
// file is absent.
QPixmap languageAvatar(const Language& language, int diameter);

}  // namespace app
