#pragma once
// Choosing who delivers an order: the business's employees with the
// delivery role, page by page; a tap closes the page with that member.

#include <QWidget>

#include "business_user/business_user.h"

#include <memory>

namespace app {

class BusinessUser;

class SelectDeliveryPersonPage : public QWidget {
    Q_OBJECT
public:
    explicit SelectDeliveryPersonPage(QWidget* parent = nullptr);
};

}  // namespace app
