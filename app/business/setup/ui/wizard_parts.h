#pragma once
// Pieces every page of the setup wizard shares: the frame (top bar, a
// scrolling body, the proceed button at the bottom) and small row builders.

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace app {

class ProceedButton;

namespace wizard {

// A page with the shared top bar titled `title` and a scrolling body whose
// column is returned through `body`.
QWidget* framePage(QWidget* page, const QString& title, QVBoxLayout** body, QWidget* bottom = nullptr);
QLineEdit* textField(const QString& name, const QString& placeholder, QWidget* parent);
QWidget* settingCard(const QString& name, const QString& title, const QString& description, bool on,
                     std::function<void(bool)> changed, QWidget* parent);

}  // namespace wizard
}  // namespace app
