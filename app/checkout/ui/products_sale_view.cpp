/*
 * Stacks a title bar over a selling screen in one column without margins or gaps, so the two meet
 * edge to edge.
 */
#include "checkout/ui/products_sale_view.h"

#include "checkout/ui/make_a_sale_view.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "widgets/wallet_widget_on_home.h"

#include <QVBoxLayout>

namespace app {

ProductsSaleView::ProductsSaleView(bool showBackButton, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productsSaleView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WalletWidgetOnHome(translation().makeASale(), showBackButton, this));
    sale_ = new MakeASaleView(false, false, this);
    // Stretch 1 hands the selling screen all the spare height.
    column->addWidget(sale_, 1);
}

}  // namespace app
