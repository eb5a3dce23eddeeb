// The File menu's system commands through the main window: new, open, save, save as,
// export; the questions, dialogs, caption, saved flag and Salva's state; a refused
// file changes nothing; a failed save keeps the old file; a whole system goes through
// save, open and save unchanged.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/accorpa.h"

#include "mainwindow/comandi.h"
#include "supporto_comandi_file.h"

using namespace filesistema;

namespace {

const QString Incompatibile = QString::fromUtf8(
    "Il file che si è tentato di aprire non è compatibile con Quorvantel.\nImpossibile proseguire.");
const QString FiltroSistema = QStringLiteral("Quorvantel files (*.qvt)");
const QString SenzaNome = QStringLiteral("Quorvantel - sistema senza nome");

class ComandiFile : public FinestraConSistema {
protected:
    QAction* voce(const char* nome) { return w->findChild<QAction*>(QString::fromLatin1(nome)); }

    // A system with something in every part the file holds.
    void sistemaCompleto()
    {
        spunta({2, 5, 9, 13, 21, 34, 40, 55});
        Form3& f3 = Forms::get<Form3>();
        // Fixed numbers: items 0 and 3 ticked through List1's handling.
        f3.List1->item(0)->setCheckState(Qt::Checked);
        f3.List1->item(3)->setCheckState(Qt::Checked);
        f3.Combo1->setCurrentIndex(1);
        f3.Combo2->setCurrentIndex(3);
        f3.Combo3->setCurrentIndex(0);
        f3.Check1[2]->setChecked(false);
        f3.Combo5->setCurrentIndex(2);
        // A filter column and a section, with commas in their texts.
        f3.List2->addItem(QStringLiteral("2, 5, 9 - punti: 0,1"));
        sistema.CondColonneFiltroNumeri.ridimensiona(55, 1);
        sistema.CondColonneFiltroPunti.ridimensiona(6, 1);
        sistema.CondColonneFiltroNumeri(2, 1) = sistema.CondColonneFiltroNumeri(5, 1) = true;
        sistema.CondColonneFiltroPunti(1, 1) = sistema.CondColonneFiltroPunti(2, 1) = true;
        f3.List3->addItem(QStringLiteral("Da 1 a 20, min 1, max 3"));
        sistema.CondSezioni.ridimensiona(6, 1);
        for (int k = 1; k <= 6; ++k) sistema.CondSezioni(k, 1) = static_cast<int16_t>(k * 3);
        f3.txtSomma[0]->setText(QStringLiteral("40"));
        f3.txtPariMax->setText(QStringLiteral("4"));
        f3.txtDistanzaMax->setText(QStringLiteral("44"));
        f3.Combo6->setCurrentIndex(1);
        f3.chkGruppiPari[1]->setChecked(false);
        f3.chkGruppiDispari[6]->setChecked(false);
        f3.chkInterruzioniPD[4]->setChecked(false);
        f3.Combo7->setCurrentIndex(1);
        // Positions: 1 unconstrained with two numbers, 3 constrained.
        sistema.CondPosizioni(1, 7) = 1;
        sistema.CondPosizioni(1, 9) = 1;
        sistema.CondPosizioni(3, 21) = 1;
        sistema.CondPosizioni(3, 56) = 1;
        f3.List4->addItem(QStringLiteral("P,D,- passo 2"));
        sistema.CondSequelePD.ridimensiona(4, 1);
        sistema.CondSequelePDPresenze.ridimensiona(6, 1);
        sistema.CondSequelePD(1, 1) = 1;
        sistema.CondSequelePD(2, 1) = 2;
        sistema.CondSequelePD(4, 1) = 2;
        sistema.CondSequelePDPresenze(3, 1) = true;
        // Condition 13 with "10" draws, condition 15 with comma texts.
        f3.txtNcolonne->setText(QStringLiteral("10"));
        f3.Combo10->setCurrentIndex(3);
        sistema.CondPuntiColonne.ridimensiona(55, 10);
        for (int d = 1; d <= 10; ++d) sistema.CondPuntiColonne((d * 7) % 55 + 1, d) = true;
        sistema.CondPuntiMassimi = 3;
        f3.Combo9->setCurrentIndex(2);
        f3.txtRitardoMin->setText(QStringLiteral("1,5"));
        f3.txtFrequenzaMax->setText(QStringLiteral("12,25"));
        for (int n = 1; n <= 55; ++n) {
            sistema.RitardiFrequenze(n, 1) = static_cast<int16_t>(n % 17);
            sistema.RitardiFrequenze(n, 2) = static_cast<int16_t>(n % 11);
        }
        for (int k : {1, 5, 13, 15}) {
            f3.chkAttivo[static_cast<size_t>(k - 1)]->setChecked(true);
            sistema.CondizioneAttiva[static_cast<size_t>(k)] = true;
        }
        // Columns of the three sets; merged rows with a seventh number the file drops.
        // The rows as the file keeps them (6 + 6 + 6 + 1 + 1 columns, none twice) stand
        // for the 20 conditioned columns, as merged rows always do.
        condizionate(20);
        ridotte({{{2, 5, 9, 13, 21}}, {{5, 9, 13, 34, 55}}, {{2, 21, 34, 40, 55}}});
        accorpate({{{2, 5, 9, 13, 21, 34, 0}},
                   {{2, 5, 9, 13, 40, 55, 0}},
                   {{5, 9, 21, 34, 40, 55, 0}},
                   {{2, 21, 34, 40, 55, 0, 0}},
                   {{9, 13, 21, 34, 55, 0, 0}}});
        sistema.ColonneCondizionate = ColonneDelleRighe(sistema.ColonneAccorpate);
        ASSERT_EQ(sistema.ColonneCondizionate.colonne(), 20);
        sistema.ColonneAccorpate(7, 1) = 40;
        w->scriviPannello(3, QStringLiteral("Ridotte:  3"));
        sistema.TipoRiduzione = "N-1 (4 punti), al 100%";
        // Shares, one division of 10: empty fields (a row without a count has no
        // percentage), an accented name, a double quote.
        SostituisciRigheQuote({
            {QStringLiteral("10"), QString::fromUtf8("Niccolò"), std::nullopt, QStringLiteral("2"), QStringLiteral("20,00")},
            {QStringLiteral("10"), QStringLiteral("Anna \"Nina\""), QStringLiteral("055 123456"), std::nullopt,
             std::nullopt},
        });
        sistema.SistemaSalvato = false;
    }

    void salvaConNome(const QString& p)
    {
        ui::Copione c;
        c.scegliFile(p);
        SalvaConNome_Click();
    }

    void apri(const QString& p)
    {
        ui::Copione c;
        c.scegliFile(p);
        ApriSistema();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// A whole system through save, open and save.

TEST_F(ComandiFile, GiroCompletoAttraversoLeFinestre)
{
    sistemaCompleto();
    const Sistema prima = sistema;
    const StatoForm3 form3Prima = LeggiStatoForm3(Forms::get<Form3>());
    MostraColonne();
    ASSERT_EQ(modello().rowCount(), 3);

    const QString p1 = percorso("uno.qvt"), p2 = percorso("due.qvt");
    salvaConNome(p1);
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + p1);
    EXPECT_TRUE(sistema.SistemaSalvato);

    // Anything else in between, then the file back.
    { ui::Copione c; Nuovo_Click(); }
    apri(p1);
    const Istantanea aperto = Istantanea::di(*w);
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + p1);
    EXPECT_EQ(w->fileSistema(), p1);
    EXPECT_TRUE(SalvaAbilitato());
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
    EXPECT_FALSE(Forms::loaded<Form17>());

