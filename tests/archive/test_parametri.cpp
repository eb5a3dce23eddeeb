// The archive parameters: the window's delay and frequency routines against a literal
// reference (with each number scanning on its own to the first draw), the one-pass
// computation against the per-draw calls of those routines, and the window Form16.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <random>

#include <gtest/gtest.h>

#include "archive/form16.h"
#include "archive/parametri_archivio.h"
#include "common/archivio.h"
#include "common/ui.h"
#include "conditions/frecce_spin.h"
#include "engine/sistema.h"
#include "supporto_archivio.h"
#include "support/cartella_temporanea.h"

namespace {

using statistiche::Numeri;

// --- the literal routines --------------------------------------------------------------

struct Condivise {
    // Slot 0 is spare, so a number or a rank from 1 to 55 is its own index. All three start at
    // zero, and a routine that leaves one of them alone leaves it comparable as zeros.
    std::array<int16_t, 56> ritardi{}, conteggi{}, classifica{};
    // Compares the three arrays slot by slot, slot 0 included, so whatever fills a Condivise must
    // leave slot 0 at zero.
    bool operator==(const Condivise&) const = default;
};

bool contiene(const Numeri& d, int n) { return std::find(d.begin(), d.end(), n) != d.end(); }

// The record set of the draws with id <= u (ids 1..count).
int64_t righeFino(const std::vector<Numeri>& tutte, int64_t u) { return std::clamp<int64_t>(u, 0, static_cast<int64_t>(tutte.size())); }

// Each number walks back through the records by itself, after skipping nEstrazioni of them, and
// counts the draws that lack it. The numbers are then ranked by that delay. No state is shared
// between numbers, which keeps this simple enough to serve as the reference for Elabora.
Condivise elaboraLetterale(const std::vector<Numeri>& tutte, int64_t u, int nEstrazioni)
{
    Condivise c;
    const int64_t R = righeFino(tutte, u);
    std::array<int16_t, 56> conta{};
    for (int n = 1; n <= 55; ++n) {
        int64_t pos = R;  // the last record; 0 = before the first
        // Moves back one record at a time and stays at 0 once there. With two records and
        // nEstrazioni 3, pos goes 2, 1, 0, 0, and every number then gets delay 0.
        for (int t = 0; t < nEstrazioni; ++t) pos = std::max<int64_t>(pos - 1, 0);
        // The number of passes is the cap on a delay: a number absent from more than 500 readable
        // draws still gets 500.
        for (int giro = 0; giro < 500; ++giro) {
            if (pos < 1) break;  // cannot be read: stops as if it held n
            if (contiene(tutte[static_cast<size_t>(pos - 1)], n)) break;
            ++conta[static_cast<size_t>(n)];
            --pos;
        }
    }
    // Starts from slot 1 because slot 0 belongs to no number.
    const int16_t m = *std::max_element(conta.begin() + 1, conta.end());
    int k = 0;
    // Longest delay first, and within one delay the smaller number first, since n runs upwards.
    // Every delay lies between 0 and m, so each number is placed exactly once and k ends at 55.
    for (int d = m; d >= 0; --d)
        for (int n = 1; n <= 55; ++n)
            if (conta[static_cast<size_t>(n)] == d) {
                c.classifica[static_cast<size_t>(++k)] = static_cast<int16_t>(n);
                c.ritardi[static_cast<size_t>(n)] = static_cast<int16_t>(d);
            }
    // After this routine conteggi holds no counts but the ranking turned round: slot 1 takes rank
    // 55, the number with the shortest delay, and slot 55 takes rank 1.
    for (int i = 1; i <= 55; ++i) c.conteggi[static_cast<size_t>(i)] = c.classifica[static_cast<size_t>(56 - i)];
    return c;
}

// Counts how often each number occurs in the last numero records up to u. Only conteggi is filled;
// the delays and the ranking stay zero.
Condivise frequenzeLetterale(const std::vector<Numeri>& tutte, int64_t u, int numero)
{
    Condivise c;
    const int64_t R = righeFino(tutte, u);
    // The window may reach below the first record, hence the inner test: with 10 records and
    // numero 55, i runs from 10 down to -44 and only 10 to 1 are read. A numero of 0 or -1 gives
    // no pass at all.
    for (int64_t i = R; i >= R - numero + 1; --i)
        if (i >= 1)
            for (int16_t v : tutte[static_cast<size_t>(i - 1)]) ++c.conteggi[static_cast<size_t>(v)];
    return c;
}

// Copies the shared statistics into the form the references return: column 1 of the delays, the
// counts, and column 2 of the ranking. Slot 0 is not read, so it stays zero on both sides of a
// comparison.
Condivise leggi(const Sistema& s)
{
    Condivise c;
    for (int n = 1; n <= 55; ++n) {
        c.ritardi[static_cast<size_t>(n)] = s.RitardiFrequenze(n, 1);
        c.conteggi[static_cast<size_t>(n)] = s.ConteggiNumeri(n);
        c.classifica[static_cast<size_t>(n)] = s.ClassificaNumeri(n, 2);
    }
    return c;
}

// Builds an archive of random draws, each of five different numbers in ascending order. The same
// seed gives the same draws in repeated runs of one build. A senza from 1 to 55 keeps that number
// out of every draw; 0 excludes nothing.
std::vector<Numeri> archivioCasuale(int righe, uint32_t seme, int senza = 0)
{
    std::mt19937 g(seme);
    std::vector<Numeri> v;
    for (int i = 0; i < righe; ++i) {
        std::vector<int16_t> pool;
        for (int16_t n = 1; n <= 55; ++n)
            if (n != senza) pool.push_back(n);
        // Shuffling the whole pool and taking its first five rules out a repeated number without
        // any retry.
        std::shuffle(pool.begin(), pool.end(), g);
        Numeri d{pool[0], pool[1], pool[2], pool[3], pool[4]};
        std::sort(d.begin(), d.end());
        v.push_back(d);
    }
    return v;
}

TEST(RoutineParametri, ComeIlRiferimentoLetterale)
{
    for (int righe : {0, 1, 2, 7, 30, 80}) {
        const auto tutte = archivioCasuale(righe, static_cast<uint32_t>(righe) + 3);
        // Goes one step past each end, so that ids before the first record and after the last are
        // clamped the same way by the routine and by the reference.
        for (int u = -1; u <= righe + 1; ++u) {
            for (int ne = 0; ne <= 3; ++ne) {
                // A new Sistema for each combination, so nothing written by the run before can
                // make a comparison pass.
                Sistema s;
                s.RitardiFrequenze(3, 2) = 77;  // column 2 is cleared
                Elabora(s, tutte, u, ne);
                EXPECT_EQ(leggi(s), elaboraLetterale(tutte, u, ne)) << righe << " " << u << " " << ne;
                EXPECT_EQ(s.RitardiFrequenze(3, 2), 0);
            }
            for (int f : {-1, 0, 1, 55}) {
                Sistema s;
                // Planted in the delay column to show that ElaboraFrequenze leaves it alone; it is
                // checked again after the call.
                s.RitardiFrequenze(4, 1) = 9;
                ElaboraFrequenze(s, tutte, u, f);
                Condivise atteso = frequenzeLetterale(tutte, u, f);
                Condivise avuto = leggi(s);
                // leggi also picks up the planted 9, which the reference does not know, so the
                // delays are blanked before the whole structures are compared.
                avuto.ritardi = {};
                EXPECT_EQ(avuto, atteso) << righe << " " << u << " " << f;
                EXPECT_EQ(s.RitardiFrequenze(4, 1), 9);  // untouched
            }
        }
    }
}

TEST(RoutineParametri, TettoDi500)
{
    // 600 draws without 55. Skipping the last leaves 599 to walk through, more than the cap
    // allows. Rank 1 also shows that 55 alone reaches 500, since a tie would go to the smaller
    // number.
    const auto tutte = archivioCasuale(600, 5, 55);
    Sistema s;
    Elabora(s, tutte, 600, 1);
    EXPECT_EQ(s.RitardiFrequenze(55, 1), 500);
    EXPECT_EQ(s.ClassificaNumeri(1, 2), 55);
    EXPECT_EQ(leggi(s), elaboraLetterale(tutte, 600, 1));
}

// The one-pass computation against the per-draw calls of the literal routines, each
// draw measured with its own id.
void confrontaConILetterali(const std::vector<Numeri>& tutte, int da, int a)
{
    const ParametriArchivio p = CalcolaParametriArchivio(tutte, da, a);
    // The stretch is cut to the ids that exist: da 0 counts as 1, and an end past the archive
    // becomes the last id. When primo exceeds ultimo the stretch is empty and the computation has
    // to report failure.
    const int64_t primo = std::max(da, 1), ultimo = std::min<int64_t>(a, static_cast<int64_t>(tutte.size()));
    ASSERT_EQ(p.riuscito, primo <= ultimo);
    if (!p.riuscito) return;
    // The minima start at 100 and 55, which also bounds them from above: a single draw with an
    // average delay of 120 gives minimum 100 and maximum 120.
    int16_t rMin = 100, rMax = 0, fMin = 55, fMax = 0;
    // Declared outside the loop because the arrays of the last draw are needed after it, for the
    // comparison with the shared statistics.
    Condivise r, f;
    for (int64_t id = primo; id <= ultimo; ++id) {
        const Numeri& c = tutte[static_cast<size_t>(id - 1)];
        // Skipping one draw measures the delays as they stood just before draw id; without the
        // skip all five of its own numbers would have delay 0.
        r = elaboraLetterale(tutte, id, 1);
        int somma = 0;
        for (int16_t n : c) somma += r.ritardi[static_cast<size_t>(n)];
        // Whole division drops the remainder, so a sum of 4 over five numbers is an average of 0.
        rMin = std::min<int16_t>(rMin, static_cast<int16_t>(somma / 5));
        rMax = std::max<int16_t>(rMax, static_cast<int16_t>(somma / 5));
        // This window of 55 draws ends with draw id itself, unlike the delays, so each of its
        // numbers counts at least once.
        f = frequenzeLetterale(tutte, id, 55);
        somma = 0;
        for (int16_t n : c) somma += f.conteggi[static_cast<size_t>(n)];
        fMin = std::min<int16_t>(fMin, static_cast<int16_t>(somma / 5));
        fMax = std::max<int16_t>(fMax, static_cast<int16_t>(somma / 5));
    }
    EXPECT_EQ(p.nRitMedioMin, rMin);
    EXPECT_EQ(p.nRitMedioMax, rMax);
    EXPECT_EQ(p.nFreqMedioMin, fMin);
    EXPECT_EQ(p.nFreqMedioMax, fMax);
    Sistema s;
    ScriviStatisticheCondivise(s, p);
    const Condivise c = leggi(s);
    EXPECT_EQ(c.ritardi, r.ritardi);
    EXPECT_EQ(c.conteggi, f.conteggi);
    // The ranking and column 2 of the delays must be zero after the write: the one-pass
    // computation delivers no ranking.
    EXPECT_EQ(c.classifica, (std::array<int16_t, 56>{}));
    for (int n = 0; n <= 55; ++n) EXPECT_EQ(s.RitardiFrequenze(n, 2), 0);
    // ColonnaCorrente counts its numbers from 1 while a draw counts from 0, so slot 1 is compared
    // with element 0 and slot 5 with element 4.
    EXPECT_EQ(s.ColonnaCorrente[1], tutte[static_cast<size_t>(ultimo - 1)][0]);
    EXPECT_EQ(s.ColonnaCorrente[5], tutte[static_cast<size_t>(ultimo - 1)][4]);
}

TEST(ParametriArchivio, MedieComeLeRoutineSuOgniTaglio)
{
    for (int righe : {1, 3, 12, 70}) {
        const auto tutte = archivioCasuale(righe, static_cast<uint32_t>(righe) * 7 + 1);
        // The steps grow with the archive to keep the number of cuts small: 70 draws give steps of
        // 10 for the start and 14 for the end. Starting a at da - 1 puts an empty stretch first in
        // each round.
        for (int da = 0; da <= righe + 1; da += std::max(1, righe / 7))
            for (int a = da - 1; a <= righe + 1; a += std::max(1, righe / 5)) {
                SCOPED_TRACE(testing::Message() << righe << " " << da << ".." << a);
                confrontaConILetterali(tutte, da, a);
            }
    }
    // The 500 cap over 600 draws that never hold 55, and one that then does.
    auto tutte = archivioCasuale(600, 9, 55);
    // The number 55 arrives here with its delay capped at 500. That alone makes the sum of the
    // five delays at least 500, so the average of draw 601 is at least 100.
    tutte.push_back({1, 2, 3, 4, 55});
    confrontaConILetterali(tutte, 590, 601);
    EXPECT_GE(CalcolaParametriArchivio(tutte, 601, 601).nRitMedioMax, 100);
}

TEST(ParametriArchivio, Iniziale0ComeIniziale1)
{
    const auto tutte = archivioCasuale(40, 21);
    const ParametriArchivio a = CalcolaParametriArchivio(tutte, 0, 25);
    const ParametriArchivio b = CalcolaParametriArchivio(tutte, 1, 25);
    EXPECT_EQ(a.estrazioni, 25);
    EXPECT_EQ(a.nRitMedioMin, b.nRitMedioMin);
    EXPECT_EQ(a.nRitMedioMax, b.nRitMedioMax);
    EXPECT_EQ(a.nFreqMedioMin, b.nFreqMedioMin);
    EXPECT_EQ(a.nFreqMedioMax, b.nFreqMedioMax);
    EXPECT_EQ(a.ritardiUltima, b.ritardiUltima);
}

TEST(ParametriArchivio, CaselleMaiSpuntabili)
{
    // A long archive gives a box many chances to be ticked, so the ones still clear at the end are
    // a meaningful check.
    const auto tutte = archivioCasuale(3000, 77);
    const ParametriArchivio p = CalcolaParametriArchivio(tutte, 1, 3000);
    for (size_t i : {0u, 2u, 4u, 6u}) EXPECT_FALSE(p.chkGruppiDispari[i]) << i;
    EXPECT_FALSE(p.chkGruppiPari[3]);
    EXPECT_FALSE(p.Check1[5]);
    EXPECT_FALSE(p.chkInterruzioniPD[5]);
    EXPECT_LE(p.nRitMedioMin, 100);
    EXPECT_LE(p.nFreqMedioMin, 55);
    EXPECT_LE(p.Combo10, 5);
}

TEST(ParametriArchivio, Combo10DalLUndicesima)
{
    // Ten equal draws, none of which has ten others before it, so nothing is compared and the
    // value stays 0. The eleventh shares 1, 2 and 3 with them and gives 3. Starting from draw 2
    // leaves it only nine predecessors, hence 0 again.
    std::vector<Numeri> tutte(10, Numeri{1, 2, 3, 4, 5});
    EXPECT_EQ(CalcolaParametriArchivio(tutte, 1, 10).Combo10, 0);
    tutte.push_back({1, 2, 3, 40, 50});
    EXPECT_EQ(CalcolaParametriArchivio(tutte, 1, 11).Combo10, 3);
    // Against the ten before it in the stretch only.
    EXPECT_EQ(CalcolaParametriArchivio(tutte, 2, 11).Combo10, 0);
}

// --- the window -------------------------------------------------------------------------

class Finestra16 : public TestConArchivio {
protected:
    // The stretch has to be in sistema before the window is requested, because its values are
    // already worked out when get returns.
    Form16& apri(int da, int a)
    {
        sistema.EstrazioneIniziale = static_cast<int16_t>(da);
        sistema.EstrazioneFinale = static_cast<int16_t>(a);
        return Forms::get<Form16>();
    }
    // For the grid of 55 boxes, where box i stands for number i + 1: a tick at index 2 is reported
    // as 3. Being no template, this overload is preferred whenever the array has 55 elements.
    static std::vector<int> spuntate(const std::array<QCheckBox*, 55>& g)
    {
        std::vector<int> v;
        for (size_t i = 0; i < 55; ++i)
            if (g[i]->isChecked()) v.push_back(static_cast<int>(i) + 1);
        return v;
    }
    // For the smaller groups, which are reported by plain index with nothing added.
    template <size_t N>
    static std::vector<int> spuntate(const std::array<QCheckBox*, N>& g)
    {
        std::vector<int> v;
        for (size_t i = 0; i < N; ++i)
            if (g[i]->isChecked()) v.push_back(static_cast<int>(i));
        return v;
    }
};

TEST_F(Finestra16, UnaSolaEstrazione)
{
    supporto::aggiungi("2024-01-01", {1, 2, 3, 4, 6});
    supporto::aggiungi("2024-01-02", {3, 5, 17, 18, 40});
    Form16& f = apri(2, 2);
    EXPECT_EQ(f.windowTitle(), "Parametri delle colonne in archivio");
    EXPECT_EQ(f.Combo1->currentText(), "2");  // k = 1
    EXPECT_EQ(f.Combo2->currentText(), "2");
    EXPECT_EQ(spuntate(f.Check1), std::vector<int>{3});
    EXPECT_EQ(f.Combo5->currentText(), "2");  // m = 2
    EXPECT_EQ(spuntate(f.chkGruppiPari), std::vector<int>{1});
    EXPECT_EQ(spuntate(f.chkGruppiDispari), std::vector<int>{1});
    EXPECT_EQ(spuntate(f.chkInterruzioniPD), std::vector<int>{1});
    EXPECT_EQ(f.Combo7->currentText(), "1");  // w = 1
    // 3 + 5 + 17 + 18 + 40 = 83. With a single draw in the stretch the smallest and the largest
    // sum coincide.
    EXPECT_EQ(f.txtSomma[0]->text(), "83");
    EXPECT_EQ(f.txtSomma[1]->text(), "83");
    EXPECT_EQ(f.txtPariMin->text(), "2");
    EXPECT_EQ(f.txtPariMax->text(), "2");
    EXPECT_EQ(f.txtPariCons->text(), "2");
    EXPECT_EQ(f.txtDispariMin->text(), "3");
    EXPECT_EQ(f.txtDispariMax->text(), "3");
    EXPECT_EQ(f.txtDispariCons->text(), "3");
    // A distance is the count of numbers lying between two neighbours, so 17 and 18 are at
    // distance 0.
    EXPECT_EQ(f.txtDistanzaMin->text(), "0");
    EXPECT_EQ(f.Combo10->currentText(), "0");
    QStringList righe;
    for (int i = 0; i < f.List3->count(); ++i) righe << f.List3->item(i)->text();
    EXPECT_EQ(righe, (QStringList{"Da 1 a 18, min 4 max 4, c.min 2 c.max 2", "Da 19 a 36, min 0 max 0, c.min 1 c.max 2",
                                  "Da 37 a 54, min 1 max 1, c.min 1 c.max 2"}));
    EXPECT_EQ(spuntate(f.Check18), std::vector<int>{3});
    // Delays before it: 3 was in the draw before (0), 5 17 18 40 absent from 1 draw (1 each).
    EXPECT_EQ(f.parametri().nRitMedioMin, 0);
    // The count of 3 is 2, as both draws hold it, and the other four count once: 6 / 5 gives 1.
    // Draws before the stretch therefore take part in the statistics.
    EXPECT_EQ(f.parametri().nFreqMedioMin, 1);
    EXPECT_EQ(f.parametri().nFreqMedioMax, 1);
    EXPECT_EQ(sistema.ColonnaCorrente[3], 17);
    EXPECT_EQ(sistema.RitardiFrequenze(3, 1), 0);
    EXPECT_EQ(sistema.RitardiFrequenze(5, 1), 1);
    EXPECT_EQ(sistema.ConteggiNumeri(3), 2);
}

TEST_F(Finestra16, DieciSchedeInDueRigheDiCinque)
{
    supporto::aggiungi("2024-01-01", {1, 2, 3, 4, 6});
    Form16& f = apri(1, 1);
    f.show();
    ASSERT_EQ(f.SSTab1->count(), 10);
    QTabBar* righe[2] = {f.findChild<QTabBar*>("SSTab1_riga_0"), f.findChild<QTabBar*>("SSTab1_riga_1")};
    ASSERT_NE(righe[0], nullptr);
    ASSERT_NE(righe[1], nullptr);
    EXPECT_FALSE(f.SSTab1->tabBar()->isVisible());
    // The first row over the second, the second over the pages.
    EXPECT_LE(righe[0]->geometry().bottom(), righe[1]->y());
    EXPECT_LE(righe[1]->geometry().bottom(), f.SSTab1->y());
    for (int r = 0; r < 2; ++r) {
        QTabBar* riga = righe[r];
        // Starts at -1 so that a first tab beginning at pixel 0 still lies to the right of it.
        int visibili = 0, destra = -1;
        for (int i = 0; i < riga->count(); ++i) {
            // A row may hold a tab that is not shown; it is left out here, and the count
            // afterwards requires exactly five visible ones.
            if (!riga->isTabVisible(i)) continue;
            ++visibili;
            const QString titolo = riga->tabText(i);
            EXPECT_EQ(titolo, f.SSTab1->tabText(5 * r + i)) << r << " " << i;
            // Every caption whole, side by side inside the window.
            const QRect t = riga->tabRect(i);
            EXPECT_TRUE(riga->rect().contains(t)) << titolo.toStdString();
            EXPECT_GT(t.left(), destra) << titolo.toStdString();
            destra = t.right();
            // A tab narrower than its text plus the style's horizontal padding would have its
            // caption shortened.
            EXPECT_LE(riga->fontMetrics().horizontalAdvance(titolo) +
                          riga->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, riga),
                      t.width())
                << titolo.toStdString();
        }
        EXPECT_EQ(visibili, 5) << r;
        EXPECT_LE(riga->geometry().right(), f.rect().right());
    }

