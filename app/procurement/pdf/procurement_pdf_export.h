#pragma once
// The road every procurement document file takes: the current business's
// name and logo (its "logo" link, else "provided_logo", fetched once through
// the picture cache: http(s) only, bounded in time and size), the pages
// drawn on the shared layer, the file saved in Downloads (made when missing;
// the documents folder only when the system names no Downloads folder) and
// handed to the default application. The caller hears once, on the event
// loop, and only while its context lives.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class Business;
class ProcurementPdfPage;

class ProcurementPdfExport {
public:
    using Done = std::function<void(bool written, const QString& error)>;

    // What the header band shows of the business.
    struct Header {
        QString businessName = QStringLiteral("Business");
        QImage logo;  // null: none
    };
    using Build = std::function<std::optional<QByteArray>(const Header& header, QString* error)>;

    // `logName` names the document in the debug line of a failure
    // ("Error exporting PO PDF: ...").
    static void run(QObject* context, const QString& logName, const QString& fileName, Build build, Done done);

    // Lays the pages out on the layer; none with the reason.
    static std::optional<QByteArray> render(const QString& title, const std::function<void(ProcurementPdfPage&)>& body,
                                            QString* error);

    // "logo", else "provided_logo"; empty when it has neither.
    static QString logoLink(const Business* business);
    // The picture of a logo answer; a null image (and the debug line
    // "Error loading business logo: ") for bytes that are no picture.
    static QImage decodeLogo(const QByteArray& bytes);
};

}  // namespace app
