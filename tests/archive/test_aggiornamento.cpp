// The archive update through a page source in memory and the results file tmp.txt.
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "archive/aggiornamento.h"
#include "common/archivio.h"
#include "common/form17.h"
#include "common/forms.h"
#include "common/ui.h"
#include "supporto_archivio.h"
#include "support/cartella_temporanea.h"
#include "support/file_prova.h"

namespace {

using namespace supporto;

class Aggiornamento : public TestConArchivio {
protected:
    QString tmp() const { return cartella.file("tmp.txt"); }
    void scriviTmp(const QByteArray& b) const
    {
        QFile f(tmp());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Runs the update answering its message boxes with OK; returns their texts.
    QStringList aggiorna(const OpzioniAggiornamento& o, int messaggi, EsitoAggiornamento atteso)
    {
        ui::Copione c;
        for (int i = 0; i < messaggi; ++i) c.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), atteso);
        mostrati = c.mostrati();
        return c.messaggi();
    }
    std::vector<ui::Mostrato> mostrati;
};

// The update run on 31 December of `anno`, with the pages from memory.
OpzioniAggiornamento opzioni(std::map<int, RispostaPagina> pagine, int anno, std::vector<int>* chiamate = nullptr)
{
    OpzioniAggiornamento o;
    o.fonte = fonte(std::move(pagine), chiamate);
    o.oggi = QDate(anno, 12, 31);
    return o;
}

TEST_F(Aggiornamento, ArchivioVuotoDalPrimoAnnoEPoiNienteDiNuovo)
{
    scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2023");
    std::vector<int> chiamate;
    const auto pagine = std::map<int, RispostaPagina>{
        {2023, ok({{"31/12/2023", {5, 4, 3, 2, 1}}, {"30/12/2023", {10, 20, 30, 40, 50}}})},
        {2024, ok({{"02/01/2024", {40, 3, 21, 55, 7}}, {"01/01/2024", {1, 2, 3, 4, 6}}, {"01/01/2024", {8, 9, 10, 11, 12}}})}};
    EXPECT_EQ(aggiorna(opzioni(pagine, 2024, &chiamate), 1, EsitoAggiornamento::Completato),
              QStringList{aggiornamento::Completato});
    EXPECT_EQ(mostrati[0].titolo, "FINE AGGIORNAMENTO");
    EXPECT_EQ(mostrati[0].icona, ui::Icona::Informazione);
    EXPECT_EQ(chiamate, (std::vector<int>{2023, 2024}));
    // Reverse page order per year: the newest listed first gets the highest id; of two
    // draws of one day the one listed lower gets the lower id. Derived fields filled.
    EXPECT_EQ(righe(), (QStringList{"1 2023-12-30 10 20 30 40 50 5 0 150", "2 2023-12-31 1 2 3 4 5 2 3 15",
                                    "3 2024-01-01 8 9 10 11 12 3 2 50", "4 2024-01-01 1 2 3 4 6 3 2 16",
                                    "5 2024-01-02 3 7 21 40 55 1 4 126"}));
    EXPECT_EQ(numeroEstrazioni(TabellaEstrazioni::ColonneTmp), 0);
    EXPECT_FALSE(Forms::loaded<Form17>());

    // A second run reads only the newest draw's year and appends nothing.
    const QStringList prima = righe();
    chiamate.clear();
    EXPECT_EQ(aggiorna(opzioni(pagine, 2024, &chiamate), 1, EsitoAggiornamento::Completato),
              QStringList{aggiornamento::Completato});
    EXPECT_EQ(chiamate, std::vector<int>{2024});
    EXPECT_EQ(righe(), prima);
}

TEST_F(Aggiornamento, DaDicembreDuePassate)
{
    aggiungi("2023-12-30", {10, 20, 30, 40, 50});
    std::vector<int> chiamate;
    const auto pagine = std::map<int, RispostaPagina>{
        {2023, ok({{"31/12/2023", {1, 2, 3, 4, 5}}, {"30/12/2023", {10, 20, 30, 40, 50}}})},
        {2024, ok({{"01/01/2024", {6, 7, 8, 9, 10}}})}};
    aggiorna(opzioni(pagine, 2024, &chiamate), 1, EsitoAggiornamento::Completato);
    EXPECT_EQ(chiamate, (std::vector<int>{2023, 2024}));
    EXPECT_EQ(righe(), (QStringList{"1 2023-12-30 10 20 30 40 50 5 0 150", "2 2023-12-31 1 2 3 4 5 2 3 15",
                                    "3 2024-01-01 6 7 8 9 10 3 2 40"}));
}

