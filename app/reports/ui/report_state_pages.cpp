/*
 * Small builders that give the report screens one look. The widget builders put what they make
 * under a parent the caller passes and leave connecting the signals to the caller; nothing is kept
 * between calls. titledReportPage() builds on boldReportBackBar(), and the two business helpers
 * read the current business through the context widget.
 */
#include "reports/ui/report_state_pages.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "reports/services/report_export_service.h"
#include "theming/app_theme.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

BackBar* boldReportBackBar(const QString& title, QWidget* parent, QWidget* action) {
    BackBar::Options options;
    options.title = title;
    options.action = action;
    auto bar = new BackBar(options, parent);
    // font() is changed as a copy, so it has to be set back on the label; changing the copy alone
    // shows nothing.
    QFont bold = bar->titleLabel()->font();
    bold.setBold(true);
    bar->titleLabel()->setFont(bold);
    return bar;
}

QVBoxLayout* titledReportPage(QWidget* page, const QString& title, QWidget* action) {
    // The page must have no layout yet, since the column is installed as its layout. Zero margins
    // let the back bar reach the page's edges.
    auto column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(boldReportBackBar(title, page, action));
    return column;
}

void addReportSpinner(QVBoxLayout* column, QWidget* page) {
    // Equal stretches above and below keep the spinner in the middle of the free height.
    column->addStretch(1);
    column->addWidget(new CircularSpinner(32, 3, AppTheme::brandGreen(), page), 0, Qt::AlignCenter);
    column->addStretch(1);
}

QToolButton* reportRefreshButton(QWidget* parent) {
    auto refresh = new QToolButton(parent);
    refresh->setObjectName(QStringLiteral("refreshReport"));
    refresh->setToolTip(translation().refresh());
    refresh->setIcon(icons::icon(icons::Glyph::Refresh, AppTheme::brandGreen(), 22));
    refresh->setAutoRaise(true);
    return refresh;
}

QPushButton* reportRetryButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto retry = new QPushButton(icons::icon(icons::Glyph::Refresh, Qt::white, 18), text, parent);
    retry->setObjectName(objectName);
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 18px; }")
                             .arg(AppTheme::brandGreen().name()));
    return retry;
}

QHBoxLayout* reportExportRow(QWidget* bar) {
    auto row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(10);
    return row;
}

QPushButton* addReportExportButton(QHBoxLayout* row, QWidget* bar, const char* name, const QString& text, icons::Glyph glyph, QRgb color) {
    auto b = new QPushButton(icons::icon(glyph, Qt::white, 20), text, bar);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(52);
    // fromRgb() ignores the alpha byte, so a plain 0xRRGGBB value gives an opaque fill.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; font-weight: bold; }"
                                    "QPushButton:disabled { background: #9E9E9E; }")
                         .arg(QColor::fromRgb(color).name()));
    row->addWidget(b, 1);
    return b;
}

QString reportCurrency(const QWidget* context) {
    // Without an EntityManagement or a current business, null is passed on. The raw pointer is
    // used only inside this one expression, while the pointer it came from still lives.
    EntityManagement* entities = entitiesOf(context);
    return ReportExportService::currencyOf(entities ? entities->getCurrentBusiness().get() : nullptr);
}

QString reportBusinessName(const QWidget* context) {
    EntityManagement* entities = entitiesOf(context);
    return ReportExportService::businessNameOf(entities ? entities->getCurrentBusiness().get() : nullptr);
}

}  // namespace app
