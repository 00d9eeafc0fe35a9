// The current matrix of an engine as rows of doubles, for the application
// tests.
#pragma once

#include <QList>

#include "Kelvor.h"

using TRows = QList<QList<double>>;

// Makes `rows` the current matrix (Matrix1 with RowNr1 x ColNr1).
inline void SetMatrix(Kelvor::TKelvor& engine, const TRows& rows)
{
    engine.RowNr1 = static_cast<Kelvor::Integer>(rows.size());
    engine.ColNr1 = static_cast<Kelvor::Integer>(rows.isEmpty() ? 0 : rows[0].size());
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows[i].size(); ++j)
            engine.Matrix1(i + 1, j + 1) = static_cast<long double>(rows[i][j]);
}

inline TRows CurrentMatrix(const Kelvor::TKelvor& engine)
{
    TRows rows;
    for (int i = 1; i <= engine.RowNr1; ++i) {
        rows.append(QList<double>());
        for (int j = 1; j <= engine.ColNr1; ++j)
            rows.last().append(static_cast<double>(static_cast<long double>(engine.Matrix1(i, j))));
    }
    return rows;
}

// The values as the engine stores them.
inline TRows AsStored(TRows rows)
{
    for (QList<double>& row : rows)
        for (double& x : row)
            x = static_cast<double>(static_cast<long double>(Kelvor::Real(x)));
    return rows;
}
