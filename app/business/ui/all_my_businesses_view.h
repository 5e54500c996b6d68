#pragma once
// The list of the signed-in user's businesses, the first working screen:
// behind the sign-in guard it loads the user's memberships once per user and
// shows, in this order of precedence, the update demand, the error state,
// the first-business page, the desk auto-navigator, the only business's home
// shell, or the list grouped by franchise. Back twice within 2 seconds quits.

#include "business_user/business_user.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QStackedLayout;

namespace app {

class BusinessOpener;
class OnlyWhenLoggedIn;
class SingleBusiness;

// What the screen shows for one signed-in user.
class AllMyBusinessesContent : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, updateDemand, error, noBusinesses, autoNavigator, onlyBusiness, list };

    explicit AllMyBusinessesContent(const QString& userId, QWidget* parent = nullptr);

    Showing showing() const { return showing_; }
    QWidget* shown() const { return shown_; }
    QString userId() const { return userId_; }
    bool isTerminal() const { return terminal_; }
    bool showsSavedBusinesses() const { return savedHere_; }
    int loadsStarted() const { return loads_; }
    const QList<std::shared_ptr<const BusinessUser>>& memberships() const { return memberships_; }
    QList<SingleBusiness*> cards() const;
    BusinessOpener* opener() const { return opener_; }
    // Loads the memberships again (the refresh); the loading screen shows meanwhile.
    void reload();
    // Open state of a franchise group, by its key "franchise_" + parent id.
    bool isGroupOpen(const QString& key) const { return groupsOpen_.value(key, true); }

    // Memberships grouped by their business's parent id in the order each
    // parent is first met, then the standalone ones.
    struct Grouping {
        QList<QPair<int64_t, QList<std::shared_ptr<const BusinessUser>>>> groups;
        QList<std::shared_ptr<const BusinessUser>> standalone;
    };
    static Grouping groupBusinessesByParent(const QList<std::shared_ptr<const BusinessUser>>& memberships);

Q_SIGNALS:
    void showingChanged(AllMyBusinessesContent::Showing showing);

private:
    void load();
    void showResult(const std::optional<QList<BusinessUser>>& result, const QString& error, bool savedHere);
    void show(QWidget* view, Showing showing);
    QWidget* buildLoading();
    QWidget* buildError(const QString& reason);
    QWidget* buildList();
    QWidget* buildHeader();
    QWidget* buildGroup(int64_t parentId, const QList<std::shared_ptr<const BusinessUser>>& members);
    SingleBusiness* buildBusinessCard(const std::shared_ptr<const BusinessUser>& membership, bool franchiseCard,
                                      QWidget* parent);
    void refreshSelection();

    QString userId_;
    bool terminal_ = false;
    // The back end gave no answer: the list is the one saved here.
    bool savedHere_ = false;
    int loads_ = 0;
    int generation_ = 0;
    Showing showing_ = Showing::loading;
    QStackedLayout* stack_;
    QPointer<QWidget> shown_;
    QList<std::shared_ptr<const BusinessUser>> memberships_;
    QList<QPointer<SingleBusiness>> cards_;
    QPointer<QScrollArea> scroll_;
    int scrollValue_ = 0;  // "all_my_businesses_scroll"
    QHash<QString, bool> groupsOpen_;
    BusinessOpener* opener_;
};

class AllMyBusinessesView : public QWidget {
    Q_OBJECT
public:
    explicit AllMyBusinessesView(QWidget* parent = nullptr);
    OnlyWhenLoggedIn* guard() const { return guard_; }
    // The content built for the signed-in user, else null.
    AllMyBusinessesContent* content() const;

    // A back action: the first (or one more than 2 seconds after the last)
    // shows the toast; a second within 2 seconds quits.
    void backPressed();

    // Tests: the clock of the back rule (milliseconds) and what quitting does.
    static void setClock(std::function<qint64()> clock);
    static void setQuitHandler(std::function<void()> quit);
    // Tests: the entrance fade's length (800 ms by default; 0: none).
    static void setEntranceMs(int ms);
    static int entranceMs();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OnlyWhenLoggedIn* guard_;
    std::optional<qint64> lastBack_;
};

}  // namespace app
