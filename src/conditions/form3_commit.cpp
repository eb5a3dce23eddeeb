// Form3: "Accetta", the commit of the editor's controls into the condition tables,
// and the frequency count over the latest draws that it uses.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>

#include "common/servizi.h"
#include "common/statistiche_archivio.h"
#include "common/ui.h"
#include "common/testo.h"
#include "conditions/form3.h"
#include "conditions/numero_decimale.h"
#include "engine/sistema.h"

namespace {

double val(const QLineEdit* t) { return valoreDi(t->text()); }

// A box's leading number rounded half to even into 16 bits; a value beyond the
// 16-bit range (never typed: the boxes are short) stops at the range's end.
int16_t intero16(double v)
{
    if (const auto r = interoPari16(v)) return *r;
    return v < 0 ? INT16_MIN : INT16_MAX;
}
int16_t intero16(const QLineEdit* t) { return intero16(val(t)); }

int16_t valoreCasella(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

// The number of latest draws of kind 13, a whole count from 1 up (blanks around it
// allowed); nullopt for anything else, which would take no draw and filter nothing.
std::optional<int16_t> numeroColonne(const QString& testo)
{
    const std::optional<double> v = numeroDecimale(testo);
    if (!v || *v < 1 || *v != std::floor(*v)) return std::nullopt;
    return interoPari16(*v);
}

}  // namespace

bool Form3::CliccaAccetta()
{
    Sistema& s = sistema;

    // The count of latest draws of kind 13, when it is active, is checked before
    // anything is written: a box that is not a count refuses the whole commit.
    if (chkAttivo[12]->isChecked() && !numeroColonne(txtNcolonne->text())) {
        ui::msgBox(QStringLiteral("Valore non valido nella scheda Punti su colonne."), ui::Pulsanti::Ok,
                   ui::Icona::Critica, QStringLiteral("Attenzione"));
        return false;
    }

    // The Rit/Frq boxes are read as whole numbers with a decimal comma: when kind
    // 15 is active they are checked before anything is written, and a box that is
    // not a number refuses the whole commit.
    const bool ritFrq = chkAttivo[14]->isChecked();
    std::optional<int16_t> ultime;
    std::array<std::optional<float>, 4> limiti{};
    if (ritFrq) {
        if (const auto u = numeroDecimale(txtUltimeEstrazioni->text())) ultime = interoPari16(*u);
        limiti = {numeroDecimaleSingolo(txtRitardoMin->text()), numeroDecimaleSingolo(txtRitardoMax->text()),
                  numeroDecimaleSingolo(txtFrequenzaMin->text()), numeroDecimaleSingolo(txtFrequenzaMax->text())};
        const bool limitiOk = std::all_of(limiti.begin(), limiti.end(), [](const auto& l) { return l.has_value(); });
        if (!ultime || !limitiOk) {
            ui::msgBox(QStringLiteral("Valore non valido nella scheda Rit/Frq."), ui::Pulsanti::Ok, ui::Icona::Critica,
                       QStringLiteral("Attenzione"));
            return false;
        }
    }

    // 1. Fix-ups of the even/odd and distance boxes.
    if (val(txtPariMax) < val(txtPariMin)) txtPariMax->setText(txtPariMin->text());
    if (val(txtPariMax) < val(txtPariCons)) txtPariCons->setText(txtPariMax->text());
    if (val(txtDispariMax) < val(txtDispariMin)) txtDispariMax->setText(txtDispariMin->text());
    if (val(txtDispariMax) < val(txtDispariCons)) txtDispariCons->setText(txtDispariMax->text());
    if (val(txtDistanzaMax) < val(txtDistanzaMin)) txtDistanzaMax->setText(txtDistanzaMin->text());

    // 2. Consecutive runs.
    s.CondConsecutivita(1) = static_cast<int16_t>(Combo1->currentIndex());
    s.CondConsecutivita(2) = static_cast<int16_t>(Combo2->currentIndex());
    s.CondConsecutivita(3) = static_cast<int16_t>(Combo3->currentIndex());

    // 3. Interruptions ((6) first takes box "5", then the combo).
    for (int c = 0; c <= 5; ++c) s.CondInterruzioni(c + 1) = valoreCasella(Check1[c]);
    s.CondInterruzioni(6) = static_cast<int16_t>(Combo5->currentIndex() + 1);

    // 4. Sum.
    s.CondSomma(1) = intero16(txtSomma[0]);
    s.CondSomma(2) = intero16(txtSomma[1]);

    // 5. Even and odd.
    s.CondPariDispari(1) = intero16(txtPariMin);
    s.CondPariDispari(2) = intero16(txtPariMax);
    s.CondPariDispari(3) = intero16(txtPariCons);
    s.CondPariDispari(4) = intero16(txtDispariMin);
    s.CondPariDispari(5) = intero16(txtDispariMax);
    s.CondPariDispari(6) = intero16(txtDispariCons);

    // 6. Distance, stored plus one.
    s.CondDistanza(1) = intero16(val(txtDistanzaMin) + 1);
    s.CondDistanza(2) = intero16(val(txtDistanzaMax) + 1);
    s.CondDistanza(3) = static_cast<int16_t>(Combo6->currentIndex());

    // 7. Parity changes.
    for (int c = 0; c <= 5; ++c) s.CondInterruzioniPD(c + 1) = valoreCasella(chkInterruzioniPD[c]);
    s.CondInterruzioniPD(6) = static_cast<int16_t>(Combo7->currentIndex() + 1);

    // 8. The grid of the position on show.
    memorizzaGrigliaPosizione(posizione_);

    // 9. Parity groups.
    for (int g = 0; g <= 3; ++g) s.CondGruppi(1, g + 1) = chkGruppiPari[g]->isChecked();
    for (int g = 0; g <= 5; ++g) s.CondGruppi(2, g + 1) = chkGruppiDispari[g]->isChecked();

    // 10. Points against the latest archive draws.
    if (chkAttivo[12]->isChecked()) {
        const int32_t rc = statistiche::NumeroEstrazioni().value_or(0);
        if (val(txtNcolonne) > rc) txtNcolonne->setText(QString::number(rc));
        const int n = std::max<int>(0, numeroColonne(txtNcolonne->text()).value_or(0));
        const std::vector<statistiche::Numeri> v =
            statistiche::UltimeEstrazioni(n).value_or(std::vector<statistiche::Numeri>{});
        const int d = static_cast<int>(v.size());
        s.CondPuntiColonne.ridimensiona(55, d);
        for (int k = 1; k <= d; ++k)
            for (int16_t x : v[static_cast<size_t>(k - 1)])
                if (x >= 1 && x <= 55) s.CondPuntiColonne(x, k) = true;
        s.CondPuntiMassimi = static_cast<int16_t>(Combo10->currentIndex());
    } else {
        s.CondPuntiColonne.ridimensiona(0, 0);
    }

    // 11. Mean delay and frequency: whole-archive delays and frequencies, then the
    // frequencies over the latest draws, then the bounds.
    if (ritFrq) {
        s.CondRitFrq.ridimensiona(2, 2);
        statistiche::ElaboraRitardiArchivio(s);
        statistiche::ElaboraPresenzeArchivio(s);
        ElaboraFrequenzeUltime(*ultime);
        s.CondRitFrq(1, 1) = *limiti[0];
        s.CondRitFrq(1, 2) = *limiti[1];
        s.CondRitFrq(2, 1) = *limiti[2];
        s.CondRitFrq(2, 2) = *limiti[3];
    }

    // 12. - 15.
    s.ErrateAmmesse = static_cast<int16_t>(Combo9->currentIndex());
    for (int k = 0; k <= 14; ++k) s.CondizioneAttiva[static_cast<size_t>(k + 1)] = chkAttivo[k]->isChecked();
    servizi::chiama(servizi::AggiornaMenuCondizioni);
    hide();
    return true;
}

void Form3::ElaboraFrequenzeUltime(int16_t n)
{
    std::optional<int32_t> righe;
    const bool ok = statistiche::FrequenzeUltime(sistema, n, &righe);
    if (righe) Text1->setText(QString::number(*righe));
    if (!ok) statistiche::MostraErroreArchivio();
}