    // What the file holds came back.
    EXPECT_TRUE(sistema.NumeriPronostico == prima.NumeriPronostico);
    EXPECT_TRUE(sistema.ColonneCondizionate == prima.ColonneCondizionate);
    EXPECT_EQ(sistema.NumCondizionate, 20);
    EXPECT_TRUE(sistema.ColonneRidotte == prima.ColonneRidotte);
    ASSERT_EQ(sistema.ColonneAccorpate.colonne(), 5);
    EXPECT_EQ(sistema.ColonneAccorpate(6, 1), 34);
    EXPECT_EQ(sistema.ColonneAccorpate(7, 1), 0);  // position 7 is not in the file
    EXPECT_EQ(sistema.CondizioneAttiva, prima.CondizioneAttiva);
    EXPECT_TRUE(sistema.CondPuntiColonne == prima.CondPuntiColonne);
    EXPECT_EQ(sistema.CondPuntiMassimi, 3);
    EXPECT_TRUE(sistema.RitardiFrequenze == prima.RitardiFrequenze);
    EXPECT_TRUE(sistema.CondColonneFiltroNumeri == prima.CondColonneFiltroNumeri);
    EXPECT_TRUE(sistema.CondSezioni == prima.CondSezioni);
    EXPECT_TRUE(sistema.CondPosizioni == prima.CondPosizioni);
    EXPECT_TRUE(sistema.CondSequelePD == prima.CondSequelePD);
    EXPECT_EQ(sistema.CondNumeriFissi.dati(), (std::vector<int16_t>{0, 2, 13}));
    EXPECT_EQ(sistema.TipoRiduzione, "N-1 (4 punti), al 100%");
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  20");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  3");
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  56");
    // The editor's controls the file holds, and the tables copied from them.
    const StatoForm3 f = aperto.form3;
    EXPECT_EQ(f.List1Selected, form3Prima.List1Selected);
    EXPECT_EQ(f.List2, form3Prima.List2);
    EXPECT_EQ(f.List3, form3Prima.List3);
    EXPECT_EQ(f.List4, form3Prima.List4);
    EXPECT_EQ(f.Combo2, 3);
    EXPECT_EQ(f.Check1, form3Prima.Check1);
    EXPECT_EQ(f.txtSomma, form3Prima.txtSomma);
    EXPECT_EQ(f.txtRitardoMin, "1,5");
    EXPECT_EQ(f.txtFrequenzaMax, "12,25");
    EXPECT_EQ(f.chkAttivo, form3Prima.chkAttivo);
    EXPECT_EQ(f.chkGruppiDispari, form3Prima.chkGruppiDispari);
    EXPECT_EQ(f.Check18[6], 1);
    EXPECT_EQ(f.Check20, 0);
    EXPECT_EQ(sistema.CondConsecutivita(2), 3);
    EXPECT_EQ(sistema.CondSomma(1), 40);
    EXPECT_EQ(sistema.ErrateAmmesse, 2);
    EXPECT_TRUE(w->findChild<QAction*>("MnuPuntiSuSestine")->isChecked());
    // The shares, the double quote stored as an apostrophe.
    ASSERT_EQ(aperto.quote.size(), 2u);
    EXPECT_EQ(aperto.quote[0].nominativo, QString::fromUtf8("Niccolò"));
    EXPECT_FALSE(aperto.quote[0].telefono.has_value());
    EXPECT_EQ(aperto.quote[1].nominativo, QStringLiteral("Anna 'Nina'"));
    EXPECT_FALSE(aperto.quote[1].percentuale.has_value());

    // Saved again: the same bytes; opened again: the same memory, controls and shares.
    salvaConNome(p2);
    EXPECT_EQ(contenuto(p1), contenuto(p2));
    apri(p2);
    Istantanea riaperto = Istantanea::di(*w);
    riaperto.titolo = aperto.titolo;
    riaperto.file = aperto.file;
    aperto.confronta(riaperto);
}

TEST_F(ComandiFile, SistemaVuotoSalvatoERiaperto)
{
    const QString p = percorso("vuoto.qvt");
    salvaConNome(p);
    const QByteArray b = contenuto(p);
    // The euro of panel 4 is one byte; the file ends with CR LF.
    EXPECT_TRUE(b.contains("Costo Sistema (\x80):  0\"\r\n"));
    EXPECT_TRUE(b.endsWith("\"Nessuna\"\r\n0\r\n"));
    apri(p);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(w->testoPannello(4), QString::fromUtf8("Costo Sistema (€):  0"));
    salvaConNome(percorso("ancora.qvt"));
    EXPECT_EQ(contenuto(percorso("ancora.qvt")), b);
}

// ---------------------------------------------------------------------------------------
// New.

TEST_F(ComandiFile, NuovoConSiSalvaPoiSvuota)
{
    sistemaCompleto();
    MostraColonne();
    salvaConNome(percorso("s.qvt"));
    AbilitaSalva(true);
    sistema.SistemaSalvato = false;  // an unsaved change
    const QString salvato = percorso("prima.qvt");
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si).scegliFile(salvato);
        voce("Nuovo")->trigger();
        ASSERT_EQ(c.mostrati().size(), 2u);
        EXPECT_EQ(c.mostrati()[0].testo, "Vuoi salvare il sistema in memoria?");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Domanda);
        EXPECT_EQ(c.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::SiNoEscAnnulla);
        EXPECT_EQ(c.mostrati()[1].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(c.mostrati()[1].filtro, FiltroSistema);
        EXPECT_TRUE(c.mostrati()[1].confermaSovrascrittura);
    }
    // The system went to its file first.
    const EsitoLettura letto = AnalizzaFileSistema(contenuto(salvato));
    ASSERT_TRUE(letto.ok);
    EXPECT_EQ(letto.valore.ColonneRidotte.colonne(), 3);
    for (int n = 1; n <= 55; ++n) EXPECT_FALSE(w->numeroSelezionato(n)) << n;
    EXPECT_EQ(sistema.NumeriPronostico.ub(), 0);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
    EXPECT_EQ(sistema.ColonneAccorpate.colonne(), 0);
    for (bool b : sistema.CondizioneAttiva) EXPECT_FALSE(b);
    EXPECT_EQ(sistema.TipoRiduzione, "Nessuna");
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_TRUE(LeggiRigheQuote().empty());
    EXPECT_EQ(w->testoPannello(1), "colonne Integrali:  0");
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  0");
    EXPECT_EQ(w->testoPannello(3), "Ridotte:  0");
    EXPECT_EQ(w->testoPannello(4), QString::fromUtf8("Costo Sistema (€):  0"));
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(w->ListaCol->text(), "0");
    EXPECT_FALSE(SalvaAbilitato());
    EXPECT_TRUE(w->fileSistema().isEmpty());
    EXPECT_EQ(w->titolo(), SenzaNome);
    // The editor came back with its defaults through the boxes.
    ASSERT_TRUE(Forms::loaded<Form3>());
    EXPECT_EQ(Forms::get<Form3>().List2->count(), 0);
    EXPECT_FALSE(w->findChild<QAction*>("MnuPuntiSuSestine")->isChecked());
}

