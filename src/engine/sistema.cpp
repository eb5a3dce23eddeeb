/*
 * Holds the application-wide system and derives its figures: integral column count, columns
 * played, cost and slips. Both the cost and the slip count take the reduced set first, then the
 * merged rows, then the conditioned columns, so filling or emptying a set changes them at the next
 * call. The slip count is stored in the system and goes stale until recomputed, while the cost is
 * worked out afresh each time. Status texts go through a replaceable writer shared by the whole
 * program.
 */
#include "engine/sistema.h"

#include <algorithm>
#include <utility>

#include "engine/combinatoria.h"

Sistema sistema;

void Sistema::inizializza()
{
    *this = Sistema{};
    // Must follow the assignment above, which resets every member to its declared default and
    // would wipe both values.
    TipoRiduzione = "Nessuna";
    SistemaSalvato = true;
}

void Sistema::azzeraCondizioniEditor()
{
    CondColonneFiltroNumeri.ridimensiona(55, 0);
    CondColonneFiltroPunti.ridimensiona(6, 0);
    CondSezioni.ridimensiona(6, 0);
    CondPosizioni.ridimensiona(5, 56);
    CondSequelePD.ridimensiona(4, 0);
    CondSequelePDPresenze.ridimensiona(6, 0);
    CondConsecutivita.ridimensiona(3);
    CondInterruzioni.ridimensiona(6);
    CondSomma.ridimensiona(2);
    CondPariDispari.ridimensiona(6);
    CondDistanza.ridimensiona(3);
    CondInterruzioniPD.ridimensiona(6);
    CondGruppi.ridimensiona(2, 6);
    CondizioneAttiva.fill(false);
}

int64_t CalcolaColonneIntegrali(Sistema& s)
{
    const int64_t n = s.NumeriPronostico.ub() < 0 ? 0 : s.NumeriPronostico.ub();
    // Stored before the early return, so a forecast of fewer than five numbers still updates it.
    s.NumNumeri = static_cast<int16_t>(n);
    if (n < 5) return 0;
    // The product of five consecutive integers is divisible by 120, so the division is exact: n =
    // 7 gives 2520 / 120 = 21.
    return n * (n - 1) * (n - 2) * (n - 3) * (n - 4) / 120;
}

int64_t ColonneDellaRiga(const InsiemeAccorpate& a, int32_t r)
{
    const int16_t* riga = a.colonna(r);
    int k = 0;
    for (int p = 1; p <= 7; ++p)
        if (riga[p] != 0) ++k;
    return comb::binomiale(k, 5);
}

int64_t ColonneDelleAccorpate(const InsiemeAccorpate& a)
{
    int64_t n = 0;
    for (int32_t r = 1; r <= a.colonne(); ++r) n += ColonneDellaRiga(a, r);
    return n;
}

int64_t ColonneGiocate(const Sistema& s)
{
    if (s.ColonneRidotte.colonne() > 0) return s.ColonneRidotte.colonne();
    // Merged rows are expanded here but not in CalcolaNumeroSchede: three rows of six numbers cost
    // 18 columns yet fill one slip.
    if (s.ColonneAccorpate.colonne() > 0) return ColonneDelleAccorpate(s.ColonneAccorpate);
    return std::max(0, s.NumCondizionate);
}

Currency CostoSistema(const Sistema& s, Currency prezzo) { return prezzo * ColonneGiocate(s); }

Currency CostoSistema(const Sistema& s) { return CostoSistema(s, s.CostoColonna); }

// The whole development at the largest price fits; one ten-thousandth more would not.
static_assert(ColonneSviluppoCompleto == comb::binomiale(55, 5));
static_assert(PrezzoMassimo.per(ColonneSviluppoCompleto).has_value());
static_assert(!Currency::daDecimillesimi(PrezzoMassimo.decimillesimi() + 1).per(ColonneSviluppoCompleto).has_value());

std::optional<Currency> CostoSistemaEntro(const Sistema& s, Currency prezzo) { return prezzo.per(ColonneGiocate(s)); }

void CalcolaNumeroSchede(Sistema& s)
{
    // Cleared first so that a system without columns leaves 0, not the former count.
    s.NumeroSchede = 0;
    int32_t r = 0;
    if (s.ColonneRidotte.colonne() > 0)
        r = s.ColonneRidotte.colonne();
    else if (s.ColonneAccorpate.colonne() > 0)
        r = s.ColonneAccorpate.colonne();
    else if (s.NumCondizionate > 0)
        r = s.ColonneCondizionate.colonne();
    else
        return;
    // Rounds up: 10 columns give 2 slips, 11 give 3.
    s.NumeroSchede = (r + 4) / 5;
}

DefaultPronostico ImpostaCondizioniPronosticoEngine(Sistema& s)
{
    DefaultPronostico d;
    const int n = s.NumeriPronostico.ub() < 0 ? 0 : s.NumeriPronostico.ub();
    const int k = n >= 5 ? 5 : n;
    for (int i = 1; i <= k; ++i) {
        // Relies on the forecast being ascending: with n = 7 the minimum adds places 1..5 and the
        // maximum places 7 down to 3.
        d.sommaMinima += s.NumeriPronostico(i);
        d.sommaMassima += s.NumeriPronostico(n + 1 - i);
    }
    for (int i = 1; i <= n; ++i) d.candidati.push_back(s.NumeriPronostico(i));
    s.CondNumeriFissi.ridimensiona(0);
    return d;
}

const std::array<VoceMenuCondizione, 14>& TabellaMenuCondizioni()
{
    static const std::array<VoceMenuCondizione, 14> t{{
        {1, "MnuNumeriFissi", "Numeri Fissi"},
        {2, "MnuConsecutivita", "Consecutività"},
        {3, "MnuInterruzioni", "Interruzioni"},
        {4, "MnuColonneFiltro", "Colonne Filtro"},
        {5, "MnuSezioni", "Sezioni"},
        {6, "MnuSomma", "Somma"},
        {7, "MnuPariDispari", "Pari e Dispari"},
        {8, "MnuDistanza", "Distanza"},
        {9, "MnuGruppi", "Gruppi"},
        {10, "MnuInterruzioniPD", "InterruzioniPD"},
        {11, "MnuPosizioneNumeri", "PosizioniNumeri"},
        {12, "MnuSequelePD", "SequelePD"},
        {13, "MnuPuntiSuSestine", "Punti su Sestine"},
        {14, "MnuRecupero", "Recupero"},
    }};
    return t;
}

namespace {
std::function<void(int, const std::string&)>& scrittorePannelli()
{
    // Built on first call, so it is usable even during static initialisation.
    static std::function<void(int, const std::string&)> f;
    return f;
}
}  // namespace

void ImpostaScrittorePannelli(std::function<void(int, const std::string&)> f)
{
    scrittorePannelli() = std::move(f);
}

void ScriviPannello(int pannello, const std::string& testo)
{
    // Calling an empty std::function would throw, hence the test.
    if (scrittorePannelli()) scrittorePannelli()(pannello, testo);
}
