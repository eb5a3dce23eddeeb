#include "printing/intestazione_report.h"

#include <QWidget>

#include <algorithm>

#include "common/forms.h"
#include "common/principale.h"
#include "common/testo.h"
#include "common/ui.h"
#include "core/con_segno.h"
#include "engine/sistema.h"
#include "printing/frmprintview.h"
#include "printing/printer_port.h"

namespace {

void carattere(DisegnoAnteprima& p, int16_t punti, bool grassetto)
{
    p.FontSize(punti);
    p.FontBold(grassetto);
}

QString conteggio(int64_t n) { return formattaQ(n, "##,##0"); }

void boxInformazioni(DisegnoAnteprima& p)
{
    p.DrawRect(false, 100, 450, 1200, 1250);
    carattere(p, 13, true);
    p.PrintOut(110, 470, QStringLiteral("Informazioni sul sistema"));
    p.DrawLine(100, 530, 1200, 530);
    carattere(p, 11, false);

    p.PrintOut(120, 600, QStringLiteral("Nome del sistema: ") + NomeSistemaReport(principale().fileSistema()));
    p.PrintOut(120, 670, QStringLiteral("Colonne integrali: ") + conteggio(CalcolaColonneIntegrali(sistema)));
    // A column set without dimensions has no count: its line stays out.
    const int32_t condizionate = sistema.ColonneCondizionate.colonne();
    if (condizionate >= 0)
        p.PrintOut(120, 740, QStringLiteral("Colonne condizionate: ") +
                                 conteggio(std::clamp(sistema.NumCondizionate, 0, condizionate)));
    if (sistema.ColonneAccorpate.colonne() >= 0)
        p.PrintOut(120, 810, QStringLiteral("Colonne accorpate: ") + conteggio(sistema.ColonneAccorpate.colonne()));
    if (sistema.ColonneRidotte.colonne() >= 0)
        p.PrintOut(120, 880, QStringLiteral("Colonne ridotte: ") + conteggio(sistema.ColonneRidotte.colonne()));
    p.PrintOut(120, 960, QStringLiteral("Tipo riduzione: ") + QString::fromStdString(sistema.TipoRiduzione));
    CalcolaNumeroSchede(sistema);
    p.PrintOut(120, 1030, QStringLiteral("Numero Schedine: ") + conteggio(sistema.NumeroSchede));
    // The cost of the system itself, as the status bar shows it.
    p.PrintOut(120, 1100, TestoCostoSistema(sistema));
}

void boxPronostico(DisegnoAnteprima& p)
{
    const QString numeri = principale().testoNumeri();
    p.DrawRect(false, 1250, 450, 2200, 1250);
    carattere(p, 13, true);
    p.PrintOut(1260, 470, QStringLiteral("Pronostico: ") + numeri + QStringLiteral(" numeri"));
    p.DrawLine(1250, 530, 2200, 530);
    carattere(p, 11, false);

    // As many numbers as the label says, never past the forecast itself.
    const double detti = valoreDi(numeri);
    const int n = detti > 0 ? static_cast<int>(std::min<double>(detti, sistema.NumeriPronostico.ub())) : 0;
    int32_t x = 1270, y = 560;
    for (int i = 1; i <= n; ++i) {
        p.PrintOut(x, y, QString::fromStdString(conSegno(static_cast<int>(sistema.NumeriPronostico(i)))));
        if (y > 1149) {
            y = 560;
            x += 100;
        } else {
            y += 70;
        }
    }
}

// Is a printer installed? When not, says so.
bool stampanteInstallata()
{
    if (PrinterPort::corrente().presente()) return true;
    ui::msgBox(QStringLiteral("Nessuna stampante installata!!"), ui::Pulsanti::Ok, ui::Icona::Critica,
               QStringLiteral("Attenzione"));
    return false;
}

}  // namespace

QString NomeSistemaReport(const QString& file)
{
    const qsizetype taglio = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    QString nome = taglio >= 0 ? file.mid(taglio + 1) : file;
    // A path without any separator names no file the program saved: print nothing.
    if (taglio < 0) nome.clear();
    if (nome.size() > 21) nome = nome.left(18) + QStringLiteral("...");
    return nome;
}

void PiePaginaReport(DisegnoAnteprima& p)
{
    carattere(p, 12, false);
    p.PrintOut(1200, 3900, QStringLiteral("Pagina ") + QString::fromStdString(conSegno(p.Page())));
}

bool IntestazioneReport(DisegnoAnteprima& p, QWidget& chiamante, bool conPronostico)
{
    if (!stampanteInstallata()) return false;
    ui::puntatoreClessidra(chiamante);
    p.Orientation(1);
    p.StartDoc();
    p.ScaleMode(0, 0, 3000, 4000);
    p.LineColor(0);
    p.FontName(QStringLiteral("verdana"));

    carattere(p, 19, true);
    p.PrintOut(100, 100, QStringLiteral("Quorvantel"));
    carattere(p, 12, false);
    p.PrintOut(100, 200, QStringLiteral("Elaboratore avanzato di sistemi Quorvantel."));
    p.DrawLine(100, 350, 2500, 350);
    PiePaginaReport(p);

    boxInformazioni(p);
    if (conPronostico) boxPronostico(p);
    carattere(p, 11, false);
    return true;
}

DisegnoAnteprima* IntestazioneReport(QWidget& chiamante, bool conPronostico)
{
    if (!stampanteInstallata()) return nullptr;
    // A preview left behind by a report that stopped half-way holds an ended document.
    Forms::unload<frmPrintView>();
    DisegnoAnteprima& p = *Forms::get<frmPrintView>().PrinterPreview1;
    IntestazioneReport(p, chiamante, conPronostico);
    return &p;
}
