/*
 * Prints text lines onto a QPrinter through a QPainter, drawing each line one lineSpacing below
 * the previous one and starting a new page when the next line would pass the page height. A
 * failure to begin, to add a page or to end the job becomes a std::runtime_error; when printing to
 * a file, the begin message names that file.
 */
#include "LinePrinter.h"

#include <QPainter>
#include <QPrinter>

#include <stdexcept>
#include <string>

void PrintLines(QPrinter& Printer, const QFont& Font, const QStringList& Lines)
{
    QPainter painter;
    if (!painter.begin(&Printer))
        throw std::runtime_error(Printer.outputFileName().isEmpty()
                                     ? std::string("Cannot start the print job")
                                     : ("Cannot open file " + Printer.outputFileName()).toStdString());
    // Binding the font to the printer makes its metrics use the printer's resolution, which is the
    // same unit as pageHeight.
    painter.setFont(QFont(Font, &Printer));
    const QFontMetrics metrics = painter.fontMetrics();
    const int pageHeight = Printer.pageLayout().paintRectPixels(Printer.resolution()).height();
    int y = 0;
    for (const QString& line : Lines) {
        // A line taller than a whole page still gets a page of its own.
        if (y > 0 && y + metrics.height() > pageHeight) {
            if (!Printer.newPage()) {
                // Painting is ended before the throw, so the job does not stay open.
                painter.end();
                throw std::runtime_error("Printing failed: the printer refused a new page");
            }
            y = 0;
        }
        // Text is drawn at its baseline, so y + ascent puts the top of the line at y.
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
    if (!painter.end())
        throw std::runtime_error("Printing failed: the print job could not be completed");
}
