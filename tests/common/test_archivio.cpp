// The archive database: schema, helpers, refused writes, bound parameters.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "support/blocco_archivio.h"
#include "support/cartella_temporanea.h"
#include "common/archivio.h"

namespace {

class Archivio : public TestConArchivio {};

std::set<QString> campiDi(const QString& tabella)
{
    std::set<QString> s;
    const QSqlRecord r = DbArchivio().record(tabella);
    for (int i = 0; i < r.count(); ++i) s.insert(r.fieldName(i).toLower());
    return s;
}

TEST_F(Archivio, SchemaConOgniTabellaECampo)
{
    const std::map<QString, std::set<QString>> attese = {
        {"colonne", {"id", "estrazione", "num1", "num2", "num3", "num4", "num5", "pari", "dispari", "somma"}},
        {"colonnetmp", {"id", "estrazione", "num1", "num2", "num3", "num4", "num5", "pari", "dispari", "somma"}},
        {"pronostico", {"numeri", "posizioni_ritardo", "frequenze_posizioni_ritardo", "frequenze"}},
        {"vincite", {"cinque", "quattro", "tre", "due", "sommavinta", "sommaspesa"}},
        {"costo", {"costocol"}},
        {"stampante", {"marginesuperiore", "marginesinistro", "passoorizzontale", "passoverticale"}},
        {"quotesistema", {"quotesistema", "nominativo", "telefono", "numeroquote", "percentuale"}},
        {"commenti", {"commento3"}},
        {"impostazioni", {"chiave", "valore"}},
    };
    std::set<QString> tabelle;
    for (const QString& t : DbArchivio().tables()) tabelle.insert(t.toLower());
    for (const auto& [tabella, campi] : attese) {
        EXPECT_TRUE(tabelle.count(tabella)) << tabella.toStdString();
        EXPECT_EQ(campiDi(tabella), campi) << tabella.toStdString();
    }
    EXPECT_EQ(valoreSingolo("PRAGMA user_version").toInt(), VersioneSchema);
}

TEST_F(Archivio, RecordIniziali)
{
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM costo").toInt(), 1);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Vincite").toInt(), 1);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Stampante").toInt(), 1);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM commenti").toInt(), 1);
    EXPECT_EQ(numeroEstrazioni(), 0);
    EXPECT_EQ(numeroEstrazioni(TabellaEstrazioni::ColonneTmp), 0);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 0);

    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(1));
    const Vincite v = leggiVincite();
    EXPECT_EQ(v.cinque + v.quattro + v.tre + v.due, 0);
    EXPECT_EQ(v.sommavinta, Currency());
    EXPECT_EQ(v.sommaspesa, Currency());
    const Stampante s = leggiStampante();
    EXPECT_DOUBLE_EQ(s.marginesuperiore, 30.62);
    EXPECT_DOUBLE_EQ(s.marginesinistro, 11.1);
    EXPECT_DOUBLE_EQ(s.passoorizzontale, 5.94);
    EXPECT_DOUBLE_EQ(s.passoverticale, 3.81);
    EXPECT_FALSE(leggiCommento().isEmpty());

    // Pronostico: 55 rows n, 0, 0, 0 in order.
    QSqlQuery q = esegui(
        "SELECT Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze FROM Pronostico ORDER BY rowid");
    int n = 0;
    while (q.next()) {
        ++n;
        EXPECT_EQ(q.value("Numeri").toInt(), n);
        EXPECT_EQ(q.value("posizioni_ritardo").toInt() + q.value("frequenze_posizioni_ritardo").toInt() +
                      q.value("frequenze").toInt(),
                  0);
    }
    EXPECT_EQ(n, 55);

    for (const QString& k : {Impostazione::SitoRisultati, Impostazione::IndirizzoMatrici, Impostazione::HostAggiornamenti,
                             Impostazione::ChiavePubblicaAggiornamenti, Impostazione::PrimoAnnoArchivio})
        EXPECT_NO_THROW(leggiImpostazione(k)) << k.toStdString();
    EXPECT_GE(leggiImpostazione(Impostazione::PrimoAnnoArchivio).toInt(), 1990);
}