TEST_F(Aggiornamento, DoppioneUnaVoltaEZeroScartato)
{
    aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    const auto pagine = std::map<int, RispostaPagina>{{2024, ok({{"03/01/2024", {11, 12, 13, 14, 15}},
                                                                 {"03/01/2024", {11, 12, 13, 14, 15}},
                                                                 {"02/01/2024", {0, 12, 13, 14, 15}},
                                                                 {"01/01/2024", {5, 4, 3, 2, 1}}})}};
    aggiorna(opzioni(pagine, 2024), 1, EsitoAggiornamento::Completato);
    EXPECT_EQ(righe(), (QStringList{"1 2024-01-01 1 2 3 4 5 2 3 15", "2 2024-01-03 11 12 13 14 15 2 3 65"}));
}

TEST_F(Aggiornamento, PaginaAssenteMessaggioEAnnoSeguente)
{
    aggiungi("2022-12-31", {1, 2, 3, 4, 5});
    const auto pagine = std::map<int, RispostaPagina>{
        {2023, {std::nullopt, 200, "<html><body>nulla</body></html>"}},
        {2024, ok({{"01/01/2024", {6, 7, 8, 9, 10}}})}};  // 2022 answers 404
    EXPECT_EQ(aggiorna(opzioni(pagine, 2024), 3, EsitoAggiornamento::Completato),
              (QStringList{aggiornamento::NessunaEstrazione, aggiornamento::NessunaEstrazione, aggiornamento::Completato}));
    EXPECT_EQ(mostrati[0].icona, ui::Icona::Nessuna);
    EXPECT_EQ(mostrati[0].titolo, "Quorvantel");
    EXPECT_EQ(righe().size(), 2);
}

TEST_F(Aggiornamento, RigheSenzaCampiDerivatiCompletate)
{
    esegui("INSERT INTO colonne (id, estrazione, num1, num2, num3, num4, num5) VALUES (1, '2024-01-01', 2, 4, 6, 8, 9)");
    aggiorna(opzioni({{2024, ok({})}}, 2024), 2, EsitoAggiornamento::Completato);
    EXPECT_EQ(righe(), QStringList{"1 2024-01-01 2 4 6 8 9 4 1 29"});
}

