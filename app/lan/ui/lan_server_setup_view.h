#pragma once
// Makes this till the serving till of one business: the port and automatic
// start, saved alone or saved and started. A save keeps the rest of the
// stored configuration (token, device id, last sync).

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class LanServerSetupView : public QWidget {
    Q_OBJECT
public:
    explicit LanServerSetupView(int64_t businessId, QWidget* parent = nullptr);

    // The field's message, empty when the port is accepted.
    static QString validatePort(const QString& text);

    void saveOnly();
    void saveAndStart();

private:
    void loadConfig();
    bool save(bool thenStart);
    void setSaving(bool saving);

    int64_t businessId_;
    bool saving_ = false;
    QLineEdit* port_ = nullptr;
    QLabel* portError_ = nullptr;
    QCheckBox* autoStart_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* saveOnly_ = nullptr;
};

}  // namespace app
