// The listing at its largest, from "Avvia la stampa" through the print preview, the
// printer being the PDF port (A4, 600 dpi):
// - the N = 55 integral as conditioned columns (3,478,761 columns, 695,753 slips,
//   27,831 pages) and 100,000 reduced columns (20,000 slips, 801 pages);
// - ms from the click to page 1 shown (target 150), ms to show the last page (60), the
//   bytes of the preview's four files then (2 MB);
// - seconds to print the whole 100,000-column listing as the viewer's "Stampa" does
//   (30 s);
// - ms a page over the first 1,000 pages of the N = 55 listing (40).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include "common/forms.h"
#include "common/principale.h"
#include "common/ui.h"
#include "engine/sistema.h"
#include "printing/form21.h"
#include "printing/frmprintview.h"
#include "printing/printer_port.h"
#include "printing/printerpreview.h"

namespace {

using Orologio = std::chrono::steady_clock;
// Milliseconds since t0, on a steady clock that adjustments of the system time do not move.
double ms(Orologio::time_point t0) { return std::chrono::duration<double, std::milli>(Orologio::now() - t0).count(); }

// Services without a main window behind them: the queries give fixed answers and the setters do
// nothing, so the listing can run on its own.
class Principale : public ServiziPrincipale {
public:
    QString testoPannello(int p) const override { return p == 4 ? QStringLiteral("Costo Sistema (€): 1,00") : QString(); }
    void scriviPannello(int, const QString&) override {}
    QString testoNumeri() const override { return QStringLiteral("55"); }
    void svuotaListaColonne() override {}
    bool numeroSelezionato(int) const override { return false; }
    void selezionaNumero(int, bool) override {}
    QString titolo() const override { return {}; }
    void impostaTitolo(const QString&) override {}
    void cursoreAttesa(bool) override {}
    void abilitaMenu(bool) override {}
    QWidget* finestra() override { return nullptr; }
    QString fileSistema() const override { return QStringLiteral("/tmp/integrale55.qvt"); }
};

// Registered by address, so principale must outlive its registration: the one Ambiente is a static
// that lasts past main, and main withdraws both registrations before returning.
struct Ambiente {
    QTemporaryDir casa, lavori;
    std::shared_ptr<PortaPdf> porta;
    Principale principale;
    Ambiente()
    {
        // Set before the port and the forms are created, so that code reading the variable finds
        // the temporary folder.
        qputenv("QUORVANTEL_HOME", casa.path().toLocal8Bit());
        porta = std::make_shared<PortaPdf>(lavori.path());
        PrinterPort::impostaCorrente(porta);
        RegistraPrincipale(&principale);
    }
};

Ambiente& ambiente()
{
    // Built at the first call, which comes from inside a benchmark and therefore after main has
    // created the QApplication.
    static Ambiente a;
    return a;
}

// The forecast 1..55 with its whole integral as conditioned columns; with `ridotte`,
// the first of them as reduced columns too.
void sistemaIntegrale(int32_t ridotte)
{
    // sistema is global and shared by the benchmarks, so each one starts by resetting it and
    // filling it again.
    sistema.inizializza();
    sistema.NumeriPronostico.ridimensiona(55);
    for (int i = 1; i <= 55; ++i) sistema.NumeriPronostico(i) = static_cast<int16_t>(i);
    sistema.TipoRiduzione = "Nessuna";
    // Sized in full beforehand, so that the loops write each column in place instead of appending
    // it.
    sistema.ColonneCondizionate.ridimensiona(3478761);
    int32_t j = 0;
    for (int16_t a = 1; a <= 51; ++a)
        for (int16_t b = a + 1; b <= 52; ++b)
            for (int16_t c = b + 1; c <= 53; ++c)
                for (int16_t d = c + 1; d <= 54; ++d)
                    for (int16_t e = d + 1; e <= 55; ++e) {
                        // Columns count from 1, and so do the numbers within a column: elements 1
                        // to 5 are written here. This is why the copy into the reduced columns
                        // below passes colonna(k) + 1, the address of the first number.
                        int16_t* col = sistema.ColonneCondizionate.colonna(++j);
                        col[1] = a, col[2] = b, col[3] = c, col[4] = d, col[5] = e;
                    }
    // j ends at 3,478,761, the size given above, because the loops visit each increasing group of
    // five numbers once.
    sistema.NumCondizionate = j;
    // With 0 the reduced columns stay as the reset left them; otherwise ridotte must not exceed
    // the number of conditioned columns.
    for (int32_t k = 1; k <= ridotte; ++k) sistema.ColonneRidotte.aggiungi(sistema.ColonneCondizionate.colonna(k) + 1, 5);
}

int64_t byteDeiFile(const PrinterPreview& p)
{
    int64_t n = 0;
    // Two documents with two files each; QFileInfo gives size 0 for a file that does not exist.
    for (int t = 1; t <= 2; ++t) n += QFileInfo(p.fileDocumento(t)).size() + QFileInfo(p.filePagina(t)).size();
    return n;
}

// Clicks "Avvia la stampa" and runs `mentre` on the preview while it is shown.
double avvia(const std::function<void(PrinterPreview&)>& mentre)
{
    // Every run starts from a newly created form. Deletions requested with deleteLater wait for an
    // event loop, and none runs between iterations, so they are delivered by hand.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Form21& f = Forms::get<Form21>();
    double primaPagina = 0;
    Orologio::time_point t0;
    ui::Copione copione;
    // Registered before the click, because primaPagina and whatever `mentre` measures are read as
    // soon as click() returns. The callback captures t0 by reference and sees the value assigned
    // just before the click.
    copione.modale([&](QWidget& w) {
        auto& p = *static_cast<frmPrintView&>(w).PrinterPreview1;
        // The page image is fetched before the clock is read, so its cost belongs to the time of
        // page 1.
        benchmark::DoNotOptimize(p.PCT->immagine().constBits());
        primaPagina = ms(t0);
        mentre(p);
    });
    // Taken after the form has been created: only what follows the click is measured.
    t0 = Orologio::now();
    f.axButton1->click();
    return primaPagina;
}

void listing(benchmark::State& stato, int32_t ridotte, int32_t pagineAttese)
{
    ambiente();
    sistemaIntegrale(ridotte);
    double primaPagina = 0, ultimaPagina = 0, byte = 0;
    int32_t pagine = 0;
    for (auto _ : stato) {
        // Each iteration overwrites these values, so the counters report the last one.
        primaPagina = avvia([&](PrinterPreview& p) {
            pagine = p.Pages();
            const auto t = Orologio::now();
            p.ShowPage(p.Pages());
            benchmark::DoNotOptimize(p.PCT->immagine().constBits());
            ultimaPagina = ms(t);
            // Read after the last page has been shown, so the files include what showing it wrote.
            byte = static_cast<double>(byteDeiFile(p));
        });
    }
    // A listing of another length would make the times meaningless, so the case is reported as an
    // error.
    if (pagine != pagineAttese) stato.SkipWithError("pagine inattese");
    stato.counters["pagine"] = pagine;
    stato.counters["ms_pagina1"] = primaPagina;
    stato.counters["ms_ultima"] = ultimaPagina;
    stato.counters["MB_file"] = byte / (1024.0 * 1024.0);
    stato.SetLabel("obiettivi 150 ms, 60 ms, 2 MB");
}

void BM_Integrale55(benchmark::State& stato) { listing(stato, 0, 27831); }
void BM_Ridotte100000(benchmark::State& stato) { listing(stato, 100000, 801); }

void BM_StampaTutto100000(benchmark::State& stato)
{
    ambiente();
    sistemaIntegrale(100000);
    double secondi = 0;
    for (auto _ : stato) {
        // The time to page 1 that avvia returns is ignored: only PrintReport is timed, with the
        // preview already open.
        avvia([&](PrinterPreview& p) {
            const auto t = Orologio::now();
            p.PrintReport();
            secondi = ms(t) / 1000.0;
        });
        // Removed after the preview's work is over, so that printed files do not pile up between
        // iterations; the removal does not enter s_stampa.
        for (const QString& f : ambiente().porta->lavori()) QFile::remove(f);
    }
    stato.counters["s_stampa"] = secondi;
    stato.SetLabel("obiettivo 30 s");
}

void BM_Pagine1000Integrale55(benchmark::State& stato)
{
    ambiente();
    sistemaIntegrale(0);
    double perPagina = 0;
    for (auto _ : stato) {
        avvia([&](PrinterPreview& p) {
            const auto t = Orologio::now();
            // Page 1 is already on show when the clock starts, and it is asked for again as the
            // first of the thousand.
            for (int32_t k = 1; k <= 1000; ++k) {
                p.ShowPage(k);
                benchmark::DoNotOptimize(p.PCT->immagine().constBits());
            }
            // The divisor is the number of pages, not a change of unit: 31,000 ms in all would
            // give 31 ms a page.
            perPagina = ms(t) / 1000.0;
        });
    }
    stato.counters["ms_pagina"] = perPagina;
    stato.SetLabel("obiettivo 40 ms");
}

}  // namespace

// The iterations are fixed because each one rebuilds the form and the preview; the figures to
// compare with the targets are the counters, since the library's own time includes that
// rebuilding.
BENCHMARK(BM_Integrale55)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ridotte100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StampaTutto100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Pagine1000Integrale55)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so this must come
    // first; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The forms go while the application, the services and the port still exist; the two
    // registrations are then withdrawn before the static Ambiente that owns them is destroyed.
    Forms::unloadAll();
    RegistraPrincipale(nullptr);
    PrinterPort::impostaCorrente(nullptr);
    return 0;
}