TEST_F(ComandiFile, NuovoSenzaModificheNonChiedeELasciaIlEditorScaricato)
{
    Forms::get<Form3>();
    sistema.SistemaSalvato = true;
    Nuovo_Click();  // no script: a question would fail the test
    EXPECT_FALSE(Forms::loaded<Form3>());
    EXPECT_TRUE(sistema.SistemaSalvato);
}

// ---------------------------------------------------------------------------------------
// Open.

TEST_F(ComandiFile, AperturaAnnullataNonCambiaNullaTranneLePercentuali)
{
    sistemaCompleto();
    MostraColonne();
    sistema.PercentualiCalcolate = true;
    const Istantanea prima = Istantanea::di(*w);
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::No).annullaFile();
        voce("Apri")->trigger();
        ASSERT_EQ(c.mostrati().size(), 2u);
        EXPECT_EQ(c.mostrati()[0].testo, "Vuoi salvare il sistema ?");
        EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Esclamazione);
        EXPECT_EQ(c.mostrati()[0].titolo, "ATTENZIONE");
        EXPECT_EQ(c.mostrati()[0].pulsanti, ui::Pulsanti::SiNoEscAnnulla);
        EXPECT_EQ(c.mostrati()[1].tipo, ui::Mostrato::Tipo::ApriFile);
        EXPECT_EQ(c.mostrati()[1].filtro, FiltroSistema);
        EXPECT_TRUE(c.mostrati()[1].nomeInesistente);
    }
    prima.confronta(Istantanea::di(*w));
    EXPECT_FALSE(sistema.PercentualiCalcolate);
}

TEST_F(ComandiFile, AperturaDiUnFileValido)
{
    sistemaCompleto();
    const QString p = percorso("valido.qvt");
    salvaConNome(p);
    { ui::Copione c; Nuovo_Click(); }
    MostraColonne();
    sistema.PercentualiCalcolate = true;
    sistema.SviluppoNonAggiornato = true;
    apri(p);
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + p);
    EXPECT_EQ(w->fileSistema(), p);
    EXPECT_TRUE(SalvaAbilitato());
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_FALSE(sistema.PercentualiCalcolate);
    EXPECT_FALSE(sistema.SviluppoNonAggiornato);
    EXPECT_EQ(modello().rowCount(), 0);
    EXPECT_EQ(sistema.NumCondizionate, 20);
}

namespace {

struct FileCattivo {
    const char* nome;
    std::function<QString(const QString& cartella, const QByteArray& buono)> prepara;
};

void PrintTo(const FileCattivo& c, std::ostream* os) { *os << c.nome; }

QString scriviFile(const QString& p, const QByteArray& b)
{
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(b);
    return p;
}

// The file `b` with the five numbers of its first conditioned column (lines 60 to 64,
// counted from 1) replaced.
QByteArray conPrimaColonna(const QByteArray& b, const std::array<const char*, 5>& numeri)
{
    QByteArray c = b;
    qsizetype i = 0;
    for (int r = 0; r < 59; ++r) i = c.indexOf("\r\n", i) + 2;
    for (const char* n : numeri) {
        c.replace(i, c.indexOf("\r\n", i) - i, n);
        i = c.indexOf("\r\n", i) + 2;
    }
    return c;
}

class AperturaRifiutata : public ComandiFile, public ::testing::WithParamInterface<FileCattivo> {};

}  // namespace

TEST_P(AperturaRifiutata, MessaggioENienteCambia)
{
    // A good file of another system to spoil.
    spunta({1, 2, 3, 4, 5, 6});
    condizionate(6);
    const QString buono = percorso("buono.qvt");
    salvaConNome(buono);
    { ui::Copione c; Nuovo_Click(); }

    sistemaCompleto();
    const QString corrente = percorso("corrente.qvt");
    salvaConNome(corrente);
    sistema.SistemaSalvato = false;  // unsaved again
    MostraColonne();
    const Istantanea prima = Istantanea::di(*w);
    const QString p = GetParam().prepara(cartella(), contenuto(buono));
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::No).scegliFile(p).rispondi(ui::Risposta::Ok);
        ApriSistema();
        ASSERT_EQ(c.mostrati().size(), 3u);
        const ui::Mostrato& m = c.mostrati()[2];
        EXPECT_EQ(m.testo, Incompatibile);
        EXPECT_EQ(m.icona, ui::Icona::Critica);
        EXPECT_EQ(m.titolo, "Errore di I/O");
    }
    prima.confronta(Istantanea::di(*w));
    EXPECT_FALSE(Forms::loaded<Form17>());
    // Still unsaved: the exit would ask.
    EXPECT_FALSE(sistema.SistemaSalvato);
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, AperturaRifiutata,
    ::testing::Values(
        FileCattivo{"Vuoto", [](const QString& d, const QByteArray&) { return scriviFile(d + "/vuoto.qvt", {}); }},
        FileCattivo{"NonUnSistema",
                    [](const QString& d, const QByteArray&) { return scriviFile(d + "/testo.qvt", "ciao\r\nmondo\r\n"); }},
        FileCattivo{"TroncatoAMeta",
                    [](const QString& d, const QByteArray& b) { return scriviFile(d + "/tronco.qvt", b.left(b.size() / 2)); }},
        FileCattivo{"SenzaLUltimaRiga",
                    [](const QString& d, const QByteArray& b) {
                        return scriviFile(d + "/corto.qvt", b.left(b.lastIndexOf("\r\n", b.size() - 3) + 2));
                    }},
        FileCattivo{"NumeroFuoriColonna",
                    [](const QString& d, const QByteArray& b) {
                        QByteArray c = b;
                        // The first number of the first conditioned column (line 60).
                        qsizetype i = 0;
                        for (int r = 0; r < 59; ++r) i = c.indexOf("\r\n", i) + 2;
                        c.replace(i, c.indexOf("\r\n", i) - i, "56");
                        return scriviFile(d + "/56.qvt", c);
                    }},
        FileCattivo{"NumeroRipetuto",
                    [](const QString& d, const QByteArray& b) {
                        return scriviFile(d + "/ripetuto.qvt", conPrimaColonna(b, {"1", "1", "2", "3", "4"}));
                    }},
        FileCattivo{"Zero",
                    [](const QString& d, const QByteArray& b) {
                        return scriviFile(d + "/zero.qvt", conPrimaColonna(b, {"0", "1", "2", "3", "4"}));
                    }},
        FileCattivo{"NomeInesistente", [](const QString& d, const QByteArray&) { return d + "/manca.qvt"; }},
        FileCattivo{"Cartella",
                    [](const QString& d, const QByteArray&) {
                        QDir(d).mkdir("cartella.qvt");
                        return d + "/cartella.qvt";
                    }},
        FileCattivo{"Fifo", [](const QString& d, const QByteArray&) {
                        const QString p = d + "/fifo.qvt";
                        ::mkfifo(QFile::encodeName(p).constData(), 0600);
                        return p;
                    }}));