// Each failure: the message, colonne as it was, colonnetmp empty, tmp.txt kept.
TEST(AggiornamentoFallito, TuttoONiente)
{
    struct Caso {
        const char* nome;
        std::map<int, RispostaPagina> pagine;
        QString dettaglio;
        bool erroreAlCommit = false;
    };
    const std::vector<Caso> casi = {
        // The day as the page writes it, as for the results file.
        {"il numero 77", {{2024, ok({{"02/01/2024", {77, 1, 2, 3, 4}}})}},
         "Anno 2024, estrazione del 02/01/2024."},
        {"un numero ripetuto", {{2024, ok({{" 02/01/2024\n", {1, 1, 2, 3, 4}}})}}, "Anno 2024, estrazione del 02/01/2024."},
        {"il 31/02/2024", {{2024, ok({{"31/02/2024", {1, 5, 2, 3, 4}}})}}, "Anno 2024, estrazione del 31/02/2024."},
        {"una data di lettere", {{2024, ok({{"ab/cd/efgh", {1, 5, 2, 3, 4}}})}}, "Anno 2024, estrazione del ab/cd/efgh."},
        {"un errore di trasferimento", {{2024, {QStringLiteral("rete"), 0, {}}}}, ""},
        {"un errore al commit", {{2024, ok({{"02/01/2024", {1, 5, 2, 3, 4}}})}}, "", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        aggiungi("2023-12-31", {1, 2, 3, 4, 5});
        // tmp.txt serves 2023; the failure comes in year 2.
        QFile f(cartella.file("tmp.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Archivio\nData Conc N1 N2 N3 N4 N5\n31/12/2023 1 11 12 13 14 15\n");
        f.close();
        const QStringList prima = righe();
        OpzioniAggiornamento o = opzioni(c.pagine, 2024);
        if (c.erroreAlCommit) o.primaDelCommit = [] { throw ErroreArchivio("disco pieno"); };
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(o), EsitoAggiornamento::Fallito);
        const QString atteso =
            c.dettaglio.isEmpty() ? aggiornamento::NonEffettuato : aggiornamento::NonEffettuato + "\n" + c.dettaglio;
        EXPECT_EQ(copione.messaggi(), QStringList{atteso});
        EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
        EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
        EXPECT_EQ(righe(), prima);
        EXPECT_EQ(numeroEstrazioni(TabellaEstrazioni::ColonneTmp), 0);
        EXPECT_TRUE(QFileInfo::exists(cartella.file("tmp.txt")));
        EXPECT_FALSE(Forms::loaded<Form17>());
    }
}

TEST_F(Aggiornamento, AnnoInizialeNonValido)
{
    for (const char* v : {"abc", "1899", "2099", ""}) {
        scriviImpostazione(Impostazione::PrimoAnnoArchivio, v);
        std::vector<int> chiamate;
        EXPECT_EQ(aggiorna(opzioni({}, 2024, &chiamate), 1, EsitoAggiornamento::Fallito),
                  QStringList{aggiornamento::NonEffettuato})
            << v;
        EXPECT_TRUE(chiamate.empty());
    }
}

TEST_F(Aggiornamento, FileNumeriDisordinatiEPagineSeguenti)
{
    aggiungi("2023-12-30", {1, 2, 3, 4, 5});
    scriviTmp("Estrazioni\r\nData\tConc\tN1\tN2\tN3\tN4\tN5\r\n"
              "31/12/2023\t2\t40\t3\t21\t55\t7\textra\r\n"
              "2023-12-30 1 1 2 3 4 5\r\n"
              "\r\n"
              "questa riga non conta\r\n");
    std::vector<int> chiamate;
    aggiorna(opzioni({{2024, ok({{"01/01/2024", {6, 7, 8, 9, 10}}})}}, 2024, &chiamate), 1, EsitoAggiornamento::Completato);
    EXPECT_EQ(chiamate, std::vector<int>{2024});
    EXPECT_EQ(righe(), (QStringList{"1 2023-12-30 1 2 3 4 5 2 3 15", "2 2023-12-31 3 7 21 40 55 1 4 126",
                                    "3 2024-01-01 6 7 8 9 10 3 2 40"}));
    EXPECT_FALSE(QFileInfo::exists(tmp()));
}

TEST_F(Aggiornamento, FileConTerzaRigaVuota)
{
    aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    scriviTmp("a\nb\n\n01/02/2024 1 6 7 8 9 10\n");
    std::vector<int> chiamate;
    EXPECT_EQ(aggiorna(opzioni({}, 2024, &chiamate), 1, EsitoAggiornamento::Completato),
              QStringList{aggiornamento::Completato});
    EXPECT_TRUE(chiamate.empty());
    EXPECT_EQ(righe().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp()));
}

TEST_F(Aggiornamento, FileDiZeroByte)
{
    aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    scriviTmp("");
    std::vector<int> chiamate;
    EXPECT_EQ(aggiorna(opzioni({}, 2024, &chiamate), 1, EsitoAggiornamento::NonNecessario),
              QStringList{aggiornamento::NonNecessario});
    EXPECT_EQ(mostrati[0].icona, ui::Icona::Critica);
    EXPECT_EQ(mostrati[0].titolo, "Attenzione");
    EXPECT_TRUE(chiamate.empty());
    EXPECT_TRUE(QFileInfo::exists(tmp()));
}

