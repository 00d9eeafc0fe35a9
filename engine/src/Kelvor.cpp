// TKelvor: construction, the published properties and the frame of the two
// entry points.
#include "Kelvor.h"

#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Entries.h"

namespace Kelvor {

namespace {

constexpr const char* FunctionNames[] = {"fdDeterminant", "fdRank", "fdTrace", "fdDotproduct", "fdAbsvalue"};
constexpr const char* ProcedureNames[] = {
    "fdInverse",     "fdTranspose",      "fdGauss",       "fdAdjoint",    "fdAddition",
    "fdSubtraction", "fdMultiplication", "fdMatrixpower", "fdScalarmult", "fdCrossProduct",
    "fdCharEq",      "fdHermite",        "fdLUFactor",    "fdQRFactor",   "fdIdentity",
    "fdHilbert",     "fdVandermonde",    "fdEigenvalue",  "fdSolve",      "fdEigenvector"};
static_assert(std::size(FunctionNames) == fdAbsvalue + 1, "every function has a name");
static_assert(std::size(ProcedureNames) == fdEigenvector + 1, "every procedure has a name");

Integer ParseInteger(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < INT16_MIN || value > INT16_MAX)
        throw std::invalid_argument("'" + text + "' is not a valid Integer property value");
    return static_cast<Integer>(value);
}

template <typename TEnum, std::size_t N>
TEnum ParseName(const char* const (&names)[N], const std::string& text)
{
    for (std::size_t k = 0; k < N; ++k)
        if (text == names[k])
            return static_cast<TEnum>(k);
    throw std::invalid_argument("'" + text + "' is not a valid enumeration value");
}

}  // namespace

const char* FunctionName(TMatrixFunction f) noexcept
{
    return f < std::size(FunctionNames) ? FunctionNames[f] : "";
}

const char* ProcedureName(TMatrixProcedure p) noexcept
{
    return p < std::size(ProcedureNames) ? ProcedureNames[p] : "";
}

TKelvor::TKelvor(TComponent* AOwner) : TComponent(AOwner), TKelvorFields()
{
    RowNr1 = 1;
    ColNr1 = 1;
    RowNr2 = 1;
    ColNr2 = 1;
    MatrixAccuracy = 3;
    EigenValue = 0.0L;
    for (int k = 1; k <= 3; ++k)
        Eigen(k) = TComplex{};
    MatPower = 1;
    Scalar = 1.0L;
    MatOrder = 1;
    MatFunc = fdDeterminant;
    MatProc = fdInverse;
    PublishProperties();
}

void TKelvor::PublishProperties()
{
    auto publishInteger = [this](const char* name, Integer TKelvorFields::*field) {
        Publish({name, [this, field] { return std::to_string(this->*field); },
                 [this, field](const std::string& v) { this->*field = ParseInteger(v); }});
    };
    publishInteger("RowNr1", &TKelvorFields::RowNr1);
    publishInteger("ColNr1", &TKelvorFields::ColNr1);
    publishInteger("RowNr2", &TKelvorFields::RowNr2);
    publishInteger("ColNr2", &TKelvorFields::ColNr2);
    publishInteger("MatrixAccuracy", &TKelvorFields::MatrixAccuracy);
    Publish({"MatFunc", [this] { return std::string(FunctionName(MatFunc)); },
             [this](const std::string& v) { MatFunc = ParseName<TMatrixFunction>(FunctionNames, v); }});
    Publish({"MatProc", [this] { return std::string(ProcedureName(MatProc)); },
             [this](const std::string& v) { MatProc = ParseName<TMatrixProcedure>(ProcedureNames, v); }});
}

bool TKelvor::DimensionsFit() const noexcept
{
    for (Integer d : {RowNr1, ColNr1, RowNr2, ColNr2, MatOrder})
        if (d > MaxDim)
            return false;
    return true;
}

