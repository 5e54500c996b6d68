#pragma once
// Hands files, a text and a subject to the system's share sheet (on this
// desktop the sharing plug-in's own dialog: copy, open the folder, e-mail).

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

class ShareService {
public:
    // `done` (may be empty) runs once the sheet has closed: ok false with
    // the reason when it could not be shown.
    static void share(const QStringList& files, const QString& text, const QString& subject,
                      std::function<void(bool ok, const QString& error)> done = {});
};

}  // namespace app
