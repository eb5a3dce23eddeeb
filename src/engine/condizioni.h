// The condition tests: what each of the fourteen testing kinds checks on one column.
//
// `Condizioni` is a snapshot of the condition settings of a system, taken once before a
// run of tests (a development, a check of a winning column): the tables are turned into
// bit masks (bit n = number n) and small flag sets, so that each test is a handful of
// mask operations. Every kind's test is offered item by item (one fixed number, one
// position, one pair, one filter column, one draw, one section, one sequela, each of
// the two means of Rit/Frq) and as the whole test the development's filter runs
// (`prova`), which reports its failures and where the first one is.
//
// The tests accept any 16-bit numbers, also unsorted, repeated or outside 1..55 (a typed
// winning column may hold a 0 for an empty box): a number outside 1..55 belongs to no
// fixed number, filter column, stored draw or allowed set of a position and has no delay
// or frequency; sums, parities and consecutive pairs use the numbers as they are.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/sistema.h"

namespace condizioni {

// The order in which the development's filter runs the active kinds (14 has no test).
inline constexpr std::array<int, 14> OrdineTest{1, 11, 8, 2, 3, 9, 4, 13, 5, 6, 7, 10, 12, 15};

// Bit of number n in a column mask: none for numbers outside 1..55.
constexpr uint64_t bitNumero(int n)
{
    return (n >= 1 && n <= 55) ? (uint64_t{1} << n) : 0;
}

// Parity pattern of the numbers c[1..5]: bit k - 1 set when c_k is odd ("D").
inline unsigned schemaParita(const int16_t* c)
{
    unsigned r = 0;
    for (int k = 1; k <= 5; ++k) r |= static_cast<unsigned>(c[k] & 1) << (k - 1);
    return r;
}

// Consecutive pairs of c[1..5]: bit k - 1 set when c_{k+1} = c_k + 1.
inline unsigned schemaConsecutivi(const int16_t* c)
{
    unsigned r = 0;
    for (int k = 1; k <= 4; ++k) r |= static_cast<unsigned>(c[k + 1] == c[k] + 1) << (k - 1);
    return r;
}

// One column under test.
struct Colonna {
    std::array<int16_t, 6> c{};  // the numbers at 1..5
    std::array<int16_t, 6> p{};  // their places in the forecast at 1..5 (for "Segni")
    uint64_t maschera = 0;       // the numbers of 1..55 it holds
    unsigned parita = 0;         // schemaParita
    unsigned consecutivi = 0;    // schemaConsecutivi
    bool distinti = false;       // five distinct numbers of 1..55

    Colonna() = default;
    // numeri[1..5] and, when given, posti[1..5] (element 0 of both is not read).
    Colonna(const int16_t* numeri, const int16_t* posti);
};

// The outcome of one kind's test: how many failures it reports, and the item of the
// first one (the fixed number's index, the position, the first number of the pair, the
// filter column, the draw, the section, the sequela; 1 = delay, 2 = frequency for
// Rit/Frq; 0 when there is no failure or the kind has no items).
struct Fallimenti {
    int numero = 0;
    int dove = 0;
};

class Condizioni {
public:
    explicit Condizioni(const Sistema& s);

    bool attiva(int tipo) const { return tipo >= 1 && tipo <= 15 && attiva_[tipo]; }
    bool nessunaAttiva() const;
    // The failures a column may have and still pass: ErrateAmmesse while Recupero is
    // active, otherwise 0.
    int tolleranza() const { return tolleranza_; }

    // Kind 1, Numeri Fissi: the fixed numbers 1..numeriFissi().
    int numeriFissi() const { return static_cast<int>(fissi_.size()); }
    int numeroFisso(int k) const { return fissi_[static_cast<size_t>(k - 1)]; }
    bool fissoPresente(int k, uint64_t maschera) const
    {
        return (bitFissi_[static_cast<size_t>(k - 1)] & maschera) != 0;
    }
    // How many fixed numbers the column lacks.
    int fissiMancanti(uint64_t maschera) const
    {
        if (fissiSemplici_) return std::popcount(mascheraFissi_ & ~maschera);
        int n = 0;
        for (uint64_t b : bitFissi_) n += (b & maschera) == 0;
        return n;
    }

    // Kind 11, Posizione numeri: position p (1..5) may hold `numero`.
    bool posizioneValida(int p, int numero) const
    {
        return !vincolata_[p] || (consentiti_[p] & bitNumero(numero)) != 0;
    }

    // Kind 8, Distanza: true for "Segni" (places in the forecast), false for "Unità".
    bool distanzaSegni() const { return segni_; }
    // A distance d passes the stored bounds (shown bounds plus 1).
    bool distanzaValida(int d) const { return d >= distanzaMin_ && d <= distanzaMax_; }
    // Pair (k, k + 1), k = 1..4.
    bool coppiaValida(int k, const Colonna& col) const
    {
        const int d = segni_ ? col.p[k + 1] - col.p[k] : col.c[k + 1] - col.c[k];
        return distanzaValida(d);
    }

    // Kinds 2 and 3 depend only on the consecutive pairs, 7, 9 and 10 only on the parities.
    bool consecutivitaValida(unsigned consecutivi) const;
    bool interruzioniValide(unsigned consecutivi) const;
    bool gruppiValidi(unsigned parita) const;
    bool pariDispariValidi(unsigned parita) const;
    bool interruzioniPDValide(unsigned parita) const;

