#pragma once
// The "Overview" tab of the sales documents: a card of label and value rows
// (a row without a value is left out), the customer as a link to the
// customer's page, note cards, the red rejection box and the totals footer,
// top to bottom in the order they are added.

#include "procurement/widgets/document_totals_footer.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace app {

class SalesDocumentOverview {
public:
    SalesDocumentOverview();

    void row(const QString& label, const std::optional<QString>& value);
    // As "yyyy-MM-dd" in local time.
    void dateRow(const QString& label, const std::optional<QDateTime>& when);
    // The name as a link when there is a customer id; no row without a name.
    void customerRow(const QString& name, std::optional<int64_t> customerId);
    // A card of its own with one labelled row; nothing when empty.
    void noteCard(const QString& label, const std::optional<QString>& text);
    void rejection(const std::optional<QString>& reason);
    void totals(const DocumentTotalsFooter::Values& values);
    void add(QWidget* w);

    // The finished tab; the builder is spent.
    QWidget* take();

    static QString isoDate(const QDateTime& when);

private:
    QVBoxLayout* column();

    QScrollArea* scroll_;
    QWidget* body_;
    QVBoxLayout* outer_;
    QWidget* card_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

}  // namespace app