// A column typed in any order opens ascending; the next save writes it so.
TEST_F(ComandiFile, ColonnaInQualsiasiOrdineApertaInOrdine)
{
    spunta({1, 2, 3, 4, 5, 6, 7});
    condizionate(6);
    const QString p = percorso("ordine.qvt");
    salvaConNome(p);
    const QByteArray buono = contenuto(p);
    ASSERT_EQ(conPrimaColonna(buono, {"1", "2", "3", "4", "5"}), buono);
    scriviFile(p, conPrimaColonna(buono, {"7", "1", "5", "3", "2"}));
    { ui::Copione c; Nuovo_Click(); }
    apri(p);
    ASSERT_EQ(sistema.NumCondizionate, 6);
    EXPECT_EQ(colonna(sistema.ColonneCondizionate, 1), (std::vector<int16_t>{1, 2, 3, 5, 7}));
    Salva_Click();
    EXPECT_EQ(contenuto(p), conPrimaColonna(buono, {"1", "2", "3", "5", "7"}));
}

TEST_F(ComandiFile, TabellaQuoteIrraggiungibileNienteCambia)
{
    sistemaCompleto();
    const QString p = percorso("s.qvt");
    salvaConNome(p);
    const Istantanea prima = Istantanea::di(*w);
    // The share rows are put back first: without their table nothing else changes.
    esegui("ALTER TABLE quotesistema RENAME TO quotesistema_altrove");
    {
        ui::Copione c;
        c.scegliFile(p).rispondi(ui::Risposta::Ok);
        ApriSistema();
        ASSERT_EQ(c.messaggi(), QStringList{Incompatibile});
    }
    esegui("ALTER TABLE quotesistema_altrove RENAME TO quotesistema");
    prima.confronta(Istantanea::di(*w));
}

// ---------------------------------------------------------------------------------------
// Save, save as.

TEST_F(ComandiFile, SalvaConNomePoiSalvaSenzaDialogo)
{
    spunta({1, 2, 3, 4, 5, 6});
    condizionate(6);
    const QString p = percorso("s.qvt");
    {
        ui::Copione c;
        c.scegliFile(p);
        voce("SalvaConNome")->trigger();
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(c.mostrati()[0].filtro, FiltroSistema);
        EXPECT_TRUE(c.mostrati()[0].confermaSovrascrittura);
    }
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + p);
    EXPECT_TRUE(SalvaAbilitato());
    EXPECT_TRUE(sistema.SistemaSalvato);
    const QByteArray primo = contenuto(p);

    // A change, then Salva: same path, no dialog (no script), same caption.
    sistema.ColonneRidotte.aggiungi(std::array<int16_t, 5>{1, 2, 3, 4, 6}.data(), 5);
    sistema.SistemaSalvato = false;
    voce("Salva")->trigger();
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + p);
    const QByteArray secondo = contenuto(p);
    EXPECT_NE(primo, secondo);
    const EsitoLettura r = AnalizzaFileSistema(secondo);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.valore.ColonneRidotte.colonne(), 1);
}

TEST_F(ComandiFile, SalvaSenzaFileNonFaNulla)
{
    AbilitaSalva(true);
    sistema.SistemaSalvato = false;
    Salva_Click();  // no script: a dialog would fail the test
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(w->titolo(), SenzaNome);
    EXPECT_TRUE(QDir(cartella()).entryList({"*.qvt"}).isEmpty());
}

namespace {

// A system of `colonne` conditioned columns saved under a file-size limit of `limite`
// bytes, its file between `minimo` and `massimo` bytes.
struct CasoLimite {
    const char* nome;
    int32_t colonne;
    int64_t limite, minimo, massimo;
};

void PrintTo(const CasoLimite& c, std::ostream* os) { *os << c.nome; }

class SalvataggioFallito : public ComandiFile, public ::testing::WithParamInterface<CasoLimite> {};

}  // namespace