TEST(AggiornamentoFallito, FileMalformatoORifiutato)
{
    const auto conNul = [](const char* prima, const char* dopo) { return QByteArray(prima) + '\0' + dopo; };
    struct Caso {
        const char* nome;
        QByteArray testo;
        QString dettaglio;
    };
    const std::vector<Caso> casi = {
        {"sei campi", "a\nb\n01/02/2024 1 6 7 8 9\n", ""},
        {"due blanchi fanno un campo vuoto", "a\nb\n01/02/2024 1 6  7 8 9 10\n", "Anno 2024, estrazione del 01/02/2024."},
        {"un numero di lettere", "a\nb\n01/02/2024 1 6 7 x 9 10\n", "Anno 2024, estrazione del 01/02/2024."},
        {"cifre e lettere", "a\nb\n01/02/2024 1 6 7 4x5 9 10\n", "Anno 2024, estrazione del 01/02/2024."},
        // 34 00 35 and 35 00 7a 7a: the NUL is no end of the field.
        {"4 NUL 5", conNul("a\nb\n01/02/2024 1 4", "5 7 8 9 10\n"), "Anno 2024, estrazione del 01/02/2024."},
        {"5 NUL zz", conNul("a\nb\n01/02/2024 1 6 7 8 9 5", "zz\n"), "Anno 2024, estrazione del 01/02/2024."},
        {"un segno", "a\nb\n01/02/2024 1 +6 7 8 9 10\n", "Anno 2024, estrazione del 01/02/2024."},
        {"il numero 56", "a\nb\n01/02/2024 1 6 7 56 9 10\n", "Anno 2024, estrazione del 01/02/2024."},
        {"una data inesistente", "a\nb\n30/02/2024 1 6 7 8 9 10\n", "Anno 2024, estrazione del 30/02/2024."},
        // The update runs on 31/12/2024: a draw of the next year is a mistyped year.
        {"una data dell'anno dopo", "a\nb\n02/01/2025 1 6 7 8 9 10\n01/01/2024 1 6 7 8 9 11\n",
         "Anno 2024, estrazione del 02/01/2025."},
        {"troppe righe", QByteArray("a\n").repeated(aggiornamento::MassimoRigheFile + 1), ""},
        {"troppe righe finite da CR", QByteArray("a\r").repeated(aggiornamento::MassimoRigheFile + 1), ""},
        // Read as two line ends, LF CR would make line 2 empty: nothing imported, file gone.
        {"righe finite da LF CR", "a\n\rb\n\r01/02/2024 1 6 7 8 9 10\n\r",
         "tmp.txt, riga 1: la riga termina con LF CR; le righe devono terminare con CR LF, LF o CR."},
        {"LF CR dopo due righe", "a\nb\n\r01/02/2024 1 6 7 8 9 10\n",
         "tmp.txt, riga 2: la riga termina con LF CR; le righe devono terminare con CR LF, LF o CR."},
        {"LF CR prima di un'altra riga", "a\nb\n01/02/2024 1 6 7 8 9 10\n\r02/01/2024 1 6 7 8 9 11\n",
         "tmp.txt, riga 3: la riga termina con LF CR; le righe devono terminare con CR LF, LF o CR."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        aggiungi("2024-01-01", {1, 2, 3, 4, 5});
        QFile f(cartella.file("tmp.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.testo);
        f.close();
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(opzioni({}, 2024)), EsitoAggiornamento::Fallito);
        EXPECT_EQ(copione.messaggi(), QStringList{c.dettaglio.isEmpty() ? aggiornamento::NonEffettuato
                                                                        : aggiornamento::NonEffettuato + "\n" + c.dettaglio});
        EXPECT_FALSE(copione.messaggi().join(u' ').contains(u'\r'));
        EXPECT_EQ(righe().size(), 1);
        EXPECT_TRUE(QFileInfo::exists(cartella.file("tmp.txt")));
    }
}

// `quante` draws (3,000 unless told), two a day, newest first, as the lines of a
// results file after its two heading lines.
QByteArrayList estrazioniDelFile(int quante = 3000)
{
    QByteArrayList righe{"Estrazioni Quorvantel", "Data Concorso N1 N2 N3 N4 N5"};
    uint32_t seme = 12345;
    QDate giorno(2024, 12, 31);
    for (int k = 0; k < quante; ++k) {
        if (k > 0 && k % 2 == 0) giorno = giorno.addDays(-1);
        std::vector<int> n;
        while (n.size() < 5) {
            seme = seme * 1103515245u + 12345u;
            const int x = static_cast<int>((seme >> 16) % 55) + 1;
            if (std::find(n.begin(), n.end(), x) == n.end()) n.push_back(x);
        }
        QByteArray r = giorno.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ' ' + QByteArray::number(quante - k);
        for (int x : n) r += ' ' + QByteArray::number(x);
        righe << r;
    }
    return righe;
}

// The same draws give the same archive whatever ends their lines: LF, CR LF, CR alone,
// CR CR LF (a CR LF file converted once more) or a mix; the import ends at the first
// empty line, made by two ends of the same kind.
TEST(AggiornamentoDaFile, OgniFineRigaDaLoStessoArchivio)
{
    const QByteArrayList righeFile = estrazioniDelFile();
    struct Caso {
        const char* nome;
        std::vector<QByteArray> fini;  // used in turn, line after line
    };
    const std::vector<Caso> casi = {
        {"LF", {"\n"}},
        {"CR LF", {"\r\n"}},
        {"CR", {"\r"}},
        {"CR CR LF", {"\r\r\n"}},
        {"misto", {"\r", "\n", "\r\n", "\r", "\r\r\n", "\r\n"}}};
    std::optional<QStringList> atteso;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* coda : {"", "questa riga non conta"}) {
            CartellaTemporanea cartella;
            scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
            QByteArray testo;
            size_t k = 0;
            for (const QByteArray& r : righeFile) testo += r + c.fini[k++ % c.fini.size()];
            // A file going on after an empty line (ended as the line before it): the rest
            // is never read, an LF CR there too.
            if (*coda) testo += c.fini[(k - 1) % c.fini.size()] + coda + "\n\r";
            QFile f(cartella.file("tmp.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(testo);
            f.close();
            std::vector<int> chiamate;
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            EXPECT_EQ(AggiornaArchivio(opzioni({}, 2024, &chiamate)), EsitoAggiornamento::Completato);
            EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::Completato});
            EXPECT_TRUE(chiamate.empty());
            EXPECT_FALSE(QFileInfo::exists(cartella.file("tmp.txt")));
            const QStringList r = righe();
            ASSERT_EQ(r.size(), 3000);
            EXPECT_TRUE(r.front().startsWith("1 2020-"));  // the oldest draw, listed last
            EXPECT_TRUE(r.back().startsWith("3000 2024-12-31 "));
            if (!atteso) atteso = r;
            EXPECT_EQ(r, *atteso);
        }
    }
}

