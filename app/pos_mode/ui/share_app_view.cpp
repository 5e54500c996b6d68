#include "share_app_view.h"

#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/support/utils.h"
#include "theming/icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace share_app_view_cpp {

class ShareCard : public QFrame {
public:
    ShareCard(icons::Glyph glyph, const QString& title, const QString& subtitle, const QColor& color,
              std::function<void()> onTap, QWidget* parent)
        : QFrame(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("shareCard"));
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#shareCard{background:white;border-radius:14px;}"));
        auto row = new QHBoxLayout(this);
        auto icon = new QLabel(this);
        icon->setPixmap(icons::pixmap(glyph, color, 28));
        icon->setFixedSize(48, 48);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(QStringLiteral("background:rgba(%1,%2,%3,40);border-radius:10px;")
                                .arg(color.red()).arg(color.green()).arg(color.blue()));
        row->addWidget(icon);
        auto texts = new QVBoxLayout;
        auto t = new QLabel(title, this);
        t->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold;color:#222;"));
        auto s = new QLabel(subtitle, this);
        s->setStyleSheet(QStringLiteral("color:#555;"));
        texts->addWidget(t);
        texts->addWidget(s);
        row->addLayout(texts, 1);
        auto share = new QLabel(this);
        share->setPixmap(icons::pixmap(icons::Glyph::Share, color, 22));
        row->addWidget(share);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace share_app_view_cpp

ShareAppView::ShareAppView(QWidget* parent) : QWidget(parent) {
    using share_app_view_cpp::ShareCard;
    setObjectName(QStringLiteral("shareAppView"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#shareAppView{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #00AD30,stop:1 #0066FF);}"));
    auto outer = new QVBoxLayout(this);
    auto top = new QHBoxLayout;
    auto back = new QPushButton(this);
    back->setIcon(icons::icon(icons::Glyph::Back, Qt::white));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    top->addWidget(back);
    auto title = new QLabel(QStringLiteral("Share Korvo"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color:white;font-size:24pt;font-weight:bold;"));
    top->addWidget(title, 1);
    top->addSpacing(back->sizeHint().width());
    outer->addLayout(top);

    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("background:transparent;"));
    auto content = new QWidget;
    content->setStyleSheet(QStringLiteral("background:transparent;"));
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto column = new QVBoxLayout(content);
    auto logo = new QLabel(content);
    const QPixmap pm = UIServices::getImageProvider(QStringLiteral("assets/images/korvo_logo.png")).load();
    if (!pm.isNull()) logo->setPixmap(pm.scaledToWidth(120, Qt::SmoothTransformation));
    logo->setStyleSheet(QStringLiteral("background:white;border-radius:16px;padding:12px;"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    auto love = new QLabel(QStringLiteral("Love using Korvo?"), content);
    love->setStyleSheet(QStringLiteral("color:white;font-size:28pt;font-weight:bold;"));
    column->addWidget(love, 0, Qt::AlignHCenter);
    auto share = new QLabel(QStringLiteral("Share it with friends and fellow business owners!"), content);
    share->setStyleSheet(QStringLiteral("color:white;"));
    column->addWidget(share, 0, Qt::AlignHCenter);
    const AppSettings& settings = AppSettings::current();
    column->addWidget(new ShareCard(icons::Glyph::Business, QStringLiteral("For Business Owners"),
                                    QStringLiteral("Share the Business Manager app"), QColor(0xFF8C00),
                                    [this, link = settings.storeListingLink()] { _shareLink(link); }, content));
    column->addWidget(new ShareCard(icons::Glyph::ShoppingBag, QStringLiteral("For Customers"),
                                    QStringLiteral("Share the Customer app"), QColor(0x1E88E5),
                                    [this, link = settings.customerAppStoreLink()] { _shareLink(link); }, content));
    column->addWidget(new ShareCard(icons::Glyph::Desktop, QStringLiteral("Desktop & iOS"),
                                    QStringLiteral("Windows, Mac & iPhone downloads"), QColor(0x424242),
                                    [link = settings.downloadPageLink()] { Utils().launchWebLink(link); }, content));
    auto thanks = new QLabel(QStringLiteral("Thank you for spreading the word!"), content);
    thanks->setStyleSheet(QStringLiteral("color:white;font-style:italic;"));
    column->addWidget(thanks, 0, Qt::AlignHCenter);
    column->addStretch();
}

void ShareAppView::_shareLink(const QString& link) {
    QGuiApplication::clipboard()->setText(link);
    CommunicationServices::showSuccessToast(QStringLiteral("Link copied to clipboard!"));
}

}  // namespace app
