#pragma once
// The overview tab of the call-off, credit note and sales return: a card of
// label and value rows (a row without a value is left out), the customer row
// that opens the customer's detail, the rejection reason, and the totals
// footer under it when the kind has money.

#include "procurement/widgets/document_totals_footer.h"

#include <QDateTime>
#include <QList>
#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class DocumentOverview : public QScrollArea {
    Q_OBJECT
public:
    struct Row {
        QString label;
        QString value;
        bool customer = false;  // the customer row, placed where it stands
    };
    struct Content {
        QList<Row> rows;
        QString customerName;
        std::optional<int64_t> customerId;
        QString rejectedReason;
        std::optional<DocumentTotalsFooter::Values> totals;

        // The rows every kind opens with (reference, status, the customer),
        // then the kind's `rows`; the customer and rejection of `d`.
        template <class R>
        static Content of(const R& d, QList<Row> rows) {
            Content o;
            o.rows = {{QStringLiteral("Reference"), d.referenceNumber.value_or(QString())},
                      {QStringLiteral("Status"), d.displayStatus()},
                      {QStringLiteral("Customer"), QString(), true}};
            o.rows += rows;
            o.customerName = d.customerName();
            o.customerId = d.customerId;
            o.rejectedReason = d.rejectedReason.value_or(QString());
            return o;
        }
    };

    explicit DocumentOverview(Content content, QWidget* parent = nullptr);

    // The rows shown, as (label, value).
    QList<QPair<QString, QString>> shownRows() const { return shown_; }
    // The customer's name as a link (null without a customer row or id).
    QWidget* customerLink() const { return link_; }
    DocumentTotalsFooter* footer() const { return footer_; }

    // A date as "yyyy-MM-dd" in local time; "" without one.
    static QString dateOf(const std::optional<QDateTime>& d);

private:
    QList<QPair<QString, QString>> shown_;
    QWidget* link_ = nullptr;
    DocumentTotalsFooter* footer_ = nullptr;
};

}  // namespace app
