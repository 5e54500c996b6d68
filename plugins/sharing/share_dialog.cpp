/*
 * Builds the share dialog in its constructor and handles its buttons. The widgets depend on what
 * is given: the file buttons need files and the copy button for text needs text, while the e-mail
 * button is always there. Each sharing action ends in used(), which turns the outcome from
 * "dismissed" to "shared" without closing the dialog, so the outcome is final only once the dialog
 * has closed.
 */
#include "share_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace plugins {

ShareDialog::ShareDialog(const QStringList& files, const QString& text, const QString& subject, QWidget* parent)
    : QDialog(parent), files_(files), text_(text), subject_(subject) {
    setObjectName(QStringLiteral("shareDialog"));
    setWindowTitle(subject.isEmpty() ? QStringLiteral("Share") : subject);
    auto column = new QVBoxLayout(this);
    column->setSpacing(10);
    auto heading = new QLabel(QStringLiteral("Share"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    column->addWidget(heading);
    if (!files_.isEmpty()) {
        // Only the first file is tried as a picture. One that does not load as an image gives a
        // null pixmap, and the dialog goes without a preview.
        QPixmap preview(files_.first());
        if (!preview.isNull()) {
            auto picture = new QLabel(this);
            picture->setObjectName(QStringLiteral("sharePreview"));
            // Fits the picture into 260 by 260 with its proportions kept: 1040 x 520 becomes 260 x
            // 130. Smaller pictures are enlarged.
            picture->setPixmap(preview.scaled(260, 260, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture->setAlignment(Qt::AlignCenter);
            column->addWidget(picture);
        }
        QStringList names;
        for (const QString& file : files_) names << QFileInfo(file).fileName();
        auto list = new QLabel(names.join('\n'), this);
        list->setObjectName(QStringLiteral("shareFiles"));
        column->addWidget(list);
    }
    if (!text_.isEmpty()) {
        auto body = new QLabel(text_, this);
        body->setObjectName(QStringLiteral("shareText"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body);
    }
    auto buttons = new QHBoxLayout;
    // This helper captures locals by reference, so it may only be called within the constructor.
    // The actions passed to it run later and must capture nothing but this.
    auto add = [&](const char* name, const QString& label, std::function<void()> action) {
        auto b = new QPushButton(label, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, std::move(action));
        buttons->addWidget(b);
    };
    if (!text_.isEmpty())
        add("copyTextButton", QStringLiteral("Copy text"), [this] {
            QApplication::clipboard()->setText(text_);
            used(QStringLiteral("Text copied"));
        });
    if (!files_.isEmpty()) {
        add("copyFileButton", files_.size() == 1 ? QStringLiteral("Copy file") : QStringLiteral("Copy files"), [this] {
            auto data = new QMimeData;
            QList<QUrl> urls;
            for (const QString& file : files_) urls << QUrl::fromLocalFile(file);
            data->setUrls(urls);
            // The picture itself goes along with the file URLs, for programs that paste image data
            // rather than files.
            QImage image(files_.first());
            if (!image.isNull()) data->setImageData(image);
            QApplication::clipboard()->setMimeData(data);
            used(QStringLiteral("Copied"));
        });
        add("openFolderButton", QStringLiteral("Open folder"), [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(files_.first()).absolutePath()));
            used(QString());
        });
    }
    add("emailButton", QStringLiteral("E-mail"), [this] {
        QString body = text_;
        // The files are listed by path, not attached. Text "hi" with /tmp/a.png gives "hi", a
        // blank line and the path; without text the path comes first.
        if (!files_.isEmpty()) body += (body.isEmpty() ? QString() : QStringLiteral("\n\n")) + files_.join('\n');
        QDesktopServices::openUrl(QUrl(mailLink(subject_, body)));
        used(QString());
    });
    column->addLayout(buttons);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("shareNote"));
    column->addWidget(note_);
    auto close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("shareCloseButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
}

// Both parts are percent-encoded, so a character such as & cannot end a field early: "A & B"
// becomes "A%20%26%20B".
QString ShareDialog::mailLink(const QString& subject, const QString& body) {
    return QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

// An empty text still counts as shared, and clears the note of an earlier action.
void ShareDialog::used(const QString& what) {
    outcome_ = QStringLiteral("shared");
    note_->setText(what);
}

}  // namespace plugins
