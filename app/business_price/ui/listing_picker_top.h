#pragma once
// The top the two listing pickers share: the bar titled "Select An Option",
// the Search and Scan buttons, and what a search hit, a scanned listing and
// an unknown code lead to.

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace app {

class BusinessPrice;

class ListingPickerTop : public QWidget {
    Q_OBJECT
public:
    using Found = std::function<void(std::shared_ptr<const BusinessPrice>)>;
    // `trailing` stands before the notifications bell (the clear button).
    ListingPickerTop(Found found, std::function<void()> refreshList, QWidget* trailing, QWidget* parent = nullptr);

    QPushButton* searchButton() const { return search_; }
    QPushButton* scanButton() const { return scan_; }
    void search();
    void scan();
    // The not-found path of a scanned code (a manager adds it, anyone else names it).
    void notFound(const QString& code);

private:
    Found found_;
    std::function<void()> refreshList_;
    QPushButton* search_;
    QPushButton* scan_;
};

}  // namespace app
