#pragma once
// The signed-in user's own profile, read from the stored user, and the form
// that changes name, gender and photo. The form starts from the stored user;
// a save that changes nothing sends nothing, and a failed photo upload stops
// the save with the old photo kept.

#include "images/image_value.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace app {

class CloudStorage;
class ImagePickerWidget;
class ProceedButton;
class RowSelector;

class UserProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit UserProfilePage(QWidget* parent = nullptr);
    // Reads the stored user and the current membership again.
    void loadUserData();
    QStringList badges() const { return badges_; }
    QString shownName() const { return name_; }
    void openEditor();

private:
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QStringList badges_;
    QString name_;
};

class EditProfileView : public QWidget {
    Q_OBJECT
public:
    // `storage`: where photos go (the application's own when null).
    explicit EditProfileView(CloudStorage* storage = nullptr, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QString selectedGender() const { return gender_; }
    void selectGender(const QString& gender);
    QList<ImageValue>& photos() { return photos_; }
    void setPhotos(const QList<ImageValue>& photos);
    bool isBusy() const { return busy_; }
    QString nameError() const;
    bool hasContactSection() const { return contact_ != nullptr; }
    ProceedButton* saveButton() const { return save_; }
    void handleSubmit();

private:
    void pickPhoto();
    void setBusy(bool busy);
    void send(const std::optional<QString>& photo);

    QLineEdit* name_;
    QLabel* nameError_;
    QString gender_;
    QList<RowSelector*> tiles_;
    QList<ImageValue> photos_;
    ImagePickerWidget* picker_ = nullptr;
    ProceedButton* save_ = nullptr;
    QWidget* contact_ = nullptr;
    CloudStorage* storage_ = nullptr;
    bool busy_ = false;
    // What the form opened with, to tell a save that changes nothing.
    QString startName_;
    QString startGender_;
    QList<ImageValue> startPhotos_;
};

}  // namespace app
