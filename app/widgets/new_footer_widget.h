#pragma once
// The about-and-contact footer at the bottom of the business list, the
// dashboards and the contact page: logo and version, the rights line, the
// privacy policy, four ways to reach the maker, the feedback card and the
// promotion block.

#include "language/retranslatable.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace app {

class NewFooterWidget : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit NewFooterWidget(QWidget* parent = nullptr);

    // The links the contact buttons open; each part is percent-encoded.
    static QString phoneLink(const QString& number);
    static QString mailLink(const QString& address);
    // The rights line of a year.
    static QString rightsLine(int year);

    QToolButton* contactButton(const QString& kind) const;  // "phone", "chat", "mail", "web"
    QWidget* column() const { return column_; }
    void retranslate() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column_;
    QLabel* version_;
    QLabel* love_;
    QLabel* rights_;
    QPushButton* privacy_;
    QLabel* contactTitle_;
    QLabel* feedbackTitle_;
    QLabel* feedbackText_;
};

}  // namespace app
