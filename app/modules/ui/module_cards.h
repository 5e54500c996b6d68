#pragma once
// The pieces the module store draws for a module: the picture tile, the
// wide feature card of the explore tab, the list card, the small badges,
// and the opening of a module's details sheet.

#include <QWidget>

#include <optional>

class QLabel;

namespace app {

class Module;

namespace module_cards {

// The module's photo, else its category's icon: on the accent colour
// (`onAccent`: white on a gradient of it) or tinted.
QLabel* picture(const Module& module, int width, int height, bool onAccent, QWidget* parent,
                std::optional<QString> slugOverride = std::nullopt);
QLabel* badge(const QString& text, const QColor& fill, QWidget* parent, const QString& objectName);
// Star and rating, download arrow and install count.
QWidget* figuresRow(const Module& module, QWidget* parent);
QWidget* featuredModuleCard(const Module& module, QWidget* parent = nullptr);
QWidget* moduleListItem(const Module& module, bool showCategoryChip, QWidget* parent = nullptr);
// The item of a list whose element could not be read as a record.
QWidget* unreadableItem(const QString& why, QWidget* parent = nullptr);
// Opens the module's details in the shared bottom sheet.
void showModuleDetails(QWidget* context, const Module& module);

}  // namespace module_cards
}  // namespace app
