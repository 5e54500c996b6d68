#pragma once
// The small pill that shows a procurement document's status: its label in
// the status colour on a faint fill of the same colour. No tap behaviour.

#include <QLabel>

namespace app {

class DocumentStatusBadge : public QLabel {
    Q_OBJECT
public:
    explicit DocumentStatusBadge(const QString& status, qreal fontSize = 11, QWidget* parent = nullptr);
    const QString& status() const { return status_; }

private:
    QString status_;
};

}  // namespace app
