#pragma once
// The share sheet of this desktop: what is shared (a picture's preview,
// the file names, the text) with the ways to pass it on: copy the text,
// copy the file, open its folder, or start an e-mail with the subject and
// text.

#include <QDialog>
#include <QStringList>

class QLabel;

namespace plugins {

class ShareDialog : public QDialog {
    Q_OBJECT
public:
    ShareDialog(const QStringList& files, const QString& text, const QString& subject, QWidget* parent = nullptr);

    // "shared" once a way was used, else "dismissed".
    QString outcome() const { return outcome_; }
    static QString mailLink(const QString& subject, const QString& body);

private:
    void used(const QString& what);
    QStringList files_;
    QString text_, subject_, outcome_ = QStringLiteral("dismissed");
    QLabel* note_;
};

}  // namespace plugins
