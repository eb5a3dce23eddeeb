// Small file helpers for the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The bytes of a file, "<assente>" when it cannot be read.
inline QByteArray contenutoFile(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return "<assente>";
    return f.readAll();
}

// Writes `dati` as the whole file (the test fails when it cannot).
inline void scriviFile(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
}
