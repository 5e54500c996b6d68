/*
 * Builds a customer's report page as a header above three clickable cards and wires each card to
 * one action. Two of them open a filter sheet and push a results page once a filter comes back;
 * the third fetches the wallet, then hands everything to the PDF export. The answers arrive
 * through callbacks, so each one holds a guarded pointer and stops if the tab has been destroyed
 * meanwhile. The exporting_ flag spans the whole export chain and also drives the look of the
 * information card.
 */
#include "reports/ui/user_reports_tab.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "reports/customer_wallet_fetch.h"
#include "reports/services/report_document_frame.h"
#include "reports/ui/report_state_pages.h"
#include "reports/ui/sales_report_filter_bottom_sheet.h"
#include "reports/ui/sales_report_results_view.h"
#include "reports/ui/user_payments_report_filter_bottom_sheet.h"
#include "reports/ui/user_payments_report_results_view.h"
#include "reports/user_information_export_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace {

// Returns one card as a button whose content is child labels. Its object name, "reportCard_" plus
// `name`, is used twice: the stylesheet selects by it, and UserReportsTab::card() finds the button
// by it, so the prefix must stay the same in both places.
QPushButton* reportCard(const QString& name, icons::Glyph glyph, const QColor& color, const QString& title, const QString& subtitle,
                        QWidget* parent) {
    auto card = new QPushButton(parent);
    card->setObjectName(QStringLiteral("reportCard_") + name);
    card->setCursor(Qt::PointingHandCursor);
    card->setFlat(true);
    // The button has no text of its own to size it. The 46 px tile and the 10 px margins above and
    // below need 66, so 76 leaves a little room.
    card->setMinimumHeight(76);
    // The first arg() fills both %1 markers with the name, and the next three fill the border's
    // red, green and blue. Selecting by object name keeps the border and radius off the labels
    // inside.
    card->setStyleSheet(QStringLiteral("QPushButton#reportCard_%1 { background: palette(base); border: 1px solid rgba(%2,%3,%4,70);"
                                       " border-radius: 12px; text-align: left; } QPushButton#reportCard_%1:disabled { background: palette(base); }")
                            .arg(name).arg(color.red()).arg(color.green()).arg(color.blue()));
    auto row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(14);
    auto tile = new QLabel(card);
    tile->setFixedSize(46, 46);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icons::pixmap(glyph, color, 24));
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,38); border-radius: 10px;").arg(color.red()).arg(color.green()).arg(color.blue()));
    row->addWidget(tile);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto head = new QLabel(title, card);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    texts->addWidget(head);
    auto sub = new QLabel(subtitle, card);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("color: rgba(0,0,0,170);"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto end = new QLabel(card);
    // refreshCards() looks this label up by name to swap the chevron for an hourglass.
    end->setObjectName(QStringLiteral("cardEnd"));
    end->setPixmap(icons::pixmap(icons::Glyph::Chevron, color, 18));
    row->addWidget(end);
    // The labels cover most of the button, so they let mouse events through and a press anywhere
    // on the card reaches the button.
    for (QLabel* l : {tile, head, sub, end}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return card;
}

}  // namespace

