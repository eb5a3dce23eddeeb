// The archive database archivio.db (SQLite, schema in resources/schema.sql) and
// the one connection to it, DbArchivio, open from start-up to shutdown.
//
// Rules every caller keeps:
// - SQL texts are string literals in the code (the Sql type below accepts nothing
//   else); every value, from the user, a page, a file or a computation, is bound
//   with "?". No SQL text is ever built by joining values.
// - Explicit column lists, fields read by name, never by position.
// - Nothing at run time creates, alters or drops a table.
// - A database failure throws ErroreArchivio with its Italian description
//   (descrizione_errore.h); the caller shows it as its own failure message says
//   ("Si è verificato l'errore seguente: " + e.descrizione()).
//
// Typical use:
//   apriArchivio();                                       // start-up (throws when it cannot)
//   int32_t n = numeroEstrazioni();                       // SELECT count(*) FROM colonne
//   std::optional<Estrazione> u = ultimaEstrazione();     // newest draw, by id
//   std::vector<Estrazione> v = estrazioni(a, b);         // draws with a <= id <= b, by id
//   aggiungiEstrazione(Estrazione::nuova("2024-03-05", {3, 7, 21, 40, 55}));  // id = MAX(id) + 1
//   Currency c = leggiCostoColonna();  scriviCostoColonna(c);
//   QString s = leggiImpostazione(Impostazione::SitoRisultati);
//   QSqlQuery q = esegui("SELECT id FROM colonne WHERE id > ? ORDER BY id", {n});
//   while (q.next()) q.value("id").toInt();
//   chiudiArchivio();                                     // shutdown
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/descrizione_errore.h"
#include "core/currency.h"

// The schema version that this program reads and writes (PRAGMA user_version).
inline constexpr int VersioneSchema = 1;
// The file name of the archive in the application folder.
inline const QString NomeFileArchivio = QStringLiteral("archivio.db");
// The name of the one connection.
inline const QString NomeConnessione = QStringLiteral("DbArchivio");

// A failure of the archive: the description is what the message boxes show.
class ErroreArchivio : public std::runtime_error {
public:
    explicit ErroreArchivio(const QString& descrizione)
        : std::runtime_error(descrizione.toStdString()), descrizione_(descrizione) {}
    const QString& descrizione() const { return descrizione_; }

private:
    QString descrizione_;
};

// An SQL text. Only a string literal (a compile-time constant) converts to it, so
// an SQL text cannot be put together at run time.
struct Sql {
    const char* testo;
    consteval Sql(const char* t) : testo(t) {}  // NOLINT(google-explicit-constructor)
};

// --- the file and the connection -------------------------------------------------------

// The archive's path in the application folder.
QString percorsoArchivio();

// Creates a new archive file at `percorso` from the schema resource (every table,
// the one-record tables with their record, user_version). Refuses an existing
// file (throws ErroreArchivio); never leaves a half-made file behind.
void creaArchivio(const QString& percorso);

// Opens DbArchivio on the archive of the application folder (or on `percorso`).
// Never creates a file: a missing file, a file that is not an archive or whose
// user_version is not VersioneSchema throws ErroreArchivio, and no connection
// stays open. Opening when already open closes the previous connection first.
void apriArchivio();
void apriArchivio(const QString& percorso);

// Closes DbArchivio (nothing when it is not open).
void chiudiArchivio();

bool archivioAperto();

// The open connection (throws ErroreArchivio when the archive is not open).
QSqlDatabase DbArchivio();

// --- queries ------------------------------------------------------------------------------

// Prepares `sql` on DbArchivio, binds `parametri` to its "?" in order and runs it.
// Throws ErroreArchivio on any failure. Iterate the result with next() and read
// fields with value("nome").
QSqlQuery esegui(Sql sql, const QVariantList& parametri = {});

// The first field of the first row of a query (an invalid QVariant when no row).
QVariant valoreSingolo(Sql sql, const QVariantList& parametri = {});

// Runs `lavoro` in one transaction on DbArchivio: committed when it returns,
// rolled back when it throws (the exception goes on).
template <class F>
void inTransazione(F&& lavoro);

// --- draws (colonne, colonnetmp) ---------------------------------------------------------

// One row of colonne or colonnetmp.
struct Estrazione {
    int32_t id = 0;
    QString estrazione;                    // the day, "yyyy-mm-dd"
    std::array<int16_t, 5> numeri{};      // num1..num5
    std::optional<int16_t> pari, dispari, somma;  // empty until the completion pass

    // A draw with its derived fields filled from the numbers (sorted ascending).
    static Estrazione nuova(const QString& giornoIso, std::array<int16_t, 5> numeri);
};

// Which of the two draw tables.
enum class TabellaEstrazioni { Colonne, ColonneTmp };

