/*
 * Lays out the customer sheet by passing a running y position down the page: each block draws at y
 * and moves it on, and the referee and image blocks start a new page when too little room is left.
 * One layout function serves both the in-memory PDF and the saved file. The saving route first
 * collects two pictures in turn into a shared input, and draws only when both fetches have ended.
 * Small static helpers choose the name, the links, the file name and the image size.
 */
#include "reports/user_information_export_service.h"

#include "documents/report_figures.h"
#include "images/network_image_cache.h"
#include "reports/customers_report_service.h"
#include "reports/services/report_document_frame.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Frame = ReportDocumentFrame;
using Doc = DocumentPdfLayout;

const QColor kInformationGreen(76, 175, 80);
const QColor kInformationRed(244, 67, 54);

// One labelled row; a long value grows it. Returns the next row's y.
qreal infoRow(Frame& f, const QString& label, const QString& value, qreal y, const QColor& valueColor = QColor()) {
    Doc& doc = f.doc();
    const auto& m = f.member();
    const qreal w = doc.width();
    const QFont valueFont = Doc::bold(11);
    // The value has the width less 160 on its left and 10 on its right, hence w - 170. A one-line
    // value keeps the minimum height of 22, and with the gap of 2 the next row starts 24 lower.
    const qreal h = std::max<qreal>(22, Doc::textHeight(value, valueFont, w - 170) + 6);
    doc.fillRect(QRectF(0, y, w, h), m.alternateRow);
    doc.drawText(QRectF(10, y + 4, 150, 16), label + QLatin1Char(':'), Doc::regular(11), m.textGrey);
    doc.drawText(QRectF(160, y + 4, w - 170, 16), value, valueFont, valueColor.isValid() ? valueColor : m.textDark);
    return y + h + 2;
}

// Gives an empty string for a key that is absent, null or not a string, so odd data never throws
// here.
QString jsonText(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Draws the whole sheet and returns false, with the reason in `why`, only for a malformed referee
// list. Headings sit a fixed step below y and their rows start 30 under the heading: without a
// picture the name is at 100, the first heading at 140 and its first row at 170.
bool mainPage(Frame& f, const UserInformationExportService::Input& in, QString* why) {
    Doc& doc = f.doc();
    const auto& m = f.member();
    const qreal w = doc.width(), h = doc.height();
    const BusinessUser& member = in.member;
    // Referee entries are checked first: one that is no map fails the sheet.
    const Json* referees = member.referees && member.referees->is_array() ? member.referees.get() : nullptr;
    // Done before anything is drawn. The referee loop further down relies on it when it looks up
    // keys in each entry.
    if (referees)
        for (const Json& r : *referees)
            if (!r.is_object()) {
                if (why) *why = QStringLiteral("a referee is not a map");
                return false;
            }
    f.drawBand(in.businessName, QStringLiteral("Generated on ") + ReportFigures::footerStamp(in.now));
    qreal y = 100;
    if (!in.profilePicture.isNull()) {
        doc.drawImage(QRectF((w - 80) / 2, 100, 80, 80), in.profilePicture);
        // The picture ends at 180, and 15 more separate it from the name.
        y = 195;
    }
    const QString name = UserInformationExportService::displayName(member);
    const QFont nameFont = Doc::bold(20);
    // The name is centred by its measured width: on a page 500 wide, a name 200 wide starts at
    // 150. The extra 10 in the box is slack, so the text is not wrapped by a rounding difference.
    const qreal tw = std::min(w - 10, Doc::textWidth(name, nameFont));
    doc.drawText(QRectF((w - tw) / 2, y, tw + 10, 30), name, nameFont, m.textDark);
    f.sectionHeading(y + 40, QStringLiteral("Personal Details"), m.primary);
    y += 70;
    if (!member.gender.isEmpty()) y = infoRow(f, QStringLiteral("Gender"), member.gender.toUpper(), y);
    f.sectionHeading(y + 10, QStringLiteral("Contact Information"), m.primary);
    y += 40;
    const auto phone = member.getPhone();
    y = infoRow(f, QStringLiteral("Phone Number"), phone ? *phone : QStringLiteral("Not provided"), y, phone ? m.textDark : m.textGrey);
    auto email = member.getEmail();
    // A placeholder address is shown as "Not provided", just like a missing one.
    if (email && CustomerReportData::onPlaceholderDomain(*email)) email.reset();
    y = infoRow(f, QStringLiteral("Email"), email ? *email : QStringLiteral("Not provided"), y, email ? m.textDark : m.textGrey);
    if (in.wallet) {
        f.sectionHeading(y + 10, QStringLiteral("Wallet Information"), m.primary);
        y += 40;
        // A wallet without a balance counts as 0, and 0 is drawn in green.
        const double balance = in.wallet->balance.value_or(0);
        y = infoRow(f, QStringLiteral("Wallet Balance"), ReportFigures::money(balance, in.currency), y, balance >= 0 ? kInformationGreen : kInformationRed);
        if (in.wallet->isBlocked.value_or(false)) y = infoRow(f, QStringLiteral("Status"), QStringLiteral("BLOCKED"), y, kInformationRed);
    }
    if (referees && !referees->empty()) {
        f.sectionHeading(y + 10, QStringLiteral("Referees"), m.primary);
        y += 40;
        int number = 0;
        for (const Json& r : *referees) {
            ++number;
            // Tested once per referee, so that an entry is not split. With one-line values it
            // takes 22 for the name, 24 each for phone and email and 10 of gap, 80 in all, which
            // fits the 120 kept free.
            if (y > h - 120) {
                doc.newPage();  // the footer closes the page before
                y = 20;
            }
            QString refName = jsonText(r, "name");
            // Only a missing or null name becomes "Unknown". contains() must come first, because
            // operator[] on a const object needs the key to exist.
            if (!r.contains("name") || r["name"].is_null()) refName = QStringLiteral("Unknown");
            const qreal used = doc.drawText(QRectF(0, y, w, 18), QStringLiteral("Referee %1: ").arg(number) + refName, Doc::bold(12), m.textDark);
            y += std::max<qreal>(22, used + 4);
            const QString refPhone = jsonText(r, "phone_number");
            if (!refPhone.trimmed().isEmpty()) y = infoRow(f, QStringLiteral("  Phone"), refPhone, y);
            const QString refEmail = jsonText(r, "email");
            if (!refEmail.trimmed().isEmpty()) y = infoRow(f, QStringLiteral("  Email"), refEmail, y);
            y += 10;
        }
    }
    if (!in.additionalImage.isNull()) {
        // The block needs at most 190: 10 of gap, 30 for the heading and 150 for the tallest
        // image.
        if (y > h - 200) {
            doc.newPage();
            y = 20;
        }
        y += 10;
        f.sectionHeading(y, QStringLiteral("Additional Image"), m.primary);
        const QSizeF size = UserInformationExportService::additionalImageSize(in.additionalImage.size());
        doc.drawImage(QRectF(QPointF(0, y + 30), size), in.additionalImage);
    }
    return true;
}

}  // namespace

