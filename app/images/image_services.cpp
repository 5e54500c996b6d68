#include "image_services.h"

#include "services_and_utils/backend_web_host.h"

namespace app {

QString ImageServices::getImageStorageLink(const QString& path) {
    if (path.contains(QStringLiteral("http"))) return path;
    return BackendWebHost::address() + QStringLiteral("storage/") + path;
}

QString ImageServices::removeImageStorageLink(const QString& link) {
    const QString address = BackendWebHost::address();
    if (address.isEmpty() || !link.contains(address)) return link;
    QString out = link;
    return out.remove(address + QStringLiteral("storage/"));
}

}  // namespace app