TEST_P(SalvataggioFallito, ConservaFileTitoloEStato)
{
    const CasoLimite& k = GetParam();
    spunta({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    condizionate(10);
    const QString p = percorso("s.qvt");
    salvaConNome(p);
    const QByteArray vecchio = contenuto(p);
    const QString titolo = w->titolo();

    // A larger system that the disk refuses.
    condizionate(k.colonne);
    struct rlimit prima {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &prima), 0);
    auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = prima;
    limite.rlim_cur = static_cast<rlim_t>(k.limite);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    Salva_Click();
    ::setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, segnale);
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, QString::fromUtf8("Si è verificato l'errore seguente: impossibile scrivere il file ") +
                                         p + QStringLiteral(" (File troppo grande)"));
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[0].titolo, "Errore di I/O");
    EXPECT_EQ(contenuto(p), vecchio);
    EXPECT_EQ(QDir(cartella()).entryList({"*.qvt*"}, QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(w->titolo(), titolo);
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_FALSE(Forms::loaded<Form17>());

    // A read-only file (meaningful only without superuser rights).
    if (::geteuid() != 0) {
        QFile::setPermissions(p, QFileDevice::ReadOwner);
        ui::Copione c2;
        c2.rispondi(ui::Risposta::Ok);
        Salva_Click();
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(c2.mostrati().size(), 1u);
        EXPECT_EQ(contenuto(p), vecchio);
        EXPECT_FALSE(sistema.SistemaSalvato);
    }

    // Without the limit the same save succeeds, with a file of the size the case is about.
    ui::Copione c3;
    Salva_Click();
    EXPECT_TRUE(c3.mostrati().empty());
    EXPECT_TRUE(sistema.SistemaSalvato);
    const int64_t dimensione = contenuto(p).size();
    EXPECT_GT(dimensione, k.minimo);
    EXPECT_LT(dimensione, k.massimo);
}

// The small file fits in the last write buffer, where a short write shows only when
// the buffer is flushed.
INSTANTIATE_TEST_SUITE_P(Tabella, SalvataggioFallito,
                         ::testing::Values(CasoLimite{"Piccolo2KB", 60, 1024, 1500, 16 * 1024},
                                           CasoLimite{"Grande2MB", 115000, 1024 * 1024, 1800 * 1024,
                                                      3 * 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ComandiFile, SalvaConNomeFallitoTieneIlPercorsoScelto)
{
    const QString p = percorso("manca/s.qvt");
    sistema.SistemaSalvato = false;
    ui::Copione c;
    c.scegliFile(p).rispondi(ui::Risposta::Ok);
    SalvaConNome_Click();
    ASSERT_EQ(c.mostrati().size(), 2u);
    EXPECT_EQ(c.mostrati()[1].titolo, "Errore di I/O");
    EXPECT_EQ(w->titolo(), SenzaNome);
    EXPECT_EQ(w->fileSistema(), p);
    EXPECT_TRUE(SalvaAbilitato());
    EXPECT_FALSE(sistema.SistemaSalvato);
}

TEST_F(ComandiFile, RegolaDelle500000Colonne)
{
    spunta({1, 2, 3, 4, 5, 6});
    auto riempi = [](int32_t n) {
        sistema.ColonneCondizionate.svuota();
        sistema.ColonneCondizionate.ridimensiona(n);
        for (int32_t c = 1; c <= n; ++c)
            for (int k = 1; k <= 5; ++k) sistema.ColonneCondizionate(k, c) = static_cast<int16_t>(k);
        sistema.NumCondizionate = n;
    };
    // Exactly 500,000 with reduced columns, and 600,000 without: no question.
    riempi(500000);
    ridotte({{{1, 2, 3, 4, 5}}});
    salvaConNome(percorso("a.qvt"));
    EXPECT_EQ(AnalizzaFileSistema(contenuto(percorso("a.qvt"))).valore.ColonneCondizionate.colonne(), 500000);
    riempi(600000);
    sistema.ColonneRidotte.svuota();
    salvaConNome(percorso("b.qvt"));

    // 500,001 with reduced columns: the question; No leaves them out of the file only.
    riempi(500001);
    ridotte({{{1, 2, 3, 4, 5}}});
    w->scriviPannello(2, QStringLiteral("Condizionate:  500.001"));
    const QString p = percorso("c.qvt");
    {
        ui::Copione c;
        c.scegliFile(p).rispondi(ui::Risposta::No);
        SalvaConNome_Click();
        ASSERT_EQ(c.mostrati().size(), 2u);
        EXPECT_EQ(c.mostrati()[1].testo, TestoDomandaCondizionate());
        EXPECT_TRUE(c.mostrati()[1].testo.endsWith(QStringLiteral("\nSalvare le colonne condizionate?")));
        EXPECT_EQ(c.mostrati()[1].icona, ui::Icona::Domanda);
        EXPECT_EQ(c.mostrati()[1].titolo, "Attenzione");
        EXPECT_EQ(c.mostrati()[1].pulsanti, ui::Pulsanti::SiNoEscAnnulla);
    }
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumCondizionate, 500001);
    EXPECT_EQ(sistema.ColonneCondizionate.colonne(), 500001);
    apri(p);
    EXPECT_EQ(sistema.NumCondizionate, 0);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
    EXPECT_EQ(w->testoPannello(2), "Condizionate:  500.001");
}

// Esc on "Salvare le colonne condizionate?" picks neither answer: nothing is written
// (the file there stays whole), the system stays unsaved, and an exit that asked for
// the save does not end the program.
TEST_F(ComandiFile, EscAllaDomandaDelleCondizionateNonSalva)
{
    spunta({1, 2, 3, 4, 5, 6});
    sistema.ColonneCondizionate.ridimensiona(500001);
    for (int32_t c = 1; c <= 500001; ++c)
        for (int k = 1; k <= 5; ++k) sistema.ColonneCondizionate(k, c) = static_cast<int16_t>(k);
    sistema.NumCondizionate = 500001;
    ridotte({{{1, 2, 3, 4, 5}}});
    w->show();

    // Salva over an existing file.
    const QString p = percorso("vecchio.qvt");
    scriviFile(p, "vecchio");
    w->CommonDialog1_FileName = p;
    AbilitaSalva(true);
    const QString titolo = w->titolo();
    {
        ui::Copione c;
        c.esc();
        voce("Salva")->trigger();
        EXPECT_EQ(c.messaggi(), QStringList{TestoDomandaCondizionate()});
    }
    EXPECT_EQ(contenuto(p), QByteArray("vecchio"));
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(w->titolo(), titolo);

    // Esci, "Sì", a new file, then Esc: no file, and the program runs on.
    sistema.SistemaSalvato = false;
    const QString nuovo = percorso("nuovo.qvt");
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si).scegliFile(nuovo).esc();
        voce("Esci")->trigger();
        EXPECT_EQ(c.messaggi(), (QStringList{"Vuoi salvare il sistema in memoria?", TestoDomandaCondizionate()}));
    }
    EXPECT_FALSE(QFileInfo::exists(nuovo));
    EXPECT_TRUE(fine.empty());
    EXPECT_TRUE(archivioAperto());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumCondizionate, 500001);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
}

// ---------------------------------------------------------------------------------------
// Export.

TEST_F(ComandiFile, EsportaSenzaRidotteSoloIlMessaggio)
{
    QStringList esportati;
    EsportaMatrice = [&](const QString& p) { esportati << p; };
    condizionate(5);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EsportaComeMatrice_Click();
    ASSERT_EQ(c.mostrati().size(), 1u);
    EXPECT_EQ(c.mostrati()[0].testo, "Nessun sistema ridotto in memoria! E' possibile esportare solo colonne ridotte.");
    EXPECT_EQ(c.mostrati()[0].icona, ui::Icona::Critica);
    EXPECT_EQ(c.mostrati()[0].titolo, "Quorvantel");
    EXPECT_TRUE(esportati.isEmpty());
    EXPECT_FALSE(SalvaAbilitato());
}

TEST_F(ComandiFile, EsportaPoiSalvaScriveIlFileDelSistema)
{
    QStringList esportati;
    EsportaMatrice = [&](const QString& p) {
        esportati << p;
        scriviFile(p, "matrice");
    };
    spunta({1, 2, 3, 4, 5, 6});
    condizionate(6);
    ridotte({{{1, 2, 3, 4, 5}}, {{2, 3, 4, 5, 6}}});
    const QString p = percorso("s.qvt"), q = percorso("m.qvm");
    salvaConNome(p);
    const QString titolo = w->titolo();
    sistema.SistemaSalvato = false;
    {
        ui::Copione c;
        c.scegliFile(q);
        EsportaComeMatrice_Click();
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(c.mostrati()[0].filtro, "Matrice Quorvantel (*.qvm)");
        EXPECT_TRUE(c.mostrati()[0].confermaSovrascrittura);
    }
    EXPECT_EQ(esportati, QStringList{q});
    EXPECT_EQ(w->fileSistema(), p);
    EXPECT_EQ(w->titolo(), titolo);
    EXPECT_FALSE(sistema.SistemaSalvato);

    Salva_Click();
    EXPECT_TRUE(AnalizzaFileSistema(contenuto(p)).ok);
    EXPECT_EQ(contenuto(q), "matrice");
    EXPECT_TRUE(sistema.SistemaSalvato);
}

TEST_F(ComandiFile, EsportaSenzaFileAbilitaSalvaCheNonScriveNulla)
{
    EsportaMatrice = [](const QString&) {};
    ridotte({{{1, 2, 3, 4, 5}}});
    ASSERT_FALSE(SalvaAbilitato());
    {
        ui::Copione c;
        c.scegliFile(percorso("m.qvm"));
        EsportaComeMatrice_Click();
    }
    EXPECT_TRUE(SalvaAbilitato());
    Salva_Click();
    EXPECT_TRUE(QDir(cartella()).entryList({"*.qvt"}).isEmpty());
    EXPECT_EQ(w->titolo(), SenzaNome);
}

// ---------------------------------------------------------------------------------------
// A name typed without an extension: the system file gets ".qvt", the matrix ".qvm", so
// that the program's own dialogs and the matrix window list them.

namespace {

enum class ComandoFile { SalvaConNome, Esporta };

struct CasoNome {
    const char* nome;
    // "E" stands for the extension in the three names.
    const char* scritto;      // the name typed in the dialog
    const char* atteso;       // the file written, "" for none
    const char* esistente;    // a file there before, "" for none
    std::optional<ui::Risposta> domanda;  // the answer to the replace question, if asked
};

void PrintTo(const CasoNome& c, std::ostream* os) { *os << c.nome; }

class NomeSenzaEstensione : public ComandiFile,
                            public ::testing::WithParamInterface<std::tuple<ComandoFile, CasoNome>> {};

QString conE(const char* t, const QString& e) { return QString::fromUtf8(t).replace(QStringLiteral("E"), e); }

}  // namespace

