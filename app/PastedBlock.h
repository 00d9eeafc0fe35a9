// Blocks of numbers pasted into the matrix entry grid, split into rows and
// cells. Plain text work, with Qt Core only.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of cell texts in a block of pasted text. Rows are separated by
// line breaks; lines that hold nothing but blanks are passed by. A "[" at
// the start of a line and a "]" at its end are dropped, as the program
// prints matrix rows between them. Within a line, cells are separated by a
// tab, a semicolon or a comma (the comma only when the decimal separator is
// a point), each with any blanks around it, or else by a run of blanks. Two
// separators in a row, or one at either end of a line, enclose an empty
// cell, as spreadsheets copy empty cells. A cell in CSV quotes loses them
// ("" inside is one quote).
//
// The one-line matrix form "[1 2; 3 4]" (one pair of brackets around the
// whole text, holding a semicolon or no comma) has its rows separated by
// semicolons or line breaks, its elements by commas or blanks, and its
// decimal point given as `decimalSeparator`; a one-row matrix stays one
// row. The texts are not judged here.
QList<QStringList> SplitPastedBlock(const QString& text, QChar decimalSeparator);

// What the expression line inserts for a pasted text. A text of several
// lines or of tab-separated cells whose cells are all numbers or fractions
// "p/q", equally many in every row, becomes the matrix literal the language
// reads: "[1 2; 3 4]", "[1 2 3]" for one row. Semicolons separate the cells
// of a table whose decimal separator is the comma, and its commas become
// points. Any other text is inserted as it is, its line breaks as blanks.
QString PastedExpression(const QString& text);
