// The draw archive: reading a results page, one year's update into 10,000 draws, the
// browser's snapshot of 10,000 draws and the deletion of draw 1 of 10,000 (with the
// renumbering of the others). Times in ms; a fresh archive in a temporary folder.
#include <QDate>

#include "archivio_supporto.h"

#include "archive/aggiornamento.h"
#include "archive/lettore_risultati.h"
#include "archive/modello_estrazioni.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "common/ui.h"

namespace {

constexpr int Archivio = 10'000;

// Two draws a day (the later listed first), newest day first, like a results page.
QByteArray pagina(QDate ultimo, int giorni, uint32_t seme)
{
    QString s = QStringLiteral("<html><body><div class=\"container\">");
    uint32_t x = seme;
    int numero = giorni * 2;
    for (int g = 0; g < giorni; ++g) {
        const QString data = ultimo.addDays(-g).toString(QStringLiteral("dd/MM/yyyy"));
        for (int k = 0; k < 2; ++k) {
            s += QStringLiteral("<div class=\"lottoDraws\"><div class=\"date\"><strong>%1</strong> "
                                "<span>Concorso n. %2</span></div><ul class=\"balls\">")
                     .arg(data)
                     .arg(numero--);
            for (int16_t n : bench::cinqueNumeri(x)) s += QStringLiteral("<li class=\"ball ball-%1\">%1</li>").arg(n);
            s += QStringLiteral("</ul></div>");
        }
    }
    s += QStringLiteral("</div></body></html>");
    return s.toUtf8();
}

// 10,000 draws, the newest on 2024-01-01 (first of a fixed-seed sequence).
void riempiArchivio()
{
    inTransazione([] {
        uint32_t x = 7;
        const QDate primo = QDate(2024, 1, 1).addDays(-(Archivio / 2) + 1);
        for (int i = 0; i < Archivio; ++i) {
            aggiungiEstrazione(Estrazione::nuova(primo.addDays(i / 2).toString(Qt::ISODate), bench::cinqueNumeri(x)));
        }
    });
}

void taglia(int32_t righe)
{
    esegui("DELETE FROM colonne WHERE id > ?", {righe});
}

void LetturaPagina(benchmark::State& st)
{
    const QByteArray p = pagina(QDate(2024, 12, 31), 365, 11);
    for (auto _ : st) {
        const PaginaLetta l = ParseQuorvantelHTML(p);
        if (l.estrazioni.size() != 730) st.SkipWithError("page not read");
        benchmark::DoNotOptimize(l);
    }
}

void AggiornamentoDiUnAnno(benchmark::State& st)
{
    // The 2024 page holds the stored newest draw's day too: two passes' worth of duplicate tests.
    const QByteArray p = pagina(QDate(2024, 12, 30), 365, 99);
    OpzioniAggiornamento o;
    o.oggi = QDate(2024, 12, 31);
    o.fonte = [&p](int) { return RispostaPagina{std::nullopt, 200, p}; };
    for (auto _ : st) {
        st.PauseTiming();
        taglia(Archivio);
        st.ResumeTiming();
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        if (AggiornaArchivio(o) != EsitoAggiornamento::Completato) st.SkipWithError("update failed");
    }
    taglia(Archivio);
}

void InstantaneaBrowser(benchmark::State& st)
{
    ModelloEstrazioni m;
    for (auto _ : st) {
        m.ricarica();
        if (m.rowCount() != Archivio) st.SkipWithError("snapshot");
    }
}

void EliminaLaPrima(benchmark::State& st)
{
    for (auto _ : st) {
        st.PauseTiming();
        if (numeroEstrazioni() < Archivio)
            aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2024-01-02"), {1, 2, 3, 4, 5}));
        st.ResumeTiming();
        eliminaEstrazione(1);
    }
}

}  // namespace

BENCHMARK(LetturaPagina)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(AggiornamentoDiUnAnno)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(InstantaneaBrowser)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(EliminaLaPrima)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    return bench::eseguiConArchivio(argc, argv, riempiArchivio);
}
