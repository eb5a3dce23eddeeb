// Support for the tests of the file commands, the column list and the add-column
// window: a started main window, systems put into memory as the commands leave them,
// and a snapshot of everything a refused or cancelled command must leave alone.
#pragma once

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <optional>
#include <vector>

#include "support/confronta_sistema.h"
#include "ambiente.h"
#include "common/form17.h"
#include "common/testo.h"
#include "conditions/form3.h"
#include "mainwindow/comandi_file.h"
#include "mainwindow/filesistema.h"
#include "mainwindow/filesistema_quote.h"
#include "mainwindow/listacolonne.h"
#include "mainwindow/modello_colonne.h"
#include "mainwindow/stato_form3.h"

// Own namespace: other test files of this executable have helpers of the same names.
namespace prova_file {

class FinestraConSistema : public AmbientePrincipale {
protected:
    void SetUp() override
    {
        AmbientePrincipale::SetUp();
        w = &avvia();
    }
    void TearDown() override
    {
        EsportaMatrice = nullptr;
        AmbientePrincipale::TearDown();
    }

    QString percorso(const QString& nome) const { return cartella() + QLatin1Char('/') + nome; }

    static QByteArray contenuto(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void spunta(std::initializer_list<int> numeri)
    {
        for (int n : numeri) w->selezionaNumero(n, true);
    }

    // The first `n` columns of the integral development of 1..k (k the smallest with
    // enough columns), ascending within each column.
    static InsiemeColonne sviluppo(int32_t n)
    {
        InsiemeColonne s;
        int16_t c[5];
        for (c[0] = 1; c[0] <= 51; ++c[0])
            for (c[1] = static_cast<int16_t>(c[0] + 1); c[1] <= 52; ++c[1])
                for (c[2] = static_cast<int16_t>(c[1] + 1); c[2] <= 53; ++c[2])
                    for (c[3] = static_cast<int16_t>(c[2] + 1); c[3] <= 54; ++c[3])
                        for (c[4] = static_cast<int16_t>(c[3] + 1); c[4] <= 55; ++c[4]) {
                            if (s.colonne() >= n) return s;
                            s.aggiungi(c, 5);
                        }
        return s;
    }

    // n conditioned columns, as the development command leaves them.
    void condizionate(int32_t n)
    {
        sistema.ColonneCondizionate = sviluppo(n);
        sistema.NumCondizionate = n;
        w->scriviPannello(2, QStringLiteral("Condizionate:  ") + formattaQ(n, "##,##0"));
        w->scriviPannello(4, QStringLiteral("Costo Sistema (€): ") +
                                 formattaQ(sistema.CostoColonna * static_cast<int64_t>(n), "##,##0.00"));
        sistema.SistemaSalvato = false;
    }

    void ridotte(std::initializer_list<std::array<int16_t, 5>> colonne)
    {
        sistema.ColonneRidotte.svuota();
        for (const auto& c : colonne) sistema.ColonneRidotte.aggiungi(c.data(), 5);
        w->scriviPannello(3, QStringLiteral("Ridotte:  ") + formattaQ(sistema.ColonneRidotte.colonne(), "##,##0"));
        // The cost of the reduced columns, as a reduction writes it.
        w->scriviPannello(4, QStringLiteral("Costo Sistema (€): ") +
                                 formattaQ(sistema.CostoColonna * static_cast<int64_t>(sistema.ColonneRidotte.colonne()),
                                           "##,##0.00"));
        sistema.SistemaSalvato = false;
    }

    void accorpate(std::initializer_list<std::array<int16_t, 7>> righe)
    {
        sistema.ColonneAccorpate.svuota();
        for (const auto& r : righe) sistema.ColonneAccorpate.aggiungi(r.data(), 7);
        w->scriviPannello(3, QStringLiteral("Accorpate:  ") + formattaQ(sistema.ColonneAccorpate.colonne(), "##,##0"));
        sistema.SistemaSalvato = false;
    }

    std::vector<int16_t> colonna(const InsiemeColonne& s, int32_t c) const
    {
        return {s(1, c), s(2, c), s(3, c), s(4, c), s(5, c)};
    }

    // --- the list -------------------------------------------------------------------
    ModelloColonne& modello() { return *w->modelloColonne; }
    QString testoRiga(int r) { return modello().data(modello().index(r, 1)).toString(); }
    QString numeroRiga(int r) { return modello().data(modello().index(r, 0)).toString(); }

    // The user clicks into the list (the list gets the focus) on row `r`, then, when
    // `fino` is given, shift-clicks row `fino`.
    void clicRighe(int r, std::optional<int> fino = std::nullopt)
    {
        QTableView* v = w->MSFlexGrid1;
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto centro = [v](int riga) { return v->visualRect(v->model()->index(riga, 1)).center(); };
        v->scrollTo(v->model()->index(r, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro(r));
        if (fino) {
            v->scrollTo(v->model()->index(*fino, 1));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, centro(*fino));
        }
    }

    frmOwnMnu* w = nullptr;
};

// The parts of the system in memory that the file commands touch.
inline void confrontaSistema(const Sistema& a, const Sistema& b)
{
    confrontaColonneECondizioni(a, b);
    EXPECT_TRUE(a.CondPuntiColonne == b.CondPuntiColonne);
    EXPECT_EQ(a.CondPuntiMassimi, b.CondPuntiMassimi);
    EXPECT_EQ(a.CondizioneAttiva, b.CondizioneAttiva);
    EXPECT_EQ(a.ErrateAmmesse, b.ErrateAmmesse);
    EXPECT_EQ(a.TipoRiduzione, b.TipoRiduzione);
    EXPECT_TRUE(a.RitardiFrequenze == b.RitardiFrequenze);
    EXPECT_EQ(a.SistemaSalvato, b.SistemaSalvato);
    EXPECT_EQ(a.SviluppoNonAggiornato, b.SviluppoNonAggiornato);
}

// Everything a refused or cancelled command leaves as it was.
struct Istantanea {
    Sistema memoria;
    std::array<bool, 55> caselle{};
    std::array<QString, 5> pannelli;
    QString titolo, file, listaCol;
    int righeLista = 0;
    bool form3Caricato = false;
    filesistema::StatoForm3 form3;
    std::vector<filesistema::RigaQuota> quote;
    bool salva = false;

