// Archive statistics: delays, presences and the frequency over the latest draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/archivio.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "support/cartella_temporanea.h"

namespace {

using statistiche::Ambito;
using statistiche::Numeri;

// Checks the shared ranking rule: ConteggiNumeri(k) = ClassificaNumeri(56 - k, 2),
// and ClassificaNumeri lists each number once.
void controllaClassifica(const Sistema& s)
{
    // One slot more than the 55 numbers, so a number is its own index and slot 0 stays unused.
    std::array<int, 56> visti{};
    for (int k = 1; k <= 55; ++k) {
        const int n = s.ClassificaNumeri(k, 2);
        // The range is asserted before the value is used as an index below. A failed ASSERT
        // returns from this helper alone, so the calling test still carries on.
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 55);
        ++visti[static_cast<size_t>(n)];
        // The counts array is the ranking read backwards: k = 1 must match rank 55, and k = 55
        // must match rank 1.
        EXPECT_EQ(s.ConteggiNumeri(k), s.ClassificaNumeri(56 - k, 2));
    }
    // With 55 ranks all inside 1..55, one visit to each number proves that none is missing or
    // repeated.
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(visti[static_cast<size_t>(n)], 1);
}

// Draws run from oldest to newest. They hold 16 distinct numbers: 1, 2, 3 and 4 come up twice,
// twelve others once, and the remaining 39 never. The expected ranks below rest on these counts.
const std::vector<Numeri> Quattro = {{1, 2, 3, 4, 5}, {1, 10, 20, 30, 40}, {2, 11, 21, 31, 41}, {3, 4, 50, 54, 55}};

TEST(Ritardi, UltimeDalPiuRecente)
{
    Sistema s;
    const auto r = statistiche::CalcolaRitardi(s, Quattro, 4, Ambito::Ultime);
    ASSERT_TRUE(r);
    struct Caso {
        int numero, ritardo;
    };
    // A delay is the number of draws since the latest appearance. 1 is in the first two draws, and
    // only the second counts, leaving two draws after it. 6 and 49 never appear, so they get the
    // window length, 4.
    const Caso casi[] = {{3, 0}, {55, 0}, {2, 1}, {41, 1}, {1, 2}, {40, 2}, {5, 3}, {6, 4}, {49, 4}};
    for (const auto& c : casi) {
        EXPECT_EQ(r->valore[static_cast<size_t>(c.numero)], c.ritardo) << c.numero;
        EXPECT_EQ(s.RitardiFrequenze(c.numero, 1), c.ritardo) << c.numero;
    }
    // Most delayed first, ties by ascending number; the newest draw's numbers close the list.
    EXPECT_EQ(s.ClassificaNumeri(1, 2), 6);
    // The newest draw has five numbers with delay 0, which take ranks 51 to 55 in ascending order.
    EXPECT_EQ(s.ClassificaNumeri(51, 2), 3);
    EXPECT_EQ(s.ClassificaNumeri(55, 2), 55);
    EXPECT_TRUE(r->elenco.startsWith(QStringLiteral(" 6, 7, 8, 9,")));
    EXPECT_TRUE(r->elenco.endsWith(QStringLiteral(" 3, 4, 50, 54, 55,")));
    controllaClassifica(s);
}

TEST(Ritardi, PrimeConNUno)
{
    Sistema s;
    const auto r = statistiche::CalcolaRitardi(s, Quattro, 1, Ambito::Prime);
    ASSERT_TRUE(r);
    // The window is the oldest draw alone: its numbers 1 to 5 have delay 0, and all others get the
    // window length, 1.
    for (int n = 1; n <= 55; ++n) EXPECT_EQ(r->valore[static_cast<size_t>(n)], n <= 5 ? 0 : 1) << n;
    EXPECT_TRUE(r->elenco.endsWith(QStringLiteral(" 55, 1, 2, 3, 4, 5,")));
}

TEST(Ritardi, FuoriDallArchivioFallisceSenzaToccareLaColonnaUno)
{
    struct Caso {
        std::vector<Numeri> estrazioni;
        int n;
        Ambito a;
    };
    // Delays need a window of at least one draw that fits in the archive, so 0 and 5 out of 4 both
    // fail.
    const Caso casi[] = {{{}, 0, Ambito::Ultime}, {Quattro, 5, Ambito::Ultime}, {Quattro, 5, Ambito::Prime},
                         {Quattro, 0, Ambito::Prime}};
    for (const auto& c : casi) {
        Sistema s;
        // A marker value in the delay column shows that a refused request writes nothing there.
        s.RitardiFrequenze(6, 1) = 99;
        EXPECT_FALSE(statistiche::CalcolaRitardi(s, c.estrazioni, c.n, c.a));
        EXPECT_EQ(s.RitardiFrequenze(6, 1), 99);
    }
}

