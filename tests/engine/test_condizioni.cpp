// The fourteen condition tests on single columns: failure counts and where the first
// failure is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/condizioni.h"

using condizioni::Colonna;
using condizioni::Condizioni;

namespace {

// One row of the table in Casi(). Each row starts from its own freshly initialised Sistema, so its
// settings never mix with those of another row.
struct Caso {
    std::string nome;
    int tipo;
    std::function<void(Sistema&)> imposta;
    // Held from index 0 and copied into places 1..5 before the test runs. Values need not be
    // sorted, distinct or within 1..55: some rows put 0, 60 or a repeated number here on purpose.
    std::array<int16_t, 5> numeri;
    int fallimenti;
    // What it counts depends on the kind: the fixed number, position, neighbouring pair, filter
    // column, draw, section or sequela that failed first, from 1. For kind 15 it is 1 for the
    // delay and 2 for the frequency. It is 0 when nothing fails, and also on failures of kinds 2,
    // 3, 6, 7, 9 and 10, which judge the column as a whole.
    int dove;
    std::array<int16_t, 5> posti{};  // places in the forecast (Segni); zero: not used
};

// The order of the list matters to the expected place: with 7 and 9 fixed and only 7 played, the
// failure is at 2, the index of 9 in the list. An empty list leaves a table of size zero, which
// must give no failures.
void Fissi(Sistema& s, std::vector<int16_t> f)
{
    s.CondNumeriFissi.ridimensiona(static_cast<int>(f.size()));
    for (size_t i = 0; i < f.size(); ++i) s.CondNumeriFissi(static_cast<int>(i + 1)) = f[i];
}

// Position p may hold only the numbers given.
void Posizione(Sistema& s, int p, std::vector<int> ammessi)
{
    // Column 56 lies just past the numbers 1..55 and marks the position as constrained. A position
    // without the mark accepts any number, even where its own entry is 0. Since the mark is itself
    // a 1, 56 must never be looked up as if it were a number.
    s.CondPosizioni(p, 56) = 1;
    for (int n : ammessi) s.CondPosizioni(p, n) = 1;
}

// Shown bounds, stored plus one.
void Distanza(Sistema& s, int min, int max, bool segni)
{
    // With one added, the bound compares directly with the difference of two neighbours: shown
    // distance 0 is a difference of 1. A shown maximum of 50 is stored as 51 and so still admits 4
    // followed by 55.
    s.CondDistanza(1) = static_cast<int16_t>(min + 1);
    s.CondDistanza(2) = static_cast<int16_t>(max + 1);
    // When set, distances are taken between places in the forecast instead of between numbers.
    // With places 1 2 5 6 7 and a shown maximum of 1, stored as 2, pair 2 fails because 5 - 2 = 3;
    // a shown maximum of 2 lets it through.
    s.CondDistanza(3) = segni ? 1 : 0;
}

// Combo indexes: stored = shown - 1; mode 0 "Gruppo", 1 "Totale".
void Consecutivita(Sistema& s, int minMemorizzato, int maxMemorizzato, int modo)
{
    // The stored values count links between consecutive numbers, not the numbers in a run: 1 2 3
    // has two links, so it passes 1..2, while 1 2 3 4 has three and fails.
    s.CondConsecutivita(1) = static_cast<int16_t>(minMemorizzato);
    s.CondConsecutivita(2) = static_cast<int16_t>(maxMemorizzato);
    // Mode 0 judges each run by itself, mode 1 the links of the whole column. 1 2 5 6 9 has two
    // runs of one link each: it passes 1..1 in mode 0, and its total of two passes 1..2 in mode 1.
    s.CondConsecutivita(3) = static_cast<int16_t>(modo);
}

// Serves both kind 3, where an interruption is a neighbour that is not the next number, and kind
// 10, where it is a change of parity. The caller picks the kind by the table it passes.
void Interruzioni(Tabella1D<int16_t>& t, std::vector<int> ammesse, int corsaMassima)
{
    // Five numbers have four neighbouring pairs, so counts go from 0 to 4 and fill slots 1..5.
    for (int c : ammesse) t(c + 1) = 1;
    // Slot 6 is a limit and not a flag: the most interruptions allowed in a row. 1 3 5 7 8 has
    // three in a row and fails a limit of 2; 1 3 5 6 8 also has three, but 5 6 splits them into
    // two and one, so it passes.
    t(6) = static_cast<int16_t>(corsaMassima);
}

// The lists give how many groups of equal parity may have an even length and how many an odd
// length; they do not refer to the parity of the numbers. 2 4 5 6 7 splits into PP D P D: one
// group of even length and three of odd length.
void Gruppi(Sistema& s, std::vector<int> pari, std::vector<int> dispari)
{
    for (int g : pari) s.CondGruppi(1, g + 1) = true;
    for (int g : dispari) s.CondGruppi(2, g + 1) = true;
}

// Each call appends one filter column, so the order of the calls in a row sets the index expected
// in dove.
void Filtro(Sistema& s, std::vector<int> numeri, std::vector<int> punti)
{
    const int f = s.CondColonneFiltroNumeri.ub2() + 1;
    // Both tables must grow to the same index, because column f of one holds the numbers and
    // column f of the other the hits allowed for them. The resize has to keep the earlier columns,
    // or a row with several filters would test only its last.
    s.CondColonneFiltroNumeri.ridimensionaConserva(f);
    s.CondColonneFiltroPunti.ridimensionaConserva(f);
    for (int n : numeri) s.CondColonneFiltroNumeri(n, f) = true;
    // Shifted by one so that zero hits has a slot. Hits are counted per place and not per distinct
    // number: 1 1 60 0 2 against the filter 1 2 3 scores three, which is why a filter allowing
    // only two refuses it.
    for (int h : punti) s.CondColonneFiltroPunti(h + 1, f) = true;
}

// Unlike the filters, the draws are set all at once: a second call would replace the table. An
// empty list gives a table with no draws, and then even a maximum of 0 refuses nothing.
void Estrazioni(Sistema& s, std::vector<std::vector<int>> estrazioni, int massimi)
{
    s.CondPuntiColonne.ridimensiona(55, static_cast<int>(estrazioni.size()));
    for (size_t d = 0; d < estrazioni.size(); ++d)
        for (int n : estrazioni[d]) s.CondPuntiColonne(n, static_cast<int>(d + 1)) = true;
    // The maximum itself is allowed: with 2, a draw sharing 10 and 20 passes and one sharing 10,
    // 20 and 30 fails.
    s.CondPuntiMassimi = static_cast<int16_t>(massimi);
}

// Runs as shown ("c.min", "c.max"), stored minus one.
void Sezione(Sistema& s, int da, int a, int min, int max, int cmin, int cmax)
{
    // Appends, so a row can set several sections. Each failing section counts: for 1 30 40 50 55,
    // section 11..20 lacks its one number and 21..55 holds four against a maximum of two, giving
    // two failures, the first at section 2.
    const int z = s.CondSezioni.ub2() + 1;
    s.CondSezioni.ridimensionaConserva(z);
    // The leading zero is padding that lets the index match the table's rows 1..6. Run bounds are
    // stored as links, so a lone number, shown as a run of 1, is stored as 0.
    const int v[7] = {0, da, a, min, max, cmin - 1, cmax - 1};
    for (int i = 1; i <= 6; ++i) s.CondSezioni(i, z) = static_cast<int16_t>(v[i]);
}

// Both bounds are inclusive: 1 2 3 4 5 adds up to 15 and passes 15..15.
void Somma(Sistema& s, int min, int max)
{
    s.CondSomma(1) = static_cast<int16_t>(min);
    s.CondSomma(2) = static_cast<int16_t>(max);
}

// The order is minimum, maximum and longest run for the even numbers, then the same three for the
// odd ones. 2 4 6 7 9 has three evens in a row, so lowering the third value from 3 to 2 is enough
// to refuse it.
void PariDispari(Sistema& s, std::array<int, 6> v)
{
    for (int i = 0; i < 6; ++i) s.CondPariDispari(i + 1) = static_cast<int16_t>(v[static_cast<size_t>(i)]);
}

// Signs as text ("PD", "DPD"); step: 0 "N", 1, 2, 3 (others only from a hand-edited file).
void Sequela(Sistema& s, const std::string& segni, int passo, std::vector<int> presenze)
{
    // Appends one sequela to both tables, which must stay the same width: the signs and the step
    // are in one, the accepted counts in the other.
    const int q = s.CondSequelePD.ub2() + 1;
    s.CondSequelePD.ridimensionaConserva(q);
    s.CondSequelePDPresenze.ridimensionaConserva(q);
    // Signs take rows 1 to 3 at most, because row 4 holds the step; a longer text would run into
    // it. Any letter other than P is stored as odd.
    for (size_t i = 0; i < segni.size(); ++i)
        s.CondSequelePD(static_cast<int>(i + 1), q) = segni[i] == 'P' ? 1 : 2;
    // The step decides which places are tried. In D P D P D, DPD is found at places 1 and 3 with
    // step 1, but only at place 1 with step 3.
    s.CondSequelePD(4, q) = static_cast<int16_t>(passo);
    // These are the accepted numbers of occurrences, shifted by one so that zero has a slot; a
    // sequela fails when its count is not among them.
    for (int c : presenze) s.CondSequelePDPresenze(c + 1, q) = true;
}

// Row 1 of the bounds is for delays and row 2 for frequencies. Delays 3 4 4 5 5 add up to 21, a
// mean of 4.2 cut to 4: that fails a minimum of 4.5 but passes 4..4.
void RitFrq(Sistema& s, std::vector<std::array<int, 3>> valori, float rmin, float rmax, float fmin, float fmax)
{
    for (auto [n, r, f] : valori) {
        s.RitardiFrequenze(n, 1) = static_cast<int16_t>(r);
        s.RitardiFrequenze(n, 2) = static_cast<int16_t>(f);
    }
    s.CondRitFrq(1, 1) = rmin;
    s.CondRitFrq(1, 2) = rmax;
    s.CondRitFrq(2, 1) = fmin;
    s.CondRitFrq(2, 2) = fmax;
}

// Rows are grouped by kind. Many come in pairs that differ in one setting or one number, so that a
// failure points at a single limit; keep both halves when changing one.
std::vector<Caso> Casi()
{
    return {
        // Kind 1: one failure per missing fixed number.
        {"fissi_uno_mancante", 1, [](Sistema& s) { Fissi(s, {7, 9}); }, {1, 2, 3, 4, 7}, 1, 2},
        {"fissi_due_mancanti", 1, [](Sistema& s) { Fissi(s, {7, 9}); }, {1, 2, 3, 4, 5}, 2, 1},
        {"fissi_nessuno", 1, [](Sistema& s) { Fissi(s, {}); }, {1, 2, 3, 4, 5}, 0, 0},
        {"fissi_zero_digitato", 1, [](Sistema& s) { Fissi(s, {7}); }, {0, 7, 0, 0, 60}, 0, 0},
        {"fissi_zero_non_e_un_fisso", 1, [](Sistema& s) { Fissi(s, {7, 8}); }, {0, 7, 0, 0, 0}, 1, 2},

        // Kind 11: the first failing position is the only failure.
        {"posizione_2", 11, [](Sistema& s) { Posizione(s, 2, {10}); Posizione(s, 3, {10}); },
         {5, 11, 20, 30, 40}, 1, 2},
        {"posizione_ammessa", 11, [](Sistema& s) { Posizione(s, 2, {10, 11}); }, {5, 11, 20, 30, 40}, 0, 0},
        {"posizione_5", 11, [](Sistema& s) { Posizione(s, 5, {1, 2, 3}); }, {5, 11, 20, 30, 40}, 1, 5},
        {"posizione_numero_fuori_campo", 11, [](Sistema& s) { Posizione(s, 1, {1, 2, 3}); },
         {0, 11, 20, 30, 40}, 1, 1},
        {"posizione_non_vincolata", 11, [](Sistema& s) { s.CondPosizioni(1, 5) = 0; }, {5, 11, 20, 30, 40}, 0, 0},

        // Kind 8: stored bounds are the shown ones plus 1.
        {"distanza_default", 8, [](Sistema& s) { Distanza(s, 0, 50, false); }, {1, 2, 3, 4, 55}, 0, 0},
        {"distanza_min_1", 8, [](Sistema& s) { Distanza(s, 1, 50, false); }, {1, 2, 10, 20, 30}, 1, 1},
        {"distanza_max_coppia_4", 8, [](Sistema& s) { Distanza(s, 0, 9, false); }, {1, 2, 3, 4, 30}, 1, 4},
        {"distanza_segni", 8, [](Sistema& s) { Distanza(s, 0, 1, true); }, {3, 5, 20, 22, 24}, 1, 2,
         {1, 2, 5, 6, 7}},
        {"distanza_segni_ammessa", 8, [](Sistema& s) { Distanza(s, 0, 2, true); }, {3, 5, 20, 22, 24}, 0, 0,
         {1, 2, 5, 6, 7}},

        // Kind 2.
        {"consecutivita_gruppo_tre", 2, [](Sistema& s) { Consecutivita(s, 1, 2, 0); }, {1, 2, 3, 10, 20}, 0, 0},
        {"consecutivita_gruppo_quattro", 2, [](Sistema& s) { Consecutivita(s, 1, 2, 0); }, {1, 2, 3, 4, 20}, 1, 0},
        {"consecutivita_gruppo_nessuna", 2, [](Sistema& s) { Consecutivita(s, 1, 2, 0); }, {1, 5, 9, 13, 17}, 1, 0},
        {"consecutivita_gruppo_due_corse", 2, [](Sistema& s) { Consecutivita(s, 1, 1, 0); }, {1, 2, 5, 6, 9}, 0, 0},
        {"consecutivita_totale_due", 2, [](Sistema& s) { Consecutivita(s, 1, 2, 1); }, {1, 2, 5, 6, 9}, 0, 0},
        {"consecutivita_totale_tre", 2, [](Sistema& s) { Consecutivita(s, 1, 2, 1); }, {1, 2, 3, 5, 6}, 1, 0},
        // A run too long fails inside the loop even when a later reset would hide it.
        {"consecutivita_nel_ciclo", 2, [](Sistema& s) { Consecutivita(s, 0, 1, 0); }, {1, 2, 3, 10, 20}, 1, 0},

        // Kind 3.
        {"interruzioni_una", 3, [](Sistema& s) { Interruzioni(s.CondInterruzioni, {1}, 5); }, {1, 2, 3, 4, 9}, 0, 0},
        {"interruzioni_due", 3, [](Sistema& s) { Interruzioni(s.CondInterruzioni, {1}, 5); }, {1, 2, 4, 5, 9}, 1, 0},
        {"interruzioni_corsa", 3, [](Sistema& s) { Interruzioni(s.CondInterruzioni, {3}, 2); },
         {1, 3, 5, 7, 8}, 1, 0},
        {"interruzioni_corsa_ammessa", 3, [](Sistema& s) { Interruzioni(s.CondInterruzioni, {3}, 2); },
         {1, 3, 5, 6, 8}, 0, 0},

        // Kind 9: groups counted by the parity of their length.
        {"gruppi_uno_lungo_cinque", 9, [](Sistema& s) { Gruppi(s, {0}, {1}); }, {2, 4, 6, 8, 10}, 0, 0},
        {"gruppi_cinque_da_uno", 9, [](Sistema& s) { Gruppi(s, {0}, {1}); }, {1, 2, 3, 4, 5}, 1, 0},
        {"gruppi_cinque_da_uno_ammessi", 9, [](Sistema& s) { Gruppi(s, {0}, {5}); }, {1, 2, 3, 4, 5}, 0, 0},
        {"gruppi_PPDPD", 9, [](Sistema& s) { Gruppi(s, {1}, {3}); }, {2, 4, 5, 6, 7}, 0, 0},
        {"gruppi_PPDDD", 9, [](Sistema& s) { Gruppi(s, {1}, {1}); }, {2, 4, 5, 7, 9}, 0, 0},

        // Kind 4: the first failing filter column ends the test.
        {"filtro_fallisce", 4, [](Sistema& s) { Filtro(s, {1, 2, 3}, {0}); }, {1, 10, 20, 30, 40}, 1, 1},
        {"filtro_passa", 4, [](Sistema& s) { Filtro(s, {1, 2, 3}, {0}); }, {4, 10, 20, 30, 40}, 0, 0},
        {"filtro_secondo", 4, [](Sistema& s) { Filtro(s, {4}, {1}); Filtro(s, {1, 2}, {1}); Filtro(s, {10}, {0}); },
         {4, 10, 20, 30, 40}, 1, 2},
        {"filtro_per_posizione", 4, [](Sistema& s) { Filtro(s, {1, 2, 3}, {2}); }, {1, 1, 60, 0, 2}, 1, 1},

        // Kind 13: at most one failure, the first draw with too many shared numbers.
        {"punti_su_colonne", 13, [](Sistema& s) { Estrazioni(s, {{1, 2, 3, 4, 5}, {10, 20, 30, 44, 45}}, 2); },
         {10, 20, 30, 40, 50}, 1, 2},
        {"punti_su_colonne_passa", 13, [](Sistema& s) { Estrazioni(s, {{1, 2, 3, 4, 5}, {10, 20, 31, 44, 45}}, 2); },
         {10, 20, 30, 40, 50}, 0, 0},
        {"punti_su_colonne_vuota", 13, [](Sistema& s) { Estrazioni(s, {}, 0); }, {10, 20, 30, 40, 50}, 0, 0},

        // Kind 5.
        {"sezione_passa", 5, [](Sistema& s) { Sezione(s, 1, 10, 2, 3, 1, 2); }, {1, 2, 5, 20, 30}, 0, 0},
        {"sezione_corsa_di_tre", 5, [](Sistema& s) { Sezione(s, 1, 10, 2, 3, 1, 2); }, {1, 2, 3, 20, 30}, 1, 1},
        {"sezione_quattro_dentro", 5, [](Sistema& s) { Sezione(s, 1, 10, 2, 3, 1, 2); }, {1, 5, 7, 9, 30}, 1, 1},
        // A run that reaches the fifth number is judged after the loop.
        {"sezione_corsa_in_sospeso", 5, [](Sistema& s) { Sezione(s, 40, 55, 0, 5, 1, 2); },
         {10, 20, 40, 41, 42}, 1, 1},
        {"sezione_corsa_in_sospeso_ammessa", 5, [](Sistema& s) { Sezione(s, 40, 55, 0, 5, 1, 3); },
         {10, 20, 40, 41, 42}, 0, 0},
        // A run lives inside the section: a successor just outside ends it, uncounted.
        {"sezione_corsa_esce", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 1, 1); }, {9, 10, 11, 30, 40}, 1, 1},
        {"sezione_coppia_esce", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 1, 1); }, {1, 5, 10, 11, 30}, 0, 0},
        {"sezione_corsa_dentro_di_tre", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 1, 3); }, {8, 9, 10, 11, 30}, 0, 0},
        {"sezione_corsa_corta", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 3, 3); }, {9, 10, 20, 30, 40}, 1, 1},
        {"sezione_corsa_corta_esce", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 3, 3); }, {9, 10, 11, 20, 30}, 1, 1},
        {"sezione_corsa_lunga_dentro", 5, [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 3, 3); }, {8, 9, 10, 11, 20}, 0, 0},
        {"sezione_solo_ultimo", 5, [](Sistema& s) { Sezione(s, 50, 55, 1, 1, 1, 1); }, {1, 2, 3, 4, 55}, 0, 0},
        // A single number at the end is a run of one, judged like one in the middle.
        {"sezione_ultimo_solo_corto", 5, [](Sistema& s) { Sezione(s, 50, 55, 1, 1, 2, 2); }, {1, 2, 3, 4, 55}, 1, 1},
        {"sezione_due_fallite", 5,
         [](Sistema& s) { Sezione(s, 1, 10, 0, 5, 1, 5); Sezione(s, 11, 20, 1, 5, 1, 5); Sezione(s, 21, 55, 0, 2, 1, 5); },
         {1, 30, 40, 50, 55}, 2, 2},

        // Kind 6.
        {"somma_bassa", 6, [](Sistema& s) { Somma(s, 16, 100); }, {1, 2, 3, 4, 5}, 1, 0},
        {"somma_nei_limiti", 6, [](Sistema& s) { Somma(s, 15, 15); }, {1, 2, 3, 4, 5}, 0, 0},
        {"somma_alta", 6, [](Sistema& s) { Somma(s, 0, 14); }, {1, 2, 3, 4, 5}, 1, 0},

        // Kind 7: 2 4 6 7 9 has e = 3, re = 3, o = 2, ro = 2.
        {"pari_dispari_passa", 7, [](Sistema& s) { PariDispari(s, {3, 3, 3, 2, 2, 2}); }, {2, 4, 6, 7, 9}, 0, 0},
        {"pari_dispari_corsa_pari", 7, [](Sistema& s) { PariDispari(s, {3, 3, 2, 2, 2, 2}); }, {2, 4, 6, 7, 9}, 1, 0},
        {"pari_dispari_corsa_dispari", 7, [](Sistema& s) { PariDispari(s, {3, 3, 3, 2, 2, 1}); }, {2, 4, 6, 7, 9}, 1, 0},
        {"pari_dispari_conteggio", 7, [](Sistema& s) { PariDispari(s, {0, 2, 5, 0, 5, 5}); }, {2, 4, 6, 7, 9}, 1, 0},

        // Kind 10.
        {"interruzionipd_quattro", 10, [](Sistema& s) { Interruzioni(s.CondInterruzioniPD, {4}, 4); },
         {1, 2, 3, 4, 5}, 0, 0},
        {"interruzionipd_corsa", 10, [](Sistema& s) { Interruzioni(s.CondInterruzioniPD, {4}, 3); },
         {1, 2, 3, 4, 5}, 1, 0},
        {"interruzionipd_due", 10, [](Sistema& s) { Interruzioni(s.CondInterruzioniPD, {2}, 1); },
         {1, 3, 4, 6, 7}, 0, 0},
        {"interruzionipd_due_non_ammesse", 10, [](Sistema& s) { Interruzioni(s.CondInterruzioniPD, {1, 3}, 5); },
         {1, 3, 4, 6, 7}, 1, 0},

        // Kind 12: one failure per failing sequela.
        {"sequela_due_occorrenze", 12, [](Sistema& s) { Sequela(s, "PD", 1, {1}); }, {1, 2, 3, 4, 5}, 1, 1},
        {"sequela_una_occorrenza", 12, [](Sistema& s) { Sequela(s, "PD", 1, {1}); }, {1, 3, 5, 8, 9}, 0, 0},
        {"sequela_passo_N", 12, [](Sistema& s) { Sequela(s, "PD", 0, {1}); }, {2, 3, 4, 5, 6}, 0, 0},
        {"sequela_passo_N_dopo_occorrenza", 12, [](Sistema& s) { Sequela(s, "PP", 0, {2}); }, {2, 4, 6, 7, 9}, 0, 0},
        {"sequela_passo_2", 12, [](Sistema& s) { Sequela(s, "PD", 2, {0}); }, {1, 2, 3, 4, 5}, 0, 0},
        {"sequela_passo_3", 12, [](Sistema& s) { Sequela(s, "DPD", 3, {1}); }, {1, 2, 3, 4, 5}, 0, 0},
        {"sequela_tre_segni", 12, [](Sistema& s) { Sequela(s, "DPD", 1, {1}); }, {1, 2, 3, 4, 5}, 1, 1},
        {"sequela_due_fallite", 12, [](Sistema& s) { Sequela(s, "PP", 1, {1}); Sequela(s, "DD", 1, {1}); Sequela(s, "DDD", 1, {0}); },
         {1, 3, 5, 8, 10}, 2, 2},
        // A step outside 0..3 ends the scan after the first place.
        {"sequela_passo_sconosciuto", 12, [](Sistema& s) { Sequela(s, "DP", 7, {1}); }, {1, 2, 3, 4, 5}, 0, 0},
        {"sequela_passo_sconosciuto_inizio", 12, [](Sistema& s) { Sequela(s, "DP", -1, {0}); }, {2, 1, 3, 4, 5}, 0, 0},

        // Kind 15: the integer part of the mean, compared in single precision.
        {"ritfrq_media_sotto", 15,
         [](Sistema& s) { RitFrq(s, {{1, 3, 0}, {2, 4, 0}, {3, 4, 0}, {4, 5, 0}, {5, 5, 0}}, 4.5f, 100, 0, 90); },
         {1, 2, 3, 4, 5}, 1, 1},
        {"ritfrq_media_intera", 15,
         [](Sistema& s) { RitFrq(s, {{1, 3, 0}, {2, 4, 0}, {3, 4, 0}, {4, 5, 0}, {5, 5, 0}}, 4.0f, 4.0f, 0, 90); },
         {1, 2, 3, 4, 5}, 0, 0},
        {"ritfrq_frequenza", 15,
         [](Sistema& s) { RitFrq(s, {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}, {4, 0, 9}, {5, 0, 9}}, 0, 100, 10, 90); },
         {1, 2, 3, 4, 5}, 1, 2},
        {"ritfrq_frequenza_massima", 15,
         [](Sistema& s) { RitFrq(s, {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}, {4, 0, 9}, {5, 0, 9}}, 0, 100, 0, 8.9f); },
         {1, 2, 3, 4, 5}, 1, 2},
    };
}

}  // namespace

