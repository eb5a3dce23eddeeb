// The yearly pages over HTTPS against a local server on 127.0.0.1 (its certificate,
// made at run time, trusted only through the fetcher's parameters).
#include <QDate>

#include <gtest/gtest.h>

#include "archive/aggiornamento.h"
#include "archive/pagine_risultati.h"
#include "common/archivio.h"
#include "common/ui.h"
#include "supporto_archivio.h"
#include "support/cartella_temporanea.h"
#include "support/server_prova.h"

namespace {

const QString Percorso2024 = QStringLiteral("/quorvan-tel/risultati/archivio-quorvantel-2024");

class Pagine : public ::testing::Test {
protected:
    ServerProva tls{ServerProva::Protocollo::Https};
    ParametriPagine fidato() const
    {
        ParametriPagine p;
        p.certificatiFidati = {tls.certificato()};
        return p;
    }
    QString base() const
    {
        QString b = tls.indirizzo("/").toString();
        b.chop(1);
        return b;
    }
    // An update from this server's pages, run on `oggi`.
    OpzioniAggiornamento opzioni(const QDate& oggi = QDate(2024, 12, 31)) const
    {
        OpzioniAggiornamento o;
        o.oggi = oggi;
        o.fonte = fonteSitoRisultati(base(), fidato());
        return o;
    }
};

TEST(IndirizzoPagina, BaseEAnno)
{
    EXPECT_EQ(indirizzoPagina("https://h.example", 2024).toString(),
              "https://h.example/quorvan-tel/risultati/archivio-quorvantel-2024");
    EXPECT_EQ(indirizzoPagina("https://h.example/", 987).toString(),
              "https://h.example/quorvan-tel/risultati/archivio-quorvantel-0987");
}

TEST_F(Pagine, Risposta200E404)
{
    tls.pubblica(Percorso2024, "<html>pagina</html>");
    const FontePagine f = fonteSitoRisultati(base(), fidato());
    const RispostaPagina r = f(2024);
    EXPECT_FALSE(r.errore);
    EXPECT_EQ(r.stato, 200);
    EXPECT_EQ(r.corpo, "<html>pagina</html>");
    const RispostaPagina n = f(2023);
    EXPECT_FALSE(n.errore);
    EXPECT_EQ(n.stato, 404);
}

TEST_F(Pagine, Rifiuti)
{
    ServerProva http;
    http.pubblica(Percorso2024, "<html>in chiaro</html>");
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString base;
        ParametriPagine parametri;
    };
    ParametriPagine breve = fidato();
    breve.scadenzaMs = 1000;
    ParametriPagine senzaFiducia;
    QString basehttp = http.indirizzo("/").toString();
    basehttp.chop(1);
    const QByteArray grande(20 * 1024 * 1024, 'x');
    const std::vector<Caso> casi = {
        {"redirect verso http", [&] { tls.reindirizza(Percorso2024, http.indirizzo(Percorso2024).toString()); }, base(), fidato()},
        {"certificato non fidato", [&] { tls.pubblica(Percorso2024, "<html/>"); }, base(), senzaFiducia},
        {"20 MiB con Content-Length", [&] { tls.pubblica(Percorso2024, grande); }, base(), fidato()},
        {"20 MiB senza Content-Length", [&] { tls.pubblicaSenzaLunghezza(Percorso2024, grande); }, base(), fidato()},
        {"pagina ferma, scadenza di 1 s", [&] { tls.blocca(Percorso2024); }, base(), breve},
        {"connessione rifiutata", [] {}, QStringLiteral("https://127.0.0.1:1"), fidato()},
        {"base http", [] {}, basehttp, fidato()},
        {"altro schema", [] {}, QStringLiteral("ftp://127.0.0.1"), fidato()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        tls.rimuovi(Percorso2024);
        c.prepara();
        const RispostaPagina r = fonteSitoRisultati(c.base, c.parametri)(2024);
        EXPECT_TRUE(r.errore.has_value());
    }
    // The plain-http server was never asked anything.
    EXPECT_EQ(http.richiesteTotali(), 0);
}

TEST_F(Pagine, AggiornamentoDalServerLocale)
{
    CartellaTemporanea cartella;
    scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
    tls.pubblica(Percorso2024, supporto::paginaRisultati({{"02/01/2024", {1, 2, 3, 4, 5}}, {"01/01/2024", {6, 7, 8, 9, 10}}}));
    const OpzioniAggiornamento o = opzioni();
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Completato);
    EXPECT_EQ(supporto::righe(), (QStringList{"1 2024-01-01 6 7 8 9 10 3 2 40", "2 2024-01-02 1 2 3 4 5 2 3 15"}));
}