    static Istantanea di(frmOwnMnu& w)
    {
        Istantanea i;
        i.memoria = sistema;
        for (int n = 1; n <= 55; ++n) i.caselle[static_cast<size_t>(n - 1)] = w.numeroSelezionato(n);
        for (int p = 1; p <= 4; ++p) i.pannelli[static_cast<size_t>(p)] = w.testoPannello(p);
        i.titolo = w.titolo();
        i.file = w.fileSistema();
        i.listaCol = w.ListaCol->text();
        i.righeLista = w.modelloColonne->rowCount();
        i.form3Caricato = Forms::loaded<Form3>();
        if (i.form3Caricato) i.form3 = LeggiStatoForm3(Forms::get<Form3>());
        i.quote = filesistema::LeggiRigheQuote();
        i.salva = SalvaAbilitato();
        return i;
    }

    void confronta(const Istantanea& o) const
    {
        confrontaSistema(memoria, o.memoria);
        EXPECT_EQ(caselle, o.caselle);
        EXPECT_EQ(pannelli, o.pannelli);
        EXPECT_EQ(titolo, o.titolo);
        EXPECT_EQ(file, o.file);
        EXPECT_EQ(listaCol, o.listaCol);
        EXPECT_EQ(righeLista, o.righeLista);
        EXPECT_EQ(form3Caricato, o.form3Caricato);
        EXPECT_TRUE(form3 == o.form3);
        EXPECT_TRUE(quote == o.quote);
        EXPECT_EQ(salva, o.salva);
    }
};

}  // namespace prova_file

using namespace prova_file;
