// The floors: each engine entry's loops in plain long double on plain arrays,
// nothing rounded to the six-byte format, for the engine to be measured
// against. They follow the entries' algorithms step for step (pivot choice,
// tests, the order of every sum) so that the ratio shows what the storage
// format costs, not a different method.
#pragma once

namespace Kelvor::Floors {

constexpr int Size = 30;
using TPlain = long double[Size][Size];  // 0-based, row by row

long double Determinant(TPlain& a, int n);
int Rank(TPlain& a, int n);
void Gauss(TPlain& a, int n);
void Hermite(TPlain& a, int n);
bool Inverse(TPlain& a, int n);
bool LUFactor(const TPlain& a, TPlain& l, TPlain& u, int n);
void Multiply(TPlain& result, const TPlain& left, const TPlain& right, int n);
void Power(TPlain& a, int n, int exponent);
void CharEq(const TPlain& a, long double* c, int n);
void Adjoint(TPlain& a, int n);
// The n x (n + 1) augmented system; false when a pivot is a residue.
bool Solve(TPlain& a, long double* x, int n);
// R replaces a, Q goes to q.
void QRFactor(TPlain& a, TPlain& q, int n);

}  // namespace Kelvor::Floors
