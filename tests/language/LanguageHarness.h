// An engine, a workspace and an interpreter whose output is kept as text
// lines, for the language tests.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "Interpreter.h"

namespace LanguageTesting {

// Twelve digits: a Real carries 40 bits, about twelve decimal digits.
inline std::string Number(long double x)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 12);
    return std::string(buffer, end);
}

// A scalar as its number, a matrix as "[1 2; 3 4]".
inline std::string MatrixText(const Language::TValue& v)
{
    if (v.IsScalar())
        return Number(v(1, 1));
    std::string text = "[";
    for (int i = 1; i <= v.Rows(); ++i) {
        for (int j = 1; j <= v.Cols(); ++j)
            text += (j > 1 ? " " : "") + Number(v(i, j));
        text += i < v.Rows() ? "; " : "]";
    }
    return text;
}

// Each event as one line: "A = [1 2; 3 4]", "k = 5", "LU [..] [..]",
// "charpoly c1 c2", "eig 1 2i* 3" (i* marks a complex value), text as it is.
class TRecorder : public Language::TOutput {
public:
    std::vector<std::string> Lines;

    void MatrixResult(const std::string& Name, const Language::TValue& Value) override
    {
        Lines.push_back(Name + " = " + MatrixText(Value));
    }
    void ScalarResult(const std::string& Name, long double Value) override
    {
        Lines.push_back(Name + " = " + Number(Value));
    }
    void TextLine(const std::string& Line) override { Lines.push_back(Line); }
    void Factors(Language::TFactorization Kind, const Language::TValue& First,
                 const Language::TValue& Second) override
    {
        Lines.push_back(std::string(Kind == Language::TFactorization::LU ? "LU " : "QR ") + MatrixText(First) +
                        " " + MatrixText(Second));
    }
    void CharacteristicEquation(const std::vector<long double>& Coefficients) override
    {
        std::string line = "charpoly";
        for (long double c : Coefficients)
            line += " " + Number(c);
        Lines.push_back(line);
    }
    void Eigenvalues(const std::vector<Language::TShownEigenvalue>& Values) override
    {
        std::string line = "eig";
        for (const auto& v : Values)
            line += " " + Number(v.Re) + (v.Complex ? "+" + Number(v.Im) + "i" : "");
        Lines.push_back(line);
    }
};

class TLanguageTest : public ::testing::Test {
protected:
    TLanguageTest() : Interpreter(Engine, Workspace, Output, [this](int k) { return Draws++ % k; }) {}

    // Runs lines that must succeed; returns what the last one wrote.
    std::vector<std::string> Run(const std::string& Line)
    {
        Output.Lines.clear();
        const auto error = Interpreter.Run(Line);
        EXPECT_FALSE(error) << Line << ": " << (error ? Language::ErrorLine(*error) : "");
        return Output.Lines;
    }
    // The error line of a line that must fail.
    std::string Fail(const std::string& Line)
    {
        Output.Lines.clear();
        const auto error = Interpreter.Run(Line);
        EXPECT_TRUE(error) << Line << " did not fail";
        EXPECT_TRUE(Output.Lines.empty()) << Line << " wrote before failing";
        return error ? Language::ErrorLine(*error) : "";
    }
    const Language::TValue& Value(const std::string& Name)
    {
        const Language::TValue* v = Workspace.Find(Name);
        EXPECT_NE(v, nullptr) << Name;
        static const Language::TValue none;
        return v ? *v : none;
    }
    std::string Text(const std::string& Name) { return MatrixText(Value(Name)); }

    Kelvor::TKelvor Engine{nullptr};
    Language::TWorkspace Workspace;
    TRecorder Output;
    int Draws = 0;
    Language::TInterpreter Interpreter;
};

}  // namespace LanguageTesting
