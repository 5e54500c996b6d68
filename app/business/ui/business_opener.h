#pragma once
// Opening a business from the list: the cart and chosen customers emptied,
// the business and membership made current, the local-network routing set
// for it, then the page the desk mode calls for on top of the list: the
// home shell, the operator login, kiosk ordering or the manager's PIN set-up.

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace app {

class BusinessUser;

class BusinessOpener : public QObject {
    Q_OBJECT
public:
    // `list`: the screen the pages are pushed from.
    explicit BusinessOpener(QWidget* list);

    // A tap on a card. Taps while a page opened from here is still open (or
    // an opening runs) do nothing, so a double tap opens one page.
    void open(std::shared_ptr<const BusinessUser> membership);
    bool isOpening() const { return opening_; }

    // The only business of a standard desk, opened without a tap: the
    // context set without notice (the cart stays) and the home shell without
    // a way back. Null when the membership cannot have a home shell (it has
    // no role): the message has been shown.
    static QWidget* homeShellForOnlyBusiness(QWidget* context, std::shared_ptr<const BusinessUser> membership);

    // The page arguments of the home shell of a membership.
    static QWidget* createHomeShell(const BusinessUser& membership, bool showBackButton);
    // Said when a membership without a role (a paired terminal's) is opened
    // on a desk whose mode has home pages.
    static QString noRoleMessage();

private:
    QPointer<QWidget> list_;
    bool opening_ = false;
};

}  // namespace app
