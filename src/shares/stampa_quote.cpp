#include "shares/stampa_quote.h"

#include <QLabel>
#include <QLineEdit>

#include "common/testo.h"
#include "common/ui.h"
#include "core/con_segno.h"
#include "printing/disegno_anteprima.h"
#include "printing/intestazione_report.h"
#include "shares/form23.h"

namespace {

// The first n characters of a text (code points), then blanks up to `larghezza`.
QString pezzo(const QString& t, int n, int larghezza)
{
    const QString r = primiCaratteri(t, n);
    const int lunghezza = static_cast<int>(r.toUcs4().size());
    return r + QString(std::max(0, larghezza - lunghezza), u' ');
}

void disegna(DisegnoAnteprima& p, Form23& f)
{
    // The heading of the share box.
    p.FontSize(13);
    p.FontBold(true);
    p.PrintOut(110, 1320, QStringLiteral("Divisione in quote del sistema"));
    p.DrawRect(false, 100, 1300, 2700, 1380);

    // The settings, in bold.
    int32_t y = 1420;
    const auto& righe = f.modello->righe();
    p.FontSize(11);
    p.PrintOut(120, y, QStringLiteral("Numero di quote: ") + f.Text1->text());
    p.PrintOut(120, y + 70, QStringLiteral("Costo di una quota: ") + f.lblCostoQuota->text());
    p.PrintOut(120, y + 150, QStringLiteral("Partecipanti al sistema:") +
                                 QString::fromStdString(conSegno(static_cast<int64_t>(righe.size()))));
    p.DrawRect(false, 100, 1300, 2700, static_cast<int16_t>(y + 220));
    y += 250;

    // One line per participant, in the order of the names.
    p.FontBold(false);
    p.FontName(QStringLiteral("courier new"));
    p.FontSize(12);
    for (const ModelloQuote::Riga& r : righe) {
        if (y > 3800) {
            p.NewPage();
            p.backColor(0xFFFFFF);
            p.foreColor(0);
            p.FontName(QStringLiteral("verdana"));
            PiePaginaReport(p);
            p.FontName(QStringLiteral("courier new"));
            p.DrawRect(false, 100, 100, 2700, 190);
            y = 120;
        }
        // Every participant the box counts has its line: a field without a value (a row
        // started on the grid by its name alone) prints as blanks.
        p.PrintOut(120, y,
                   RigaPartecipante(r.testo(ModelloQuote::Nominativo), r.testo(ModelloQuote::Telefono),
                                    r.testo(ModelloQuote::Numeroquote), r.testo(ModelloQuote::Percentuale)));
        const int16_t cima = p.Page() == 1 ? 1300 : 100;
        p.DrawRect(false, 100, cima, 2700, static_cast<int16_t>(y + 70));
        y += 80;
    }
}

}  // namespace

QString RigaPartecipante(const QString& nominativo, const QString& telefono, const QString& numeroquote,
                         const QString& percentuale)
{
    return pezzo(nominativo, 25, 26) + QStringLiteral("Tel. ") + pezzo(telefono, 15, 16) + QStringLiteral("Quote: ") +
           pezzo(numeroquote, 2, 3) + QStringLiteral("- %Vincita: ") + percentuale + QStringLiteral("%");
}

bool StampaQuote(DisegnoAnteprima& p, Form23& f)
{
    if (!IntestazioneReport(p, f, true)) return false;
    disegna(p, f);
    ui::puntatoreNormale(f);
    p.EndDoc();
    p.ShowReport();
    return true;
}

void StampaQuote(Form23& f)
{
    DisegnoAnteprima* p = IntestazioneReport(f, true);
    if (!p) return;
    disegna(*p, f);
    ui::puntatoreNormale(f);
    p->EndDoc();
    p->ShowReport();
}
