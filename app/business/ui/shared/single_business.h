#pragma once
// The card of one business in the business list: its picture, name and
// description, the selection mark, and the optional wallet and settings
// buttons. The list decides what the card offers and what its tap does.

#include "theming/icons.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace app {

class Business;

class SingleBusiness : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<const Business> business;
        bool selected = false;
        std::function<void()> onTap;
        bool showSettings = false;
        std::function<void()> onSettings;
        bool showWallet = false;
        std::function<void()> onWallet;
    };
    explicit SingleBusiness(Options options, QWidget* parent = nullptr);

    bool isSelected() const { return o_.selected; }
    void setSelected(bool selected);
    std::shared_ptr<const Business> business() const { return o_.business; }
    QToolButton* walletButton() const { return wallet_; }
    QToolButton* settingsButton() const { return settings_; }
    // The name and description as shown.
    QString nameText() const;
    QString descriptionText() const;
    // Whether the store icon stands in for a picture.
    bool showsStoreIcon() const { return storeIcon_; }

    // The picture a business shows: its logo, else its provided logo; empty
    // when neither has text.
    static QString pictureOf(const Business& business);
    // That picture in a square with soft corners, or `placeholder` on a pale
    // brand-green tile when there is none.
    static QWidget* businessPicture(const QString& reference, int size, icons::Glyph placeholder, qreal radius,
                                    QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshMark();
    Options o_;
    QLabel* mark_;
    QLabel* name_;
    QWidget* description_;
    QToolButton* wallet_ = nullptr;
    QToolButton* settings_ = nullptr;
    bool storeIcon_ = false;
};

}  // namespace app