TEST(Presenze, ConteggiEClassifica)
{
    Sistema s;
    // Presences go to column 2, so this marker in the delay column has to survive.
    s.RitardiFrequenze(1, 1) = 77;
    const auto r = statistiche::CalcolaPresenze(s, Quattro, 4, Ambito::Ultime, true);
    int totale = 0;
    for (int n = 1; n <= 55; ++n) totale += r.valore[static_cast<size_t>(n)];
    EXPECT_EQ(totale, 20);
    EXPECT_EQ(s.RitardiFrequenze(1, 2), 2);
    EXPECT_EQ(s.RitardiFrequenze(6, 2), 0);
    EXPECT_EQ(s.RitardiFrequenze(1, 1), 77);
    // Least frequent first, ties by ascending number: the four numbers seen twice close it.
    EXPECT_EQ(s.ClassificaNumeri(1, 2), 6);
    // The 39 numbers never drawn and the twelve drawn once fill ranks 1 to 51, so the first number
    // seen twice is at 52.
    EXPECT_EQ(s.ClassificaNumeri(52, 2), 1);
    EXPECT_EQ(s.ClassificaNumeri(55, 2), 4);
    EXPECT_TRUE(r.elenco.endsWith(QStringLiteral(" 1, 2, 3, 4,")));
    controllaClassifica(s);
}

TEST(Presenze, AmbitiENFuoriMisura)
{
    struct Caso {
        int n;
        Ambito a;
        int totale;
        int presenzeDel55;
    };
    // Unlike delays, presences accept any n: 9 is cut down to the 4 draws available, while 0 and
    // -3 count nothing. 55 is only in the newest draw, so its count tells which end the window was
    // taken from.
    const Caso casi[] = {{1, Ambito::Ultime, 5, 1}, {1, Ambito::Prime, 5, 0}, {9, Ambito::Ultime, 20, 1},
                         {0, Ambito::Ultime, 0, 0}, {-3, Ambito::Prime, 0, 0}, {3, Ambito::Prime, 15, 0}};
    for (const auto& c : casi) {
        Sistema s;
        s.RitardiFrequenze(55, 2) = 42;
        const auto r = statistiche::CalcolaPresenze(s, Quattro, c.n, c.a, false);
        int totale = 0;
        for (int n = 1; n <= 55; ++n) totale += r.valore[static_cast<size_t>(n)];
        EXPECT_EQ(totale, c.totale) << c.n;
        EXPECT_EQ(r.valore[55], c.presenzeDel55) << c.n;
        EXPECT_EQ(s.RitardiFrequenze(55, 2), 42);  // not written on request
    }
}

TEST(Presenze, ValoriFuoriIntervalloNonContano)
{
    Sistema s;
    // 0, 56 and -1 fall outside 1..55 and are skipped, while the repeated 7 counts twice, giving a
    // total of 2.
    const std::vector<Numeri> strani = {{0, 7, 56, -1, 7}};
    const auto r = statistiche::CalcolaPresenze(s, strani, 1, Ambito::Ultime, true);
    EXPECT_EQ(r.valore[7], 2);
    int totale = 0;
    for (int n = 1; n <= 55; ++n) totale += r.valore[static_cast<size_t>(n)];
    EXPECT_EQ(totale, 2);
    const auto d = statistiche::CalcolaRitardi(s, strani, 1, Ambito::Ultime);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->valore[7], 0);
    EXPECT_EQ(d->valore[1], 1);
}

class StatisticheArchivio : public TestConArchivio {
protected:
    // Each draw gets the next day of the same month, padded to two digits, so date order matches
    // the order of the vector. More than 31 draws would run past the month's end.
    void riempi(const std::vector<Numeri>& v)
    {
        int giorno = 1;
        for (const auto& d : v)
            aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2024-01-%1").arg(giorno++, 2, 10, QChar(u'0')), d));
    }
};