// A file of exactly 32,767 lines (two heading lines and 32,765 draws) imports with
// more line ends after its last line, whatever their kind: line ends after the last
// non-empty line do not count toward the limit.
TEST(AggiornamentoDaFile, UltimaRigaAlLimiteConFiniRigaInCoda)
{
    const QByteArrayList righeFile = estrazioniDelFile(aggiornamento::MassimoRigheFile - 2);
    const std::pair<const char*, QByteArray> fini[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const auto& [nome, fine] : fini) {
        for (const auto& [nomeCoda, coda] : fini) {
            SCOPED_TRACE(std::string(nome) + " + " + nomeCoda);
            CartellaTemporanea cartella;
            scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");
            QFile f(cartella.file("tmp.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(righeFile.join(fine) + fine + coda);
            f.close();
            ui::Copione copione;
            copione.rispondi(ui::Risposta::Ok);
            EXPECT_EQ(AggiornaArchivio(opzioni({}, 2024)), EsitoAggiornamento::Completato);
            EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::Completato});
            EXPECT_EQ(righe().size(), aggiornamento::MassimoRigheFile - 2);
        }
    }
}

// Two line ends in a row, each pair at the end of line 1, line 2, the first draw line,
// a middle draw line and the last line, in files whose other lines end with LF, CR LF
// or CR. A pair that reads as one end (CR then LF, CR then CR LF) changes nothing; two
// ends of the same kind make an empty line, which ends the import; two ends of
// different kinds refuse the file, naming the line, unless nothing but line ends
// follows them. A file is never deleted with draws unread before its first empty line.
TEST(AggiornamentoDaFile, DueFiniRigaDiSeguitoInOgniPosto)
{
    constexpr int Estrazioni = 20;  // lines 3 to 22
    const QByteArrayList righeFile = estrazioniDelFile(Estrazioni);
    enum class Esito { UnaFine, RigaVuota, Rifiutato };
    struct Coppia {
        QByteArray fini;
        Esito esito;
        const char* nome;  // as the message names it
    };
    const std::vector<Coppia> coppie = {
        {"\r\n", Esito::UnaFine, ""},
        {"\r\r\n", Esito::UnaFine, ""},
        {"\n\n", Esito::RigaVuota, ""},
        {"\r\r", Esito::RigaVuota, ""},
        {"\r\n\r\n", Esito::RigaVuota, ""},
        {"\r\r\n\r\r\n", Esito::RigaVuota, ""},
        {"\n\r", Esito::Rifiutato, "LF CR"},
        {"\n\r\n", Esito::Rifiutato, "LF CR LF"},
        {"\n\r\r\n", Esito::Rifiutato, "LF CR CR LF"},
        {"\r\n\n", Esito::Rifiutato, "CR LF LF"},
        {"\r\n\r", Esito::Rifiutato, "CR LF CR"},
        {"\r\n\r\r\n", Esito::Rifiutato, "CR LF CR CR LF"},
        {"\r\r\n\n", Esito::Rifiutato, "CR CR LF LF"},
        {"\r\r\n\r", Esito::Rifiutato, "CR CR LF CR"},
        {"\r\r\n\r\n", Esito::Rifiutato, "CR CR LF CR LF"},
        {"\r\r\r\n", Esito::Rifiutato, "CR CR CR LF"},
    };
    const int ultima = Estrazioni + 2;

    const std::vector<int> posti = {1, 2, 3, 12, ultima};

    // One folder for every file: each import starts from an empty archive.
    CartellaTemporanea cartella;
    scriviImpostazione(Impostazione::PrimoAnnoArchivio, "2024");

    // The archive made by the draws of lines 3 to `riga` of a plain LF file.
    std::map<int, QStringList> archivioFinoA;
    for (int riga : posti) {
        esegui("DELETE FROM colonne");
        scriviFile(cartella.file("tmp.txt"), righeFile.mid(0, riga).join('\n') + '\n');
        ui::Copione copione;
        copione.rispondi(ui::Risposta::Ok);
        EXPECT_EQ(AggiornaArchivio(opzioni({}, 2024)), EsitoAggiornamento::Completato);
        archivioFinoA[riga] = righe();
    }
    ASSERT_EQ(archivioFinoA[ultima].size(), Estrazioni);
    ASSERT_EQ(archivioFinoA[12].size(), 10);

    for (const char* base : {"\n", "\r\n", "\r"}) {
        for (const Coppia& c : coppie) {
            for (int riga : posti) {
                SCOPED_TRACE(QByteArray(c.fini).replace('\r', "CR ").replace('\n', "LF ").toStdString() + "alla riga " +
                             std::to_string(riga) + ", le altre " + (base[0] == '\n' ? "LF" : base[1] ? "CR LF" : "CR"));
                esegui("DELETE FROM colonne");
                QByteArray testo;
                for (int k = 1; k <= ultima; ++k) testo += righeFile[k - 1] + (k == riga ? c.fini : QByteArray(base));
                scriviFile(cartella.file("tmp.txt"), testo);
                ui::Copione copione;
                copione.rispondi(ui::Risposta::Ok);
                const EsitoAggiornamento esito = AggiornaArchivio(opzioni({}, 2024));
                if (c.esito == Esito::Rifiutato && riga < ultima) {
                    EXPECT_EQ(esito, EsitoAggiornamento::Fallito);
                    EXPECT_EQ(copione.messaggi(),
                              QStringList{aggiornamento::NonEffettuato +
                                          QStringLiteral("\ntmp.txt, riga %1: la riga termina con %2; le righe devono "
                                                         "terminare con CR LF, LF o CR.")
                                              .arg(riga)
                                              .arg(QString::fromLatin1(c.nome))});
                    EXPECT_EQ(contenutoFile(cartella.file("tmp.txt")), testo);
                    EXPECT_TRUE(righe().isEmpty());
                    EXPECT_EQ(numeroEstrazioni(TabellaEstrazioni::ColonneTmp), 0);
                    continue;
                }
                // An empty line after line `riga` leaves the draws of lines 3 to `riga`.
                EXPECT_EQ(esito, EsitoAggiornamento::Completato);
                EXPECT_EQ(copione.messaggi(), QStringList{aggiornamento::Completato});
                EXPECT_FALSE(QFileInfo::exists(cartella.file("tmp.txt")));
                EXPECT_EQ(righe(), archivioFinoA[c.esito == Esito::RigaVuota ? riga : ultima]);
            }
        }
    }
}

