#pragma once
// The promotion block at the end of the footer: copy this program's store
// link, copy the customer program's store link, open the download page.

#include "language/retranslatable.h"

#include <QWidget>

class QPushButton;

namespace app {

class ShamelessSelfPlug : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit ShamelessSelfPlug(QWidget* parent = nullptr);
    QPushButton* shareBusinessButton() const { return business_; }
    QPushButton* shareCustomerButton() const { return customer_; }
    QPushButton* downloadButton() const { return download_; }
    void retranslate() override;

private:
    QPushButton* business_;
    QPushButton* customer_;
    QPushButton* download_;
};

}  // namespace app
