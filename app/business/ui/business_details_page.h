#pragma once
// The read-only profile of one business: pictures, name, public link with
// copy and share, description, types, contacts and social links, with the
// way to edit it and to manage its people.

#include "services_and_utils/support/action_key.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace app {

class Business;

class BusinessDetailsPage : public QWidget {
    Q_OBJECT
public:
    explicit BusinessDetailsPage(std::shared_ptr<const Business> business, QWidget* parent = nullptr);

    // The public link: web host + "/my/" + user name.
    QString businessLink() const;
    // Opens a website or social link; only http(s) links are opened.
    void openWebLink(const QString& text, const QString& failure);
    void requestPublicUsername();
    void copyLink();
    void shareLink();

private:
    std::shared_ptr<const Business> business_;
    QPushButton* request_ = nullptr;
    ActionKey requestKey_ = ActionKey::creation();  // the record keeps its key by body
};

}  // namespace app
