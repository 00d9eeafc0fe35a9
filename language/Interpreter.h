// Runs lines of the language on a workspace and the host's engine.
//
// A line is one or more statements (separated by "," ";" or line breaks; a
// ";" keeps a statement's result from being written). A line runs whole or
// not at all: when it errs, no name and no field of the engine changes and
// nothing is written. Otherwise every field of the engine is as before the
// line but the current matrix (Matrix1, RowNr1, ColNr1), which becomes the
// line's last matrix value; a scalar never becomes the current matrix.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"
#include "ExactRoute.h"
#include "Kelvor.h"
#include "Output.h"
#include "Workspace.h"

namespace Language {

class TInterpreter {
public:
    // One random draw, an integer in 0..k-1, as the menu's commands draw
    // their digits; by default a generator seeded from the clock.
    using TDraw = std::function<int(int k)>;

    TInterpreter(Kelvor::TKelvor& Engine, TWorkspace& Workspace, TOutput& Output, TDraw Draw = {});

    // The error, or nothing when the line ran.
    std::optional<TError> Run(std::string_view Line);

    // After a menu command that changed the current matrix: "ans" names it.
    void SetAnsToCurrentMatrix();

    // Fractions on: rational commands on exact values compute exactly (see
    // ExactRoute.h), and who marks the exact names. Off at the start.
    void SetFractions(bool On) noexcept { FFractions = On; }
    bool Fractions() const noexcept { return FFractions; }
    // The host's record of the current matrix's exact form, which a line's
    // last matrix value sets and "ans" reads; none by default.
    void SetCurrentExact(TCurrentExact* Current) noexcept { FCurrentExact = Current; }

    // Names of functions and commands, which cannot be assigned.
    static bool IsReserved(const std::string& Name);
    // The lines "help" writes.
    static std::vector<std::string> HelpLines();

private:
    Kelvor::TKelvor& FEngine;
    TWorkspace& FWorkspace;
    TOutput& FOutput;
    TDraw FDraw;
    std::mt19937 FGenerator;
    bool FFractions = false;
    TCurrentExact* FCurrentExact = nullptr;
};

}  // namespace Language