TEST(Condizioni, CasiDeiTest)
{
    for (const Caso& c : Casi()) {
        // Must be new for each row: the helpers for filters, sections and sequele append, so a
        // shared object would carry settings over and shift the expected indexes.
        Sistema s;
        s.inizializza();
        c.imposta(s);
        // Built only after the row's settings are in place, so that it works on those and not on
        // the initial ones.
        const Condizioni cc(s);
        // Slot 0 is unused, as the engine's columns count their numbers from 1.
        int16_t numeri[6] = {0};
        int16_t posti[6] = {0};
        for (int k = 0; k < 5; ++k) {
            numeri[k + 1] = c.numeri[static_cast<size_t>(k)];
            posti[k + 1] = c.posti[static_cast<size_t>(k)];
        }
        const condizioni::Fallimenti f = cc.prova(c.tipo, Colonna(numeri, posti));
        // A non-fatal check that prints the row's name, so one wrong row does not hide the others.
        EXPECT_EQ(f.numero, c.fallimenti) << c.nome;
        EXPECT_EQ(f.dove, c.dove) << c.nome;
    }
}

// Sets several conditions on one Sistema and asks about single items, by index from 1, where the
// table test above looks only at totals and first failures.
TEST(Condizioni, PerVoce)
{
    // The item predicates that a check of a winning column lists one by one.
    Sistema s;
    s.inizializza();
    Fissi(s, {7, 9, 12});
    Posizione(s, 1, {1, 2});
    Posizione(s, 4, {30});
    Sezione(s, 1, 10, 2, 3, 1, 2);
    Sezione(s, 11, 20, 0, 0, 1, 5);
    Sequela(s, "PD", 1, {0});
    RitFrq(s, {{9, 10, 1}}, 1, 100, 0, 90);
    const Condizioni cc(s);
    // Chosen so that each condition has something to decide: of the fixed numbers only 9 is
    // present, 1 and 9 fall in the first section, 15 in the second, and 30 stands at the
    // constrained position 4.
    const int16_t numeri[6] = {0, 1, 9, 15, 30, 31};
    // No places are given; nothing asked below measures distances by place.
    const Colonna col(numeri, nullptr);

    EXPECT_FALSE(cc.fissoPresente(1, col.maschera));
    EXPECT_TRUE(cc.fissoPresente(2, col.maschera));
    EXPECT_FALSE(cc.fissoPresente(3, col.maschera));
    EXPECT_EQ(cc.fissiMancanti(col.maschera), 2);

    EXPECT_TRUE(cc.posizioneValida(1, 1));
    EXPECT_FALSE(cc.posizioneValida(1, 3));
    EXPECT_TRUE(cc.posizioneValida(2, 40));  // not constrained
    // 0, 56 and -3 must be refused before any table lookup: 56 would hit the mark of a constrained
    // position, which is 1, and pass as an allowed number.
    EXPECT_FALSE(cc.posizioneValida(4, 0));
    EXPECT_FALSE(cc.posizioneValida(4, 56));
    EXPECT_FALSE(cc.posizioneValida(4, -3));

    EXPECT_TRUE(cc.sezioneValida(1, col));           // 1 and 9 inside, no run
    EXPECT_FALSE(cc.sezioneValida(2, col));          // 15 lies in 11..20, which allows none
    EXPECT_EQ(cc.occorrenzeSequela(1, col.parita), 1);  // D D D P D: P D at place 4

    // The argument is not compared with the bounds 1..100 as it stands, since 4 lies within them
    // and is still refused. Both results fit a total over five numbers: 10 gives a mean of 2,
    // while 4 gives 0.8, cut to 0 and below the minimum.
    EXPECT_TRUE(cc.mediaRitardoValida(10.0f));
    EXPECT_FALSE(cc.mediaRitardoValida(4.0f));
}