// The parameter userName is moved from in the initializer list, so the body has to read userName_
// instead.
UserReportsTab::UserReportsTab(int64_t userId, QString userName, std::shared_ptr<const BusinessUser> businessUser, QWidget* parent)
    : QWidget(parent), userId_(userId), userName_(std::move(userName)), businessUser_(std::move(businessUser)) {
    setObjectName(QStringLiteral("userReportsTab"));
    const auto& t = translation();
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto inner = new QWidget(scroll);
    auto c = new QVBoxLayout(inner);
    c->setContentsMargins(16, 16, 16, 16);
    c->setSpacing(12);
    auto header = new QWidget(inner);
    header->setObjectName(QStringLiteral("customerReportsHeader"));
    // Has Qt paint the stylesheet's background on this plain container widget.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("QWidget#customerReportsHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                         " stop:0 rgba(0,173,48,30), stop:1 rgba(0,173,48,10)); border: 1px solid rgba(0,173,48,80);"
                                         " border-radius: 12px; }"));
    auto hr = new QHBoxLayout(header);
    hr->setContentsMargins(14, 12, 14, 12);
    auto chart = new QLabel(header);
    chart->setFixedSize(44, 44);
    chart->setAlignment(Qt::AlignCenter);
    chart->setPixmap(icons::pixmap(icons::Glyph::Chart, QColor(0x00AD30), 24));
    chart->setStyleSheet(QStringLiteral("background: rgba(0,173,48,40); border-radius: 10px; border: none;"));
    hr->addWidget(chart);
    auto texts = new QVBoxLayout;
    auto title = new QLabel(t.customerReports(), header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    texts->addWidget(title);
    auto who = new QLabel(userName_, header);
    who->setObjectName(QStringLiteral("customerName"));
    who->setStyleSheet(QStringLiteral("color: rgba(0,0,0,180); border: none; background: transparent;"));
    texts->addWidget(who);
    hr->addLayout(texts, 1);
    c->addWidget(header);

    auto sales = reportCard(QStringLiteral("sales"), icons::Glyph::Chart, QColor(0xFF9800), t.salesReport(), t.viewDetailedSalesAnalytics(), inner);
    auto payments = reportCard(QStringLiteral("payments"), icons::Glyph::Payments, QColor(0x2196F3), t.paymentsReport(),
                               t.trackDepositsAndPayments(), inner);
    auto info = reportCard(QStringLiteral("information"), icons::Glyph::Document, QColor(0xF44336), t.informationExport(),
                           t.exportCustomerDetailsToPdf(), inner);
    connect(sales, &QPushButton::clicked, this, &UserReportsTab::openSalesReport);
    connect(payments, &QPushButton::clicked, this, &UserReportsTab::openPaymentsReport);
    connect(info, &QPushButton::clicked, this, &UserReportsTab::exportUserInformation);
    for (QWidget* w : {static_cast<QWidget*>(sales), static_cast<QWidget*>(payments), static_cast<QWidget*>(info)}) c->addWidget(w);
    // Takes up the spare height, so the cards stay together at the top of a tall window.
    c->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

// Searches the whole tab by object name and gives null for a name no card was built with, so
// callers check the result.
QAbstractButton* UserReportsTab::card(const QString& name) const {
    return findChild<QAbstractButton*>(QStringLiteral("reportCard_") + name);
}

// Brings the information card in line with exporting_. It has to run after every change of that
// flag, as exportUserInformation() does at its start and at its end.
void UserReportsTab::refreshCards() {
    QAbstractButton* info = card(QStringLiteral("information"));
    if (!info) return;
    info->setEnabled(!exporting_);
    // All three cards hold a "cardEnd" label, so the search starts from this card and not from the
    // tab. The red matches the colour the card was built with.
    if (auto end = info->findChild<QLabel*>(QStringLiteral("cardEnd")))
        end->setPixmap(exporting_ ? icons::pixmap(icons::Glyph::Hourglass, QColor(0xF44336), 18)
                                  : icons::pixmap(icons::Glyph::Chevron, QColor(0xF44336), 18));
}

// The customer's id goes into the filter sheet here, while the payments route gives it to the
// results page instead.
void UserReportsTab::openSalesReport() {
    QPointer<UserReportsTab> self(this);
    SalesReportFilterBottomSheet::show(this, userId_, userName_, [self](const std::optional<SalesReportFilter>& filter) {
        // Without a filter there is no report to show, and without the tab there is nothing to
        // push from.
        if (!self || !filter) return;
        NavigationService::push(self, new SalesReportResultsView(*filter, self->userName_));
    });
}

void UserReportsTab::openPaymentsReport() {
    QPointer<UserReportsTab> self(this);
    UserPaymentsReportFilterBottomSheet::show(this, userName_, [self](const std::optional<UserPaymentsReportFilter>& filter) {
        if (!self || !filter) return;
        NavigationService::push(self, new UserPaymentsReportResultsView(*filter, self->userId_, self->userName_));
    });
}

// Runs in three stages: fetch the wallet, fill the input, export. The flag is set before the first
// request, so a second call during any stage returns at once, even one made directly and not
// through the disabled card.
void UserReportsTab::exportUserInformation() {
    if (exporting_) return;  // one sheet per tap
    exporting_ = true;
    refreshCards();
    EntityManagement* entities = entitiesOf(this);
    QPointer<UserReportsTab> self(this);
    // With no entity management to ask, the business id is passed on as absent and the fetch is
    // still made.
    fetchCustomerWallet(this, entities ? entities->getCurrentBusinessID() : std::nullopt, userId_, [self](const std::optional<Wallet>& wallet) {
        if (!self) return;
        UserInformationExportService::Input in;
        // A copy, so filling in the name below leaves the shared record as it was. Without a
        // record the sheet starts from an empty member.
        in.member = self->businessUser_ ? *self->businessUser_ : BusinessUser();
        // The tab's own name fills an empty one here, and so comes before the linked user's name
        // that displayName() would otherwise turn to.
        if (in.member.name.isEmpty()) in.member.name = self->userName_;
        in.wallet = wallet;
        in.businessName = reportBusinessName(self);
        in.currency = reportCurrency(self);
        in.logo = ReportDocumentFrame::loadLogo();
        in.now = QDateTime::currentDateTime();
        // The card stays disabled until this callback. Success and failure both clear the flag, so
        // the export can be tried again after an error.
        UserInformationExportService::exportToPdf(self, std::move(in), [self](bool ok, const QString&) {
            if (!self) return;
            if (ok) CommunicationServices::showSuccessToast(translation().exportSuccessful());
            else CommunicationServices::showErrorToast(translation().exportFailed());
            self->exporting_ = false;
            self->refreshCards();
        });
    });
}

}  // namespace app
