/*
 * Draws the people counting in one stock take as a summary strip and a card per person, with
 * adding and removing for users who may manage them. loadParticipants fetches the list and sets
 * loading_, participants_ and error_; rebuild then replaces the whole body with one drawn from
 * those fields. Totals, shares and medals are worked out from participants_ on each draw. Adding
 * and removing share the sending_ flag and, on success, end in a fresh load instead of editing the
 * list.
 */
#include "stock_take/ui/stock_take_participants_tab.h"

#include "business_user/business_user.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/ui/stock_take_ui_kit.h"
#include "users/user_role.h"
#include "widgets/avatar.h"
#include "widgets/card.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

using namespace stocktakeui;

namespace stock_take_participants_tab_cpp {

const QColor kPartHint(0x75, 0x75, 0x75);
// Indexed by the place medalOf returns, so the number of colours must match its cut-off of three.
const unsigned kMedals[] = {0xFFFFB300, 0xFF78909C, 0xFFFF7043};

// A QLabel left on its default guesses whether its text is markup. Forcing plain text makes names
// and error messages that contain angle brackets appear letter for letter.
QLabel* partText(const QString& text, int points, int weight, const QColor& color, QWidget* parent) {
    auto l = look::text(text, points, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A small disc with a white trophy.
class ParticipantMedal : public QWidget {
public:
    ParticipantMedal(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(color_);
        // The 1.5 wide pen straddles the outline and reaches 0.75 beyond it. Pulling the circle in
        // by 1 on each side keeps the white ring from being clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.drawPixmap(QRect(4, 4, 12, 12), icons::pixmap(icons::Glyph::Star, Qt::white, 12));
    }

private:
    QColor color_;
};

}  // namespace stock_take_participants_tab_cpp

using namespace stock_take_participants_tab_cpp;

StockTakeParticipantsTab::StockTakeParticipantsTab(StockTake stockTake, QWidget* parent)
    : QWidget(parent), stockTake_(std::move(stockTake)) {
    setObjectName(QStringLiteral("stockTakeParticipantsTab"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // Needed before loading because loadParticipants returns early for a stock take without an id,
    // which would leave the tab with no body.
    rebuild();
    loadParticipants();
}

// The English locale fixes the month names and the AM/PM marker whatever the system language;
// 14:07 local time reads 2:07 PM.
QString StockTakeParticipantsTab::lastSyncText(const QDateTime& at) {
    // A stamp with a zone is shown in this computer's time.
    return QStringLiteral("Last sync: ") + QLocale(QLocale::English).toString(at.toLocalTime(), QStringLiteral("MMM d, h:mm AP"));
}

// Looks the rights up on each call instead of caching them. rebuild asks in order to choose the
// buttons, and the add and remove methods ask again, since a drawn button may outlive the right it
// was drawn for.
bool StockTakeParticipantsTab::mayManage() const {
    return StockTakeContext::of(this).rights.hasPermission(QStringLiteral("can_manage_stock_takes"));
}

int64_t StockTakeParticipantsTab::totalItems() const {
    int64_t total = 0;
    for (const auto& p : participants_) total += p.itemsCounted.value_or(0);
    return total;
}

double StockTakeParticipantsTab::shareOf(const StockTakeParticipant& p) const {
    const int64_t total = totalItems();
    return total >= 1 ? p.itemsCounted.value_or(0) * 100.0 / double(total) : 0.0;
}

// Returns place 0, 1 or 2, or -1 for no medal. Someone who has counted nothing gets none, even
// when fewer than three others have counted.
int StockTakeParticipantsTab::medalOf(int index) const {
    if (index < 0 || index >= participants_.size() || participants_[index].itemsCounted.value_or(0) <= 0) return -1;
    QList<int> ranking;
    for (int i = 0; i < participants_.size(); ++i) ranking << i;
    // Sorts positions, not participants, so the cards keep the order of the loaded list. Being
    // stable, it settles ties by that order: counts 5, 9, 5, 2 rank as positions 1, 0, 2, 3, so
    // position 2 gets place 2 and position 3 gets -1.
    std::stable_sort(ranking.begin(), ranking.end(), [this](int a, int b) {
        return participants_[a].itemsCounted.value_or(0) > participants_[b].itemsCounted.value_or(0);
    });
    const int place = ranking.indexOf(index);
    return place < 3 ? place : -1;
}

// The strict comparison keeps the earlier person on a tie, the same one medalOf puts in place 0.
// An empty list or a highest count of 0 gives N/A.
QString StockTakeParticipantsTab::topPerformer() const {
    int best = -1;
    for (int i = 0; i < participants_.size(); ++i)
        if (best < 0 || participants_[i].itemsCounted.value_or(0) > participants_[best].itemsCounted.value_or(0)) best = i;
    if (best < 0 || participants_[best].itemsCounted.value_or(0) == 0) return QStringLiteral("N/A");
    return participants_[best].name();
}

void StockTakeParticipantsTab::loadParticipants() {
    if (!stockTake_.id) return;
    loading_ = true;
    error_.clear();
    rebuild();
    // Numbers the request so that only the latest answer counts. With requests 1 and 2 both open,
    // generation_ is 2 and the answer to 1 is dropped, leaving loading_ set for request 2 to
    // clear.
    const int generation = ++generation_;
    QPointer<StockTakeParticipantsTab> self(this);
    StockTakeService::instance().getParticipants(
        *stockTake_.id,
        [self, generation](const StockTakeAnswer<QList<StockTakeParticipant>>& a) {
            if (!self || self->generation_ != generation) return;
            self->loading_ = false;
            if (a.ok) {
                self->participants_ = a.value;
            } else {
                self->error_ = a.error;
                CommunicationServices::showErrorToast(a.error);
            }
            self->rebuild();
        },
        this);
}

// Draws one of four states, tested in this order: loading, error, empty, list. Call it after
// changing the fields it reads, as nothing else refreshes the view.
void StockTakeParticipantsTab::rebuild() {
    if (body_) {
        // Deletion is deferred because rebuild can run inside a signal from a widget of this very
        // body: Retry calls loadParticipants, which rebuilds at once, and deleting the button
        // there would destroy the sender mid-signal. Clearing the parent takes the old body out of
        // column_ immediately, so it shares no space with the new one.
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    column_->addWidget(body_);
    auto v = new QVBoxLayout(body_);
    v->setContentsMargins(0, 0, 0, 0);
    if (loading_) {
        v->addStretch(1);
        v->addWidget(new CircularSpinner(28, 3, rgb(kGreen), body_), 0, Qt::AlignHCenter);
        v->addStretch(1);
        return;
    }
    auto scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("participantsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto il = new QVBoxLayout(inner);
    il->setContentsMargins(12, 8, 12, 12);
    il->setSpacing(10);
    const bool manage = mayManage();
    // The add button of the empty state and the remove buttons on the cards need both the right
    // and a stock take in progress.
    const bool open = stockTake_.isInProgress();
    if (!error_.isEmpty()) {
        // A failed list is never "No participants yet".
        il->addStretch(1);
        il->addWidget(look::iconLabel(icons::Glyph::ErrorOutline, rgb(kRed), 48, inner), 0, Qt::AlignHCenter);
        auto why = partText(error_, 11, 400, QColor(), inner);
        why->setObjectName(QStringLiteral("errorText"));
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        il->addWidget(why);
        auto retry = look::filledButton(QStringLiteral("Retry"), icons::Glyph::Refresh, rgb(kGreen), inner);
        retry->setObjectName(QStringLiteral("retryButton"));
        connect(retry, &QPushButton::clicked, this, &StockTakeParticipantsTab::loadParticipants);
        il->addWidget(retry, 0, Qt::AlignHCenter);
        il->addStretch(1);
    } else if (participants_.isEmpty()) {
        auto box = new QWidget(inner);
        box->setObjectName(QStringLiteral("emptyState"));
        auto b = new QVBoxLayout(box);
        b->addStretch(1);
        b->addWidget(look::iconLabel(icons::Glyph::People, QColor(0x9E, 0x9E, 0x9E), 56, box), 0, Qt::AlignHCenter);
        b->addWidget(partText(QStringLiteral("No participants yet"), 14, 700, QColor(), box), 0, Qt::AlignHCenter);
        if (manage && open) {
            b->addWidget(partText(QStringLiteral("Add team members to help with counting"), 10, 400, kPartHint, box), 0, Qt::AlignHCenter);
            auto add = look::filledButton(QStringLiteral("Add First Participant"), icons::Glyph::PersonAdd, rgb(kGreen), box);
            add->setObjectName(QStringLiteral("addFirstParticipant"));
            connect(add, &QPushButton::clicked, this, &StockTakeParticipantsTab::addParticipant);
            b->addWidget(add, 0, Qt::AlignHCenter);
        } else {
            b->addWidget(partText(QStringLiteral("Participants will appear here once added"), 10, 400, kPartHint, box), 0, Qt::AlignHCenter);
        }
        b->addStretch(1);
        il->addWidget(box, 1);
    } else {
        auto strip = look::tintedCard(rgb(kGreen), 0.1, 0.0, inner);
        strip->setObjectName(QStringLiteral("summaryStrip"));
        auto sl = new QHBoxLayout(strip);
        sl->setContentsMargins(12, 10, 12, 10);
        auto entry = [&](icons::Glyph g, const QString& value, const QString& caption, const char* object) {
            auto w = new QWidget(strip);
            auto l = new QVBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(2);
            l->addWidget(look::iconLabel(g, rgb(kGreen), 22, w), 0, Qt::AlignHCenter);
            auto val = partText(value, 13, 700, QColor(), w);
            val->setObjectName(QString::fromLatin1(object));
            l->addWidget(val, 0, Qt::AlignHCenter);
            l->addWidget(partText(caption, 9, 400, kPartHint, w), 0, Qt::AlignHCenter);
            sl->addWidget(w, 1);
        };
        entry(icons::Glyph::People, QString::number(participants_.size()), QStringLiteral("Total Participants"), "totalParticipants");
        entry(icons::Glyph::Box, QString::number(totalItems()), QStringLiteral("Total Items"), "totalItems");
        entry(icons::Glyph::Star, topPerformer(), QStringLiteral("Top Performer"), "topPerformer");
        il->addWidget(strip);
        for (int i = 0; i < participants_.size(); ++i) il->addWidget(buildCard(i, manage && open, inner));
        il->addStretch(1);
    }
    scroll->setWidget(inner);
    auto refresher = new DesktopRefreshIndicator(
        scroll,
        [self = QPointer<StockTakeParticipantsTab>(this)](std::function<void()> finished) {
            if (self) self->loadParticipants();
            // Called straight away, not when the answer arrives, because the tab's own spinner
            // shows the wait. The reload may already have discarded the body that holds this
            // indicator; deleteLater keeps it alive until the callback has returned.
            finished();
        },
        rgb(kGreen), body_);
    v->addWidget(refresher, 1);
}

QWidget* StockTakeParticipantsTab::buildCard(int index, bool canRemove, QWidget* parent) {
    const StockTakeParticipant& p = participants_[index];
    auto card = new Card(parent);
    card->setObjectName(QStringLiteral("participantCard"));
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(14, 12, 14, 12);
    auto top = new QHBoxLayout;
    top->setSpacing(12);
    auto avatarBox = new QWidget(card);
    avatarBox->setFixedSize(48, 48);
    auto avatar = new QLabel(avatarBox);
    avatar->setGeometry(0, 0, 44, 44);
    std::vector<ImageSource> pictures;
    if (p.member) {
        // The member's own image wins, and a null or empty one falls back to providedImage. With
        // neither, pictures stays empty and showAvatar has just the initial.
        const auto picture = p.member->image && !p.member->image->isEmpty() ? p.member->image : p.member->providedImage;
        if (picture && !picture->isEmpty()) pictures.push_back(UIServices::getImageProvider(*picture));
    }
    showAvatar(avatar, pictures, initialOf(p.name()), 44);
    const int medal = medalOf(index);
    if (medal >= 0) {
        auto m = new ParticipantMedal(rgb(kMedals[medal]), avatarBox);
        m->setObjectName(QStringLiteral("medal") + QString::number(medal));
        // The 20 pixel medal placed at 28 ends exactly at the 48 pixel edge of the box and
        // overlaps the avatar's corner by 16. Being created after the avatar, it is stacked on
        // top.
        m->move(28, 28);
    }
    top->addWidget(avatarBox);
    auto names = new QVBoxLayout;
    auto name = partText(p.name(), 12, 700, QColor(), card);
    name->setObjectName(QStringLiteral("participantName"));
    names->addWidget(name);
    if (p.member && p.member->role) names->addWidget(partText(p.member->role->name.value_or(QString()), 9, 400, kPartHint, card));
    top->addLayout(names, 1);
    auto count = new QVBoxLayout;
    auto n = partText(QString::number(p.itemsCounted.value_or(0)), 18, 700, rgb(kGreen), card);
    n->setObjectName(QStringLiteral("itemsCounted"));
    count->addWidget(n, 0, Qt::AlignRight);
    count->addWidget(partText(QStringLiteral("items"), 9, 400, kPartHint, card), 0, Qt::AlignRight);
    top->addLayout(count);
    if (canRemove) {
        auto remove = new QPushButton(card);
        remove->setObjectName(QStringLiteral("removeParticipant"));
        remove->setFlat(true);
        remove->setToolTip(QStringLiteral("Remove participant"));
        remove->setIcon(icons::icon(icons::Glyph::Delete, rgb(kRed), 20));
        // Captures a copy of the participant, not the reference p: a reload replaces participants_
        // while the old buttons still exist, and a reference would then dangle.
        connect(remove, &QPushButton::clicked, this, [this, p] { removeParticipant(p); });
        top->addWidget(remove, 0, Qt::AlignVCenter);
    }
    v->addLayout(top);
    if (totalItems() > 0) {
        const double share = shareOf(p);
        auto row = new QHBoxLayout;
        auto bar = new QProgressBar(card);
        // QProgressBar takes whole numbers, so 1000 steps give tenths of a percent. For 2 of 3
        // items the share is 66.67: the bar is cut to 666, while the label rounds to 66.7%.
        bar->setRange(0, 1000);
        bar->setValue(int(share * 10));
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; }"
                                          "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                               .arg(rgb(kGreen).name()));
        row->addWidget(bar, 1);
        auto pct = partText(QString::number(share, 'f', 1) + QLatin1Char('%'), 9, 600, QColor(), card);
        pct->setObjectName(QStringLiteral("share"));
        row->addWidget(pct);
        v->addLayout(row);
    }
    if (p.lastSyncedAt) {
        auto sync = partText(lastSyncText(*p.lastSyncedAt), 9, 400, kPartHint, card);
        sync->setObjectName(QStringLiteral("lastSync"));
        v->addWidget(look::iconRow(icons::Glyph::Sync, kPartHint, sync, card));
    }
    return card;
}

void StockTakeParticipantsTab::addParticipant() {
    if (!mayManage())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to manage participants"));
    QPointer<StockTakeParticipantsTab> self(this);
    NavigationService::push(this,
                            PageFactory::create(pages::kAllBusinessUsersView,
                                                {{"employeesOnly", true}, {"selectionMode", true}, {"initialTabIndex", 0},
                                                 {"title", QStringLiteral("Employees")}}),
                            [self](const QVariant& result) {
                                // A result that carries no user converts to a null pointer, which
                                // addPicked ignores.
                                if (self) self->addPicked(result.value<std::shared_ptr<const BusinessUser>>());
                            });
}

void StockTakeParticipantsTab::addPicked(const std::shared_ptr<const BusinessUser>& member) {
    if (!member || !member->id) return;
    if (!mayManage())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to manage participants"));
    // member->id is known to be set here, so a participant without a memberId cannot match. The
    // comparison covers the list as last loaded.
    for (const auto& p : participants_)
        if (p.memberId == member->id) return CommunicationServices::showInfoToast(QStringLiteral("User is already a participant"));
    if (!stockTake_.id) return CommunicationServices::showErrorToast(QStringLiteral("The stock take has no id"));
    // Shared with removal: while one change is on its way a further one is dropped without a
    // message, so a repeated pick is not sent twice.
    if (sending_) return;
    sending_ = true;
    QPointer<StockTakeParticipantsTab> self(this);
    StockTakeService::instance().addParticipant(*member->id, *stockTake_.id, addKey_, [self](const StockTakeAnswer<bool>& a) {
        if (!self) return;
        self->sending_ = false;
        // An answer can be ok and still carry false. That is treated as a failure too, with a
        // fixed text when error is empty.
        if (a.ok && a.value) {
            CommunicationServices::showSuccessToast(QStringLiteral("Participant added"));
            return self->loadParticipants();
        }
        CommunicationServices::showErrorToast(a.error.isEmpty() ? QStringLiteral("Failed to add participant") : a.error);
    }, this);
}

void StockTakeParticipantsTab::removeParticipant(const StockTakeParticipant& p) {
    if (!mayManage())
        return CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to manage participants"));
    QPointer<StockTakeParticipantsTab> self(this);
    // Copied out because p lives in the click handler of the remove button, and a reload while the
    // dialog is open may destroy that button.
    const auto memberId = p.memberId;
    DialogService::confirm(
        this, QStringLiteral("Remove Participant"),
        QStringLiteral("Are you sure you want to remove ") + p.name() + QStringLiteral(" from this stock take?"),
        QStringLiteral("Remove"), QStringLiteral("Cancel"),
        [self, memberId](bool yes) {
            // sending_ is tested after the reply, since another change may have started while the
            // question was open.
            if (!self || !yes || self->sending_) return;
            // Both ids are dereferenced in the call below, so a missing one has to end here.
            if (!self->stockTake_.id || !memberId)
                return CommunicationServices::showErrorToast(QStringLiteral("The participant cannot be identified"));
            self->sending_ = true;
            StockTakeService::instance().removeParticipant(*memberId, *self->stockTake_.id, [self](const StockTakeAnswer<bool>& a) {
                if (!self) return;
                self->sending_ = false;
                if (a.ok && a.value) {
                    CommunicationServices::showSuccessToast(QStringLiteral("Participant removed"));
                    return self->loadParticipants();
                }
                CommunicationServices::showErrorToast(a.error.isEmpty() ? QStringLiteral("Failed to remove participant") : a.error);
            }, self);
        },
        true);
}

}  // namespace app