namespace {

// The procedures that change the fields only once their arithmetic is done:
// every value is formed and rounded in working storage first, so the stores
// that follow cannot raise. An error leaves their fields as they were but
// MatError, which the frame sets first; they need no snapshot. Every
// function is such an entry.
bool StoresLast(TMatrixProcedure p) noexcept
{
    switch (p) {
    case fdInverse:
    case fdGauss:
    case fdAdjoint:
    case fdMultiplication:
    case fdMatrixpower:
    case fdCharEq:
    case fdHermite:
    case fdLUFactor:
    case fdQRFactor:
    case fdSolve: return true;
    default: return false;
    }
}

// The all-or-nothing frame: when an error leaves an entry, the guard puts
// back what the entry changed, the whole snapshot for an entry that stores as
// it goes, else MatError alone.
class TRollback {
public:
    TRollback(TKelvorFields& Fields, bool Snapshot)
        : FFields(Fields), FMatError(Fields.MatError), FErrors(std::uncaught_exceptions())
    {
        if (Snapshot)
            FBefore.emplace(Fields);
    }
    TRollback(const TRollback&) = delete;
    TRollback& operator=(const TRollback&) = delete;

    ~TRollback()
    {
        if (std::uncaught_exceptions() == FErrors)
            return;  // the entry ran to its end
        if (FBefore)
            FFields = *FBefore;
        else
            FFields.MatError = FMatError;
    }

private:
    TKelvorFields& FFields;
    std::optional<TKelvorFields> FBefore;
    bool FMatError;
    int FErrors;
};

}  // namespace

Real TKelvor::ExecFunction(TMatrixFunction AFunction)
{
    const TRollback rollback(*this, false);
    MatError = false;
    if (!DimensionsFit()) {
        MatError = true;
        return Real();
    }
    switch (AFunction) {
    case fdDeterminant: return Entries::Determinant(*this, FObserver);
    case fdRank: return Entries::Rank(*this, FObserver);
    case fdTrace: return Entries::Trace(*this);
    case fdDotproduct: return Entries::Dotproduct(*this);
    case fdAbsvalue: return Entries::Absvalue(*this);
    }
    return Real();  // an argument outside the enumeration runs no case
}

void TKelvor::ExecProcedure(TMatrixProcedure AProcedure)
{
    const TRollback rollback(*this, !StoresLast(AProcedure));
    MatError = false;
    if (!DimensionsFit()) {
        MatError = true;
        return;
    }
    // Scratch comes from the heap, only for the entries that use it, and is
    // cleared entirely (Real() is zero), so no result depends on stale memory.
    std::unique_ptr<TScratch> scratch;
    auto s = [&scratch]() -> TScratch& {
        scratch = std::make_unique<TScratch>();
        return *scratch;
    };
    switch (AProcedure) {
    case fdInverse: Entries::Inverse(*this, FObserver); break;
    case fdTranspose: Entries::Transpose(*this, s()); break;
    case fdGauss: Entries::Gauss(*this, FObserver); break;
    case fdAdjoint: Entries::Adjoint(*this); break;
    case fdAddition: Entries::Addition(*this, s()); break;
    case fdSubtraction: Entries::Subtraction(*this, s()); break;
    case fdMultiplication: Entries::Multiplication(*this); break;
    case fdMatrixpower: Entries::Matrixpower(*this); break;
    case fdScalarmult: Entries::Scalarmult(*this); break;
    case fdCrossProduct: Entries::CrossProduct(*this, s()); break;
    case fdCharEq: Entries::CharEq(*this); break;
    case fdHermite: Entries::Hermite(*this, FObserver); break;
    case fdLUFactor: Entries::LUFactor(*this, FObserver); break;
    case fdQRFactor: Entries::QRFactor(*this); break;
    case fdIdentity: Entries::Identity(*this); break;
    case fdHilbert: Entries::Hilbert(*this); break;
    case fdVandermonde: Entries::Vandermonde(*this); break;
    case fdEigenvalue: Entries::Eigenvalue(*this, s()); break;
    case fdSolve: Entries::Solve(*this, FObserver); break;
    case fdEigenvector: Entries::Eigenvector(*this); break;
    }
}

}  // namespace Kelvor