TEST_P(NomeSenzaEstensione, AggiuntaQuandoManca)
{
    const auto& [comando, k] = GetParam();
    const bool sistemaFile = comando == ComandoFile::SalvaConNome;
    const QString e = sistemaFile ? QStringLiteral("qvt") : QStringLiteral("qvm");
    spunta({1, 2, 3, 4, 5, 6});
    ridotte({{{1, 2, 3, 4, 5}}, {{2, 3, 4, 5, 6}}});
    ASSERT_TRUE(QDir(cartella()).mkdir("v1.2"));
    const QStringList primaDi = QDir(cartella()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const QString esistente = conE(k.esistente, e);
    if (!esistente.isEmpty()) scriviFile(percorso(esistente), "vecchio");
    const QString scritto = percorso(conE(k.scritto, e));
    const QString atteso = k.atteso[0] ? percorso(conE(k.atteso, e)) : QString();

    ui::Copione c;
    c.scegliFile(scritto);
    if (k.domanda) c.rispondi(*k.domanda);
    if (k.domanda == ui::Risposta::No) c.annullaFile();  // the dialog again: cancelled
    if (sistemaFile)
        voce("SalvaConNome")->trigger();
    else
        voce("EsportaComeMatrice")->trigger();

    const auto& m = c.mostrati();
    ASSERT_EQ(m.size(), k.domanda == ui::Risposta::No ? 3u : k.domanda ? 2u : 1u);
    EXPECT_EQ(m[0].tipo, ui::Mostrato::Tipo::SalvaFile);
    if (k.domanda) {
        EXPECT_EQ(m[1].testo, QString::fromUtf8("Il file ") + QFileInfo(percorso(esistente)).fileName() +
                                  QString::fromUtf8(" esiste già.\nVuoi sostituirlo?"));
        EXPECT_EQ(m[1].icona, ui::Icona::Esclamazione);
        EXPECT_EQ(m[1].pulsanti, ui::Pulsanti::SiNo);
        EXPECT_EQ(m[1].predefinito, 2);
    }
    if (k.domanda == ui::Risposta::No) {
        // The dialog again, starting from the name with its extension.
        EXPECT_EQ(m[2].tipo, ui::Mostrato::Tipo::SalvaFile);
        EXPECT_EQ(m[2].testo, percorso(esistente));
    }

    // Exactly the file expected was written, and nothing else (the export makes the
    // matrix folder, which a fresh application folder lacks, before its dialog).
    QStringList dopo = primaDi;
    if (!esistente.isEmpty()) dopo << esistente;
    if (!sistemaFile) dopo << QStringLiteral("matrici");
    if (!atteso.isEmpty() && !dopo.contains(QFileInfo(atteso).fileName()) && QFileInfo(atteso).dir() == QDir(cartella()))
        dopo << QFileInfo(atteso).fileName();
    dopo.sort();
    EXPECT_EQ(QDir(cartella()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), dopo);
    if (!esistente.isEmpty() && atteso != percorso(esistente)) {
        EXPECT_EQ(contenuto(percorso(esistente)), "vecchio");
    }
    if (atteso.isEmpty()) {
        EXPECT_FALSE(sistema.SistemaSalvato);
        EXPECT_EQ(w->titolo(), SenzaNome);
        EXPECT_TRUE(w->fileSistema().isEmpty());
        return;
    }
    if (!sistemaFile) {
        EXPECT_EQ(contenuto(atteso), "6\r\n2\r\n0\r\n\"1 2 3 4 5\"\r\n\"2 3 4 5 6\"\r\n");
        EXPECT_TRUE(w->fileSistema().isEmpty());  // the export never names the system's file
        return;
    }
    ASSERT_TRUE(AnalizzaFileSistema(contenuto(atteso)).ok);
    EXPECT_EQ(w->fileSistema(), atteso);
    EXPECT_EQ(w->titolo(), "Quorvantel - sistema: " + atteso);
    // Salva writes to the same file, and the open dialog's filter finds it.
    ridotte({{{1, 2, 3, 4, 6}}});
    voce("Salva")->trigger();
    EXPECT_TRUE(sistema.SistemaSalvato);
    EXPECT_EQ(AnalizzaFileSistema(contenuto(atteso)).valore.ColonneRidotte.colonne(), 1);
    if (atteso.endsWith(QStringLiteral(".qvt"))) {
        EXPECT_TRUE(QDir(QFileInfo(atteso).path()).entryList({"*.qvt"}).contains(QFileInfo(atteso).fileName()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, NomeSenzaEstensione,
    ::testing::Combine(
        ::testing::Values(ComandoFile::SalvaConNome, ComandoFile::Esporta),
        ::testing::Values(CasoNome{"SenzaEstensione", "prova", "prova.E", "", std::nullopt},
                          CasoNome{"PuntoFinale", "prova.", "prova.E", "", std::nullopt},
                          CasoNome{"CartellaConPunto", "v1.2/prova", "v1.2/prova.E", "", std::nullopt},
                          CasoNome{"AltraEstensioneTenuta", "prova.txt", "prova.txt", "", std::nullopt},
                          CasoNome{"ConLaSuaEstensione", "prova.E", "prova.E", "", std::nullopt},
                          CasoNome{"EsistenteSostituito", "prova", "prova.E", "prova.E", ui::Risposta::Si},
                          CasoNome{"EsistenteNonSostituito", "prova", "", "prova.E", ui::Risposta::No},
                          // Typed with its extension: the dialog itself asked.
                          CasoNome{"EsistenteConEstensione", "prova.E", "prova.E", "prova.E", std::nullopt})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == ComandoFile::SalvaConNome ? "Sistema_" : "Matrice_") +
               std::get<1>(info.param).nome;
    });

TEST_F(ComandiFile, VociDelMenuFile)
{
    QStringList nomi;
    for (QAction* a : w->MenuFile->actions()) nomi << a->objectName();
    // The system items first, in this order; Esci last.
    EXPECT_EQ(nomi.mid(0, 7),
              (QStringList{"Nuovo", "Apri", "barra1", "Salva", "SalvaConNome", "EsportaComeMatrice", "barra2"}));
    EXPECT_EQ(nomi.last(), "Esci");
    EXPECT_EQ(voce("Nuovo")->text(), "&Nuovo sistema");
    EXPECT_EQ(voce("SalvaConNome")->text(), "Salva &con nome...");
    EXPECT_EQ(voce("EsportaComeMatrice")->text(), "Esporta come &matrice");
    // The matrix writer is registered: the export is enabled; Salva disabled at start.
    EXPECT_TRUE(voce("EsportaComeMatrice")->isEnabled());
    EXPECT_FALSE(voce("Salva")->isEnabled());
}

// ---------------------------------------------------------------------------------------
// Exit.

// ---------------------------------------------------------------------------------------
// "Sì" to the save question of New, Open and the exit: a save that did not happen
// (dialog cancelled, write failed) stops the command; a save that happened lets it go on.

namespace {

enum class Strada { MenuNuovo, TastoNuovo, MenuApri, TastoApri, MenuEsci, TastoEsci, ChiusuraUtente };
enum class Salvataggio { Annullato, PadreNonCartella, CartellaAlPostoDelFile, Riuscito };

struct StradaComando {
    const char* nome;
    Strada strada;
};
void PrintTo(const StradaComando& s, std::ostream* os) { *os << s.nome; }
// Every road that asks the save question before the system in memory goes.
const StradaComando StradeDellaDomanda[] = {
    {"MenuNuovo", Strada::MenuNuovo}, {"TastoNuovo", Strada::TastoNuovo}, {"MenuApri", Strada::MenuApri},
    {"TastoApri", Strada::TastoApri}, {"MenuEsci", Strada::MenuEsci},     {"TastoEsci", Strada::TastoEsci},
    {"ChiusuraUtente", Strada::ChiusuraUtente}};
struct EsitoSalvataggio {
    const char* nome;
    Salvataggio salvataggio;
};

// The roads to New, Open and the exit that ask the save question.
class StradeComando : public ComandiFile {
protected:
    void premi(Strada s)
    {
        switch (s) {
        case Strada::MenuNuovo: voce("Nuovo")->trigger(); break;
        case Strada::TastoNuovo: w->comandi->azioneToolbar("nuovo")->trigger(); break;
        case Strada::MenuApri: voce("Apri")->trigger(); break;
        case Strada::TastoApri: w->comandi->azioneToolbar("apri")->trigger(); break;
        case Strada::MenuEsci: voce("Esci")->trigger(); break;
        case Strada::TastoEsci: w->comandi->azioneToolbar("esci")->trigger(); break;
        case Strada::ChiusuraUtente: restaAperta(*w); break;
        }
    }
};

class SiAlSalvataggio : public StradeComando,
                        public ::testing::WithParamInterface<std::tuple<StradaComando, EsitoSalvataggio>> {};
class EscAlSalvataggio : public StradeComando, public ::testing::WithParamInterface<StradaComando> {};

bool apre(Strada s) { return s == Strada::MenuApri || s == Strada::TastoApri; }
bool esce(Strada s) { return s == Strada::MenuEsci || s == Strada::TastoEsci || s == Strada::ChiusuraUtente; }

}  // namespace

TEST_P(SiAlSalvataggio, ComandoFermoSeIlSistemaNonESalvato)
{
    const auto& [strada, esito] = GetParam();
    sistemaCompleto();
    MostraColonne();
    salvaConNome(percorso("corrente.qvt"));
    ridotte({{{2, 5, 9, 13, 21}}});  // an unsaved change
    w->show();
    const Istantanea prima = Istantanea::di(*w);

    // Where the save goes: nowhere, a path whose parent is a regular file, a folder
    // standing where the file would go (both refused to the superuser too), a good path.
    QString scelto;
    switch (esito.salvataggio) {
    case Salvataggio::Annullato: break;
    case Salvataggio::PadreNonCartella:
        scriviFile(percorso("documento"), "x");
        scelto = percorso("documento/s.qvt");
        break;
    case Salvataggio::CartellaAlPostoDelFile:
        ASSERT_TRUE(QDir(cartella()).mkdir("s.qvt"));
        scelto = percorso("s.qvt");
        break;
    case Salvataggio::Riuscito: scelto = percorso("salvato.qvt"); break;
    }
    const bool fallito =
        esito.salvataggio == Salvataggio::PadreNonCartella || esito.salvataggio == Salvataggio::CartellaAlPostoDelFile;

    ui::Copione c;
    c.rispondi(ui::Risposta::Si);
    if (scelto.isEmpty())
        c.annullaFile();
    else
        c.scegliFile(scelto);
    if (fallito) c.rispondi(ui::Risposta::Ok);
    if (esito.salvataggio == Salvataggio::Riuscito && apre(strada.strada)) c.annullaFile();
    premi(strada.strada);

    const auto& m = c.mostrati();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0].testo, apre(strada.strada) ? "Vuoi salvare il sistema ?" : "Vuoi salvare il sistema in memoria?");
    EXPECT_EQ(m[1].tipo, ui::Mostrato::Tipo::SalvaFile);
    if (fallito) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_TRUE(m[2].testo.startsWith(QString::fromUtf8("Si è verificato l'errore seguente: ")));
        EXPECT_EQ(m[2].titolo, "Errore di I/O");
    }

    if (esito.salvataggio != Salvataggio::Riuscito) {
        // The command stopped: the program runs with the system as it was, unsaved.
        EXPECT_EQ(m.size(), fallito ? 3u : 2u);
        Istantanea dopo = Istantanea::di(*w);
        // A failed save-as keeps the path chosen as the system's file, Salva enabled.
        EXPECT_EQ(dopo.file, fallito ? scelto : prima.file);
        EXPECT_EQ(dopo.salva, true);
        dopo.file = prima.file;
        prima.confronta(dopo);
        EXPECT_FALSE(sistema.SistemaSalvato);
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 1);
        EXPECT_TRUE(fine.empty());
        EXPECT_TRUE(archivioAperto());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(Forms::loaded<Form3>());
        return;
    }
    // The save happened, then the command went on.
    const EsitoLettura letto = AnalizzaFileSistema(contenuto(scelto));
    ASSERT_TRUE(letto.ok);
    EXPECT_EQ(letto.valore.ColonneRidotte.colonne(), 1);
    if (esce(strada.strada)) {
        EXPECT_EQ(fine, std::vector<int>{0});
        EXPECT_FALSE(archivioAperto());
    } else if (apre(strada.strada)) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[2].tipo, ui::Mostrato::Tipo::ApriFile);
        EXPECT_TRUE(sistema.SistemaSalvato);
        EXPECT_EQ(w->fileSistema(), scelto);
    } else {
        EXPECT_EQ(sistema.ColonneRidotte.colonne(), 0);
        EXPECT_EQ(w->titolo(), SenzaNome);
        EXPECT_TRUE(fine.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, SiAlSalvataggio,
    ::testing::Combine(::testing::ValuesIn(StradeDellaDomanda),
                       ::testing::Values(EsitoSalvataggio{"DialogoAnnullato", Salvataggio::Annullato},
                                         EsitoSalvataggio{"PadreNonCartella", Salvataggio::PadreNonCartella},
                                         EsitoSalvataggio{"CartellaAlPostoDelFile", Salvataggio::CartellaAlPostoDelFile},
                                         EsitoSalvataggio{"Riuscito", Salvataggio::Riuscito})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).nome) + "_" + std::get<1>(info.param).nome;
    });

