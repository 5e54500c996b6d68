#pragma once
// The lines section of every procurement document form: the "Items (n)"
// heading, one card per line (stepper, quantity and price dialogs, sub-total,
// the red ✕), and the "Product", "Section" and "Note" buttons. It draws a
// LineItemsModel (line_items_model.h), which holds the lines.
//
// Embedding it in a form:
//   auto lines = new LineItemEditor(/*priced=*/true, this);
//   column->addWidget(lines);                       // heading, cards, buttons
//   lines->model()->setStoredLines(doc["items"]);   // an edit: pre-fill
//   ...
//   if (lines->model()->count() > 0) body["items"] = lines->model()->lines();
//   // an edit sends "items" only when lines->model()->changed()
// "Product" opens the page "SelectBusinessPrice" and adds the chosen
// listing; a change redraws its own card and the heading, never the form.

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace app {

class LineItemsModel;

class LineItemEditor : public QWidget {
    Q_OBJECT
public:
    explicit LineItemEditor(bool priced, QWidget* parent = nullptr);

    LineItemsModel* model() const { return model_; }
    QLabel* heading() const { return heading_; }
    // The card of the line at index (the cards follow the model's order).
    QWidget* card(int index) const;
    int cardCount() const;
    QPushButton* productButton() const { return product_; }
    QPushButton* sectionButton() const { return section_; }
    QPushButton* noteButton() const { return note_; }
    // The grey hints of the "Section Header" and "Note" dialogs' fields
    // (each form names its own example); none by default.
    void setTextHints(const QString& section, const QString& note = QString()) {
        sectionHint_ = section;
        noteHint_ = note;
    }

    // What the buttons and a card's controls do (tests call them too).
    void addProduct();
    void addSection();
    void addNote();
    void minus(int index);
    void editQuantity(int index);
    void editPrice(int index);

private:
    void insertCard(int index);
    void redrawCard(int index);
    void removeCard(int index);
    QWidget* buildCard(int index);
    void addText(bool section);
    int indexOfCard(const QWidget* card) const;
    void editValue(int index, bool price);

    LineItemsModel* model_;
    QLabel* heading_;
    QVBoxLayout* cards_;
    QPushButton* product_;
    QPushButton* section_;
    QPushButton* note_;
    QString sectionHint_;
    QString noteHint_;
};

}  // namespace app
