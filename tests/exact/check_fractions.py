#!/usr/bin/env python3
"""Recomputes the exact results that the check driver prints, with Python's
fractions and elimination written here, and compares them text for text.
Usage: check_fractions.py <driver executable>. Exit status 1 on any
difference."""
import math
import subprocess
import sys
from fractions import Fraction


def text(q):
    return str(q.numerator) if q.denominator == 1 else f"{q.numerator}/{q.denominator}"


def rref(m, pivot_columns):
    """Reduced row echelon form of m (a list of rows of fractions, changed),
    pivots sought in the first pivot_columns columns; returns (rank, det of
    the leading square block). The elimination runs on integer rows (each
    row scaled to integers and kept free of common factors), which Python
    does far faster than on fractions; scale tracks what the row
    operations multiplied the determinant by."""
    rows = len(m)
    scale = Fraction(1)
    work = []
    for row in m:
        lcm = 1
        for v in row:
            lcm = lcm * v.denominator // math.gcd(lcm, v.denominator)
        work.append([int(v * lcm) for v in row])
        scale *= lcm
    row = 0
    for c in range(pivot_columns):
        p = next((k for k in range(row, rows) if work[k][c] != 0), None)
        if p is None:
            continue
        if p != row:
            work[row], work[p] = work[p], work[row]
            scale = -scale
        pivot_row = work[row]
        pivot = pivot_row[c]
        for k in range(rows):
            f = work[k][c]
            if k == row or f == 0:
                continue
            updated = [pivot * a - f * b for a, b in zip(work[k], pivot_row)]
            g = 0
            for v in updated:
                g = math.gcd(g, v)
            g = g or 1
            work[k] = [v // g for v in updated]
            scale *= Fraction(pivot, g)
        row += 1
        if row == rows:
            break
    det = Fraction(0)
    if row == pivot_columns == rows:
        det = Fraction(1)
        for i in range(rows):
            det *= work[i][i]
        det /= scale
    for i in range(rows):
        lead = next((v for v in work[i][:pivot_columns] if v != 0), None)
        m[i] = [Fraction(v, lead) for v in work[i]] if lead else [Fraction(v) for v in work[i]]
    return row, det


def gauss(m):
    """Forward elimination with the first non-zero entry at or below the
    diagonal as pivot, and the interchange with the last row when the column
    has none there."""
    n, cols = len(m), len(m[0])
    for i in range(min(n - 1, cols)):
        p = next((k for k in range(i, n) if m[k][i] != 0), n - 1)
        m[i], m[p] = m[p], m[i]
        if m[i][i] == 0:
            continue
        for k in range(i + 1, n):
            f = m[k][i] / m[i][i]
            if f != 0:  # columns before i are zero in both rows
                m[k][i:] = [a - f * b for a, b in zip(m[k][i:], m[i][i:])]
    return m


class Reader:
    def __init__(self, lines):
        self.lines, self.at = lines, 0

    def line(self):
        self.at += 1
        return self.lines[self.at - 1].split()

    def rows(self, count):
        return [self.line() for _ in range(count)]


def expect(failures, what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: got {got}, expected {wanted}")


def texts(m):
    return [[text(v) for v in row] for row in m]


def main():
    output = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    r, failures, cases = Reader(output.splitlines()), [], 0
    while True:
        head = r.line()
        if head == ["end"]:
            break
        cases += 1
        if head[0] == "square":
            n = int(head[1])
            entries = r.rows(n)
            aug = [[Fraction(t) for t in row] for row in entries]
            a = [row[:n] for row in aug]
            kind = "decimal" if any("." in t or "e" in t for row in entries for t in row) else "integer"
            label = f"order {n} ({kind} entries, case {cases})"
            work = [row[:n] + [Fraction(int(i == j)) for j in range(n)] + [row[n]] for i, row in enumerate(aug)]
            rank, det = rref(work, n)
            expect(failures, f"{label} det", r.line(), ["det", text(det)])
            expect(failures, f"{label} rank", r.line(), ["rank", str(rank)])
            r.line()
            # With pivots sought in A's columns alone, the left block is A's own form.
            expect(failures, f"{label} rref", r.rows(n), texts([row[:n] for row in work]))
            r.line()
            expect(failures, f"{label} gauss", r.rows(n), texts(gauss([row[:] for row in a])))
            inverse_head = r.line()
            if rank == n:
                expect(failures, f"{label} inverse", inverse_head, ["inverse"])
                expect(failures, f"{label} inverse", r.rows(n), texts([row[n:2 * n] for row in work]))
                expect(failures, f"{label} solve", r.line(), ["solve"] + [text(row[2 * n]) for row in work])
            else:
                expect(failures, f"{label} inverse", inverse_head, ["inverse", "none"])
                expect(failures, f"{label} solve", r.line(), ["solve", "none"])
        else:
            rows, n = int(head[1]), int(head[2])
            aug = [[Fraction(t) for t in row] for row in r.rows(rows)]
            # The normal equations A^T A x = A^T b, solved by elimination; one
            # common factor that makes every entry an integer leaves x as it is.
            common = math.lcm(*(v.denominator for row in aug for v in row))
            ints = [[int(v * common) for v in row] for row in aug]
            normal = [[Fraction(sum(ints[k][i] * ints[k][j] for k in range(rows))) for j in range(n + 1)]
                      for i in range(n)]
            rank, _ = rref(normal, n)
            wanted = ["x"] + ([text(row[n]) for row in normal] if rank == n else ["none"])
            expect(failures, f"least squares {rows} x {n} (case {cases})", r.line(), wanted)
    for f in failures[:20]:
        print(f)
    print(f"{cases} cases, {len(failures)} differences")
    return 1 if failures or cases == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
