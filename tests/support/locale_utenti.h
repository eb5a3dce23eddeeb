// Every test program runs in the locale of the program's users, it_IT.UTF-8, as their
// desktops do: a number, an amount or a date that the program writes or reads through the
// C library's or Qt's locale then differs in the tests as it would for the users.
//
//   if (!locale_utenti::imposta()) return 1;   // first thing in main, before Qt starts
//
// A run whose environment already gives it (LANG=it_IT.UTF-8, as a child of a test may be
// started) keeps that environment; any other gets LC_ALL and LANG set to it, which the
// children it starts inherit. Qt sets the C library's locale from them again at start.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace locale_utenti {

inline constexpr const char* Nome = "it_IT.UTF-8";

// Takes the locale from the environment, as a program does at start: whether every
// category is the users' (setlocale names one locale, not a mix) with its "," for decimals.
inline bool dallAmbiente()
{
    const char* tutte = std::setlocale(LC_ALL, "");
    return tutte && std::strncmp(tutte, "it_IT", 5) == 0 && std::strchr(tutte, ';') == nullptr &&
           std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// Puts the users' locale in force; false, having said why on the standard error, when this
// machine lacks it.
inline bool imposta()
{
    if (dallAmbiente()) return true;
    ::setenv("LC_ALL", Nome, 1);
    ::setenv("LANG", Nome, 1);
    if (dallAmbiente()) return true;
    std::fprintf(stderr,
                 "The tests run in the users' locale, %s, which this machine lacks: "
                 "scripts/install-deps.sh generates it.\n",
                 Nome);
    return false;
}

}  // namespace locale_utenti