    // A tab of either row shows its page; the other row has no tab selected.
    const auto selezionata = [](QTabBar* riga) {
        const int i = riga->currentIndex();
        return i >= 0 && riga->isTabVisible(i) ? riga->tabText(i) : QString();
    };
    // The page is 5 * riga + scheda, so row 1, tab 2 is page 7. The rows alternate, which makes
    // each click clear the selection the previous one left in the other row.
    const struct { int riga, scheda, pagina; const char* etichetta; } clic[] = {
        {1, 2, 7, "Label1_9"},   // InterruzioniPD
        {0, 4, 4, "Label1_6"},   // Pari e Dispari
        {1, 4, 9, "Label1_8"},   // Punti su colonne
        {0, 0, 0, "Label1_1"},   // Consecutività
    };
    for (const auto& c : clic) {
        QTabBar* riga = righe[c.riga];
        QTest::mouseClick(riga, Qt::LeftButton, {}, riga->tabRect(c.scheda).center());
        EXPECT_EQ(f.SSTab1->currentIndex(), c.pagina);
        const QWidget* etichetta = f.findChild<QWidget*>(QString::fromLatin1(c.etichetta));
        ASSERT_NE(etichetta, nullptr);
        EXPECT_TRUE(etichetta->isVisible()) << c.etichetta;
        EXPECT_EQ(selezionata(riga), f.SSTab1->tabText(c.pagina));
        EXPECT_EQ(selezionata(righe[1 - c.riga]), QString()) << c.pagina;
    }
    // A page chosen by the program selects its tab as well.
    f.SSTab1->setCurrentIndex(8);
    EXPECT_EQ(selezionata(righe[1]), " Posizioni Numeri");
    EXPECT_EQ(selezionata(righe[0]), QString());
}