// Esc on the save question picks neither answer: the command stops with the system in
// memory as it was, unsaved, and the program running; no dialog follows.
TEST_P(EscAlSalvataggio, ComandoFermoConIlSistemaInMemoria)
{
    const Strada strada = GetParam().strada;
    sistemaCompleto();
    MostraColonne();
    w->show();
    const Istantanea prima = Istantanea::di(*w);

    {
        ui::Copione c;
        c.esc();
        premi(strada);
        ASSERT_EQ(c.mostrati().size(), 1u);
        EXPECT_EQ(c.mostrati()[0].testo,
                  apre(strada) ? "Vuoi salvare il sistema ?" : "Vuoi salvare il sistema in memoria?");
    }

    // The program runs on.
    EXPECT_TRUE(fine.empty());
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(archivioAperto());
    // The system is in memory as it was, unsaved.
    prima.confronta(Istantanea::di(*w));
    EXPECT_FALSE(sistema.SistemaSalvato);
    EXPECT_EQ(sistema.NumCondizionate, 20);
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 3);
    EXPECT_TRUE(Forms::loaded<Form3>());
}

INSTANTIATE_TEST_SUITE_P(Tabella, EscAlSalvataggio, ::testing::ValuesIn(StradeDellaDomanda),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ComandiFile, UscitaConSiSalvaIlSistema)
{
    spunta({3});
    const QString p = percorso("uscita.qvt");
    {
        ui::Copione c;
        c.rispondi(ui::Risposta::Si).scegliFile(p);
        w->Esci->trigger();
    }
    EXPECT_TRUE(AnalizzaFileSistema(contenuto(p)).ok);
    EXPECT_EQ(fine, std::vector<int>{0});
}

