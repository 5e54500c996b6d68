/*
 * Carries a document from the business lookup to a saved and opened PDF. The run step collects the
 * name and logo link, fetches the logo if there is a link, and then queues the finishing step,
 * which builds the bytes, saves them and reports the outcome. Both routes, with and without a
 * logo, go through the same queued step, so the answer never arrives inside the call to run. The
 * caller's builder is expected to come back through render, which sets up a page object on the
 * layout.
 */
#include "procurement/pdf/procurement_pdf_export.h"

#include "business/business.h"
#include "business/business_service.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "images/network_image_cache.h"
#include "procurement/pdf/procurement_pdf_page.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

namespace app {

QString ProcurementPdfExport::logoLink(const Business* business) {
    if (!business) return {};
    // A link of nothing but spaces counts as missing, so the provided logo still gets its turn.
    if (business->logo && !business->logo->trimmed().isEmpty()) return business->logo->trimmed();
    if (business->providedLogo && !business->providedLogo->trimmed().isEmpty()) return business->providedLogo->trimmed();
    return {};
}

// Shrinking keeps the proportions: a 1024 by 512 picture becomes 256 by 128, while one within 256
// both ways keeps its size.
QImage ProcurementPdfExport::decodeLogo(const QByteArray& bytes) {
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        qDebug().noquote() << QStringLiteral("Error loading business logo: the answer is not a picture (%1 bytes)").arg(bytes.size());
        return {};
    }
    // Drawn 44 points square: a larger picture would only swell the file.
    if (image.width() > 256 || image.height() > 256) image = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QByteArray> ProcurementPdfExport::render(const QString& title, const std::function<void(ProcurementPdfPage&)>& body,
                                                       QString* error) {
    DocumentPdfLayout::Options options;
    options.title = title;
    return DocumentPdfLayout::render(
        [&body](DocumentPdfLayout& doc, QString*) {
            // The page object lives only for this call, so the body must not keep a reference to
            // it.
            ProcurementPdfPage page(doc);
            body(page);
            return true;
        },
        options, error);
}

void ProcurementPdfExport::run(QObject* context, const QString& logName, const QString& fileName, Build build, Done done) {
    const auto business = BusinessService::getBusiness(context);
    Header header;
    // A missing or empty name leaves the header's default, "Business", in place.
    if (business && business->name && !business->name->isEmpty()) header.businessName = *business->name;
    const QString link = logoLink(business.get());
    QObject* receiver = context ? context : QCoreApplication::instance();
    // Once the context is destroyed its QPointer reads null, just as it does when none was given.
    // This flag tells the two apart, so a call without a context is still answered.
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);

    auto finish = [logName, fileName, build = std::move(build), done = std::move(done)](const Header& h) {
        auto answer = [&done](bool written, const QString& error) {
            if (done) done(written, error);
        };
        try {
            QString why;
            const auto bytes = build(h, &why);
            if (!bytes) {
                qDebug().noquote() << QStringLiteral("Error exporting %1 PDF: ").arg(logName) + why;
                return answer(false, why);
            }
            const auto path = DocumentFiles::save(*bytes, fileName);  // "Error saving file: " on failure
            if (!path) return answer(false, QStringLiteral("the file could not be saved"));
            // Written; whether a viewer took it is not the export's outcome.
            DocumentFiles::open(*path);
            answer(true, QString());
        } catch (const std::exception& e) {
            qDebug().noquote() << QStringLiteral("Error exporting %1 PDF: ").arg(logName) + QString::fromUtf8(e.what());
            answer(false, QString::fromUtf8(e.what()));
        }
    };
    // Always answered on the event loop, and only while the caller lives.
    auto later = [receiver, guarded, guard, finish = std::move(finish)](Header h) {
        // This test comes before the timer because receiver is a plain pointer to the context and
        // must not be used once that is gone. If the context dies after the timer is set, Qt drops
        // the call.
        if (guarded && !guard) return;
        QTimer::singleShot(0, receiver, [finish, h = std::move(h)] { finish(h); });
    };
    if (link.isEmpty()) return later(header);
    NetworkImageCache::instance().fetch(link, receiver, [later, header](const std::optional<QByteArray>& bytes) mutable {
        // A link that answers with anything but a picture leaves the band without a logo.
        if (bytes) header.logo = decodeLogo(*bytes);
        later(header);
    });
}

}  // namespace app
