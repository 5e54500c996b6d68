#pragma once
// One customer's information sheet as a PDF on the report frame: picture
// and name, personal and contact details, the wallet, the referees and an
// additional image, flowing onto further pages as needed. The pictures are
// fetched one after the other through the picture cache (http(s) only, no
// token, 30 s, 20 MB); one that cannot be had is left out.

#include "business_user/business_user.h"
#include "wallet/models/wallet.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class UserInformationExportService {
public:
    struct Input {
        BusinessUser member;
        std::optional<Wallet> wallet;
        QImage profilePicture;  // null: none
        QImage additionalImage;
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;
        QDateTime now;
    };

    static QString displayName(const BusinessUser& member);
    static std::optional<QString> profilePictureLink(const BusinessUser& member);
    static std::optional<QString> additionalImageLink(const BusinessUser& member);
    // The display name lower-cased, with every character outside a safe set
    // as "_": the file always lands in the chosen folder.
    static QString fileNamePart(const QString& displayName);
    // The size an image is drawn at: its pixels in points, within 200 by 150.
    static QSizeF additionalImageSize(QSize pixels);

    static std::optional<QByteArray> buildPdf(const Input& input, QString* error);
    // Fetches the pictures, then writes, saves and opens the sheet.
    static void exportToPdf(QObject* context, Input input, std::function<void(bool ok, const QString& path)> done);
};

}  // namespace app