// An archive whose last draw is dated next year (a year mistyped in a results file)
// still asks the site for the current year and stores its draws; the other year's page
// is never asked.
TEST_F(Pagine, EstrazioneFuturaInArchivioChiedeLAnnoInCorso)
{
    CartellaTemporanea cartella;
    supporto::aggiungi("2025-01-02", {1, 2, 3, 4, 5});
    tls.pubblica(Percorso2024, supporto::paginaRisultati({{"15/06/2024", {11, 12, 13, 14, 15}}}));
    const OpzioniAggiornamento o = opzioni(QDate(2024, 6, 15));
    ui::Copione c;
    c.rispondi(ui::Risposta::Ok);
    EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Completato);
    EXPECT_EQ(c.messaggi(), QStringList{"Aggiornamento completato con successo!"});
    EXPECT_EQ(tls.richieste(Percorso2024), 1);
    EXPECT_EQ(tls.richiesteTotali(), 1);
    EXPECT_EQ(supporto::righe(), (QStringList{"1 2025-01-02 1 2 3 4 5 2 3 15", "2 2024-06-15 11 12 13 14 15 2 3 65"}));
}

// A missing year answered 404 with an encoded body reads as a plain 404: "Nessuna
// estrazione trovata nell'HTML" and the update goes on with the next year.
TEST_F(Pagine, AnnoMancanteConPaginaDiErroreCodificata)
{
    const QString Percorso2023 = QStringLiteral("/quorvan-tel/risultati/archivio-quorvantel-2023");
    const OpzioniAggiornamento o = opzioni();
    struct Caso {
        const char* nome;
        QByteArray codifica;
        QByteArray corpo;
    };
    const std::vector<Caso> casi = {{"in chiaro", "identity", "Not found"},
                                    {"gzip", "gzip", comprimiGzip("<html>Not found</html>")},
                                    {"gzip rovinato", "gzip", QByteArray("\x1f\x8b\x08rovinato", 11)},
                                    {"sconosciuta", "x-ignota", "Not found"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        supporto::aggiungi("2023-12-30", {1, 2, 3, 4, 5});
        tls.codifica(Percorso2023, c.corpo, c.codifica, 404);
        tls.pubblica(Percorso2024, supporto::paginaRisultati({{"01/01/2024", {6, 7, 8, 9, 10}}}));
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Completato);
        EXPECT_EQ(copione.messaggi(), (QStringList{aggiornamento::NessunaEstrazione, aggiornamento::Completato}));
        EXPECT_EQ(supporto::righe(), (QStringList{"1 2023-12-30 1 2 3 4 5 2 3 15", "2 2024-01-01 6 7 8 9 10 3 2 40"}));
    }
}

// A year answered with any error status reads as a page without draws: "Nessuna
// estrazione trovata nell'HTML", and the update goes on with the next year.
TEST_F(Pagine, AnnoConStatoDiErroreEAnnoSeguente)
{
    const QString Percorso2023 = QStringLiteral("/quorvan-tel/risultati/archivio-quorvantel-2023");
    const OpzioniAggiornamento o = opzioni();
    tls.pubblica(Percorso2024, supporto::paginaRisultati({{"01/01/2024", {6, 7, 8, 9, 10}}}));
    for (int stato : {400, 401, 403, 404, 410, 418, 429, 500, 503}) {
        SCOPED_TRACE(stato);
        CartellaTemporanea cartella;
        supporto::aggiungi("2023-12-30", {1, 2, 3, 4, 5});
        tls.errore(Percorso2023, stato);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok).rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Completato);
        EXPECT_EQ(copione.messaggi(), (QStringList{aggiornamento::NessunaEstrazione, aggiornamento::Completato}));
        EXPECT_EQ(supporto::righe(), (QStringList{"1 2023-12-30 1 2 3 4 5 2 3 15", "2 2024-01-01 6 7 8 9 10 3 2 40"}));
    }
}