// SELECT count(*): the number of stored draws.
int32_t numeroEstrazioni(TabellaEstrazioni t = TabellaEstrazioni::Colonne);
// MAX(id), 0 when the table is empty: the id of the newest draw, gaps or not.
int32_t ultimoId(TabellaEstrazioni t = TabellaEstrazioni::Colonne);
// The newest draw (highest id), nullopt when the table is empty.
std::optional<Estrazione> ultimaEstrazione();
// The draws with da <= id <= a, oldest first.
std::vector<Estrazione> estrazioni(int32_t da, int32_t a);
// Appends the draw with id = MAX(id) + 1 (1 in an empty table), ignoring e.id;
// returns the id given. The table's checks refuse a malformed row (ErroreArchivio)
// and nothing is stored then.
int32_t aggiungiEstrazione(const Estrazione& e, TabellaEstrazioni t = TabellaEstrazioni::Colonne);

// Deletes the draw `id` and closes the gap: every later draw's id goes down by one,
// so the ids stay 1 to the row count. One transaction (never call it inside
// another); on any failure nothing changes and ErroreArchivio is thrown. An id that
// is not stored changes nothing.
void eliminaEstrazione(int32_t id);

// The draw-existence test: is a draw of that day with those five numbers stored?
// The day in any notation that dataIso accepts; any failure (bad day, database
// error) gives false.
bool EsisteEstrazione(const QString& giorno, const std::array<int16_t, 5>& numeri);

// Deletes every row of quotesistema; ignores every error (a missing table included).
void ResettaQuote();

// The longest texts the fields of quotesistema take (the table's checks refuse more).
inline constexpr int LunghezzaNominativo = 25;
inline constexpr int LunghezzaTelefono = 15;
inline constexpr int LunghezzaNumeroQuote = 2;

// The day `testo` ("dd/mm/yyyy", "yyyy-mm-dd", "d/m/yy") as "yyyy-mm-dd"; throws
// ErroreArchivio with a description when it is no calendar day.
QString convertiData(const QString& testo);

// --- one-record tables --------------------------------------------------------------------
// Read with SELECT ... LIMIT 1, written with UPDATE ... WHERE rowid = (SELECT min(rowid)).
// A missing record throws ErroreArchivio; it is never added.

// costo.costocol: the price of one column, in ten-thousandths of a euro. The field as
// stored: `prezzo` when it holds a whole number of ten-thousandths in the 64-bit range
// (an INTEGER, or a REAL of whole value), `valore` what it holds (a null QVariant, a
// qlonglong, a double, a QString, a QByteArray), as an archive made by hand may hold
// anything there.
struct CostoMemorizzato {
    std::optional<Currency> prezzo;
    QVariant valore;
};
CostoMemorizzato leggiCostoMemorizzato();
// The price stored; throws ErroreArchivio when the field holds no number.
Currency leggiCostoColonna();
void scriviCostoColonna(Currency c);

// Vincite: the running win totals.
struct Vincite {
    int64_t cinque = 0, quattro = 0, tre = 0, due = 0;
    Currency sommavinta, sommaspesa;
};
Vincite leggiVincite();
void scriviVincite(const Vincite& v);
// Adds `delta` to every total in one UPDATE (whole or not at all); a total that would
// leave the 64-bit range fails (ErroreArchivio) and nothing changes.
void aggiungiVincite(const Vincite& delta);

// Stampante: calibration of slip printing, millimetres.
struct Stampante {
    double marginesuperiore = 0, marginesinistro = 0, passoorizzontale = 0, passoverticale = 0;
};
Stampante leggiStampante();
void scriviStampante(const Stampante& s);

// commenti.commento3: the about box's credits text.
QString leggiCommento();

// --- settings (impostazioni) ------------------------------------------------------------

namespace Impostazione {
// Base address of the public results site; the yearly page is this plus
// "/quorvan-tel/risultati/archivio-quorvantel-" and the year.
inline const QString SitoRisultati = QStringLiteral("sito_risultati");
// Address of the zip archive of reduction matrices.
inline const QString IndirizzoMatrici = QStringLiteral("indirizzo_matrici");
// Host name of the download server of program updates.
inline const QString HostAggiornamenti = QStringLiteral("host_aggiornamenti");
// Ed25519 public key (base64 of the 32 raw bytes) that signs the updates; empty: none trusted.
inline const QString ChiavePubblicaAggiornamenti = QStringLiteral("chiave_pubblica_aggiornamenti");
// First year the archive update fetches when colonne is empty.
inline const QString PrimoAnnoArchivio = QStringLiteral("primo_anno_archivio");
}  // namespace Impostazione

// The value of a setting; throws ErroreArchivio when the key is missing.
QString leggiImpostazione(const QString& chiave);
// Writes a setting (adds the key when missing).
void scriviImpostazione(const QString& chiave, const QString& valore);

// --- template implementation ------------------------------------------------------------

template <class F>
void inTransazione(F&& lavoro)
{
    QSqlDatabase db = DbArchivio();
    if (!db.transaction()) throw ErroreArchivio(descrizioneErrore(db.lastError()));
    try {
        lavoro();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString e = descrizioneErrore(db.lastError(), db);
        db.rollback();
        throw ErroreArchivio(e);
    }
}