// Today is the last day a draw may have: a day after it refuses the whole update, from
// the file (kept as it is) or from a page, naming the draw; a draw holding 0 is
// skipped unchecked, its day too.
TEST_F(Aggiornamento, EstrazioneDopoOggiRifiutata)
{
    struct Caso {
        const char* nome;
        QByteArray riga;  // the file's draw line; empty: the draw comes from the 2024 page
        Giocata pagina;
        QString dettaglio;  // empty: the update succeeds
        QStringList aggiunte;
    };
    const std::vector<Caso> casi = {
        {"file, oggi", "15/06/2024 1 1 2 3 4 5", {}, "", {"2 2024-06-15 1 2 3 4 5 2 3 15"}},
        {"file, domani", "16/06/2024 1 1 2 3 4 5", {}, "Anno 2024, estrazione del 16/06/2024.", {}},
        {"file, domani con lo 0", "2024-06-16 1 0 2 3 4 5", {}, "", {}},
        {"pagina, oggi", "", {"15/06/2024", {1, 2, 3, 4, 5}}, "", {"2 2024-06-15 1 2 3 4 5 2 3 15"}},
        {"pagina, domani", "", {"16/06/2024", {1, 2, 3, 4, 5}}, "Anno 2024, estrazione del 16/06/2024.", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM colonne");
        QFile::remove(tmp());
        aggiungi("2024-01-01", {1, 2, 3, 4, 6});
        const QStringList prima = righe();
        const QByteArray file = "Estrazioni\nData Conc N1 N2 N3 N4 N5\n" + c.riga + "\n";
        if (!c.riga.isEmpty()) scriviFile(tmp(), file);
        OpzioniAggiornamento o;
        o.oggi = QDate(2024, 6, 15);
        if (c.riga.isEmpty()) o.fonte = fonte({{2024, ok({c.pagina})}});
        if (c.dettaglio.isEmpty()) {
            EXPECT_EQ(aggiorna(o, 1, EsitoAggiornamento::Completato), QStringList{aggiornamento::Completato});
            EXPECT_EQ(righe(), prima + c.aggiunte);
            EXPECT_FALSE(QFileInfo::exists(tmp()));
        } else {
            EXPECT_EQ(aggiorna(o, 1, EsitoAggiornamento::Fallito),
                      QStringList{aggiornamento::NonEffettuato + u'\n' + c.dettaglio});
            EXPECT_EQ(righe(), prima);
            EXPECT_EQ(numeroEstrazioni(TabellaEstrazioni::ColonneTmp), 0);
            if (!c.riga.isEmpty()) {
                EXPECT_EQ(contenutoFile(tmp()), file);
            }
        }
    }
}

// A draw stored with a day to come (typed before its refusal, or by another tool) does
// not empty the range: the update still reads the current year, from its page or from
// tmp.txt, and appends its draws after it; the stored draw stays. Once a draw of the
// current year is the last stored, the update goes on from there as usual.
TEST_F(Aggiornamento, EstrazioneFuturaInArchivioNonFermaGliAggiornamenti)
{
    for (const bool conFile : {false, true}) {
        SCOPED_TRACE(conFile ? "con tmp.txt" : "dalla pagina");
        esegui("DELETE FROM colonne");
        aggiungi("2024-06-10", {1, 2, 3, 4, 5});
        aggiungi("2025-01-02", {6, 7, 8, 9, 10});
        if (conFile) scriviTmp("a\nb\n15/06/2024 2 11 12 13 14 15\n14/06/2024 1 21 22 23 24 25\n");
        std::vector<int> chiamate;
        OpzioniAggiornamento o;
        o.fonte = fonte({{2024, ok({{"15/06/2024", {11, 12, 13, 14, 15}}, {"14/06/2024", {21, 22, 23, 24, 25}}})}},
                        &chiamate);
        o.oggi = QDate(2024, 6, 15);
        EXPECT_EQ(aggiorna(o, 1, EsitoAggiornamento::Completato), QStringList{aggiornamento::Completato});
        EXPECT_EQ(chiamate, conFile ? std::vector<int>{} : std::vector<int>{2024});
        EXPECT_EQ(righe(), (QStringList{"1 2024-06-10 1 2 3 4 5 2 3 15", "2 2025-01-02 6 7 8 9 10 3 2 40",
                                        "3 2024-06-14 21 22 23 24 25 2 3 115", "4 2024-06-15 11 12 13 14 15 2 3 65"}));
        EXPECT_FALSE(QFileInfo::exists(tmp()));

        const QStringList prima = righe();
        chiamate.clear();
        EXPECT_EQ(aggiorna(o, 1, EsitoAggiornamento::Completato), QStringList{aggiornamento::Completato});
        EXPECT_EQ(chiamate, std::vector<int>{2024});
        EXPECT_EQ(righe(), prima);
    }
}

TEST_F(Aggiornamento, FifoRifiutataSenzaBloccare)
{
    aggiungi("2024-01-01", {1, 2, 3, 4, 5});
    ASSERT_EQ(mkfifo(tmp().toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(aggiorna(opzioni({}, 2024), 1, EsitoAggiornamento::Fallito), QStringList{aggiornamento::NonEffettuato});
    EXPECT_EQ(righe().size(), 1);
}

}  // namespace
