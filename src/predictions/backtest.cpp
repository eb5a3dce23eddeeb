/*
 * Replays a forecast method at successive cut-offs and scores each prediction against the draw
 * that follows. Esegui builds the predictor and hands it to Ciclo, which reads the inputs again at
 * each step, bounds them through Limita, counts the hits and tracks the gap between wins. The two
 * statistical methods run on StatisticheScorrevoli, whose counters move along with the cut-off,
 * while the other two go through the free Predici. After a statistical run Esegui computes the
 * last step once more with the free Predici, to get the rows to be written.
 */
#include "predictions/backtest.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/archivio.h"
#include "core/casuale.h"
#include "core/valore.h"
#include "engine/sistema.h"

namespace backtest {

namespace {

double limitaDouble(double v, double minimo, double massimo)
{
    // std::clamp would return a NaN as it is, because both its comparisons fail, and converting
    // that to an integer is undefined.
    if (std::isnan(v)) return minimo;
    return std::clamp(v, minimo, massimo);
}

int limitaIntero(double v, int minimo, int massimo)
{
    return static_cast<int>(limitaDouble(arrotondaPari(v), minimo, massimo));
}

// Method 1 of the generator over the cut-off: the most delayed as of the cut-off, then
// the most present of the 500 draws before it, each pass skipping the chosen numbers.
void freqRit(Sistema& s, const pronostico::Estrazioni& v, int32_t i, const Parametri& p, pronostico::Scelta& sc)
{
    int nRit = static_cast<int>(std::floor(static_cast<double>(p.T) / 100.0 * p.P2));
    const int nFreq = static_cast<int>(std::floor(static_cast<double>(p.T) / 100.0 * p.P3));
    // T = 5 with 50 and 50 gives 2 and 2; the missing one makes nRit 3.
    if (p.T - (nRit + nFreq) > 0) nRit += p.T - (nRit + nFreq);
    const auto passata = [&sc](int obiettivo, auto numeroDiRango) {
        int conteggio = 0;
        // A target of 0 must not enter the loop: the count is compared only after a pick, so it
        // would never match and the pass would take whatever was left.
        for (int k = 1; k <= 55 && obiettivo > 0; ++k) {
            const int n = numeroDiRango(k);
            if (n < 1 || n > 55 || sc.scelto(n)) continue;
            sc.scegli(n);
            ++sc.conteggio;
            if (++conteggio == obiettivo) break;
        }
    };
    if (pronostico::Elabora(s, v, i, 500, pronostico::Riferimento::DalTaglio))
        passata(nRit, [&s](int k) { return static_cast<int>(s.ClassificaNumeri(k, 2)); });
    int32_t n = 500;
    if (pronostico::Elabora2(s, v, i, n)) passata(nFreq, [&s](int k) { return static_cast<int>(s.ConteggiNumeri(k)); });
}

void casuale(int T, pronostico::Scelta& sc)
{
    while (sc.conteggio < T) {
        // A Rnd of 0.5 gives 27.5, cut to 27, so number 28; the min holds the result at 55 if the
        // float product reaches 55. A repeated number draws again, so the loop can end only with T
        // at most 55, which Limita ensures.
        const int r = std::min(55, 1 + static_cast<int>(55.0f * casuale::Rnd()));
        if (!sc.scelto(r)) {
            sc.scegli(r);
            ++sc.conteggio;
        }
    }
}

}  // namespace

Parametri Limita(const Letture& l)
{
    Parametri p;
    p.T = limitaIntero(l.T, 5, 55);
    p.K = limitaIntero(l.K, 2, 6);
    p.P2 = limitaDouble(l.P2, 0, 100);
    p.P3 = limitaDouble(l.P3, 0, 100);
    return p;
}

int32_t PrimoTaglio(int32_t dimensione, double P)
{
    // Keeps the upper bound from falling below 1 for an archive of 0 or 1 draws, which std::clamp
    // does not allow. With 1000 draws and P = 100 the result is 900, and Ciclo runs 900 to 999:
    // 100 steps.
    const double massimo = std::max(1.0, static_cast<double>(dimensione) - 1);
    return dimensione - static_cast<int32_t>(limitaDouble(arrotondaPari(P), 1, massimo));
}

pronostico::Scelta Predici(Sistema& s, const pronostico::Estrazioni& v, Metodo m, int32_t i, const Parametri& p,
                           int32_t N, pronostico::TabellaPronostico* righe)
{
    pronostico::Scelta sc;
    switch (m) {
    case Metodo::StatisticoMedie:
    case Metodo::StatisticoPosizioni: {
        const pronostico::Statistiche st =
            pronostico::CalcolaStatistiche(s, v, i, N, pronostico::Istogramma::DalTaglio);
        if (righe) *righe = st.righe;
        if (!st.valide) break;
        if (m == Metodo::StatisticoMedie)
            pronostico::PassoRitFreq(s, v, st, sc, p.T);
        else
            pronostico::PassoPosizioni(sc, pronostico::OrdinePerGruppi(st.righe), p.T);
        break;
    }
    case Metodo::FreqRit: freqRit(s, v, i, p, sc); break;
    case Metodo::Casuale: casuale(p.T, sc); break;
    }
    return sc;
}

void StatisticheScorrevoli::portaA(int32_t R)
{
    if (R == R_) return;
    const auto conta = [this](std::array<int32_t, 56>& c, int32_t q, int32_t segno) {
        for (int16_t x : v_[static_cast<size_t>(q - 1)])
            if (x >= 1 && x <= 55) c[static_cast<size_t>(x)] += segno;
    };
    const auto segna = [this](int32_t q) {
        for (int16_t x : v_[static_cast<size_t>(q - 1)])
            if (x >= 1 && x <= 55) ultima_[static_cast<size_t>(x)] = q;
    };
    if (R == R_ + 1) {
        // One draw in, the ones leaving the windows out.
        conta(finestra_, R, 1);
        if (R - N_ >= 1) conta(finestra_, R - N_, -1);
        conta(ultime55_, R, 1);
        if (R - 55 >= 1) conta(ultime55_, R - 55, -1);
        segna(R);
    } else {
        // A jump: rebuilt from the draws that matter (delays stop at 500).
        ultima_ = {};
        finestra_ = {};
        ultime55_ = {};
        // Ascending order matters, as segna overwrites: the last write is the latest position. A
        // number not met here keeps 0, and R - 0 is then its whole delay, or is cut to
        // RitardoMassimo by Predici.
        for (int32_t q = std::max(1, R - std::max(N_, pronostico::RitardoMassimo) + 1); q <= R; ++q) {
            if (q > R - N_) conta(finestra_, q, 1);
            if (q > R - 55) conta(ultime55_, q, 1);
            segna(q);
        }
    }
    R_ = R;
}

pronostico::Scelta StatisticheScorrevoli::Predici(Metodo m, int32_t i, const Parametri& p,
                                                  pronostico::TabellaPronostico* righe)
{
    pronostico::Scelta sc;
    pronostico::TabellaPronostico t{};
    for (int n = 1; n <= 55; ++n) t[static_cast<size_t>(n - 1)].Numeri = n;
    const int32_t R = std::min(i, static_cast<int32_t>(v_.size()));
    if (R <= 0) {
        if (righe) *righe = t;
        return sc;
    }
    portaA(R);
    pronostico::Conteggi r{}, f{}, u{};
    for (size_t n = 1; n <= 55; ++n) {
        // A number in draw R itself has delay 0. The cut also keeps the delay a valid index of H_,
        // which has RitardoMassimo + 1 entries.
        r[n] = static_cast<int16_t>(std::min(R - ultima_[n], pronostico::RitardoMassimo));
        f[n] = static_cast<int16_t>(finestra_[n]);
        u[n] = static_cast<int16_t>(ultime55_[n]);
    }
    // The histogram only at the delays the numbers have, cleared after use.
    for (size_t n = 1; n <= 55; ++n)
        if (r[n] <= N_) H_[static_cast<size_t>(r[n])] += f[n];
    // Numbers sharing a delay share its sum: two at delay 3 with 10 and 12 presences both show 22.
    // Those delayed beyond N_ keep the row's initial values.
    for (size_t n = 1; n <= 55; ++n) {
        if (r[n] > N_) continue;
        pronostico::RigaPronostico& riga = t[n - 1];
        riga.posizioni_ritardo = r[n];
        riga.frequenze_posizioni_ritardo = H_[static_cast<size_t>(r[n])];
        riga.frequenze = f[n];
    }
    // H_ outlives the call, so a sum left here would be added to at the next cut-off.
    for (size_t n = 1; n <= 55; ++n) H_[static_cast<size_t>(r[n])] = 0;
    if (righe) *righe = t;
    if (m == Metodo::StatisticoMedie)
        pronostico::PassoRitFreq(r, f, u, sc, p.T);
    else
        pronostico::PassoPosizioni(sc, pronostico::OrdinePerGruppi(t), p.T);
    return sc;
}

QString Riepilogo(int32_t W, int32_t S)
{
    // Also keeps a zero W out of the division below; that division drops the fraction, so S = 50
    // over W = 3 reads 16.
    if (W == 0) return QStringLiteral("Numero Vincite Effettuate: 0");
    return QStringLiteral("Numero Vincite Effettuate: %1 - Media numero estrazioni tra una vincita e l'altra: %2")
        .arg(W)
        .arg(S / W);
}

Esito Ciclo(const pronostico::Estrazioni& v, double P, const Richiami& r, const Predittore& predici)
{
    Esito e;
    const auto N = static_cast<int32_t>(v.size());
    bool fermato = false;
    if (N >= 2) {
        const int32_t F = PrimoTaglio(N, P);
        // The first gap counts from just before the first cut-off: F = 900 and a win at 904 give
        // 904 - 899 = 5.
        int32_t M = F - 1;
        if (r.inizio) r.inizio(F, N - 1);
        for (int32_t i = F; i <= N - 1; ++i) {
            if (r.cedi) r.cedi();
            const Parametri p = Limita(r.leggi ? r.leggi() : Letture{});
            const pronostico::Scelta sc = predici(i, p);
            int H = 0;
            // v is indexed from 0, so v[i] is draw i + 1, the one right after the positions 1..i
            // used for the prediction.
            for (int16_t x : v[static_cast<size_t>(i)]) H += sc.scelto(x);
            ++e.passi;
            if (H >= p.K) {
                if (r.riga)
                    r.riga(QStringLiteral("Estrazione: %1 - Punti: %2 - Numero estrazioni trascorse dalla precedente: %3")
                               .arg(i)
                               .arg(H)
                               .arg(i - M));
                e.S += i - M;
                M = i;
                ++e.W;
            }
            if (r.cedi) r.cedi();
            if (r.progresso) r.progresso(i);
            // A stop at the last cut-off also counts as stopped, so no summary is made though
            // every step ran.
            if (r.interrompi && r.interrompi()) {
                fermato = true;
                break;
            }
        }
    }
    e.completato = !fermato;
    if (e.completato) e.riepilogo = Riepilogo(e.W, e.S);
    return e;
}

Esito Esegui(Sistema& s, const pronostico::Estrazioni& v, Metodo m, double P, double testo4, const Richiami& r)
{
    const auto finestra = static_cast<int32_t>(limitaDouble(arrotondaPari(testo4), 1, 999));
    const bool statistico = m == Metodo::StatisticoMedie || m == Metodo::StatisticoPosizioni;
    StatisticheScorrevoli scorrevoli(v, finestra);
    // The statistical methods' last step, replayed at the end for its rows of table
    // Pronostico (written once) and the shared arrays it leaves.
    std::optional<std::pair<int32_t, Parametri>> ultimo;
    const Esito e = Ciclo(v, P, r, [&](int32_t i, const Parametri& p) {
        if (!statistico) return Predici(s, v, m, i, p, finestra, nullptr);
        // Overwritten at each step, so after a stop it holds the last step that ran.
        ultimo = {i, p};
        return scorrevoli.Predici(m, i, p, nullptr);
    });
    if (ultimo) {
        pronostico::TabellaPronostico righe;
        Predici(s, v, m, ultimo->first, ultimo->second, finestra, &righe);
        try {
            pronostico::ScriviTabellaPronostico(righe);
        } catch (const ErroreArchivio&) {
            // A run reports nothing; the table keeps what it held.
        }
    }
    return e;
}

}  // namespace backtest
