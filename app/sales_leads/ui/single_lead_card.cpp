/*
 * Lays out one lead as a tappable card and reports two actions to its owner through callbacks. The
 * frame's tap goes to TapFrame, while the button at the right calls onNewEngagement. The card
 * keeps its own copy of the lead, but its labels are filled once in the constructor, so changed
 * data needs a new card. Phone, value and engagement count are left out when the lead lacks them.
 */
#include "sales_leads/ui/single_lead_card.h"

#include "language/locale_controller.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using namespace leadsui;

// `onTap` is moved into the base class and must not be used in the body; `onNewEngagement` stays
// usable until the button's lambda copies it.
SingleLeadCard::SingleLeadCard(const SalesLead& lead, std::function<void()> onTap,
                               std::function<void()> onNewEngagement, QWidget* parent)
    : TapFrame(std::move(onTap), parent), lead_(lead) {
    setObjectName(QStringLiteral("singleLeadCard"));
    // Selecting by object name keeps the card's border off the child labels and the button.
    setStyleSheet(QStringLiteral("#singleLeadCard{background:palette(base);border:1px solid #E0E0E0;border-radius:12px;}"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(stateAvatar(lead, 44, this), 0, Qt::AlignTop);

    auto texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto name = new ElidedLabel(lead.displayName(), 1, this);
    name->setObjectName(QStringLiteral("leadName"));
    QFont f = name->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.1);
    name->setFont(f);
    texts->addWidget(name);
    // A number that is stored but empty is treated like a missing one, so no lone phone icon
    // appears.
    if (lead.phoneNumber && !lead.phoneNumber->isEmpty()) {
        auto line = new QHBoxLayout;
        line->setSpacing(4);
        auto icon = new QLabel(this);
        icon->setPixmap(icons::pixmap(icons::Glyph::Phone, QColor(0x75, 0x75, 0x75), 14));
        line->addWidget(icon);
        auto phone = new QLabel(*lead.phoneNumber, this);
        phone->setObjectName(QStringLiteral("leadPhone"));
        phone->setStyleSheet(QStringLiteral("color:#757575;"));
        line->addWidget(phone);
        line->addStretch(1);
        texts->addLayout(line);
    }
    if (lead.potentialMoney) {
        auto value = new QLabel(lead.getFormattedPotentialMoney(LeadsContext::of(this).business.get()), this);
        // The temporary context keeps the business alive until the end of this statement, which
        // covers the call; the raw pointer must not be stored for later use.
        value->setObjectName(QStringLiteral("leadValue"));
        value->setStyleSheet(QStringLiteral("color:#4CAF50;font-weight:600;"));
        texts->addWidget(value);
    }
    // The stretch takes up spare height, so the name and the lines under it stay at the top when
    // the right column is taller.
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto right = new QVBoxLayout;
    right->setSpacing(6);
    auto chip = leadPill(lead.getStatusLabel(), leadColor(lead.getStatusColor()), this);
    chip->setObjectName(QStringLiteral("leadStateChip"));
    right->addWidget(chip, 0, Qt::AlignRight);
    // An unknown count and a count of 0 both hide the line; from 1 on the number is shown beside
    // the icon.
    if (lead.engagementsCount && *lead.engagementsCount > 0) {
        auto line = new QHBoxLayout;
        line->setSpacing(4);
        line->addStretch(1);
        auto icon = new QLabel(this);
        icon->setPixmap(icons::pixmap(icons::Glyph::Chat, QColor(0x75, 0x75, 0x75), 14));
        line->addWidget(icon);
        auto count = new QLabel(QString::number(*lead.engagementsCount), this);
        count->setObjectName(QStringLiteral("engagementCount"));
        count->setStyleSheet(QStringLiteral("color:#757575;"));
        line->addWidget(count);
        right->addLayout(line);
    }
    newEngagement_ = new QPushButton(icons::icon(icons::Glyph::Plus, QColor(0x00, 0x96, 0x88), 14),
                                     translation().newEngagement(), this);
    newEngagement_->setObjectName(QStringLiteral("newEngagementButton"));
    newEngagement_->setCursor(Qt::PointingHandCursor);
    newEngagement_->setStyleSheet(QStringLiteral("QPushButton{color:#009688;border:1px solid #009688;border-radius:8px;"
                                                 "padding:3px 8px;font-size:11px;background:transparent;}"));
    // A push button accepts its own mouse press, so a click here does not also reach the frame and
    // open the details. The test matters because calling an empty std::function throws.
    connect(newEngagement_, &QPushButton::clicked, this, [onNewEngagement] {
        if (onNewEngagement) onNewEngagement();
    });
    right->addWidget(newEngagement_, 0, Qt::AlignRight);
    row->addLayout(right);
}

}  // namespace app
