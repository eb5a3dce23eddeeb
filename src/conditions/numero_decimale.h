// A decimal number written with the comma of the user interface, read as a
// whole: blanks around it, an optional sign, digits, an optional "," with further
// digits ("2,5", "-3", ",5", " 90 "). Anything else is not such a number.
// Also the text of a number in that form ("3,5", "0", "-1,25").
#pragma once

#include <QString>
#include <cmath>
#include <limits>
#include <optional>

inline std::optional<double> numeroDecimale(const QString& testo)
{
    const QString t = testo.trimmed();
    int i = 0;
    const int n = static_cast<int>(t.size());
    bool negativo = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        negativo = t[i] == u'-';
        ++i;
    }
    QString cifre;
    int interi = 0, decimali = 0;
    const auto cifra = [&t](int k) { return t[k] >= u'0' && t[k] <= u'9'; };
    for (; i < n && cifra(i); ++i, ++interi) cifre += t[i];
    if (i < n && t[i] == u',') {
        ++i;
        cifre += u'.';
        for (; i < n && cifra(i); ++i, ++decimali) cifre += t[i];
    }
    if (i != n || interi + decimali == 0) return std::nullopt;
    bool ok = false;
    const double v = (cifre.startsWith(u'.') ? u'0' + cifre : cifre).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return negativo ? -v : v;
}

// A single-precision number from such a text; nullopt when it is not a number or
// does not fit in single precision.
inline std::optional<float> numeroDecimaleSingolo(const QString& testo)
{
    const auto v = numeroDecimale(testo);
    if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*v);
}

// The text of a number with the comma as decimal separator, at most seven
// significant digits, no blanks.
inline QString testoDecimale(double v)
{
    QString s = QString::number(v, 'g', 7);
    if (s.contains(u'e')) s = QString::number(v, 'f', 0);
    s.replace(u'.', u',');
    return s;
}
