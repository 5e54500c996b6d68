#pragma once
// Cancelling an order with a reason: sixteen reasons with a search, "Other"
// with a text of one's own, and the red CANCEL ORDER at the bottom. Closes
// with true after the back end took the cancellation.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class OrderCancellationReasonsPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderCancellationReasonsPage(QString orderId, QWidget* parent = nullptr);

    QStringList filteredReasons() const;
    void setSearch(const QString& text);
    void choose(const QString& reason);
    void setOtherText(const QString& text);
    std::optional<QString> selectedReason() const { return selected_; }
    bool isOther() const { return other_; }
    QString otherText() const;
    void submitCancellation();
    bool isSubmitting() const { return submitting_; }

private:
    void rebuildList();
    void setSubmitting(bool on);

    QString orderId_;
    QString search_;
    std::optional<QString> selected_;
    bool other_ = false;
    bool submitting_ = false;
    QLineEdit* searchField_;
    QWidget* listBody_;
    QVBoxLayout* list_;
    QPlainTextEdit* otherField_;
    QPushButton* submit_;
};

}  // namespace app
