// "Elabora condizioni" (the range of draws for the archive parameters window) and the
// archive's menu items and toolbar key.
#include <QDate>

#include "archive/form12.h"
#include "common/archivio.h"
#include "common/forms.h"
#include "support/file_prova.h"
#include "supporto_comandi.h"

namespace {

class ElaboraCondizioni : public ComandiTest {
protected:
    void SetUp() override
    {
        ComandiTest::SetUp();
        inTransazione([] {
            for (int i = 0; i < 500; ++i) {
                const int16_t b = static_cast<int16_t>(i % 50);
                aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2020-01-01"),
                                                     {static_cast<int16_t>(b + 1), static_cast<int16_t>(b + 2),
                                                      static_cast<int16_t>(b + 3), static_cast<int16_t>(b + 4),
                                                      static_cast<int16_t>(b + 5)}));
            }
        });
        originale_ = servizi::ApriParametriArchivio;
        // The archive parameters window, as the archive registers it: here it records
        // the range it would work on.
        servizi::ApriParametriArchivio = [this] {
            aperture.emplace_back(sistema.EstrazioneIniziale, sistema.EstrazioneFinale);
        };
        // Registered after the main window was built: its entries are refreshed.
        w->comandi->aggiornaDisponibilita();
        sistema.EstrazioneIniziale = 7;
        sistema.EstrazioneFinale = 9;
    }
    void TearDown() override
    {
        servizi::ApriParametriArchivio = originale_;
        ComandiTest::TearDown();
    }

    std::vector<std::pair<int, int>> aperture;

private:
    std::function<void()> originale_;
};

struct CasoRisposta {
    const char* risposta;
    int iniziale, finale;
};

void PrintTo(const CasoRisposta& c, std::ostream* os) { *os << '"' << c.risposta << '"'; }

class RisposteElabora : public ElaboraCondizioni, public ::testing::WithParamInterface<CasoRisposta> {};

}  // namespace

TEST_P(RisposteElabora, IntervalloDiEstrazioni)
{
    const CasoRisposta& c = GetParam();
    ui::Copione copione;
    copione.scrivi(QString::fromLatin1(c.risposta));
    voce("StatisticheCondizioni")->trigger();
    ASSERT_EQ(copione.mostrati().size(), 1u);
    const ui::Mostrato& m = copione.mostrati()[0];
    EXPECT_EQ(m.tipo, ui::Mostrato::Tipo::Input);
    EXPECT_EQ(m.testo, "Numero ultime colonne da esaminare? (1-500)");
    EXPECT_EQ(m.titolo, "Numero colonne");
    EXPECT_EQ(sistema.EstrazioneIniziale, c.iniziale);
    EXPECT_EQ(sistema.EstrazioneFinale, c.finale);
    EXPECT_EQ(aperture, (std::vector<std::pair<int, int>>{{c.iniziale, c.finale}}));
}

INSTANTIATE_TEST_SUITE_P(Tabella, RisposteElabora,
                         ::testing::Values(CasoRisposta{"100", 401, 500}, CasoRisposta{"500", 1, 500},
                                           CasoRisposta{"501", 0, 500}, CasoRisposta{"600", 500, 500},
                                           CasoRisposta{"0", 500, 500}, CasoRisposta{"-5", 500, 500},
                                           CasoRisposta{" 1 ", 500, 500}, CasoRisposta{"2,5", 498, 500}));

TEST_F(ElaboraCondizioni, AnnullaOTestoNonNumericoNonFannoNulla)
{
    for (const char* r : std::initializer_list<const char*>{nullptr, "abc", "", "100 colonne", "1e3", "40000", "-40000"}) {
        ui::Copione copione;
        if (r)
            copione.scrivi(QString::fromLatin1(r));
        else
            copione.annullaInput();
        EseguiComando(Comando::StatisticheCondizioni);
        EXPECT_EQ(copione.mostrati().size(), 1u) << (r ? r : "Annulla");
        EXPECT_EQ(sistema.EstrazioneIniziale, 7) << (r ? r : "Annulla");
        EXPECT_EQ(sistema.EstrazioneFinale, 9) << (r ? r : "Annulla");
    }
    EXPECT_TRUE(aperture.empty());
}

