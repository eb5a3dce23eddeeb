// QString forms of the plain text helpers, for the windows:
//   lbl->setText(formattaQ(n, "##,##0"));             // formato.h, as QString
//   double v = valoreDi(txtSomma->text());            // valore.h: leading number, 0 when none
//   std::optional<int16_t> k = intero16Di(box->text());   // rounded half to even; nullopt on overflow
//   if (soloCifreDecimali(campo)) ...                   // "0042" yes; "", "+6", "4\0" no
//   lbl->setText(testoImporto(costo));                 // "1.234,50", or "Overflow" for nullopt
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/formato.h"
#include "core/valore.h"

template <class T>
inline QString formattaQ(T valore, std::string_view schema)
{
    return QString::fromStdString(formatta(valore, schema));
}

// A money amount as the windows show it, "##,##0.00"; "Overflow" for an amount that
// did not fit the currency (nullopt), never a smaller number in its place.
inline QString testoImporto(const std::optional<Currency>& importo)
{
    return importo ? formattaQ(*importo, "##,##0.00") : QStringLiteral("Overflow");
}

// The widest text testoImporto gives, the currency's lowest amount
// ("-922.337.203.685.477,58"): every money label has room for it.
inline QString testoImportoPiuLargo() { return testoImporto(Currency::daDecimillesimi(INT64_MIN)); }

inline double valoreDi(const QString& testo) { return valoreNumerico(testo.toStdString()); }
inline std::optional<int16_t> intero16Di(const QString& testo) { return valoreIntero16(testo.toStdString()); }
inline std::optional<int32_t> intero32Di(const QString& testo) { return valoreIntero32(testo.toStdString()); }

// A text of decimal digits 0-9 and nothing else, not empty: no sign, blank, separator
// or other character anywhere in it (a NUL inside would otherwise leave a prefix to be
// read as the number).
inline bool soloCifreDecimali(const QString& testo)
{
    return !testo.isEmpty() && std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The plain text of a number as the windows write a computed value back into a box or
// label: no leading blank, "," as the decimal separator, at most 15 significant digits,
// no trailing zeros ("5", "0,5", "-2", "33,3333333333333").
inline QString testoPiano(double v)
{
    if (v == 0.0) return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    if (s.contains(u'e')) s = QString::number(v, 'f', 0);
    s.replace(u'.', u',');
    return s;
}

// The first n characters of a text, counted in code points: a cut never splits a
// character written as a surrogate pair.
inline QString primiCaratteri(const QString& t, int n)
{
    const QList<uint> punti = t.toUcs4();
    if (punti.size() <= n) return t;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(punti.constData()), std::max(0, n));
}