TEST_F(Archivio, AccodamentiDannoId123EDateIntatte)
{
    EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-05", {40, 3, 21, 55, 7})), 1);
    EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5})), 2);
    EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-06", {10, 20, 30, 40, 50})), 3);
    EXPECT_EQ(numeroEstrazioni(), 3);
    EXPECT_EQ(ultimoId(), 3);

    const auto tutte = estrazioni(1, 3);
    ASSERT_EQ(tutte.size(), 3u);
    // Two draws of one day: same date, consecutive ids.
    EXPECT_EQ(tutte[0].estrazione, "2024-03-05");
    EXPECT_EQ(tutte[1].estrazione, "2024-03-05");
    EXPECT_EQ(tutte[0].numeri, (std::array<int16_t, 5>{3, 7, 21, 40, 55}));
    EXPECT_EQ(tutte[0].pari, int16_t{1});
    EXPECT_EQ(tutte[0].dispari, int16_t{4});
    EXPECT_EQ(tutte[0].somma, int16_t{126});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tutte[static_cast<size_t>(i)].id, i + 1);

    const auto u = ultimaEstrazione();
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->id, 3);
    EXPECT_EQ(u->estrazione, "2024-03-06");
}

TEST_F(Archivio, IntervalloDiEstrazioni)
{
    for (int i = 0; i < 10; ++i)
        aggiungiEstrazione(Estrazione::nuova(QString("2024-01-%1").arg(i + 10), {1, 2, 3, 4, static_cast<int16_t>(10 + i)}));
    const auto v = estrazioni(4, 6);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].id, 4);
    EXPECT_EQ(v[2].id, 6);
    EXPECT_EQ(v[0].estrazione, "2024-01-13");
    EXPECT_EQ(v[2].numeri[4], 15);
    EXPECT_TRUE(estrazioni(11, 20).empty());
    EXPECT_TRUE(estrazioni(6, 4).empty());
    EXPECT_EQ(estrazioni(0, 100).size(), 10u);
}

TEST_F(Archivio, UnBucoNegliIdNonFaSlittareLUltimo)
{
    for (int i = 0; i < 3; ++i) aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, static_cast<int16_t>(5 + i)}));
    esegui("DELETE FROM colonne WHERE id = ?", {2});
    EXPECT_EQ(numeroEstrazioni(), 2);
    EXPECT_EQ(ultimoId(), 3);
    EXPECT_EQ(ultimaEstrazione()->id, 3);
    EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-06", {1, 2, 3, 4, 9})), 4);
}

TEST_F(Archivio, AccodamentoInColonneTmpSenzaCampiDerivati)
{
    Estrazione e;
    e.estrazione = "2024-03-05";
    e.numeri = {40, 3, 27, 51, 9};   // staged as given, unchecked
    EXPECT_EQ(aggiungiEstrazione(e, TabellaEstrazioni::ColonneTmp), 1);
    EXPECT_EQ(aggiungiEstrazione(e, TabellaEstrazioni::ColonneTmp), 2);
    EXPECT_EQ(ultimoId(TabellaEstrazioni::ColonneTmp), 2);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM colonnetmp WHERE Pari IS NULL AND somma IS NULL").toInt(), 2);
    EXPECT_EQ(numeroEstrazioni(), 0);
}

struct ScritturaRifiutata {
    const char* nome;
    std::function<void()> scrivi;
};

// The description of the ErroreArchivio that the write throws ("<accettata>" when none).
QString rifiuto(const ScritturaRifiutata& c)
{
    try {
        c.scrivi();
        return QStringLiteral("<accettata>");
    } catch (const ErroreArchivio& e) {
        return e.descrizione();
    }
}

