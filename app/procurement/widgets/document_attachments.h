#pragma once
// The attachments tab of a procurement detail screen: the library files
// linked to the document, one card each, and the upload button for members
// who may add files.

#include "procurement/models/procurement_library_item.h"
#include "theming/icons.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace app {

class DocumentAttachments : public QWidget {
    Q_OBJECT
public:
    DocumentAttachments(QList<ProcurementLibraryItem> items, bool canUpload, std::function<void()> upload,
                        std::function<void()> refresh, QWidget* parent = nullptr);

    // Icon name and colour of a file's card, by its type.
    static QString fileIcon(const ProcurementLibraryItem& item);
    static QColor fileColor(const ProcurementLibraryItem& item);
    // The glyph of an icon name of the form and the detail
    // ("picture_as_pdf", "shopping_cart", ...); the generic file otherwise.
    static icons::Glyph glyphOf(const QString& iconName);
    // "1.5KB • Mar 05, 2026", the parts that exist.
    static QString subtitleOf(const ProcurementLibraryItem& item);
};

}  // namespace app