// The business's own name for the customer wins over the name on the linked user account.
QString UserInformationExportService::displayName(const BusinessUser& member) {
    if (!member.name.isEmpty()) return member.name;
    if (member.user && !member.user->name.isEmpty()) return member.user->name;
    return QStringLiteral("No name");
}

std::optional<QString> UserInformationExportService::profilePictureLink(const BusinessUser& member) {
    if (member.profileImage && !member.profileImage->isEmpty()) return member.profileImage;
    if (member.providedProfileImage && !member.providedProfileImage->isEmpty()) return member.providedProfileImage;
    return std::nullopt;
}

std::optional<QString> UserInformationExportService::additionalImageLink(const BusinessUser& member) {
    if (member.image && !member.image->isEmpty()) return member.image;
    if (member.providedImage && !member.providedImage->isEmpty()) return member.providedImage;
    return std::nullopt;
}

// Works on UTF-16 units and keeps only ASCII letters, digits, "-" and "_", so "Zoë 2" becomes
// "zo__2".
QString UserInformationExportService::fileNamePart(const QString& displayName) {
    QString out = displayName.toLower();
    for (QChar& c : out) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!safe) c = QLatin1Char('_');
    }
    return out;
}

// Limits the width first, then the height, keeping the proportions; smaller images are not
// enlarged. 800 by 600 becomes 200 by 150 in the first step. 300 by 600 becomes 200 by 400, then
// 75 by 150.
QSizeF UserInformationExportService::additionalImageSize(QSize pixels) {
    qreal w = pixels.width(), h = pixels.height();
    if (w > 200) {
        h = h * 200 / w;
        w = 200;
    }
    if (h > 150) {
        w = w * 150 / h;
        h = 150;
    }
    return {w, h};
}

std::optional<QByteArray> UserInformationExportService::buildPdf(const Input& input, QString* error) {
    return ReportDocumentFrame::render([&input](Frame& f, QString* why) { return mainPage(f, input, why); },
                                       ReportFrameMember::customerInformation(), input.logo, input.now, error);
}

namespace {

// Calls `next` with a null image when there is no link, no bytes or no readable picture, so a
// missing picture never stops the export. Without a link `next` runs at once, before this function
// returns.
void fetchPicture(QObject* context, const std::optional<QString>& link, const QString& failureLine,
                  std::function<void(QImage)> next) {
    if (!link) {
        next({});
        return;
    }
    NetworkImageCache::instance().fetch(*link, context, [next, failureLine](const std::optional<QByteArray>& bytes) {
        QImage image;
        if (bytes && !image.loadFromData(*bytes)) {
            qDebug().noquote() << failureLine + QStringLiteral("the picture could not be decoded");
            image = QImage();
        }
        next(image);
    });
}

}  // namespace

void UserInformationExportService::exportToPdf(QObject* context, Input input, std::function<void(bool, const QString&)> done) {
    // Shared by both callbacks, since the fetches may finish long after this function has
    // returned.
    auto state = std::make_shared<Input>(std::move(input));
    QPointer<QObject> guard(context);
    fetchPicture(context, profilePictureLink(state->member), QStringLiteral("Error loading profile picture: "),
                 [guard, state, done](QImage profile) {
        // If the context is gone the chain ends here, and `done` is not called.
        if (!guard) return;
        state->profilePicture = std::move(profile);
        fetchPicture(guard, additionalImageLink(state->member), QStringLiteral("Error loading additional image: "),
                     [guard, state, done](QImage extra) {
            if (!guard) return;
            state->additionalImage = std::move(extra);
            QString path;
            const bool ok = ReportDocumentFrame::exportPdf([&state](Frame& f, QString* why) { return mainPage(f, *state, why); },
                                                           ReportFrameMember::customerInformation(), state->logo, state->now, &path,
                                                           fileNamePart(displayName(state->member)));
            done(ok, path);
        });
    });
}

}  // namespace app
