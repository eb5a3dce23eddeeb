// The system in memory: the forecast, the three column sets, the counters and
// flags of the jobs, the price of one column, the condition settings, the archive
// statistics and the description of the reduction. One application-wide object,
// `sistema`, holds them under their own names; engine jobs take it by reference
// so that tests and benchmarks can use their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/currency.h"
#include "engine/tabelle.h"

struct Sistema {
    // --- forecast and columns -------------------------------------------------
    // The forecast: the N chosen numbers ascending at 1..N; ub() == N; (0 To 0) = none.
    Tabella1D<int16_t> NumeriPronostico{0};
    // Loop positions of the five (six) numbers of the column being generated.
    int32_t IndiceSviluppo1 = 0, IndiceSviluppo2 = 0, IndiceSviluppo3 = 0, IndiceSviluppo4 = 0,
            IndiceSviluppo5 = 0;
    int16_t IndiceSviluppo6 = 0;
    // The column under test, numbers at 1..5 (scratch up to 6).
    std::array<int16_t, 8> ColonnaCorrente{};
    // Columns 1..NumCondizionate of ColonneCondizionate are valid.
    int32_t NumCondizionate = 0;
    InsiemeColonne ColonneCondizionate;
    // Reduced columns: their count is ColonneRidotte.colonne().
    InsiemeColonne ColonneRidotte;
    // Merged rows, positions 1..7 (0 = empty): their count is ColonneAccorpate.colonne().
    InsiemeAccorpate ColonneAccorpate;

    // --- job state --------------------------------------------------------------
    int32_t NumEsaminate = 0;
    int16_t NumNumeri = 0;
    bool Interrompi = false;
    bool Garanzia100 = false;
    int16_t FinestraCompressione = 0;
    Currency CostoColonna;

    // --- condition settings (kinds 1..15) ---------------------------------------
    // Fixed numbers, 1..k (k <= 5); (0 To 0) = none.
    Tabella1D<int16_t> CondNumeriFissi{0};
    // (n, s): number n belongs to filter column s (0 To 55, 0 To f).
    Tabella2D<bool> CondColonneFiltroNumeri{55, 0};
    // (h + 1, s): a column may share exactly h numbers with filter column s (0 To 6, 0 To f).
    Tabella2D<bool> CondColonneFiltroPunti{6, 0};
    // Per section s (0 To 6, 0 To s): from, to, min, max, c.min - 1, c.max - 1.
    Tabella2D<int16_t> CondSezioni{6, 0};
    // (p, n): number n may stand at position p; (p, 56) = 1: position p constrained.
    Tabella2D<int16_t> CondPosizioni{5, 56};
    // Per sequela q (0 To 4, 0 To q): signs 1..3 (1 = P, 2 = D, 0 = none), (4) step 0..3.
    Tabella2D<int16_t> CondSequelePD{4, 0};
    // (c + 1, q): sequela q may occur c times (0 To 6, 0 To q).
    Tabella2D<bool> CondSequelePDPresenze{6, 0};
    // (1) min, (2) max consecutive pairs (shown - 1); (3) 0 = Gruppo, 1 = Totale.
    Tabella1D<int16_t> CondConsecutivita{3};
    // (c + 1) box of c interruptions, c = 0..4; (6) longest run 1..5.
    Tabella1D<int16_t> CondInterruzioni{6};
    // (1) min, (2) max sum.
    Tabella1D<int16_t> CondSomma{2};
    // (1) min even, (2) max even, (3) longest even run, (4) min odd, (5) max odd, (6) longest odd run.
    Tabella1D<int16_t> CondPariDispari{6};
    // (1) shown min + 1, (2) shown max + 1, (3) 0 = Unità, 1 = Segni.
    Tabella1D<int16_t> CondDistanza{3};
    // (c + 1) box of c parity changes, c = 0..4; (6) longest run 1..5.
    Tabella1D<int16_t> CondInterruzioniPD{6};
    // (1, g + 1): g groups of even length allowed; (2, g + 1): g groups of odd length.
    Tabella2D<bool> CondGruppi{2, 6};
    // (n, k): number n is in the k-th archive draw (0 To 55, 0 To d).
    Tabella2D<bool> CondPuntiColonne{0, 0};
    // Most numbers a column may share with each of those draws (0..6).
    int16_t CondPuntiMassimi = 0;

    // --- state flags ---------------------------------------------------------------
    bool PercentualiCalcolate = false;
    bool SviluppoNonAggiornato = false;
    bool SistemaSalvato = false;
    int16_t EstrazioneIniziale = 0, EstrazioneFinale = 0;
    int32_t NumeroSchede = 0;
    // Active flags of the fifteen kinds, indexed 1..15 (14 = Recupero, 15 = Rit/Frq).
    std::array<bool, 16> CondizioneAttiva{};
    // Failed conditions tolerated by Recupero (0..6).
    int16_t ErrateAmmesse = 0;
    std::string TipoRiduzione;
    // (1,1)/(1,2) min/max mean delay, (2,1)/(2,2) min/max mean frequency.
    Tabella2D<float> CondRitFrq{2, 2};

    // --- archive statistics -----------------------------------------------------------
    // (n, 1) delay, (n, 2) frequency of number n over the range last computed.
    Tabella2D<int16_t> RitardiFrequenze{55, 2};
    // (k, 2): the number at rank k of the last statistics run.
    Tabella2D<int16_t> ClassificaNumeri{55, 2};
    // Per-number counter of the last statistics run.
    Tabella1D<int16_t> ConteggiNumeri{55};

