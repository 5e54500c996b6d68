#pragma once
// The computer's picture picker: a file-open dialog for images, through the
// file dialogs plug-in. Like every modal question it goes through
// DialogService, so a test can answer it in advance (a path, or a list of
// paths; none for a cancelled dialog).

#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace app {

class ImagePicker {
public:
    // One picture; none when the dialog was cancelled.
    static void pickImage(QWidget* context, std::function<void(const std::optional<QString>& path)> done);
    // Any number of pictures, in the order chosen; empty when cancelled.
    static void pickMultiImage(QWidget* context, std::function<void(const QStringList& paths)> done);

    // One file of any kind with one of `extensions` (without the dot); none
    // when cancelled. Asked as a "file" question titled "Select file".
    static void pickDocument(QWidget* context, const QStringList& extensions,
                             std::function<void(const std::optional<QString>& path)> done);

private:
    static void pick(QWidget* context, bool multiple, std::function<void(const QStringList& paths)> done,
                     const QStringList& extensions = {});
};

}  // namespace app
