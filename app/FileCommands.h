// The File menu's commands: Import CSV into the current matrix, Export CSV
// of it, and Save Output As. Files are chosen through the window's file
// dialogs and written atomically; every refusal and failure ends the command
// with a message (thrown, as every command's errors are) and leaves the
// engine and any existing file as they were.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "Kelvor.h"
#include "WindowServices.h"

class TMatrixOutput;

// A refused file or a failed write; the message names the file.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const QString& Message);
};

// Writes `Bytes` to `Path` through a temporary file that replaces it only
// when every byte is written: on any failure the file at Path is as it was.
// Throws EFileError "Cannot write <path>: <reason>. The file was left as it
// was."
void WriteFileAtomically(const QString& Path, const QByteArray& Bytes);

class TFileCommands {
public:
    // `OutputLines` gives the lines the output holds.
    TFileCommands(Kelvor::TKelvor& Engine, TMatrixOutput& Output, const TWindowServices& Services,
                  std::function<QStringList()> OutputLines);

    // Reads a CSV file (the whole of it checked first) into Matrix1 and the
    // dimensions, then writes "Imported matrix from <name>: " and the matrix.
    void ImportCsv();
    // The current matrix as CSV with the shortest round-trip texts.
    void ExportCsv();
    // The output's lines as UTF-8 text, each ended by a line break.
    void SaveOutputAs();

private:
    Kelvor::TKelvor& FEngine;
    TMatrixOutput& FOutput;
    const TWindowServices& FServices;
    std::function<QStringList()> FOutputLines;
};