TEST_F(Archivio, ScrittureRifiutateSenzaLasciareRighe)
{
    const std::vector<ScritturaRifiutata> casi = {
        {"date 2024-02-30", [] { aggiungiEstrazione(Estrazione::nuova("2024-02-30", {1, 2, 3, 4, 5})); }},
        {"date not a date", [] { aggiungiEstrazione(Estrazione::nuova("05/03/2024", {1, 2, 3, 4, 5})); }},
        {"num1 56", [] { aggiungiEstrazione(Estrazione::nuova("2024-03-05", {56, 2, 3, 4, 5})); }},
        {"num 0", [] { aggiungiEstrazione(Estrazione::nuova("2024-03-05", {0, 2, 3, 4, 5})); }},
        {"out of order",
         [] {
             Estrazione e = Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5});
             e.numeri = {5, 4, 3, 2, 1};
             aggiungiEstrazione(e);
         }},
        {"repeated number", [] { aggiungiEstrazione(Estrazione::nuova("2024-03-05", {7, 7, 3, 4, 5})); }},
        {"text abc in num2",
         [] {
             esegui("INSERT INTO colonne (id, estrazione, num1, num2, num3, num4, num5) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {1, "2024-03-05", 1, "abc", 3, 4, 5});
         }},
        {"somma 10",
         [] {
             Estrazione e = Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5});
             e.somma = 10;
             aggiungiEstrazione(e);
         }},
        {"nominativo of 26",
         [] { esegui("INSERT INTO quotesistema (nominativo) VALUES (?)", {QString(26, 'a')}); }},
        {"telefono of 16", [] { esegui("INSERT INTO quotesistema (telefono) VALUES (?)", {QString(16, '1')}); }},
        {"numeroquote of 3", [] { esegui("INSERT INTO quotesistema (numeroquote) VALUES (?)", {"100"}); }},
        {"text in costo", [] { esegui("UPDATE costo SET costocol = ?", {"uno"}); }},
    };
    // The table's checks and strict types, said in the program's language.
    for (const auto& c : casi) EXPECT_EQ(rifiuto(c), "Dati rifiutati dai controlli dell'archivio.") << c.nome;
    EXPECT_EQ(numeroEstrazioni(), 0);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 0);
    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(1));
    // The limits themselves are accepted: 25 characters, accented ones counted as one.
    EXPECT_NO_THROW(esegui("INSERT INTO quotesistema (nominativo) VALUES (?)", {QString(24, 'a') + "è"}));
}

TEST_F(Archivio, TestoOstileLegatoNonTrovaNienteENonCambiaNulla)
{
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
    const QString ostile = "1; DELETE FROM colonne";
    EXPECT_FALSE(EsisteEstrazione(ostile, {1, 2, 3, 4, 5}));
    EXPECT_FALSE(EsisteEstrazione("2024-03-05' OR '1'='1", {1, 2, 3, 4, 5}));
    // Bound straight into the query, it is only a value that matches nothing.
    QSqlQuery q = esegui("SELECT id FROM colonne WHERE estrazione = ?", {ostile});
    EXPECT_FALSE(q.next());
    q = esegui("SELECT id FROM colonne WHERE estrazione = ? OR estrazione = ?", {"x' OR 1=1 --", ostile});
    EXPECT_FALSE(q.next());
    EXPECT_EQ(numeroEstrazioni(), 1);
    EXPECT_TRUE(EsisteEstrazione("2024-03-05", {1, 2, 3, 4, 5}));
}

TEST_F(Archivio, EsisteEstrazioneNelleNotazioniAccettate)
{
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {3, 7, 21, 40, 55}));
    EXPECT_TRUE(EsisteEstrazione("05/03/2024", {3, 7, 21, 40, 55}));
    EXPECT_TRUE(EsisteEstrazione("2024-03-05", {3, 7, 21, 40, 55}));
    EXPECT_TRUE(EsisteEstrazione("5/3/24", {3, 7, 21, 40, 55}));
    EXPECT_FALSE(EsisteEstrazione("06/03/2024", {3, 7, 21, 40, 55}));
    EXPECT_FALSE(EsisteEstrazione("05/03/2024", {3, 7, 21, 40, 54}));
    EXPECT_FALSE(EsisteEstrazione("30/02/2024", {3, 7, 21, 40, 55}));
}

