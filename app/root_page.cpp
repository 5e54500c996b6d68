/*
 * Lays out a white page with the logo above a title, both centred.
 */
#include "root_page.h"

#include "services_and_utils/ui_services.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace app {

RootPage::RootPage(QWidget* parent) : QWidget(parent) {
    setObjectName("rootPage");
    // Makes the widget paint its background in the palette's Window colour, set to white below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto layout = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height and so centre the content
    // vertically.
    layout->addStretch();
    auto logo = new QLabel(this);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap pix = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo.png")).load();
    // If the image does not load, the label stays empty and the title still shows.
    if (!pix.isNull()) logo->setPixmap(pix.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(logo);
    auto title = new QLabel(QStringLiteral("Devid Avererud Adurave"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPointSize(20);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch();
}

}  // namespace app
