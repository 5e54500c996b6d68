#pragma once
// The searchable screen of the current business's settings, each saved on
// its own; it also holds this computer's desk mode, the local-network entry
// and the receipt text size.

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace app {

class Business;
class EntityManagement;
class SettingsSaver;

class BusinessSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit BusinessSettingsView(QWidget* parent = nullptr);

    std::shared_ptr<const Business> business() const { return business_; }
    bool isReadOnly() const { return readOnly_; }
    int receiptTextSize() const { return textSize_; }
    SettingsSaver* saver() const { return saver_; }
    void setSearchText(const QString& text);

    // What the controls do.
    void changeSetting(const QString& key, bool on);
    void changeChoice(const QString& key, const QVariant& value);
    void stepCopyCount(int delta);
    void stepTextSize(int delta);
    void showDesktopModeSelector();

private:
    void rebuild();
    void toggleOfflineMode(bool on);
    void save(const QString& key, const nlohmann::ordered_json& value);
    QWidget* buildSection(const QString& id, const QStringList& rows);

    EntityManagement* entities_ = nullptr;
    std::shared_ptr<const Business> business_;
    SettingsSaver* saver_;
    bool readOnly_ = false;
    bool saving_ = false;
    int textSize_ = 2;
    QString search_;
    QLineEdit* searchField_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QWidget* cover_ = nullptr;
};

}  // namespace app