TEST_F(Archivio, TabellaMancanteDaErroreNonCrash)
{
    esegui("DROP TABLE colonne");
    try {
        numeroEstrazioni();
        ADD_FAILURE() << "no error";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.descrizione(), "Errore dell'archivio (codice 1).");
    }
    EXPECT_THROW(ultimaEstrazione(), ErroreArchivio);
    EXPECT_THROW(aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5})), ErroreArchivio);
    EXPECT_FALSE(EsisteEstrazione("2024-03-05", {1, 2, 3, 4, 5}));
}

TEST_F(Archivio, ResettaQuoteSvuotaEIgnoraGliErrori)
{
    esegui("INSERT INTO quotesistema (quotesistema, nominativo, telefono, numeroquote, percentuale) VALUES (?, ?, ?, ?, ?)",
           {"10", "Rossi", "0123", "2", "20,00"});
    esegui("INSERT INTO quotesistema (nominativo) VALUES (?)", {"Bianchi"});
    ResettaQuote();
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM quotesistema").toInt(), 0);
    ResettaQuote();   // empty: nothing happens
    esegui("DROP TABLE quotesistema");
    EXPECT_NO_THROW(ResettaQuote());
    chiudiArchivio();
    EXPECT_NO_THROW(ResettaQuote());
}

TEST_F(Archivio, RecordUnicoScrittoERiletto)
{
    scriviCostoColonna(Currency::daDecimillesimi(15000));
    EXPECT_EQ(leggiCostoColonna(), Currency::daDecimillesimi(15000));
    Vincite v{1, 2, 3, 4, Currency::daDecimillesimi(123456789), Currency::daDecimillesimi(5)};
    scriviVincite(v);
    const Vincite l = leggiVincite();
    EXPECT_EQ(l.cinque, 1);
    EXPECT_EQ(l.due, 4);
    EXPECT_EQ(l.sommavinta, Currency::daDecimillesimi(123456789));
    EXPECT_EQ(l.sommaspesa, Currency::daDecimillesimi(5));
    scriviStampante({31.5, 12, 6, 4.25});
    EXPECT_DOUBLE_EQ(leggiStampante().passoverticale, 4.25);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM costo").toInt(), 1);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Vincite").toInt(), 1);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Stampante").toInt(), 1);
}

// The stored price by its SQLite storage class, in a price table made by hand (no type,
// no check): a whole number of ten-thousandths is a price, stored as an integer or as a
// real of whole value; anything else is named as it is, and leggiCostoColonna refuses
// it instead of reading 0.
TEST_F(Archivio, IlCostoMemorizzatoSecondoIlTipoDiSQLite)
{
    esegui("DROP TABLE costo");
    esegui("CREATE TABLE costo (costocol)");
    esegui("INSERT INTO costo (costocol) VALUES (NULL)");
    struct Caso {
        QVariant valore;
        std::optional<int64_t> prezzo;
        QMetaType::Type tipo;  // of the value read back
    };
    const Caso casi[] = {
        {qlonglong{15000}, 15000, QMetaType::LongLong},
        {qlonglong{-9223372036854775807 - 1}, -9223372036854775807 - 1, QMetaType::LongLong},
        {25000.0, 25000, QMetaType::Double},
        {-9223372036854775808.0, -9223372036854775807 - 1, QMetaType::Double},
        {9223372036854775808.0, std::nullopt, QMetaType::Double},
        {1e30, std::nullopt, QMetaType::Double},
        {15000.5, std::nullopt, QMetaType::Double},
        {QStringLiteral("15000"), std::nullopt, QMetaType::QString},
        {QStringLiteral("abc"), std::nullopt, QMetaType::QString},
        {QByteArray("\x01\x02", 2), std::nullopt, QMetaType::QByteArray},
        {QVariant(), std::nullopt, QMetaType::UnknownType},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        esegui("UPDATE costo SET costocol = ?", {c.valore});
        const CostoMemorizzato m = leggiCostoMemorizzato();
        EXPECT_EQ(m.prezzo ? std::optional<int64_t>(m.prezzo->decimillesimi()) : std::nullopt, c.prezzo);
        EXPECT_EQ(m.valore.typeId(), static_cast<int>(c.tipo));
        if (c.prezzo) {
            EXPECT_EQ(leggiCostoColonna(), Currency::daDecimillesimi(*c.prezzo));
        } else {
            try {
                const Currency letto = leggiCostoColonna();
                ADD_FAILURE() << "read as " << letto.decimillesimi();
            } catch (const ErroreArchivio& e) {
                EXPECT_EQ(e.descrizione(), QString::fromUtf8("Il costo di una colonna memorizzato nell'archivio non "
                                                             "è un numero."));
            }
        }
    }
}