TEST_F(ElaboraCondizioni, ArchivioIlleggibileFinisceInSilenzio)
{
    chiudiArchivio();
    // No script: neither the input box nor a message may appear.
    EseguiComando(Comando::StatisticheCondizioni);
    EXPECT_EQ(sistema.EstrazioneIniziale, 7);
    EXPECT_TRUE(aperture.empty());
}

// "Estrazioni", the toolbar's "archivio" and "Aggiorna archivio" reach the archive's windows.
class VociArchivio : public ComandiTest {};

TEST_F(VociArchivio, EstrazioniEArchivioApronoIlBrowser)
{
    aggiungiEstrazione(Estrazione::nuova(QStringLiteral("2024-03-05"), {1, 2, 3, 4, 5}));
    for (int via = 0; via < 2; ++via) {
        ui::Copione c;
        QString etichetta;
        c.modale([&etichetta](QWidget& f) {
            EXPECT_EQ(f.objectName(), "Form12");
            etichetta = f.findChild<QLabel*>("Label6")->text();
        });
        ASSERT_TRUE(voce("ColonneVincenti")->isEnabled());
        if (via == 0) voce("ColonneVincenti")->trigger();
        else tasto("archivio");
        EXPECT_EQ(etichetta, "Ultimo aggiornamento 05/03/2024");
        EXPECT_FALSE(Forms::loaded<Form12>());
    }
}

TEST_F(VociArchivio, AggiornaArchivioSenzaRete)
{
    // A base on which nothing listens: the first page fails and nothing changes. An
    // archive whose last draw is dated next year asks for the current year all the same.
    scriviImpostazione(Impostazione::SitoRisultati, QStringLiteral("https://127.0.0.1:1"));
    const QString annoDopo = QString::number(QDate::currentDate().year() + 1);
    for (const QString& giorno : {QStringLiteral("2024-03-05"), annoDopo + QStringLiteral("-01-02")}) {
        SCOPED_TRACE(giorno.toStdString());
        esegui("DELETE FROM colonne");
        aggiungiEstrazione(Estrazione::nuova(giorno, {1, 2, 3, 4, 5}));
        ui::Copione c;
        c.rispondi(ui::Risposta::Ok);
        ASSERT_TRUE(voce("AggiornaArchivio")->isEnabled());
        voce("AggiornaArchivio")->trigger();
        EXPECT_EQ(c.messaggi(), QStringList{"Aggiornamento NON effettuato!"});
        EXPECT_EQ(numeroEstrazioni(), 1);
    }
}

// tmp.txt serves the current year (the year of the last stored draw): a draw in it
// dated next year refuses the update, naming it; nothing is stored and the file stays.
TEST_F(VociArchivio, AggiornaArchivioRifiutaUnaDataDiTmpDopoOggi)
{
    scriviImpostazione(Impostazione::SitoRisultati, QStringLiteral("https://127.0.0.1:1"));
    const int anno = QDate::currentDate().year();
    aggiungiEstrazione(Estrazione::nuova(QStringLiteral("%1-01-01").arg(anno), {1, 2, 3, 4, 5}));
    const QString tmp = cartella() + QStringLiteral("/tmp.txt");
    const QByteArray testo = QStringLiteral("Estrazioni\r\nData Conc N1 N2 N3 N4 N5\r\n"
                                            "02/01/%1 2 6 7 8 9 10\r\n01/01/%2 1 1 2 3 4 5\r\n")
                                 .arg(anno + 1)
                                 .arg(anno)
                                 .toLatin1();
    scriviFile(tmp, testo);
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    voce("AggiornaArchivio")->trigger();
    EXPECT_EQ(c.messaggi(), QStringList{QStringLiteral("Aggiornamento NON effettuato!\nAnno %1, estrazione del 02/01/%2.")
                                            .arg(anno)
                                            .arg(anno + 1)});
    EXPECT_EQ(numeroEstrazioni(), 1);
    EXPECT_EQ(contenutoFile(tmp), testo);
}