TEST_F(Finestra16, CoppiaACavalloDelleSezioniEDistanzaMedia)
{
    // 55 lies outside the last section, which ends at 54, so that section counts no number in any
    // draw. The pair 18 and 19 falls across the first two sections.
    supporto::aggiungi("2024-01-01", {1, 2, 18, 19, 55});  // gaps 0, 15, 0, 35: smallest 0
    supporto::aggiungi("2024-01-02", {1, 4, 9, 16, 25});   // smallest gap 2
    supporto::aggiungi("2024-01-03", {1, 5, 9, 13, 17});   // smallest gap 3
    Form16& f = apri(1, 3);
    EXPECT_EQ(f.List3->item(0)->text(), "Da 1 a 18, min 3 max 5, c.min 1 c.max 3");
    EXPECT_EQ(f.List3->item(1)->text(), "Da 19 a 36, min 0 max 1, c.min 1 c.max 2");
    EXPECT_EQ(f.List3->item(2)->text(), "Da 37 a 54, min 0 max 0, c.min 1 c.max 2");
    // The mean of the three smallest distances, 0, 2 and 3, is rounded to the nearest whole
    // number, not cut down to 1.
    EXPECT_EQ(f.txtDistanzaMin->text(), "2");  // 5 / 3 = 1.67
}

