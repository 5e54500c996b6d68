// The customers report of the sample shop (the three sample customers and
// twenty more: balances above, at and below zero, last orders from
// yesterday to three months ago, one who never ordered, one on the
// placeholder e-mail domain), the payments summary of what the payment list
// keeps for the same filters, and the
// sample customers' profile pictures.

#include "sample_backend.h"

#include "app/services_and_utils/payment_status.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

const char* const kCustomerReportNames[] = {
    "Grace Auma",     "Moses Okello",    "Joy Namutebi",   "Brian Ssemakula", "Aisha Nakitto", "Daniel Opio",
    "Esther Achieng", "Frank Mugisha",   "Harriet Akello", "Isaac Wanyama",   "Janet Kobusinge", "Kenneth Odongo",
    "Lydia Nabirye",  "Martin Kato",     "Naomi Atim",     "Oscar Lubega",    "Patience Ayo",   "Robert Tumusiime",
    "Sylvia Namata",  "Timothy Ouma",    "Winnie Adong",   "Yusuf Kiggundu",  "Zainab Nalule"};

QByteArray customerReportPicture(const QString& letters, QColor colour) {
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, letters);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json customerReportEntry(int i, const QString& placeholderDomain, const QString& pictureLink) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    static const double kBalances[] = {1234.5, -75, 0, 58000, -12500.75, 0, 3200, -4800, 0, 150000, -250, 9900};
    Json c{{"name", kCustomerReportNames[i]}, {"phone_number", QStringLiteral("+2567720%1").arg(10000 + i * 37).toStdString()}};
    c["email"] = i == 7 ? Json(("customer7@" + placeholderDomain).toStdString())
                        : Json(QString(kCustomerReportNames[i]).toLower().replace(' ', '.').toStdString() + "@example.com");
    c["profile_pic"] = i < 3 ? Json(pictureLink.arg(i).toStdString()) : Json(nullptr);
    c["wallet_balance"] = kBalances[i % 12] + (i >= 12 ? -1000.0 * (i % 3) : 0);
    c["order_count"] = i == 5 ? 0 : (i * 7) % 31 + 1;
    // Yesterday to three months ago; one who never ordered.
    c["last_order_date"] = i == 5 ? Json(nullptr) : Json(now.addDays(-(1 + (i * 4) % 92)).toString("yyyy-MM-ddTHH:mm:ss.zzz000Z").toStdString());
    c["user_id"] = i < 3 ? 800 + i : 820 + i;
    c["business_user_id"] = i < 3 ? 900 + i : 920 + i;
    return c;
}

}  // namespace

void SampleBackend::addCustomerReportRoutes() {
    onSignedIn("GET", "reports/customers", [this](const Account&, const Request&) {
        Json list = Json::array();
        const QString pictures = storageLink("profile_images/customer_%1.png");
        for (int i = 0; i < int(std::size(kCustomerReportNames)); ++i)
            list.push_back(customerReportEntry(i, QStringLiteral("customers.invalid"), pictures));
        return CannedResponse::json({{"data", {{"customers", list}}}});
    });
    onSignedIn("POST", "payments/summary", [this](const Account&, const Request& r) {
        // The totals of the very payments the list gives for the same body;
        // only paid ones add up, as the program reads a payment's status.
        double deposits = 0, deductions = 0, orders = 0;
        const Json kept = samplePayments(r.json);
        for (const Json& p : kept) {
            if (!app::PaymentStatus::isPaid(QString::fromStdString(p.value("status", std::string())))) continue;
            const double amount = p.value("amount", 0.0);
            if (p.contains("order_id")) orders += amount;
            else if (p.value("is_deposit", false)) deposits += amount;
            else if (p.value("is_deduction", false)) deductions += amount;
        }
        return CannedResponse::json({{"data",
                                      {{"total_deposits", deposits},
                                       {"total_deductions", deductions},
                                       {"total_order_payments", orders},
                                       {"total_count", kept.size()}}}});
    });
    const QColor colours[] = {QColor(0x9C, 0x27, 0xB0), QColor(0x21, 0x96, 0xF3), QColor(0xFF, 0x98, 0x00)};
    const char* const letters[] = {"GA", "MO", "JN"};
    for (int i = 0; i < 3; ++i)
        rest_.on("GET", QStringLiteral("/storage/profile_images/customer_%1.png").arg(i),
                 CannedResponse::raw(customerReportPicture(QLatin1String(letters[i]), colours[i]), 200, "image/png"));
}

}  // namespace demo
