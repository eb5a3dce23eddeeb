// The system file at its largest: the integral development of 55 numbers
// (3,478,761 conditioned columns, 17,393,805 lines, about 60 MB), written and read
// back, in memory and through the disk. Targets: under 1 s each way.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

#include "mainwindow/filesistema.h"

using namespace filesistema;

namespace {

// Built at the first call and kept until the process ends, so the benchmarks share one value; one
// that changes it must work on a copy, as BM_CostruisciEApplica does.
FileSistema& valore55()
{
    static FileSistema v = [] {
        Sistema s;
        s.inizializza();
        // The number of ways to take 5 numbers out of 55: 55 x 54 x 53 x 52 x 51 / 120 =
        // 3,478,761. Reserving them all spares the loops repeated reallocations.
        s.ColonneCondizionate.riservaColonne(3478761);
        int16_t c[5];
        // Each number starts just above the one before, and the limits 51 to 55 leave room for
        // those that follow, so every combination appears once, from 1 2 3 4 5 to 51 52 53 54 55.
        for (c[0] = 1; c[0] <= 51; ++c[0])
            for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 52; ++c[1])
                for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 53; ++c[2])
                    for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 54; ++c[3])
                        for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 55; ++c[4]) s.ColonneCondizionate.aggiungi(c, 5);
        // The count is a field of its own beside the container, so it is set from it once the
        // loops have ended.
        s.NumCondizionate = s.ColonneCondizionate.colonne();
        std::array<uint8_t, 55> box;
        box.fill(1);
        StatoForm3 f3;
        f3.List1Selected.assign(55, false);
        return CostruisciFileSistema(s, box,
                                     {QStringLiteral("Condizionate:  3.478.761"), QStringLiteral("Ridotte:  0"),
                                      QString::fromUtf8("Costo Sistema (€):  3.478.761,00")},
                                     f3, {});
    }();
    return v;
}

const QByteArray& byte55()
{
    // Serialised once, at the first call, so that parsing is measured without the cost of writing.
    static QByteArray b = [] {
        QByteArray r;
        ScriviFileSistema(valore55(), r);
        return r;
    }();
    return b;
}

void contatori(benchmark::State& stato)
{
    // One line for each number of a column, 3,478,761 x 5 = 17,393,805, plus the other 403 lines.
    stato.counters["righe"] = 17393805 + 403;
    // Decimal megabytes. The callers come here after their timed loop, so a first call of byte55()
    // does not weigh on their time.
    stato.counters["MB"] = static_cast<double>(byte55().size()) / 1e6;
}

void BM_ScriviInMemoria(benchmark::State& stato)
{
    const FileSistema& v = valore55();
    // Declared outside the loop: from the second iteration on, the writer receives the buffer it
    // filled the time before, not an empty one.
    QByteArray b;
    for (auto _ : stato) {
        if (!ScriviFileSistema(v, b).ok()) stato.SkipWithError("scrittura fallita");
        benchmark::DoNotOptimize(b.data());
    }
    contatori(stato);
}

void BM_AnalizzaInMemoria(benchmark::State& stato)
{
    const QByteArray& b = byte55();
    for (auto _ : stato) {
        EsitoLettura r = AnalizzaFileSistema(b);
        // The column count is checked besides ok, so a reading that succeeds but comes back short
        // is reported as an error. r is destroyed at the end of each iteration, so releasing its
        // memory is part of the time.
        if (!r.ok || r.valore.ColonneCondizionate.colonne() != 3478761) stato.SkipWithError("lettura fallita");
        benchmark::DoNotOptimize(r.valore.ColonneCondizionate.dati().data());
    }
    contatori(stato);
}

void BM_SalvaSuDisco(benchmark::State& stato)
{
    QTemporaryDir dir;
    // The same path serves every iteration, so from the second one on the save replaces an
    // existing file.
    const QString p = dir.filePath(QStringLiteral("sistema55.qvt"));
    const FileSistema& v = valore55();
    for (auto _ : stato)
        if (!SalvaFileSistema(p, v).ok()) stato.SkipWithError("salvataggio fallito");
    contatori(stato);
}

void BM_LeggiDaDisco(benchmark::State& stato)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("sistema55.qvt"));
    // Written before the loop, so only the reading is timed; the system may serve it from its page
    // cache.
    if (!SalvaFileSistema(p, valore55()).ok()) stato.SkipWithError("salvataggio fallito");
    for (auto _ : stato) {
        EsitoLettura r = LeggiFileSistema(p);
        if (!r.ok) stato.SkipWithError("lettura fallita");
        benchmark::DoNotOptimize(r.valore.ColonneCondizionate.dati().data());
    }
    contatori(stato);
}

void BM_CostruisciEApplica(benchmark::State& stato)
{
    // The two copies around the file: the value from memory and back.
    Sistema s;
    s.inizializza();
    // A copy, because the loop assigns to v and the shared value must stay as it was built.
    FileSistema v = valore55();
    for (auto _ : stato) {
        ApplicaParteMotore(v, s);
        std::array<uint8_t, 55> box;
        box.fill(1);
        // v supplies its own panels and form state to the call that replaces it; the new value is
        // complete before the assignment releases the old one.
        v = CostruisciFileSistema(s, box, v.pannelli, v.form3, {});
    }
}

}  // namespace

BENCHMARK(BM_ScriviInMemoria)->Unit(benchmark::kSecond)->MinTime(2);
BENCHMARK(BM_AnalizzaInMemoria)->Unit(benchmark::kSecond)->MinTime(2);
BENCHMARK(BM_SalvaSuDisco)->Unit(benchmark::kSecond)->MinTime(2);
BENCHMARK(BM_LeggiDaDisco)->Unit(benchmark::kSecond)->MinTime(2);
BENCHMARK(BM_CostruisciEApplica)->Unit(benchmark::kSecond)->MinTime(2);

BENCHMARK_MAIN();
