// The winning-column check at its heaviest: every testing kind active (Punti su colonne
// over 1,000 stored draws, Rit/Frq recomputed from a 20,000-draw archive), the whole
// check per iteration. Target: 40 ms per check (the archive read once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "common/archivio.h"
#include "common/ui.h"
#include "conditions/errori_sistema.h"
#include "engine/sistema.h"

namespace {

// The archive rows that the Rit/Frq kinds are recomputed from, so this size weighs on every timed
// check.
constexpr int Estrazioni = 20000;
constexpr int DisegnateInCondizione = 1000;

// Draws five different numbers in 1..55 as bits of a 64-bit mask. `x` is taken by reference, so
// each call carries on the sequence and a given seed gives the same draws in every run.
std::array<int16_t, 5> estrazione(uint32_t& x)
{
    uint64_t m = 0;
    // A repeated number sets a bit that is already there and the count stays put, so the loop just
    // draws again. One step adds at most one bit, so it stops at exactly five and `d` below cannot
    // overflow.
    while (__builtin_popcountll(m) < 5) {
        x = x * 1664525u + 1013904223u;
        m |= uint64_t{1} << (1 + (x >> 8) % 55);
    }
    std::array<int16_t, 5> d{};
    int k = 0;
    // Scanning the bits upwards gives the numbers in ascending order, whatever order they were
    // drawn in.
    for (int b = 1; b <= 55; ++b)
        if (m >> b & 1) d[static_cast<size_t>(k++)] = static_cast<int16_t>(b);
    return d;
}

void riempiArchivio()
{
    uint32_t x = 2024;
    inTransazione([&] {
        for (int i = 0; i < Estrazioni; ++i) aggiungiEstrazione(Estrazione::nuova("2020-01-01", estrazione(x)));
    });
}

// Every kind active with settings of a typical system.
void impostaSistema(Sistema& s)
{
    s.inizializza();
    s.NumeriPronostico.ridimensiona(20);
    // The even numbers 2..40. Of the column checked in Controllo, 4, 10 and 36 are in this
    // forecast, 23 and 51 are not.
    for (int i = 1; i <= 20; ++i) s.NumeriPronostico(i) = static_cast<int16_t>(2 * i);
    CalcolaColonneIntegrali(s);
    for (int k = 1; k <= 15; ++k) s.CondizioneAttiva[static_cast<size_t>(k)] = true;
    s.ErrateAmmesse = 2;
    s.CondNumeriFissi.ridimensiona(2);
    s.CondNumeriFissi(1) = 4;
    s.CondNumeriFissi(2) = 10;
    s.CondDistanza(1) = 1;
    s.CondDistanza(2) = 20;
    s.CondConsecutivita(2) = 2;
    for (int i = 1; i <= 6; ++i) s.CondInterruzioni(i) = s.CondInterruzioniPD(i) = 1;
    for (int i = 1; i <= 6; ++i) s.CondGruppi(1, i) = s.CondGruppi(2, i) = true;
    for (int p = 1; p <= 5; ++p) {
        s.CondPosizioni(p, 56) = 1;
        for (int n = 1; n <= 55; ++n) s.CondPosizioni(p, n) = 1;
    }
    s.CondColonneFiltroNumeri.ridimensiona(55, 10);
    s.CondColonneFiltroPunti.ridimensiona(6, 10);
    for (int f = 1; f <= 10; ++f) {
        // Filter f takes the numbers with the same last digit: filter 1 gets 1, 11, 21, 31, 41, 51
        // and filter 10 gets 10, 20, 30, 40, 50. Each number from 1 to 55 falls in exactly one
        // filter.
        for (int n = f; n <= 55; n += 10) s.CondColonneFiltroNumeri(n, f) = true;
        for (int h = 1; h <= 3; ++h) s.CondColonneFiltroPunti(h, f) = true;
    }
    // A seed of its own, so these columns do not depend on how many draws the archive took.
    uint32_t x = 7;
    s.CondPuntiColonne.ridimensiona(55, DisegnateInCondizione);
    for (int d = 1; d <= DisegnateInCondizione; ++d)
        for (int16_t n : estrazione(x)) s.CondPuntiColonne(n, d) = true;
    s.CondPuntiMassimi = 2;
    s.CondSezioni.ridimensiona(6, 5);
    for (int z = 1; z <= 5; ++z) {
        // Five adjoining sections of 11 numbers: 1..11, 12..22, up to 45..55.
        s.CondSezioni(1, z) = static_cast<int16_t>(11 * (z - 1) + 1);
        s.CondSezioni(2, z) = static_cast<int16_t>(11 * z);
        s.CondSezioni(4, z) = 3;
        s.CondSezioni(6, z) = 2;
    }
    s.CondSomma(1) = 60;
    s.CondSomma(2) = 220;
    s.CondPariDispari(2) = 5;
    s.CondPariDispari(3) = 5;
    s.CondPariDispari(5) = 5;
    s.CondPariDispari(6) = 5;
    s.CondSequelePD.ridimensiona(4, 3);
    s.CondSequelePDPresenze.ridimensiona(6, 3);
    for (int q = 1; q <= 3; ++q) {
        s.CondSequelePD(1, q) = static_cast<int16_t>(1 + q % 2);
        s.CondSequelePD(2, q) = 1;
        s.CondSequelePD(4, q) = static_cast<int16_t>(q);
        for (int c = 1; c <= 3; ++c) s.CondSequelePDPresenze(c, q) = true;
    }
}

void Controllo(benchmark::State& stato)
{
    // The set-up stays outside the loop and is not timed; the initial Rit/Frq texts are built
    // inside it and are.
    Sistema s;
    impostaSistema(s);
    const std::array<int16_t, 5> vincente{4, 10, 23, 36, 51};
    int righe = 0;
    for (auto _ : stato) {
        const ErroriSistema e = ControllaColonnaVincente(s, vincente, TestiRitFrqIniziali());
        righe = static_cast<int>(e.condizioni.size());
        benchmark::DoNotOptimize(righe);
    }
    stato.counters["righe"] = righe;
}

}  // namespace

BENCHMARK(Controllo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // The folder must be set before the archive path is asked for below, so that the benchmark
    // works on a temporary archive.
    qputenv("QUORVANTEL_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ui::test::attivaModalitaTest([](const QString& problema) { std::fprintf(stderr, "%s\n", qPrintable(problema)); });
    creaArchivio(percorsoArchivio());
    apriArchivio();
    riempiArchivio();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    chiudiArchivio();
    return 0;
}
