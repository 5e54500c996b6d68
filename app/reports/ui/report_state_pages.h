#pragma once
// The scaffolding the report screens share: a page under a bold back bar,
// its refresh button, the loading spinner, the Retry button, the filled
// export buttons, and the business's currency and name for the files.

#include "theming/icons.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace app {

class BackBar;

// A back bar in `parent` with its title in bold; `action` sits on its right.
BackBar* boldReportBackBar(const QString& title, QWidget* parent, QWidget* action = nullptr);
// Lays `page` out as a column topped by a bold back bar; returns the column.
QVBoxLayout* titledReportPage(QWidget* page, const QString& title, QWidget* action = nullptr);
// The centred spinner of a loading page.
void addReportSpinner(QVBoxLayout* column, QWidget* page);
// The green refresh button of a back bar.
QToolButton* reportRefreshButton(QWidget* parent);
// The green Retry button of an error page.
QPushButton* reportRetryButton(const QString& text, const QString& objectName, QWidget* parent);
// A filled export button of `color`, added to `row` with stretch 1.
QPushButton* addReportExportButton(QHBoxLayout* row, QWidget* bar, const char* name, const QString& text, icons::Glyph glyph, QRgb color);
// The row of the export bar: the bar's margins and spacing.
QHBoxLayout* reportExportRow(QWidget* bar);
// The current business's currency code and name, with their fall-backs.
QString reportCurrency(const QWidget* context);
QString reportBusinessName(const QWidget* context);

}  // namespace app
