#pragma once
// Small building blocks of the local-network screens: cards, headings,
// coloured buttons and information rows in the screens' fixed style.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace app::lan_ui {

inline constexpr unsigned kBrandGreen = 0xFF00AD30;

QWidget* card(QWidget* parent, QVBoxLayout** layout);
// A dialog that deletes itself on close, with its title as the window title
// and as the first heading of `layout`.
QDialog* titledDialog(const QString& objectName, const QString& title, QWidget* parent, QVBoxLayout** layout);
QLabel* heading(const QString& text, QWidget* parent, double pointSize = 16);
QLabel* note(const QString& text, QWidget* parent, double pointSize = 12, const char* color = "#757575");
QPushButton* button(const QString& text, const QColor& fill, QWidget* parent, std::function<void()> onTap,
                    const QString& objectName = {});
QPushButton* outlinedButton(const QString& text, QWidget* parent, std::function<void()> onTap,
                            const QString& objectName = {});
QWidget* infoRow(const QString& label, const QString& value, QWidget* parent);
QWidget* badge(const QString& text, const QColor& fill, const QColor& textColor, QWidget* parent);

// A typed port: a whole number from 1 to 65535, else none.
std::optional<int> portFrom(const QString& text);

}  // namespace app::lan_ui
