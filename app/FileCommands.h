// The File menu's commands: Open and Save Workspace, Import CSV into a name
// or the current matrix, Export CSV of it, and Save Output As. Files are chosen through the window's file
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
namespace Language {
class TWorkspace;
}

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

    // The expression line's workspace, which the workspace files and a CSV
    // import into a name reach; without it those refuse.
    void SetWorkspace(Language::TWorkspace* Workspace) { FWorkspace = Workspace; }

    // Adds the names of a workspace file (.mws), replacing those of the same
    // name, after the whole file is read; a refused file changes nothing.
    void OpenWorkspace();
    // Every name of the workspace as a workspace file.
    void SaveWorkspaceAs();
    // Reads a CSV file (the whole of it checked first) into the name the
    // user gives, or with no name into Matrix1 and the dimensions, then
    // writes "Imported matrix from <name>: " or "Imported A from <name>: "
    // and the matrix.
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
    Language::TWorkspace* FWorkspace = nullptr;
};

// Why Name cannot be assigned in the expression language ("" when it can):
// a letter, then letters, digits and "_", at most 63 characters, and no
// function or command.
QString NameRefusal(const QString& Name);
