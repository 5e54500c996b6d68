/*
 * Turns the customers report's JSON map into a PDF, returned as bytes or exported to a file. Both
 * entry points hand the same drawing callback to the shared document frame. The callback checks
 * the map's structure first, so a malformed one fails before its pages are drawn, then draws the
 * summary and, if there are customers, the full table. Balance figures appear only when the
 * input's wallets flag is set.
 */
#include "reports/customers_report_export_service.h"

#include "services_and_utils/money_text.h"

#include "documents/report_figures.h"
#include "reports/customers_report_service.h"
#include "reports/services/report_document_frame.h"

#include <cmath>

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Frame = ReportDocumentFrame;
using Doc = DocumentPdfLayout;

const QColor kGreen(76, 175, 80);
const QColor kRed(244, 67, 54);
const QColor kOrange(255, 152, 0);
const QColor kPrimaryDark(25, 118, 210);

// The map's parts, checked for their kinds before anything is drawn.
struct CustomersMap {
    Json summary = Json::object();
    // These three point into the map given to readMap, which must therefore outlive this struct;
    // the summary and the lists are copies. Null means the map names no such customer.
    const Json* highest = nullptr;
    const Json* lowest = nullptr;
    const Json* loyal = nullptr;
    Json negatives = Json::array();
    Json all = Json::array();
};

// Gives a shared null for a missing key or a non-object, so callers can read without checking
// first. Otherwise the reference points into o, so do not pass a temporary.
const Json& member(const Json& o, const char* key) {
    static const Json kNull;
    if (!o.is_object()) return kNull;
    const auto it = o.find(key);
    return it == o.end() ? kNull : *it;
}

bool textOrAbsent(const Json& entry, const char* key) {
    const Json& v = member(entry, key);
    return v.is_null() || v.is_string();
}

// Only the name and phone can make an entry unreadable. A non-text email falls back to "-" in the
// table, and the figures go through the number parsers.
bool entryOk(const Json& entry) { return entry.is_object() && textOrAbsent(entry, "name") && textOrAbsent(entry, "phone_number"); }

// A part that is missing or null keeps its default, but one of the wrong kind refuses the whole
// map: "all_customers": null gives an empty list, while "all_customers": {} fails with "a customer
// list is not a list".
std::optional<CustomersMap> readMap(const Json& map, QString* why) {
    CustomersMap m;
    const auto fail = [why](const QString& text) {
        if (why) *why = text;
        return std::nullopt;
    };
    const Json& s = member(map, "summary");
    if (!s.is_null()) {
        if (!s.is_object()) return fail(QStringLiteral("the summary is not a map"));
        m.summary = s;
    }
    using EntrySlot = std::pair<const char*, const Json**>;
    // Pairs each key with the member it fills, so the three entries share one check; the lists
    // below work the same way.
    for (auto [key, slot] : std::initializer_list<EntrySlot>{{"highest_balance", &m.highest}, {"lowest_balance", &m.lowest}, {"most_loyal", &m.loyal}}) {
        const Json& e = member(map, key);
        if (e.is_null()) continue;
        if (!entryOk(e)) return fail(QStringLiteral("a customer entry cannot be read"));
        *slot = &e;
    }
    using ListSlot = std::pair<const char*, Json*>;
    for (auto [key, slot] : std::initializer_list<ListSlot>{{"negative_balances", &m.negatives}, {"all_customers", &m.all}}) {
        const Json& l = member(map, key);
        if (l.is_null()) continue;
        if (!l.is_array()) return fail(QStringLiteral("a customer list is not a list"));
        for (const Json& e : l)
            if (!entryOk(e)) return fail(QStringLiteral("a customer entry cannot be read"));
        *slot = l;
    }
    return m;
}

// The fallback covers missing and non-text values only; an empty string is returned as it is.
QString textOf(const Json& entry, const char* key, const QString& fallback) {
    const Json& v = member(entry, key);
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : fallback;
}

