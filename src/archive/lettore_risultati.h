// The reader of a yearly results page: the draws it lists, in page order, each with
// its day ("yyyy-mm-dd" cut from what the page writes, not checked here) and its five
// numbers sorted ascending. The update checks the numbers and the day afterwards.
//
//   PaginaLetta p = ParseQuorvantelHTML(corpo);
//   if (!p.trovata) ...      // no draw element: "Nessuna estrazione trovata nell'HTML"
//   for (const EstrazioneLetta& e : p.estrazioni) ...
//
// A draw element is an element whose class list holds "lottoDraws". Its day is the
// text of its first <strong> (blanks removed at both ends; exactly "dd/mm/yyyy" in
// form), its draw number the digits of its first <span> joined (above 0), its
// numbers the first five <li> whose class contains "ball" in any case, each the
// leading number of its text rounded half to even. An element that lacks any of
// these is skipped without a word. The page is parsed without network access and
// nothing in it is run.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct EstrazioneLetta {
    QString giorno;                   // "yyyy-mm-dd", as cut from the page's "dd/mm/yyyy"
    QString scritto;                  // the day as the page writes it ("dd/mm/yyyy"), for messages
    std::array<int64_t, 5> numeri{};  // ascending
};

struct PaginaLetta {
    bool trovata = false;  // the page holds at least one draw element
    std::vector<EstrazioneLetta> estrazioni;
};

PaginaLetta ParseQuorvantelHTML(const QByteArray& pagina);

// The helpers of the reader.
// True when the text is exactly 10 characters with "/" as the 3rd and the 6th.
bool IsDataValida(const QString& testo);
// "dd/mm/yyyy" -> "yyyy-mm-dd" (the parts between "/" in reverse order).
QString DataToISO(const QString& testo);
// The digits of `testo` joined, as a number: -1 without digits, 0 beyond 32 bits.
int32_t ParseEstrNum(const QString& testo);
// The leading number of a text: blanks and line ends skipped, reading stops at the
// first character that cannot continue it; 0 without a number. Not rounded.
double ValoreIniziale(const QString& testo);