TEST_F(Finestra16, VisorePosizioni)
{
    supporto::aggiungi("2024-01-01", {3, 5, 17, 18, 40});
    supporto::aggiungi("2024-01-02", {4, 6, 20, 30, 41});
    Form16& f = apri(1, 2);
    EXPECT_EQ(spuntate(f.Check18), (std::vector<int>{3, 4}));
    QTest::mouseClick(f.UpDown10->su(), Qt::LeftButton);
    EXPECT_EQ(f.txtPosizioni->text(), "2");
    EXPECT_EQ(spuntate(f.Check18), (std::vector<int>{5, 6}));
    // Six more steps after position 2 run past the end: the counter has to stop at 5 and not wrap
    // round. The six steps down check the same at 1.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(f.UpDown10->su(), Qt::LeftButton);
    EXPECT_EQ(f.txtPosizioni->text(), "5");
    EXPECT_EQ(spuntate(f.Check18), (std::vector<int>{40, 41}));
    for (int i = 0; i < 6; ++i) QTest::mouseClick(f.UpDown10->giu(), Qt::LeftButton);
    EXPECT_EQ(f.txtPosizioni->text(), "1");
    // Neither text is a position from 1 to 5, so the grid must be emptied and not keep the numbers
    // of the position shown before.
    for (const char* t : {"0", "x"}) {
        f.txtPosizioni->setText(t);
        EXPECT_TRUE(spuntate(f.Check18).empty()) << t;
    }
}