    // Kind 4, Colonne Filtro: filter columns 1..colonneFiltro().
    int colonneFiltro() const { return static_cast<int>(filtri_.size()); }
    uint64_t numeriFiltro(int s) const { return filtri_[static_cast<size_t>(s - 1)].numeri; }
    // Filter column s allows a column that shares `punti` numbers with it.
    bool puntiFiltroValidi(int s, int punti) const
    {
        return punti >= 0 && punti <= 5 && (filtri_[static_cast<size_t>(s - 1)].punti >> punti & 1u);
    }
    bool colonnaFiltroValida(int s, const Colonna& col) const
    {
        return puntiFiltroValidi(s, conta(numeriFiltro(s), col));
    }

    // Kind 13, Punti su colonne: stored draws 1..estrazioni().
    int estrazioni() const { return static_cast<int>(estrazioni_.size()); }
    uint64_t numeriEstrazione(int d) const { return estrazioni_[static_cast<size_t>(d - 1)]; }
    int puntiMassimi() const { return puntiMassimi_; }
    bool estrazioneValida(int d, const Colonna& col) const
    {
        return conta(numeriEstrazione(d), col) <= puntiMassimi_;
    }

    // Kind 5, Sezioni: sections 1..sezioni().
    int sezioni() const { return static_cast<int>(sezioni_.size()); }
    // Bit k - 1 set when c_k lies in section s.
    unsigned schemaSezione(int s, const Colonna& col) const;
    bool dentroSezione(int s, int numero) const
    {
        const Sezione& z = sezioni_[static_cast<size_t>(s - 1)];
        return numero >= z.da && numero <= z.a;
    }
    // Section s given which numbers lie in it and which pairs are consecutive. A pair
    // counts for a run only when both its numbers lie in the section; a run of
    // consecutive numbers inside (a single number is a run of no pair) is judged where
    // it ends: at a number inside followed by one that is not its successor or lies
    // outside, or at the fifth number when that lies inside.
    bool sezioneValida(int s, unsigned dentro, unsigned consecutivi) const;
    bool sezioneValida(int s, const Colonna& col) const
    {
        return sezioneValida(s, schemaSezione(s, col), col.consecutivi);
    }

    // Kind 6, Somma.
    bool sommaValida(int somma) const { return somma >= sommaMin_ && somma <= sommaMax_; }

    // Kind 12, SequelePD: sequelae 1..sequele().
    int sequele() const { return static_cast<int>(sequele_.size()); }
    int occorrenzeSequela(int q, unsigned parita) const;
    bool sequelaValida(int q, unsigned parita) const;

    // Kind 15, Rit/Frq: the delay and the frequency of a number (0 outside 1..55), and
    // the two means judged from the sums over the five numbers.
    int ritardo(int n) const { return (n >= 1 && n <= 55) ? ritardi_[static_cast<size_t>(n)] : 0; }
    int frequenza(int n) const { return (n >= 1 && n <= 55) ? frequenze_[static_cast<size_t>(n)] : 0; }
    bool mediaRitardoValida(float sommaRitardi) const;
    bool mediaFrequenzaValida(float sommaFrequenze) const;

    // The whole test of one kind, as the development's filter runs it.
    Fallimenti prova(int tipo, const Colonna& col) const;

    // Numbers of the column that lie in `insieme`, counted by position.
    static int conta(uint64_t insieme, const Colonna& col)
    {
        if (col.distinti) return std::popcount(insieme & col.maschera);
        int n = 0;
        for (int k = 1; k <= 5; ++k) n += (bitNumero(col.c[k]) & insieme) != 0;
        return n;
    }

private:
    struct Filtro {
        uint64_t numeri = 0;
        unsigned punti = 0;  // bit h: h shared numbers allowed (h = 0..5)
    };
    struct Sezione {
        int da = 0, a = 0, min = 0, max = 0, cmin = 0, cmax = 0;
    };
    struct Sequela {
        int s1 = 0, s2 = 0, s3 = 0, passo = 0;
        unsigned presenze = 0;  // bit c: c occurrences allowed (c = 0..5)
    };

    std::array<bool, 16> attiva_{};
    int tolleranza_ = 0;

    std::vector<int> fissi_;
    std::vector<uint64_t> bitFissi_;
    uint64_t mascheraFissi_ = 0;
    bool fissiSemplici_ = true;  // distinct numbers of 1..55: a popcount counts them

    std::array<bool, 6> vincolata_{};
    std::array<uint64_t, 6> consentiti_{};

    bool segni_ = false;
    int distanzaMin_ = 0, distanzaMax_ = 0;

    int consMin_ = 0, consMax_ = 0;
    bool consGruppo_ = true;
    std::array<int, 7> interruzioni_{};
    std::array<int, 7> interruzioniPD_{};
    std::array<bool, 7> gruppiPari_{}, gruppiDispari_{};
    std::array<int, 7> pariDispari_{};

    std::vector<Filtro> filtri_;
    std::vector<uint64_t> estrazioni_;
    int puntiMassimi_ = 0;
    std::vector<Sezione> sezioni_;
    int sommaMin_ = 0, sommaMax_ = 0;
    std::vector<Sequela> sequele_;

    std::array<int, 56> ritardi_{}, frequenze_{};
    float ritardoMin_ = 0, ritardoMax_ = 0, frequenzaMin_ = 0, frequenzaMax_ = 0;
};

}  // namespace condizioni
