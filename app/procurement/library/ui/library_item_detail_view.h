#pragma once
// One library file: its preview, "Download / Open File" (web links only),
// its details, the document it is linked to, who uploaded it, and edit and
// delete. Closes with true once the item is gone.

#include "procurement/models/procurement_library_item.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace app {

class LibraryPicture;

class LibraryItemDetailView : public QWidget {
    Q_OBJECT
public:
    explicit LibraryItemDetailView(int64_t id, QWidget* parent = nullptr);

    enum class Showing { loading, notFound, failed, item };
    Showing showing() const { return showing_; }
    const std::optional<ProcurementLibraryItem>& item() const { return item_; }
    bool isBusy() const { return busy_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* deleteButton() const { return delete_; }
    QWidget* editButton() const { return edit_; }
    QWidget* linkedCard() const { return linked_; }
    LibraryPicture* preview() const { return preview_; }

    void load();
    // Downloads the file into Downloads and opens it, telling the person
    // where it went; false when the item has no web link.
    bool openFile();
    void edit();
    void askDelete();
    void openLinkedDocument();

private:
    void present(std::optional<ProcurementLibraryItem> item, const QString& error = QString());

    int64_t id_;
    Showing showing_ = Showing::loading;
    std::optional<ProcurementLibraryItem> item_;
    bool busy_ = false;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* delete_ = nullptr;
    QWidget* edit_ = nullptr;
    QWidget* linked_ = nullptr;
    LibraryPicture* preview_ = nullptr;
    bool downloading_ = false;
};

}  // namespace app
