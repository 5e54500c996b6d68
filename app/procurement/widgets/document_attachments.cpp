/*
 * Shows a document's attachments in one of three forms: a centred placeholder, an upload button
 * with a hint, or a scrolling list of cards. Small static helpers derive each card's look from its
 * item: the file type gives an icon name and a colour, the name gives a glyph, and size and date
 * give the subtitle. The constructor puts these together and wires the upload and refresh
 * callbacks, either of which may be empty.
 */
#include "procurement/widgets/document_attachments.h"

#include "procurement/models/document_view_rules.h"
#include "widgets/details_look.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "theming/palette.h"

#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

// The first matching test wins, and an item that matches none gets the generic file icon.
QString DocumentAttachments::fileIcon(const ProcurementLibraryItem& item) {
    if (item.isImage()) return QStringLiteral("image");
    if (item.isPdf()) return QStringLiteral("picture_as_pdf");
    if (item.isDocument()) return QStringLiteral("description");
    return QStringLiteral("insert_drive_file");
}

// Repeats the tests of fileIcon in the same order, so that icon and colour always describe the
// same type. A change to one needs the same change in the other.
QColor DocumentAttachments::fileColor(const ProcurementLibraryItem& item) {
    if (item.isImage()) return palette::fromArgb(0xFF2196F3);
    if (item.isPdf()) return palette::fromArgb(0xFFF44336);
    if (item.isDocument()) return palette::fromArgb(0xFF3F51B5);
    return palette::fromArgb(0xFF9E9E9E);
}

// Translates icon names to the glyphs available here. The table is built once, on first use, and
// also knows names that fileIcon never returns, such as "receipt". An unknown name falls back to
// the generic file glyph.
icons::Glyph DocumentAttachments::glyphOf(const QString& name) {
    static const QHash<QString, icons::Glyph> glyphs{
        {"picture_as_pdf", icons::Glyph::Pdf},      {"image", icons::Glyph::Image},
        {"description", icons::Glyph::Document},    {"table_chart", icons::Glyph::Table},
        {"insert_drive_file", icons::Glyph::File},
        {"shopping_cart", icons::Glyph::Cart},      {"request_quote", icons::Glyph::Currency},
        {"article", icons::Glyph::Report},          {"point_of_sale", icons::Glyph::PointOfSale},
        {"receipt", icons::Glyph::Receipt},         {"local_shipping", icons::Glyph::Truck},
        {"call_split", icons::Glyph::Transfer},     {"money_off", icons::Glyph::Payments},
        {"assignment_return", icons::Glyph::Reply}, {"link", icons::Glyph::Globe},
    };
    return glyphs.value(name, icons::Glyph::File);
}

// Only the parts that exist are joined, so an item with a size but no date shows just the size,
// without a stray bullet. With neither, the result is empty.
QString DocumentAttachments::subtitleOf(const ProcurementLibraryItem& item) {
    QStringList parts;
    const QString size = item.fileSizeDisplay();
    if (!size.isEmpty()) parts << size;
    if (item.createdAt) parts << procurement_view::englishDate(*item.createdAt, QStringLiteral("MMM dd, yyyy"));
    return parts.join(QStringLiteral(" \u2022 "));
}

DocumentAttachments::DocumentAttachments(QList<ProcurementLibraryItem> items, bool canUpload,
                                         std::function<void()> upload, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("documentAttachments"));
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // With nothing to show and nothing to upload, the placeholder is the whole widget. The early
    // return means there is no scroll area and no refresh in this state. The stretches above and
    // below centre it vertically.
    if (items.isEmpty() && !canUpload) {
        outer->addStretch(1);
        outer->addWidget(look::iconLabel(icons::Glyph::Document, look::argb(0xFFBDBDBD), 64, this), 0, Qt::AlignHCenter);
        auto t = look::text(QStringLiteral("No attachments"), 11, 400, look::argb(look::kGrey), this);
        t->setObjectName(QStringLiteral("noAttachments"));
        outer->addWidget(t, 0, Qt::AlignHCenter);
        outer->addStretch(1);
        return;
    }
    auto scroll = new QScrollArea;
    // Lets the list widget follow the width of the viewport, so that the cards fill it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto list = new QWidget(scroll);
    auto v = new QVBoxLayout(list);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(8);
    if (canUpload) {
        auto b = look::outlinedButton(QStringLiteral("Upload Attachment"), icons::Glyph::CloudUpload, look::argb(look::kGreen), list);
        b->setObjectName(QStringLiteral("uploadAttachment"));
        b->setMinimumHeight(44);
        connect(b, &QPushButton::clicked, this, [upload] {
            // Calling an empty std::function throws, so the button does nothing when no callback
            // was given.
            if (upload) upload();
        });
        v->addWidget(b);
    }
    // An empty list gets this far only when uploading is allowed, as the other case has already
    // returned; hence the hint sits beneath the upload button.
    if (items.isEmpty()) {
        auto t = look::text(QStringLiteral("No attachments yet"), 11, 400, look::argb(look::kGrey), list);
        t->setObjectName(QStringLiteral("noAttachmentsYet"));
        v->addWidget(t, 0, Qt::AlignHCenter);
    }
    for (const auto& item : items) {
        auto card = look::plainCard(list);
        card->setObjectName(QStringLiteral("attachmentCard"));
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 10, 12, 10);
        const QColor c = fileColor(item);
        auto badge = look::tintedCard(c, 0.15, 0.0, card);
        // A radius of 20 is half of the 40 by 40 size, which makes the badge a circle.
        badge->setRadius(20);
        badge->setFixedSize(40, 40);
        auto bl = new QHBoxLayout(badge);
        bl->setContentsMargins(0, 0, 0, 0);
        const QString icon = fileIcon(item);
        auto glyph = look::iconLabel(glyphOf(icon), c, 20, badge);
        glyph->setObjectName(QStringLiteral("attachmentIcon"));
        // The glyph is also kept as an integer property, so it can be read back from the label as
        // a value.
        glyph->setProperty("glyph", int(glyphOf(icon)));
        bl->addWidget(glyph, 0, Qt::AlignCenter);
        h->addWidget(badge);
        auto texts = new QVBoxLayout;
        // A missing name and an empty one both show the substitute text.
        auto name = new ElidedLabel(item.name && !item.name->isEmpty() ? *item.name : QStringLiteral("Unnamed file"), 1, card);
        name->setObjectName(QStringLiteral("attachmentName"));
        texts->addWidget(name);
        auto sub = look::text(subtitleOf(item), 9, 400, look::argb(look::kGrey), card);
        sub->setObjectName(QStringLiteral("attachmentSubtitle"));
        texts->addWidget(sub);
        h->addLayout(texts, 1);
        v->addWidget(card);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    v->addStretch(1);
    scroll->setWidget(list);
    // The refresh callback has no way to report completion, so finished() is called as soon as it
    // returns, and also when no callback was given; the indicator is told to finish either way.
    outer->addWidget(new DesktopRefreshIndicator(scroll, [refresh](std::function<void()> finished) {
        if (refresh) refresh();
        finished();
    }, look::argb(look::kGreen), this));
}

}  // namespace app
