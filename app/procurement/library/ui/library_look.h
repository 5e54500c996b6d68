#pragma once
// The library screens' shared pieces: an item's type colour and icon, the
// tinted type panel, the picture of an item by its link (decoded at the size
// it is shown at, the type panel when it cannot be had) and the two cards.

#include "procurement/models/procurement_library_item.h"
#include "widgets/card.h"
#include "theming/icons.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace app {

namespace library_look {
QColor typeColor(const ProcurementLibraryItem& item);
// PDF icon, document icon, else the generic file icon.
icons::Glyph typeGlyph(const ProcurementLibraryItem& item);
// The glyph of an icon name of the form and the detail ("picture_as_pdf", "shopping_cart", ...).
icons::Glyph glyphOf(const QString& iconName);
// The type colour at 8 % under the type icon, `iconSize` high.
QWidget* typePanel(const ProcurementLibraryItem& item, int iconSize, qreal radius, QWidget* parent);
}  // namespace library_look

// An item's picture when it is of an image kind and has a link, fetched
// over http(s) only and decoded off the screen's thread at the size it is
// shown at (cropped to fill); the type panel otherwise, and when the link
// fails or is too large.
class LibraryPicture : public QWidget {
    Q_OBJECT
public:
    LibraryPicture(const ProcurementLibraryItem& item, int iconSize, qreal radius, QWidget* parent = nullptr);
    bool pictureShown() const { return !image_.isNull(); }
    bool panelShown() const;
    bool waiting() const { return waiting_; }

    // As an empty box until the panel is made.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showPanel();
    void decode();
    QSize box() const;
    QByteArray bytes_;  // the fetched picture until it is decoded
    int ticket_ = 0;
    QImage image_;
    ProcurementLibraryItem item_;
    int iconSize_;
    QWidget* panel_ = nullptr;
    qreal radius_;
    bool waiting_ = false;
};

// One tile of the grid and one row of the list, each drawn as a plain card;
// a tap runs `onTap`. A tile of the grid draws its name and type line
// itself, its picture the only widget in it: a grid shows many tiles at
// once and builds a page of them at a time, and every label widget costs
// its style polish, its layout and its own paint. The tile is no frame
// either, whose making already matches it against the style sheet.
class LibraryItemCard : public QWidget {
    Q_OBJECT
public:
    enum class Kind { grid, list };
    LibraryItemCard(const ProcurementLibraryItem& item, Kind kind, std::function<void()> onTap, QWidget* parent = nullptr);
    LibraryPicture* picture() const { return picture_; }
    // The name and the type and size line, as shown.
    QString name() const { return name_; }
    QString detail() const { return detail_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont nameFont() const;
    QFont detailFont() const;
    void placeGridTexts();

    Kind kind_;
    CardLook look_;
    std::function<void()> onTap_;
    LibraryPicture* picture_ = nullptr;
    QString name_;
    QString detail_;
    // The grid tile's texts, placed as a column of them under the picture.
    QStringList nameLines_;
    QRect nameRect_;
    QRect detailRect_;
};

}  // namespace app