// A results page of 2024: one draw a day, `ultima` down to 01/01/2024, newest first.
QByteArray paginaDel2024(const QDate& ultima = QDate(2024, 12, 31))
{
    std::vector<supporto::Giocata> anno;
    for (QDate d = ultima; d.year() == 2024; d = d.addDays(-1)) {
        std::array<int, 5> n{};
        for (int k = 0; k < 5; ++k) n[static_cast<size_t>(k)] = (d.dayOfYear() * 7 + k * 11) % 55 + 1;
        anno.push_back({d.toString(QStringLiteral("dd/MM/yyyy")), n});
    }
    return supporto::paginaRisultati(anno);
}

// A page sent in chunks is read whole; cut before its last chunk, it is a transfer
// failure: nothing stored, not the draws that arrived.
TEST_F(Pagine, PaginaAPezziInteraOTroncata)
{
    const QByteArray pagina = paginaDel2024();
    const OpzioniAggiornamento o = opzioni();
    {
        CartellaTemporanea cartella;
        scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
        tls.troncaAPezzi(Percorso2024, pagina.left(pagina.size() / 2));
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Fallito);
        EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::NonEffettuato});
        EXPECT_TRUE(supporto::righe().isEmpty());
    }
    CartellaTemporanea cartella;
    scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
    tls.pubblicaAPezzi(Percorso2024, pagina);
    ui::Copione copione;
    copione.rispondi(ui::Risposta::Ok);
    EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Completato);
    EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::Completato});
    const QStringList r = supporto::righe();
    ASSERT_EQ(r.size(), 366);
    EXPECT_TRUE(r.front().startsWith("1 2024-01-01 "));
    EXPECT_TRUE(r.back().startsWith("366 2024-12-31 "));
}

// A page framed only by the close of the connection and cut half-way with no TLS
// close_notify (a dropped line) is a transfer failure: "Aggiornamento NON effettuato!",
// nothing stored, not the draws that arrived; the same page whole but framed so is
// refused too, since its end cannot be told from a cut.
TEST_F(Pagine, PaginaSenzaLunghezzaAggiornamentoNonEffettuato)
{
    const QByteArray pagina = paginaDel2024();
    const OpzioniAggiornamento o = opzioni();
    for (bool tagliata : {true, false}) {
        SCOPED_TRACE(tagliata ? "tagliata" : "intera");
        CartellaTemporanea cartella;
        scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
        if (tagliata)
            tls.taglia(Percorso2024, pagina.left(pagina.size() / 2));
        else
            tls.pubblicaSenzaLunghezza(Percorso2024, pagina);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Fallito);
        EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::NonEffettuato});
        EXPECT_TRUE(supporto::righe().isEmpty());
    }
}

// A page sent compressed (damaged, cut, a bomb) or under an unknown encoding is a
// transfer failure: the update stores nothing, not the part that could be read.
TEST_F(Pagine, PaginaCodificataAggiornamentoNonEffettuato)
{
    CartellaTemporanea cartella;
    supporto::aggiungi("2024-06-30", {1, 2, 3, 4, 5});
    const QStringList prima = supporto::righe();
    const OpzioniAggiornamento o = opzioni();
    for (const CodificaOstile& c : codificheOstili(paginaDel2024(QDate(2024, 9, 30)))) {
        SCOPED_TRACE(c.nome);
        tls.codifica(Percorso2024, c.corpo, c.codifica);
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Fallito);
        EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::NonEffettuato});
        EXPECT_EQ(supporto::righe(), prima);
    }
}

}  // namespace
