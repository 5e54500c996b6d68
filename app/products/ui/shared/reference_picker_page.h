#pragma once
// The page behind the allergen and dietary-preference pickers: the back
// end's reference list, paged, a tick per entry, and "Done" answering the
// ticked entries. Entries are the same entry when their "id" is equal.

#include <nlohmann/json.hpp>

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace app {

class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class PaginateLaravel;

class ReferencePickerPage : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    struct Entry {
        std::optional<int64_t> id;
        QString name;
        std::optional<QString> description;
        std::optional<QString> chip;
        Json record;  // as the answer carries it back
    };
    struct Config {
        QString title, endpoint, countText, emptyText;
        QColor colour, dark;
        bool leafIcon = false;  // else a warning sign
        // Reads one list element; nullopt when it cannot be shown.
        std::function<std::optional<Entry>(const Json&)> read;
    };
    ReferencePickerPage(Config config, QList<Entry> initial, QWidget* parent = nullptr);

    bool isSelected(const Entry& e) const;
    void toggleSelection(const Entry& e);
    const QList<Entry>& selection() const { return selection_; }
    QString bandText() const;  // "2 allergen(s) selected", empty without a selection
    QWidget* band() const { return band_; }
    QPushButton* doneButton() const { return done_; }
    PaginateLaravel* list() const { return list_; }

protected:
    // Called by "Done": closes the page with the subclass's answer.
    virtual void answer() = 0;

private:
    void refreshBand();
    QWidget* row(const Entry& e);
    void applyLook(QWidget* card) const;

    Config c_;
    QList<Entry> selection_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateRefreshChangeListener* refresh_;
    QWidget* band_;
    QLabel* bandLabel_;
    QPushButton* done_;
    PaginateLaravel* list_;
};

}  // namespace app
