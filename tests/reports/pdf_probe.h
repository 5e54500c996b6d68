#pragma once
// Reads a PDF back with poppler's tools: its text (whole or one page), its
// page size, its fonts and its pictures.

#include "support/state_deadline.h"
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace testsupport {

class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& bytes) {
        path_ = dir_.path() + "/probe.pdf";
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    explicit PdfProbe(const QString& existing) : path_(existing) {}

    QString text(int page = 0) const {
        QStringList args;
        if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
        args << "-layout" << path_ << "-";
        return run("pdftotext", args);
    }
    QString rawText() const { return run("pdftotext", {path_, "-"}); }
    QString info() const { return run("pdfinfo", {path_}); }
    QString fonts() const { return run("pdffonts", {path_}); }
    // The pictures drawn on its pages (pdfimages' list less its two header lines).
    int images() const {
        const QStringList lines = run("pdfimages", {"-list", path_}).split('\n', Qt::SkipEmptyParts);
        return int(std::max<qsizetype>(0, lines.size() - 2));
    }
    int pages() const {
        for (const QString& line : info().split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        return 0;
    }
    // pdftoppm of one page into `png` (without its extension).
    bool render(int page, const QString& pngStem) const {
        return QProcess::execute("pdftoppm", {"-png", "-r", "80", "-singlefile", "-f", QString::number(page), "-l",
                                              QString::number(page), path_, pngStem}) == 0;
    }
    const QString& path() const { return path_; }

private:
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(testsupport::kProcessDeadlineMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace testsupport
