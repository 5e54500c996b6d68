#pragma once
// The page of one person as the current business sees them: a member or
// customer with tabs chosen by business type and by what the acting person
// may see, a person who is not yet a member with an offer to add them, or
// an error with a way back. A reload keeps the view on screen, its tabs and
// the selected tab; only the answer of the latest request is shown.

#include "users/rules/person_page_rules.h"

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;
class QStackedLayout;
class QTabWidget;

namespace app {

class ApiResponse;
class BusinessUser;
class CustomerDetails;
class NonMemberUserView;

class ActualUserDetailsView : public QWidget {
    Q_OBJECT
public:
    ActualUserDetailsView(int64_t userId, std::shared_ptr<const BusinessUser> person,
                          std::shared_ptr<const BusinessUser> viewer, std::function<void()> reload,
                          QWidget* parent = nullptr);

    QStringList tabKeys() const { return tabs_; }
    QTabWidget* tabWidget() const { return tabWidget_; }
    // The page of a tab once it was first shown; null before.
    QWidget* tabPage(const QString& key) const;
    CustomerDetails* details() const;
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    const std::shared_ptr<const BusinessUser>& person() const { return person_; }
    bool isRemoving() const { return removing_; }

    // A reloaded record: the tabs stay, their data changes.
    void setPerson(std::shared_ptr<const BusinessUser> person);
    // The delete button's flow: confirm, check the wallet, then delete.
    void removeCustomer();

private:
    void ensureTab(int index);
    QWidget* buildTab(const QString& key);
    void checkWalletAndDelete();
    void onWalletAnswer(const ApiResponse& answer);
    void deleteUser();
    void openEditor();

    int64_t userId_;
    std::shared_ptr<const BusinessUser> person_;
    std::shared_ptr<const BusinessUser> viewer_;
    std::function<void()> reload_;
    QStringList tabs_;
    QVector<QPointer<QWidget>> built_;
    QTabWidget* tabWidget_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool removing_ = false;
};

class NewUserDetailsPage : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, error, nonMember, member };
    explicit NewUserDetailsPage(int64_t userId, QWidget* parent = nullptr);

    int64_t userId() const { return userId_; }
    State state() const { return state_; }
    ActualUserDetailsView* memberView() const { return member_; }
    NonMemberUserView* nonMemberView() const { return nonMember_; }
    // Asks for the person again; what is shown stays until the answer.
    void reload();

Q_SIGNALS:
    void answered();

private:
    void onAnswer(int generation, const ApiResponse& answer);
    void show(QWidget* view, State state);
    // The failure with what the answer said, and Retry (D40).
    QWidget* notFoundView(const QString& why);

    int64_t userId_;
    int generation_ = 0;
    State state_ = State::loading;
    QStackedLayout* stack_;
    QPointer<QWidget> shown_;
    QPointer<ActualUserDetailsView> member_;
    QPointer<NonMemberUserView> nonMember_;
};

}  // namespace app
