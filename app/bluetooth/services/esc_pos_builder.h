#pragma once
// Builds an ESC/POS byte stream for an 80 mm receipt printer (558 dots
// across, 48 normal characters a line): styled lines, rows of cells on a
// 12-column grid with wrapping inside a cell, feeds, QR codes, rules and the
// cut. Text is written in Latin-1, one byte a character: four typographic
// characters become their plain forms, control bytes (other than the line
// feed) are dropped so no record text can send a printer command, and a
// character outside Latin-1 prints as "?".

#include <QByteArray>
#include <QList>
#include <QString>

namespace app {

enum class EscPosAlign { left, center, right };

struct EscPosStyle {
    EscPosAlign align = EscPosAlign::left;
    bool bold = false;
    bool large = false;  // double height and width
};

struct EscPosCell {
    QString text;
    int width = 1;  // columns of the 12
    EscPosAlign align = EscPosAlign::left;
    bool bold = false;
};

class EscPosBuilder {
public:
    using Align = EscPosAlign;
    using Style = EscPosStyle;
    using Cell = EscPosCell;

    static constexpr int kPaperDots = 558;
    static constexpr double kCharDots = 11.625;
    static constexpr int kColumns = 12;
    static constexpr int kCellPaddingDots = 5;

    void text(const QString& text, Style style = Style());
    // Cells whose widths add up to 12; a longer text goes on in its own
    // cell on the lines below. Rows of another total are not printed.
    bool row(const QList<Cell>& cells);
    void feed(int lines);
    // Centred, module size 6, error correction L; the data in Latin-1.
    // Data longer than the command's 16-bit length can hold (kMaxQrBytes) is
    // refused: nothing is written and the answer is false.
    bool qrcode(const QString& data);
    static constexpr int kMaxQrBytes = 0xFFFF - 3;
    // Five empty lines, then a full cut.
    void cut();
    // 32 full stops, centred.
    void rule();

    const QByteArray& bytes() const { return bytes_; }

    // The text as the printer gets it (replacements, control bytes dropped,
    // "?" for what Latin-1 lacks).
    static QByteArray encode(const QString& text);
    // Characters of normal size that fit in `width` columns starting at
    // column `start`.
    static int cellCapacity(int start, int width);

private:
    void styleCommands(Style style);
    static int columnDot(int column);

    QByteArray bytes_;
};

}  // namespace app
