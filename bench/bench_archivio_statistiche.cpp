// The archive statistics on a fixed-seed synthetic archive of 20,000 draws: the
// archive-parameters computation over all of them, and the frequency and delay
// windows' load over 10,000 (the computation alone, and the window offscreen).
// Reads included; times in ms.
#include <QApplication>

#include "archivio_supporto.h"

#include "archive/form13.h"
#include "archive/form15.h"
#include "archive/parametri_archivio.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "engine/sistema.h"

namespace {

void riempi(int righe)
{
    esegui("DELETE FROM colonne");
    inTransazione([righe] {
        uint32_t x = 12345;
        for (int i = 0; i < righe; ++i) {
            aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2020-01-01"), bench::cinqueNumeri(x)));
        }
    });
}

void ParametriArchivio20000(benchmark::State& st)
{
    riempi(20'000);
    for (auto _ : st) {
        const auto tutte = statistiche::TutteLeEstrazioni();
        const ParametriArchivio p = CalcolaParametriArchivio(*tutte, 1, 20'000);
        if (!p.riuscito) st.SkipWithError("parameters");
        benchmark::DoNotOptimize(p);
    }
}

void Frequenze10000(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) benchmark::DoNotOptimize(statistiche::ElaboraPresenzeArchivio(sistema));
}

void Ritardi10000(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) {
        const auto tutte = statistiche::TutteLeEstrazioni();
        if (!statistiche::CalcolaRitardi(sistema, *tutte, 10'000, statistiche::Ambito::Ultime)) st.SkipWithError("delays");
    }
}

template <class F>
void FinestraOffscreen(benchmark::State& st)
{
    riempi(10'000);
    for (auto _ : st) {
        // Loaded, shown and painted once, then unloaded.
        F& f = Forms::get<F>();
        f.show();
        f.repaint();
        Forms::unload<F>();
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(ParametriArchivio20000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Frequenze10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Ritardi10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(FinestraOffscreen, Form13)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_TEMPLATE(FinestraOffscreen, Form15)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    return bench::eseguiConArchivio(argc, argv, [] { sistema.inizializza(); });
}
