#pragma once
// Pieces the purchasing screens (requests, orders, received notes) share:
// the document cards of their lists and links, the overview's label rows,
// the rejection panel and the download button.

#include "procurement/widgets/procurement_document_card.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <QMetaType>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace app {

class ProcurementRfq;
class ProcurementPurchaseOrder;
class GoodsReceivedNote;
class RfqItem;

// Documents handed to another page in its arguments.
using SharedRfq = std::shared_ptr<const ProcurementRfq>;
using SharedPurchaseOrder = std::shared_ptr<const ProcurementPurchaseOrder>;
using SharedGrn = std::shared_ptr<const GoodsReceivedNote>;

namespace purchasing {

// A request's lines as purchase order lines: unpriced, quantity 1.0 and
// "pcs" where the request has none.
nlohmann::ordered_json orderLinesFromRfq(const QList<RfqItem>& items);

// "yyyy-MM-dd" of the local date; none without a date.
std::optional<QString> dayText(const std::optional<QDateTime>& when);

// The cards of the three kinds, as their lists and links show them.
ProcurementDocumentCard::Data rfqCardData(const ProcurementRfq& r);
ProcurementDocumentCard::Data purchaseOrderCardData(const ProcurementPurchaseOrder& p);
ProcurementDocumentCard::Data grnCardData(const GoodsReceivedNote& g);

// Opens a detail page by its name with the document's "id" from `from`.
void openDetail(QWidget* from, const char* page, std::optional<int64_t> id);

// A scrolling column for an overview; cards go in with addCard.
QWidget* overviewColumn(QVBoxLayout** column);
using Rows = QList<QPair<QString, std::optional<QString>>>;
// A card of grey labels 140 wide beside their values; rows without a value
// are left out, and a card left with none is not added.
QWidget* addCard(QVBoxLayout* column, const Rows& rows);
// The red-tinted "Rejection Reason" box, when there is a reason.
void addRejection(QVBoxLayout* column, const std::optional<QString>& reason);
// A caption above a linked document's card.
void addLinked(QVBoxLayout* column, const QString& caption, ProcurementDocumentCard::Data card);
// The full-width download button; a press disables it and runs `run` with
// it, and it stays disabled until the writer's answer (pdfOutcome) comes.
QPushButton* addDownload(QVBoxLayout* column, const QString& text, std::function<void(QPushButton* button)> run);

// Form pieces: a grey label above its input; a section's bold title; a
// date button's text ("yyyy-MM-dd", or "Select date" in grey); the local
// day of a stored date.
QWidget* labelled(const QString& label, QWidget* input, QWidget* below = nullptr);
QLabel* sectionTitle(const QString& text, QWidget* parent);
void showDay(QPushButton* button, const std::optional<QDate>& day);
std::optional<QDate> dayOf(const std::optional<QDateTime>& when);
// The last day a date picker offers: ten years after today.
QDate lastPickableDay();

// Shows "Failed to generate PDF" when the writer answered false and the
// screen that asked is still there; gives the download button back.
std::function<void(bool, const QString&)> pdfOutcome(QWidget* screen, const char* what, QPushButton* button = nullptr);

}  // namespace purchasing
}  // namespace app

Q_DECLARE_METATYPE(app::SharedRfq)
Q_DECLARE_METATYPE(app::SharedPurchaseOrder)
Q_DECLARE_METATYPE(app::SharedGrn)