// ---------------------------------------------------------------------------------------
// Where the system's own dialogs start after a matrix was exported: the export leaves
// the file dialog in the matrix folder, and the system's dialogs must not follow it.
// They start in the current system's folder, else in the folder of the system last
// opened or saved, else where a dialog given no folder starts (the working folder).
// Every dialog here is the program's own, acted on as the user would.

namespace {

// The system's dialogs: the menu's, and the save dialog of every save question.
enum class DialogoSistema { SalvaConNome, Apri, DomandaNuovo, DomandaApri, DomandaEsci };
// What the session did before the export.
// BSparita: saved in B, then B removed (the dialog cannot start there).
enum class Storia { Niente, ApertoDaA, SalvatoInB, ApertoDaAPoiNuovo, SalvatoInBPoiNuovo, BSparita };

struct CasoDialogo {
    const char* nome;
    DialogoSistema dialogo;
};
struct CasoStoria {
    const char* nome;
    Storia storia;
};
void PrintTo(const CasoDialogo& c, std::ostream* os) { *os << c.nome; }
void PrintTo(const CasoStoria& c, std::ostream* os) { *os << c.nome; }

class CartellaDeiDialoghi : public StradeComando,
                            public ::testing::WithParamInterface<std::tuple<CasoDialogo, CasoStoria>> {};

// The folder as a path with no link or dot in it, as text for a readable failure.
std::string reale(const QString& cartella) { return QFileInfo(cartella).canonicalFilePath().toStdString(); }

}  // namespace

TEST_P(CartellaDeiDialoghi, NonSegueLaMatriceEsportata)
{
    const auto& [dialogo, storia] = GetParam();
    const QString a = percorso("A"), b = percorso("B");
    ASSERT_TRUE(QDir().mkpath(a));
    ASSERT_TRUE(QDir().mkpath(b));
    const bool poiNuovo = storia.storia == Storia::ApertoDaAPoiNuovo || storia.storia == Storia::SalvatoInBPoiNuovo;
    QString attesa = QDir::currentPath();
    if (storia.storia != Storia::Niente) {
        // A system file in A, then the system saved in B or opened from A: the last one counts.
        spunta({1, 2, 3, 4, 5, 6});
        salvaConNome(percorso("s.qvt"));
        ASSERT_TRUE(QFile::copy(percorso("s.qvt"), a + "/s.qvt"));
        apri(a + "/s.qvt");
        attesa = a;
        if (storia.storia != Storia::ApertoDaA && storia.storia != Storia::ApertoDaAPoiNuovo) {
            salvaConNome(b + "/t.qvt");
            attesa = b;
        }
        if (storia.storia == Storia::BSparita) {
            ASSERT_TRUE(QDir(b).removeRecursively());
            attesa = QDir::currentPath();
        }
        ASSERT_TRUE(sistema.SistemaSalvato);
        if (poiNuovo) {
            ui::Copione c;
            voce("Nuovo")->trigger();
            ASSERT_TRUE(w->fileSistema().isEmpty());
        }
    }
    spunta({1, 2, 3, 4, 5, 6});
    ridotte({{{1, 2, 3, 4, 5}}, {{2, 3, 4, 5, 6}}});
    w->show();

    // The export: its dialog starts in the matrix folder; a name typed and Enter.
    QString vista;
    const auto guarda = [&vista](QWidget& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(f, nullptr);
        vista = f->directory().absolutePath();
    };
    {
        ui::Copione c;
        c.agisciFile([&](QWidget& d) {
            guarda(d);
            auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(nome, nullptr);
            nome->setText("m1");
            QTest::keyClick(nome, Qt::Key_Return);
        });
        voce("EsportaComeMatrice")->trigger();
    }
    const std::string matrici = reale(percorso("matrici"));
    EXPECT_EQ(reale(vista), matrici);
    ASSERT_TRUE(QFileInfo::exists(percorso("matrici/m1.qvm")));

    // The system's dialog, looked at and cancelled.
    vista.clear();
    {
        ui::Copione c;
        if (dialogo.dialogo == DialogoSistema::Apri) c.rispondi(ui::Risposta::No);
        if (dialogo.dialogo != DialogoSistema::SalvaConNome && dialogo.dialogo != DialogoSistema::Apri)
            c.rispondi(ui::Risposta::Si);
        c.agisciFile([&](QWidget& d) {
            guarda(d);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        switch (dialogo.dialogo) {
        case DialogoSistema::SalvaConNome: voce("SalvaConNome")->trigger(); break;
        case DialogoSistema::Apri: premi(Strada::MenuApri); break;
        case DialogoSistema::DomandaNuovo: premi(Strada::MenuNuovo); break;
        case DialogoSistema::DomandaApri: premi(Strada::MenuApri); break;
        case DialogoSistema::DomandaEsci: premi(Strada::MenuEsci); break;
        }
        ASSERT_FALSE(c.mostrati().empty());
        EXPECT_EQ(c.mostrati().back().tipo, dialogo.dialogo == DialogoSistema::Apri ? ui::Mostrato::Tipo::ApriFile
                                                                                    : ui::Mostrato::Tipo::SalvaFile);
    }
    EXPECT_NE(reale(vista), matrici);
    EXPECT_EQ(reale(vista), reale(attesa));
    // Cancelled: the program runs on with the system in memory.
    EXPECT_TRUE(fine.empty());
    EXPECT_EQ(sistema.ColonneRidotte.colonne(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, CartellaDeiDialoghi,
    ::testing::Combine(::testing::Values(CasoDialogo{"SalvaConNome", DialogoSistema::SalvaConNome},
                                         CasoDialogo{"Apri", DialogoSistema::Apri},
                                         CasoDialogo{"DomandaNuovo", DialogoSistema::DomandaNuovo},
                                         CasoDialogo{"DomandaApri", DialogoSistema::DomandaApri},
                                         CasoDialogo{"DomandaEsci", DialogoSistema::DomandaEsci}),
                       ::testing::Values(CasoStoria{"Niente", Storia::Niente},
                                         CasoStoria{"ApertoDaA", Storia::ApertoDaA},
                                         CasoStoria{"SalvatoInB", Storia::SalvatoInB},
                                         CasoStoria{"ApertoDaAPoiNuovo", Storia::ApertoDaAPoiNuovo},
                                         CasoStoria{"SalvatoInBPoiNuovo", Storia::SalvatoInBPoiNuovo},
                                         CasoStoria{"BSparita", Storia::BSparita})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).nome) + "_" + std::get<1>(info.param).nome;
    });