    // --- subset-key hash set of the accurate orthogonal reduction -------------------
    std::vector<int64_t> TabellaChiavi;
    int32_t MascheraChiavi = 0, NumeroChiavi = 0, SogliaEspansione = 0;

    // Puts the empty system of program start (before the price is read from the archive).
    void inizializza();
    // Re-creates the thirteen tables re-sized by the conditions editor's load, all zero,
    // and clears every active flag. CondNumeriFissi, CondPuntiColonne, CondPuntiMassimi,
    // CondRitFrq and ErrateAmmesse stay as they are.
    void azzeraCondizioniEditor();
};

// The application-wide system in memory.
extern Sistema sistema;

// --- shared routines ------------------------------------------------------------------

// C(N,5) for the forecast's N (0 when N < 5); also stores N in NumNumeri.
int64_t CalcolaColonneIntegrali(Sistema& s = sistema);
// Sets NumeroSchede: the columns of the system (reduced, else merged, else conditioned)
// divided by five, rounded up.
void CalcolaNumeroSchede(Sistema& s = sistema);
// The columns a merged row stands for: C(k,5) for the k numbers at its positions 1..7
// that are not 0 (a row of five numbers is one column, a row of six stands for six).
int64_t ColonneDellaRiga(const InsiemeAccorpate& a, int32_t r);
// The columns the merged rows stand for together (0 without merged rows).
int64_t ColonneDelleAccorpate(const InsiemeAccorpate& a);
// The columns the system plays, the one count behind every money figure of the
// program (status bar, reports, shares, spoglio): the reduced columns when there are
// any, else the columns the merged rows stand for when there are merged rows, else the
// conditioned ones. The merged rows stand for the conditioned columns, each column in
// exactly one row (the commands that touch either set keep it so), so a merged system
// costs what it cost before the merge.
int64_t ColonneGiocate(const Sistema& s);
// The cost of the system: `prezzo` (the price of one column, CostoColonna by default)
// times ColonneGiocate. Throws std::overflow_error when it does not fit the currency.
Currency CostoSistema(const Sistema& s, Currency prezzo);
Currency CostoSistema(const Sistema& s);
// The same cost, nullopt when it does not fit the currency (no exception).
std::optional<Currency> CostoSistemaEntro(const Sistema& s, Currency prezzo);

// The columns of the whole development of the 55 numbers, C(55,5): the largest system
// the program makes, so the largest count a price of a column has to pay for.
inline constexpr int64_t ColonneSviluppoCompleto = 3478761;
// The prices of one column: 0..PrezzoMassimo (265.133.823,1299 euro), the largest whose
// cost for ColonneSviluppoCompleto columns fits the currency; a price below zero is no
// price. A price is checked against them where it enters (typed, or read from the
// archive), so that no system the program makes costs more than the currency holds, nor
// a spending below zero.
inline constexpr Currency PrezzoMassimo =
    Currency::daDecimillesimi(std::numeric_limits<int64_t>::max() / ColonneSviluppoCompleto);
constexpr bool PrezzoAmmesso(Currency prezzo) { return prezzo >= Currency() && prezzo <= PrezzoMassimo; }

// The forecast-dependent defaults of the conditions editor: the sum of the k smallest
// and of the k largest forecast numbers (k = min(5, N)); the candidates for the fixed
// numbers are the forecast itself. Empties CondNumeriFissi.
struct DefaultPronostico {
    int sommaMinima = 0;
    int sommaMassima = 0;
    std::vector<int16_t> candidati;  // the forecast's numbers, in order
};
DefaultPronostico ImpostaCondizioniPronosticoEngine(Sistema& s = sistema);

// The condition menu: flag k -> menu item name and caption, k = 1..14.
struct VoceMenuCondizione {
    int flag;
    const char* nome;
    const char* caption;
};
const std::array<VoceMenuCondizione, 14>& TabellaMenuCondizioni();

// --- progress and results of engine jobs --------------------------------------------

// What an engine job tells its caller while it runs. Every report answers whether to go
// on; `false` stops the job at that point.
class Progresso {
public:
    virtual ~Progresso() = default;
    // The bar's maximum (jobs that re-range the bar call it again).
    virtual void massimo(int64_t /*max*/) {}
    // The bar's value alone: no counters and no answer (a job that restarts the bar).
    virtual void valore(int64_t /*v*/) {}
    // A phase text ("Calcolo in corso...(fase 1 di 3)").
    virtual void fase(const std::string& /*testo*/) {}
    // Bar value and the two counters (examined, accepted); true = go on.
    virtual bool avanza(int64_t valore, int64_t esaminate, int64_t accettate) = 0;
};

// A progress that never stops the job and shows nothing.
class ProgressoMuto : public Progresso {
public:
    bool avanza(int64_t, int64_t, int64_t) override { return true; }
};

enum class Esito { Completato, Interrotto, Fallito, MemoriaEsaurita };

struct Risultato {
    Esito esito = Esito::Completato;
    std::string descrizione;  // for Fallito
    bool ok() const { return esito == Esito::Completato; }
    static Risultato completato() { return {}; }
    static Risultato interrotto() { return {Esito::Interrotto, {}}; }
    static Risultato fallito(std::string d) { return {Esito::Fallito, std::move(d)}; }
    static Risultato memoriaEsaurita() { return {Esito::MemoriaEsaurita, "Memoria esaurita."}; }
};

// Provisional status-panel texts that engine jobs write (panel 1..4). The main window
// installs the target; without one the texts go nowhere.
void ImpostaScrittorePannelli(std::function<void(int, const std::string&)> f);
void ScriviPannello(int pannello, const std::string& testo);