int64_t intOf(const Json& o, const char* key) { return ReportFigures::parseInt(member(o, key)); }
double realOf(const Json& o, const char* key) { return ReportFigures::parseDouble(member(o, key)); }

void summaryPage(Frame& f, const CustomersReportExportService::Input& in, const CustomersMap& m) {
    Doc& doc = f.doc();
    const auto& fm = f.member();
    f.drawBand(in.businessName, QStringLiteral("Generated on ") + ReportFigures::footerStamp(in.now));
    f.sectionHeading(100, QStringLiteral("Summary"));
    const double total = realOf(m.summary, "total_wallet_balance");
    struct Card {
        QString label, value;
        QColor color;
    };
    QList<Card> cards{{QStringLiteral("Total Customers"), QString::number(intOf(m.summary, "total_customers")), fm.primary}};
    if (in.wallets) {
        cards.append({QStringLiteral("Total Wallet Balance"), ReportFigures::money(total, in.currency), total >= 0 ? kGreen : kRed});
        cards.append({QStringLiteral("Positive Balances"), QString::number(intOf(m.summary, "positive_balance_count")), kGreen});
        cards.append({QStringLiteral("Negative Balances"), QString::number(intOf(m.summary, "negative_balance_count")), kRed});
    }
    cards.append({QStringLiteral("Inactive (30 days)"), QString::number(intOf(m.summary, "inactive_count")), kOrange});
    for (int i = 0; i < cards.size(); ++i) f.card(i, 130, cards[i].label, cards[i].value, cards[i].color);
    const int n = int(cards.size());
    // Cards stand two to a row, 75 high, and the division rounds an odd count up. With wallets
    // there are 5 cards, so 3 rows and y = 130 + 225 + 20 = 375; without, 2 cards in 1 row give
    // 225.
    qreal y = 130 + ((n + 1) / 2) * 75 + 20;

    // The heading is drawn only if at least one line will follow it; the highest and lowest
    // balances count only with wallets on.
    const bool balances = in.wallets && (m.highest || m.lowest);
    if (balances || m.loyal) {
        f.sectionHeading(y, QStringLiteral("Performance Insights"));
        // Each insightLine call returns the position for the next one, so a customer left out
        // leaves no gap.
        qreal line = y + 30;
        const auto named = [&](const Json& e) { return textOf(e, "name", QStringLiteral("Unknown")); };
        if (in.wallets && m.highest)
            line = f.insightLine(line, 150, QStringLiteral("Highest Wallet Balance: "),
                                 named(*m.highest) + QStringLiteral(" - ") + ReportFigures::money(realOf(*m.highest, "wallet_balance"), in.currency),
                                 kGreen);
        if (in.wallets && m.lowest)
            line = f.insightLine(line, 150, QStringLiteral("Lowest Wallet Balance: "),
                                 named(*m.lowest) + QStringLiteral(" - ") + ReportFigures::money(realOf(*m.lowest, "wallet_balance"), in.currency),
                                 kRed);
        if (m.loyal)
            line = f.insightLine(line, 150, QStringLiteral("Most Loyal Customer: "),
                                 named(*m.loyal) + QStringLiteral(" - ") + QString::number(intOf(*m.loyal, "order_count")) +
                                     QStringLiteral(" orders"),
                                 kPrimaryDark);
        y = line + 15;
    }

    // The section is left out when it would start within 180 of the bottom: on a page 800 high, y
    // must be below 620.
    if (in.wallets && !m.negatives.empty() && y < doc.height() - 180) {
        f.sectionHeading(y, QStringLiteral("Customers with Negative Balances (%1)").arg(m.negatives.size()), kRed);
        double owed = 0;
        // Sums the sizes of the balances over the full list, so -50 and -25.5 make 75.5 owed.
        for (const Json& e : m.negatives) owed += std::abs(realOf(e, "wallet_balance"));
        doc.drawText(QRectF(0, y + 30, doc.width(), 18), QStringLiteral("Total Owed: ") + ReportFigures::money(owed, in.currency),
                     Doc::bold(12), kRed);
        QList<QStringList> rows;
        for (const Json& e : m.negatives) {
            // The table stops at ten rows in the order given. With 12 such customers the heading
            // and the total still cover 12.
            if (rows.size() == 10) break;
            rows.append({textOf(e, "name", QStringLiteral("Unknown")), textOf(e, "phone_number", QStringLiteral("-")),
                         ReportFigures::money(realOf(e, "wallet_balance"), in.currency)});
        }
        f.compactTable(y + 55,
                       {{QStringLiteral("Customer"), 10, 200}, {QStringLiteral("Phone"), 220, 120}, {QStringLiteral("Balance"), 350, 150, kRed}},
                       rows);
    }
}