TEST_F(Archivio, RecordMancanteEUnErroreChiaroENonVieneAggiunto)
{
    esegui("DELETE FROM costo");
    esegui("DELETE FROM Vincite");
    esegui("DELETE FROM Stampante");
    try {
        leggiCostoColonna();
        ADD_FAILURE() << "no error";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.descrizione(), "Nessun record corrente nella tabella 'costo'.");
    }
    EXPECT_THROW(scriviCostoColonna(Currency::daIntero(2)), ErroreArchivio);
    EXPECT_THROW(leggiVincite(), ErroreArchivio);
    EXPECT_THROW(scriviVincite({}), ErroreArchivio);
    EXPECT_THROW(leggiStampante(), ErroreArchivio);
    EXPECT_THROW(scriviStampante({}), ErroreArchivio);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM costo").toInt(), 0);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Vincite").toInt(), 0);
    EXPECT_EQ(valoreSingolo("SELECT count(*) FROM Stampante").toInt(), 0);
}

TEST_F(Archivio, RecordUnicoScriveSoloIlPrimo)
{
    esegui("INSERT INTO costo (costocol) VALUES (?)", {20000});
    scriviCostoColonna(Currency::daIntero(3));
    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(3));
    EXPECT_EQ(valoreSingolo("SELECT costocol FROM costo ORDER BY rowid DESC LIMIT 1").toInt(), 20000);
}

TEST_F(Archivio, Impostazioni)
{
    scriviImpostazione(Impostazione::SitoRisultati, "http://127.0.0.1:8080");
    EXPECT_EQ(leggiImpostazione(Impostazione::SitoRisultati), "http://127.0.0.1:8080");
    scriviImpostazione("nuova", "x");
    EXPECT_EQ(leggiImpostazione("nuova"), "x");
    try {
        leggiImpostazione("assente");
        ADD_FAILURE() << "no error";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.descrizione(), "Impostazione 'assente' mancante nell'archivio.");
    }
}

TEST_F(Archivio, NomiSenzaRiguardoAlleMaiuscole)
{
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {2, 4, 6, 8, 11}));
    QSqlQuery q = esegui("SELECT PARI, dispari, SOMMA FROM Colonne");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("pari").toInt(), 4);
    EXPECT_EQ(q.value("DisPari").toInt(), 1);
    EXPECT_EQ(q.value("somma").toInt(), 31);
}

TEST_F(Archivio, QuoteOrdinateSenzaRiguardoAlleMaiuscole)
{
    for (const char* n : {"bianchi", "Rossi", "alberti", "Bianchi"})
        esegui("INSERT INTO quotesistema (nominativo) VALUES (?)", {n});
    QSqlQuery q = esegui("SELECT nominativo FROM quotesistema ORDER BY nominativo, rowid");
    QStringList l;
    while (q.next()) l << q.value("nominativo").toString();
    EXPECT_EQ(l, QStringList({"alberti", "bianchi", "Bianchi", "Rossi"}));
}

