/*
 * Stacks three buttons and ties each click to a link from AppSettings: two copy theirs to the
 * clipboard and show a toast, the third opens its link through Utils. The links are read at the
 * click, not when the widget is built, so a changed setting counts from the next click on.
 * retranslate() renews the two translated captions; the third caption is fixed text set in the
 * constructor.
 */
#include "shameless_self_plug.h"

#include "theming/icons.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/utils.h"
#include "theming/widget_colors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace shameless_self_plug_parts {

QPushButton* bigButton(const QString& name, icons::Glyph glyph, const QColor& fill, QWidget* parent) {
    auto b = new QPushButton(parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(80);
    b->setIcon(icons::icon(glyph, Qt::white, 24));
    b->setIconSize(QSize(24, 24));
    // name() writes the colour as #rrggbb without its alpha, so a translucent fill would come out
    // opaque.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border: none; "
                                    "border-radius: 8px; }")
                         .arg(fill.name()));
    return b;
}

void copyLink(const QString& link) {
    if (auto clip = QGuiApplication::clipboard()) clip->setText(link);
    CommunicationServices::showSuccessToast(QStringLiteral("Link copied to clipboard"));
}

}  // namespace shameless_self_plug_parts

ShamelessSelfPlug::ShamelessSelfPlug(QWidget* parent) : QWidget(parent) {
    using namespace shameless_self_plug_parts;
    setObjectName(QStringLiteral("shamelessSelfPlug"));
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    business_ = bigButton(QStringLiteral("shareWithABusiness"), icons::Glyph::Share, widgets::brandGreen(), this);
    customer_ = bigButton(QStringLiteral("shareCustomerApp"), icons::Glyph::Share, QColor::fromRgba(0xFF2196F3u), this);
    download_ = bigButton(QStringLiteral("downloadApps"), icons::Glyph::Download, QColor::fromRgba(0xFF424242u), this);
    download_->setText(QStringLiteral("iOS, WINDOWS, MAC"));
    for (auto b : {business_, customer_, download_}) col->addWidget(b);
    // The lambdas capture nothing; `this` is only the context object, which ends the connections
    // together with the widget.
    connect(business_, &QPushButton::clicked, this, [] { copyLink(AppSettings::current().storeListingLink()); });
    connect(customer_, &QPushButton::clicked, this, [] { copyLink(AppSettings::current().customerAppStoreLink()); });
    connect(download_, &QPushButton::clicked, this, [] { Utils().launchWebLink(AppSettings::current().downloadPageLink()); });
    // Gives the first two buttons their text. It has to come after all three are created, since it
    // dereferences the pointers.
    retranslate();
}

void ShamelessSelfPlug::retranslate() {
    business_->setText(translation().shareWithABusiness().toUpper());
    customer_->setText(translation().shareCustomerApp().toUpper());
}

}  // namespace app