void customerPages(Frame& f, const CustomersReportExportService::Input& in, const CustomersMap& m) {
    const auto& fm = f.member();
    QList<Frame::RuledColumn> columns;
    // Both layouts add up to 530, so a width gained by one column must be taken from another. The
    // money column's title is given the currency, and the cells below leave it out.
    if (in.wallets)
        columns = {{QStringLiteral("No."), 30},  {QStringLiteral("Name"), 130},  {QStringLiteral("Phone"), 100},
                   {QStringLiteral("Email"), 120}, {QStringLiteral("Orders"), 70}, {MoneyText::titled(QStringLiteral("Balance"), in.currency), 80}};
    else
        columns = {{QStringLiteral("No."), 30},   {QStringLiteral("Name"), 150},  {QStringLiteral("Phone"), 120},
                   {QStringLiteral("Email"), 150}, {QStringLiteral("Orders"), 80}};
    f.beginRuledTable(QStringLiteral("All Customers (%1)").arg(m.all.size()), columns);
    int k = 0;
    for (const Json& e : m.all) {
        QString email = textOf(e, "email", QStringLiteral("-"));
        // An address on the placeholder domain is shown as "-", just like a missing one.
        if (CustomerReportData::onPlaceholderDomain(email)) email = QStringLiteral("-");
        // The cells start at "Name": the "No." column gets none here, and ruledRow is given the
        // row index instead.
        QList<Frame::RuledCell> cells{{textOf(e, "name", QStringLiteral("Unknown")), fm.textDark},
                                      {textOf(e, "phone_number", QStringLiteral("-")), fm.textGrey},
                                      {email, fm.textGrey},
                                      {QString::number(intOf(e, "order_count")), fm.textDark}};
        // Must follow the same flag as the columns above, or cells and headings would no longer
        // line up. A balance of exactly zero is grey.
        if (in.wallets) {
            const double b = realOf(e, "wallet_balance");
            cells.append({ReportFigures::money(b), b < 0 ? kRed : b > 0 ? kGreen : fm.textGrey});
        }
        f.ruledRow(k++, cells);
    }
    f.endRuledTable();
}

// The callback holds the input by reference, so it must run while that Input is alive. The
// pointers readMap sets lead into the same input's exportMap.
std::function<bool(Frame&, QString*)> content(const CustomersReportExportService::Input& in) {
    return [&in](Frame& f, QString* why) {
        const auto m = readMap(in.exportMap, why);
        // Returning false tells the frame that drawing failed, with the reason already in why.
        if (!m) return false;
        summaryPage(f, in, *m);
        if (!m->all.empty()) customerPages(f, in, *m);
        return true;
    };
}

}  // namespace

std::optional<QByteArray> CustomersReportExportService::buildPdf(const Input& input, QString* error) {
    return ReportDocumentFrame::render(content(input), ReportFrameMember::customers(), input.logo, input.now, error);
}

// Unlike buildPdf, this has no parameter for the reason of a failure; the caller gets only the
// result and the path.
bool CustomersReportExportService::exportToPdf(const Input& input, QString* savedPath) {
    return ReportDocumentFrame::exportPdf(content(input), ReportFrameMember::customers(), input.logo, input.now, savedPath);
}

}  // namespace app