TEST_F(StatisticheArchivio, CaricamentiNonVisti)
{
    riempi(Quattro);
    Sistema s;
    EXPECT_EQ(statistiche::NumeroEstrazioni(), 4);
    EXPECT_EQ(statistiche::ElaboraRitardiArchivio(s), 4);
    EXPECT_EQ(s.RitardiFrequenze(6, 1), 4);
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 0);
    EXPECT_EQ(statistiche::ElaboraPresenzeArchivio(s), 4);
    EXPECT_EQ(s.RitardiFrequenze(1, 2), 2);
    const auto ultime = statistiche::UltimeEstrazioni(2);
    ASSERT_TRUE(ultime);
    ASSERT_EQ(ultime->size(), 2u);
    // The latest two draws come back oldest first, as in the archive.
    EXPECT_EQ((*ultime)[0], Quattro[2]);
    EXPECT_EQ((*ultime)[1], Quattro[3]);
    EXPECT_EQ(statistiche::UltimeEstrazioni(9)->size(), 4u);
    EXPECT_TRUE(statistiche::UltimeEstrazioni(0)->empty());
}

TEST_F(StatisticheArchivio, FrequenzeUltime)
{
    riempi(Quattro);
    struct Caso {
        int n;
        bool ok;
        int del1;
    };
    // The last two draws do not contain 1, the third from the end adds one, and the oldest adds
    // another. Zero succeeds and clears the count, whereas 5 and -1 are refused and leave the -5
    // marker.
    const Caso casi[] = {{2, true, 0}, {3, true, 1}, {4, true, 2}, {0, true, 0}, {5, false, -5}, {-1, false, -5}};
    for (const auto& c : casi) {
        Sistema s;
        s.RitardiFrequenze(1, 2) = -5;
        std::optional<int32_t> righe;
        EXPECT_EQ(statistiche::FrequenzeUltime(s, c.n, &righe), c.ok) << c.n;
        // The row count is filled in even when the request is refused.
        EXPECT_EQ(righe, 4);
        EXPECT_EQ(s.RitardiFrequenze(1, 2), c.del1) << c.n;
    }
}

TEST_F(StatisticheArchivio, ArchivioVuoto)
{
    Sistema s;
    s.RitardiFrequenze(3, 1) = 8;
    {
        // The script lives only in this block, so a message box shown by the later calls would be
        // reported as unscripted.
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_FALSE(statistiche::ElaboraRitardiArchivio(s));
        ASSERT_EQ(copione.mostrati().size(), 1u);
        EXPECT_EQ(copione.mostrati()[0].titolo, QStringLiteral("ERRORE"));
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    }
    EXPECT_EQ(s.RitardiFrequenze(3, 1), 8);
    s.RitardiFrequenze(3, 2) = 8;
    // An empty archive is a valid result for presences: it returns 0 and overwrites the old column
    // with zeros, where delays give an error and keep theirs.
    EXPECT_EQ(statistiche::ElaboraPresenzeArchivio(s), 0);
    EXPECT_EQ(s.RitardiFrequenze(3, 2), 0);
    std::optional<int32_t> righe;
    // With no rows even n = 0 fails, although it succeeds on a filled archive.
    EXPECT_FALSE(statistiche::FrequenzeUltime(s, 0, &righe));
    EXPECT_EQ(righe, 0);
}

TEST(StatisticheSenzaArchivio, NienteDaLeggere)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    Sistema s;
    // No archive gives no value at all, which differs from the 0 of an empty one.
    EXPECT_FALSE(statistiche::NumeroEstrazioni());
    EXPECT_FALSE(statistiche::TutteLeEstrazioni());
    // Starting from 3 shows that the failed call resets the row count to empty.
    std::optional<int32_t> righe = 3;
    EXPECT_FALSE(statistiche::FrequenzeUltime(s, 1, &righe));
    EXPECT_FALSE(righe);

    // The whole-archive presences report and leave every array as it was.
    s.RitardiFrequenze(3, 2) = 8;
    s.ConteggiNumeri(3) = 9;
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_FALSE(statistiche::ElaboraPresenzeArchivio(s));
    ASSERT_EQ(copione.mostrati().size(), 1u);
    EXPECT_EQ(copione.mostrati()[0].testo, statistiche::MessaggioErroreArchivio);
    EXPECT_EQ(copione.mostrati()[0].titolo, statistiche::TitoloErroreArchivio);
    EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(s.RitardiFrequenze(3, 2), 8);
    EXPECT_EQ(s.ConteggiNumeri(3), 9);
}

}  // namespace