TEST_F(Archivio, TransazioneAnnullataSuErrore)
{
    EXPECT_THROW(inTransazione([] {
                     aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
                     // The second row sees the first inside the transaction.
                     EXPECT_EQ(aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 6})), 2);
                     aggiungiEstrazione(Estrazione::nuova("2024-02-30", {1, 2, 3, 4, 5}));
                 }),
                 ErroreArchivio);
    EXPECT_EQ(numeroEstrazioni(), 0);
    inTransazione([] { aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5})); });
    EXPECT_EQ(numeroEstrazioni(), 1);
}

TEST_F(Archivio, ConvertiDataConDescrizione)
{
    EXPECT_EQ(convertiData("05/03/2024"), "2024-03-05");
    try {
        convertiData("30/02/2024");
        ADD_FAILURE() << "no error";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.descrizione(), "Data non valida: \"30/02/2024\".");
    }
}

// --- the file ---------------------------------------------------------------------

TEST(ArchivioFile, ApertoSoloSeEsisteENonCreaNulla)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    try {
        apriArchivio();
        ADD_FAILURE() << "opened a missing file";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.descrizione(),
                  "Impossibile trovare il file '" + QDir::toNativeSeparators(cartella.archivio()) + "'.");
    }
    EXPECT_FALSE(archivioAperto());
    EXPECT_FALSE(QFile::exists(cartella.archivio()));
    EXPECT_TRUE(QDir(cartella.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_THROW(DbArchivio(), ErroreArchivio);
    EXPECT_THROW(numeroEstrazioni(), ErroreArchivio);
}

TEST(ArchivioFile, VersioneDiversaRifiutata)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Aperto);
    esegui("PRAGMA user_version = 99");
    chiudiArchivio();
    try {
        apriArchivio();
        ADD_FAILURE() << "opened a file of another version";
    } catch (const ErroreArchivio& e) {
        EXPECT_TRUE(e.descrizione().contains("(99 invece di 1)")) << e.what();
    }
    EXPECT_FALSE(archivioAperto());
}

TEST(ArchivioFile, FileCheNonEUnArchivioRifiutato)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    QFile f(cartella.archivio());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("questo non è un database, solo testo qualsiasi che riempie la prima pagina.....");
    f.close();
    EXPECT_THROW(apriArchivio(), ErroreArchivio);
    EXPECT_FALSE(archivioAperto());
    // An empty file is no archive either (it has no user_version).
    QFile::remove(cartella.archivio());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(apriArchivio(), ErroreArchivio);
}

TEST(ArchivioFile, ArchivioBloccatoDaUnAltroProgrammaNonEUnFormatoSconosciuto)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Aperto);
    chiudiArchivio();
    // Another program holds a write transaction with its exclusive lock.
    const QString altro = QStringLiteral("altro-programma");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), altro);
        db.setDatabaseName(cartella.archivio());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        try {
            apriArchivio();
            ADD_FAILURE() << "opened a locked archive";
        } catch (const ErroreArchivio& e) {
            EXPECT_EQ(e.descrizione(), "L'archivio '" + QDir::toNativeSeparators(cartella.archivio()) +
                                           "' è in uso da un altro programma. Chiudere l'altro programma e riprovare.");
        }
        EXPECT_FALSE(archivioAperto());
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(altro);
    // Free again: it opens.
    apriArchivio();
    EXPECT_TRUE(archivioAperto());
}

// Another program holding the archive while the program writes: the description is
// Italian, and nothing is stored.
TEST_F(Archivio, ScritturaSuArchivioBloccatoDescrittaInItaliano)
{
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
    const std::vector<ScritturaRifiutata> casi = {
        {"new draw", [] { aggiungiEstrazione(Estrazione::nuova("2024-03-06", {3, 7, 21, 40, 55})); }},
        {"deletion in a transaction", [] { eliminaEstrazione(1); }},
        {"column price", [] { scriviCostoColonna(Currency::daIntero(2)); }},
    };
    {
        BloccoArchivio blocco(cartella.archivio());
        for (const auto& c : casi) EXPECT_EQ(rifiuto(c), "L'archivio è in uso da un altro programma.") << c.nome;
    }
    EXPECT_EQ(numeroEstrazioni(), 1);
    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(1));
}