TEST_F(Finestra16, TrattoVuotoValoriDiPartenza)
{
    supporto::aggiungi("2024-01-01", {3, 5, 17, 18, 40});
    ui::Copione c;
    // The answer is queued before the window is requested, since the message appears while the
    // window is being loaded.
    c.rispondi(ui::Risposta::Ok);
    Form16& f = apri(5, 9);
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_TRUE(c.mostrati()[0].testo.startsWith("Si è verificato l'errore seguente: "));
    EXPECT_TRUE(c.mostrati()[0].testo.endsWith(
        "\rControllare che l'archivio sia presente nella cartella di installazione del programma e che contenga almeno 1 "
        "sestina vincente."));
    EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(f.Combo1->currentText(), "6");
    EXPECT_EQ(f.Combo2->currentText(), "1");
    EXPECT_EQ(f.Combo7->currentIndex(), -1);
    // The starting values of a running minimum and maximum: the least sum starts at 51 + 52 + 53 +
    // 54 + 55 = 265 and the greatest at 1 + 2 + 3 + 4 + 5 = 15. With no draw to move them they are
    // shown as they are, and the even counts stay at 5 and 0 likewise.
    EXPECT_EQ(f.txtSomma[0]->text(), "265");
    EXPECT_EQ(f.txtSomma[1]->text(), "15");
    EXPECT_EQ(f.txtPariMin->text(), "5");
    EXPECT_EQ(f.txtPariMax->text(), "0");
    EXPECT_EQ(f.List3->count(), 0);
    EXPECT_TRUE(spuntate(f.Check18).empty());
    EXPECT_EQ(f.parametri().nRitMedioMin, 0);
    EXPECT_EQ(f.parametri().nFreqMedioMin, 0);
    EXPECT_EQ(f.parametri().aSection[3][1], 6);
}

}  // namespace
