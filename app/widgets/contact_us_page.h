#pragma once
// "Contact us": the shared top bar over the scrolling contact footer.

#include "language/retranslatable.h"

#include <QWidget>

namespace app {

class BackBar;

class ContactUsPage : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    explicit ContactUsPage(QWidget* parent = nullptr);
    void retranslate() override;

private:
    BackBar* bar_;
};

}  // namespace app