// A write past the file-size limit (ulimit -f): SQLite reports an input/output error (or
// Qt's driver a failed commit, without a code); the errno SQLite recorded names the
// limit. Each case on a connection of its own, so that none reads another's errno; the
// signal of the limit ignored here, as the program's start-up does.
TEST_F(Archivio, ScritturaOltreIlLimiteDescrittaInItaliano)
{
    const qint64 dimensione = QFileInfo(cartella.archivio()).size();
    struct Caso {
        const char* nome;
        qint64 limite;
        std::function<void()> scrivi;
    };
    const std::vector<Caso> casi = {
        // The rollback journal, during the statement.
        {"column price", 1024, [] { scriviCostoColonna(Currency::daIntero(2)); }},
        // The archive's new pages, at the commit that ends the statement.
        {"long setting", dimensione,
         [] { scriviImpostazione(QStringLiteral("chiave"), QString(3 * 4096, u'x')); }},
        // The archive's new pages, at the commit of the transaction.
        {"draws in a transaction", dimensione,
         [] {
             inTransazione([] {
                 for (int16_t n = 1; n <= 300; ++n)
                     aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, static_cast<int16_t>(5 + n % 50)}));
             });
         }},
    };
    const QByteArray prima = [&] {
        QFile f(cartella.archivio());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Caso& c : casi) {
        apriArchivio(cartella.archivio());
        struct rlimit limite {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
        const struct rlimit senza = limite;
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        limite.rlim_cur = static_cast<rlim_t>(c.limite);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        QString descrizione = QStringLiteral("<accettata>");
        try {
            c.scrivi();
        } catch (const ErroreArchivio& e) {
            descrizione = e.descrizione();
        }
        ::setrlimit(RLIMIT_FSIZE, &senza);
        std::signal(SIGXFSZ, segnale);
        EXPECT_EQ(descrizione, "File troppo grande.") << c.nome;
    }
    EXPECT_EQ(numeroEstrazioni(), 0);
    EXPECT_EQ(leggiCostoColonna(), Currency::daIntero(1));
    EXPECT_THROW(leggiImpostazione(QStringLiteral("chiave")), ErroreArchivio);
    QFile f(cartella.archivio());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
}

TEST(ArchivioFile, CreazioneRifiutaUnFileEsistenteENonLasciaResti)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Creato);
    const QByteArray prima = [&] {
        QFile f(cartella.archivio());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_THROW(creaArchivio(cartella.archivio()), ErroreArchivio);
    QFile f(cartella.archivio());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"archivio.db"}));
}

TEST(ArchivioFile, PercorsoConCaratteriSpeciali)
{
    CartellaTemporanea cartella(CartellaTemporanea::Archivio::Nessuno);
    const QString sotto = cartella.file("a b#c?d%e");
    ASSERT_TRUE(QDir().mkpath(sotto));
    const QString db = sotto + "/archivio.db";
    creaArchivio(db);
    apriArchivio(db);
    EXPECT_EQ(numeroEstrazioni(), 0);
    chiudiArchivio();
    // The name with "?" must not have made sqlite open (or create) another file.
    EXPECT_EQ(QDir(sotto).entryList(QDir::Files | QDir::Hidden), QStringList({"archivio.db"}));
}

TEST(ArchivioFile, DueRiaperturePortanoLaStessaConnessione)
{
    CartellaTemporanea cartella;
    aggiungiEstrazione(Estrazione::nuova("2024-03-05", {1, 2, 3, 4, 5}));
    apriArchivio();   // reopening closes the first connection
    EXPECT_TRUE(archivioAperto());
    EXPECT_EQ(numeroEstrazioni(), 1);
}

}  // namespace
