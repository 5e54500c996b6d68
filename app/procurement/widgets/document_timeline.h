#pragma once
// The history tab of a procurement detail screen: the document's events on
// a vertical rail, each with its icon and colour, who caused it, when, and
// how long until the next one. A first load that fails says so and offers
// a retry; a failed refresh keeps the events already shown.

#include "procurement/models/document_status_log.h"
#include "services_and_utils/support/answer_reader.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class DocumentTimeline : public QWidget {
    Q_OBJECT
public:
    DocumentTimeline(const QString& resource, int64_t documentId, QWidget* parent = nullptr);

    enum class Showing { loading, entries, empty, failed };
    Showing showing() const { return showing_; }
    const std::optional<QList<DocumentStatusLog>>& entries() const { return entries_; }
    void fetch();

    // The icon name and colour of an entry, by the precedence of event type and status.
    static QString iconOf(const DocumentStatusLog& entry);
    static QColor colorOf(const DocumentStatusLog& entry);
    // The time to the next event, when both times are known.
    static std::optional<qint64> gapToNext(const QList<DocumentStatusLog>& entries, int index);

private:
    void show();
    QWidget* entryView(const QList<DocumentStatusLog>& all, int i, QWidget* parent);

    QString resource_;
    int64_t id_;
    std::optional<QList<DocumentStatusLog>> entries_;  // the entries read
    QList<ReadRow<DocumentStatusLog>> rows_;           // every entry, in order
    bool loading_ = true;
    bool failed_ = false;
    int generation_ = 0;
    Showing showing_ = Showing::loading;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
};

}  // namespace app
