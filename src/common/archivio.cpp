/*
 * Keeps the program's data in one SQLite file behind a single named connection. creaArchivio
 * builds a new file from the embedded schema over a temporary connection of its own; apriArchivio
 * leaves the main connection open only if the schema version matches. The table functions then run
 * their SQL through esegui, which looks the connection up by name, binds values by position and
 * turns failures into ErroreArchivio. Amounts of money travel as 64-bit integers of Currency's
 * decimillesimi. Tables meant to hold one record are read with LIMIT 1 and written at their lowest
 * rowid.
 */
#include "common/archivio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "common/cartella.h"
#include "common/descrizione_errore.h"
#include "core/dataiso.h"

// The schema resource lives in this static library; make sure it is linked in.
static void inizializzaRisorse() { Q_INIT_RESOURCE(resources); }

namespace {

// SQLite's answer when another connection holds a lock the query waits for:
// SQLITE_BUSY (5) or SQLITE_LOCKED (6).
bool archivioOccupato(const QSqlError& e)
{
    const int codice = codiceSqlite(e);
    return codice == 5 || codice == 6;
}

QString nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(QFileInfo(percorso).absoluteFilePath());
}

// Drops a named connection; every handle on it must be gone before.
void rimuoviConnessione(const QString& nome)
{
    {
        // The inner block destroys this handle before removeDatabase, which needs the connection
        // to be unused. The false argument keeps the lookup from opening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The statements of an SQL script, split at the ";" outside quotes and comments.
// Pieces holding only blanks and comments are left out.
QStringList istruzioni(const QString& script)
{
    QStringList out;
    QString corrente;
    // True once the current piece has a character that is neither blank nor part of a comment. For
    // "-- a;b", a line break and "CREATE TABLE t(x);" the first semicolon is skipped as comment
    // text, and one statement results, with its comment still in front.
    bool contenuto = false;
    enum { Normale, Apice, Virgolette, Riga, Blocco } stato = Normale;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // At the last character this is a null QChar, which matches none of the two-character
        // marks.
        const QChar dopo = i + 1 < script.size() ? script[i + 1] : QChar();
        switch (stato) {
        case Normale:
            if (c == u';') {
                if (contenuto) out << corrente.trimmed();
                corrente.clear();
                contenuto = false;
                continue;
            }
            if (c == u'-' && dopo == u'-') stato = Riga;
            else if (c == u'/' && dopo == u'*') stato = Blocco;
            else if (c == u'\'') stato = Apice;
            else if (c == u'"') stato = Virgolette;
            // Tested after the state change, so the first dash or slash of a comment does not
            // count as content, while a lone minus or a division sign does.
            if (stato != Riga && stato != Blocco && !c.isSpace()) contenuto = true;
            break;
        case Apice:
            if (c == u'\'') stato = Normale;  // a doubled '' re-enters at once
            break;
        case Virgolette:
            if (c == u'"') stato = Normale;
            break;
        case Riga:
            if (c == u'\n') stato = Normale;
            break;
        case Blocco:
            // Both closing characters are taken in one step. Left for the next round, the slash
            // would be read in the normal state and make a piece holding just a comment look like
            // a statement.
            if (c == u'*' && dopo == u'/') {
                corrente += c;
                ++i;
                corrente += script[i];
                stato = Normale;
                continue;
            }
            break;
        }
        corrente += c;
    }
    // Keeps a last statement that has no semicolon after it.
    if (contenuto) out << corrente.trimmed();
    return out;
}

QVariant opzionale(const std::optional<int16_t>& v)
{
    // An absent value becomes a null variant of type int, which is bound as SQL NULL rather than
    // as 0.
    return v ? QVariant(static_cast<int>(*v)) : QVariant(QMetaType::fromType<int>());
}

std::optional<int16_t> leggiOpzionale(const QSqlQuery& q, const char* campo)
{
    const QVariant v = q.value(QString::fromLatin1(campo));
    // Must precede toInt, which would turn a NULL into 0 and lose the difference between unknown
    // and zero.
    if (v.isNull()) return std::nullopt;
    return static_cast<int16_t>(v.toInt());
}

Estrazione leggiEstrazione(const QSqlQuery& q)
{
    // Fields are fetched by name, so a query passed here must select all ten columns and already
    // stand on a row.
    Estrazione e;
    e.id = q.value(QStringLiteral("id")).toInt();
    e.estrazione = q.value(QStringLiteral("estrazione")).toString();
    static const char* const campi[5] = {"num1", "num2", "num3", "num4", "num5"};
    for (int i = 0; i < 5; ++i) e.numeri[static_cast<size_t>(i)] = static_cast<int16_t>(q.value(QString::fromLatin1(campi[i])).toInt());
    e.pari = leggiOpzionale(q, "Pari");
    e.dispari = leggiOpzionale(q, "DisPari");
    e.somma = leggiOpzionale(q, "somma");
    return e;
}

[[noreturn]] void nessunRecord(const char* tabella)
{
    throw ErroreArchivio(QStringLiteral("Nessun record corrente nella tabella '%1'.").arg(QString::fromLatin1(tabella)));
}

}  // namespace

// --- the file and the connection ---------------------------------------------------------

QString percorsoArchivio() { return fileApplicazione(NomeFileArchivio); }

void creaArchivio(const QString& percorso)
{
    // Has to run before the schema is opened below, or the resource might not be registered.
    inizializzaRisorse();
    const QFileInfo fi(percorso);
    if (fi.exists()) throw ErroreArchivio(QStringLiteral("Il file '%1' esiste già.").arg(nativo(percorso)));

    QFile risorsa(QStringLiteral(":/schema.sql"));
    if (!risorsa.open(QIODevice::ReadOnly))
        throw ErroreArchivio(QStringLiteral("Schema dell'archivio non disponibile."));
    const QStringList sql = istruzioni(QString::fromUtf8(risorsa.readAll()));

    // Built under a temporary name in the same folder, then renamed: the archive
    // appears whole or not at all.
    QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.archivio-XXXXXX"));
    if (!tmp.open()) {
        const QString motivo = descrizioneErrore(tmp);
        throw ErroreArchivio(QStringLiteral("Impossibile scrivere nella cartella '%1': %2")
                                 .arg(QDir::toNativeSeparators(fi.absolutePath()), motivo));
    }
    // The closed file stays on disk, empty, and SQLite accepts an empty file as a new database.
    // Until auto-removal is switched off at the end, the destructor of tmp deletes it on each
    // throw below.
    const QString nomeTmp = tmp.fileName();
    tmp.close();

    // A random name cannot clash with the main connection, which may be open meanwhile.
    const QString connessione = QStringLiteral("creazione-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Errors are collected here instead of thrown inside the block, since a throw there would skip
    // the removal of the connection.
    QString errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(nomeTmp);
        if (!db.open()) {
            errore = descrizioneErrore(db.lastError());
        } else {
            QSqlQuery q(db);
            // The whole schema goes in as one transaction. After a failure the remaining
            // statements are skipped and no rollback is needed, because the temporary file is
            // thrown away.
            if (!q.exec(QStringLiteral("BEGIN"))) errore = descrizioneErrore(q.lastError());
            for (const QString& s : sql) {
                if (!errore.isEmpty()) break;
                if (!q.exec(s)) errore = descrizioneErrore(q.lastError()) + QStringLiteral(" (") + s.left(60) + QStringLiteral(")");
            }
            if (errore.isEmpty() && !q.exec(QStringLiteral("COMMIT"))) errore = descrizioneErrore(q.lastError());
            // Ends the last statement so that the database can be closed.
            q.finish();
        }
    }
    // The connection must be closed before the rename: Windows does not rename a file that SQLite
    // holds open.
    rimuoviConnessione(connessione);
    if (!errore.isEmpty()) throw ErroreArchivio(errore);
    // QFile::rename does not overwrite, so a file that has appeared at the target since the check
    // above is kept and this call fails.
    if (!QFile::rename(nomeTmp, percorso))
        throw ErroreArchivio(QStringLiteral("Impossibile creare il file '%1'.").arg(nativo(percorso)));
    // Done after the rename has succeeded, when the temporary name no longer belongs to this
    // object.
    tmp.setAutoRemove(false);
}

void apriArchivio() { apriArchivio(percorsoArchivio()); }

void apriArchivio(const QString& percorso)
{
    // Whatever was open is closed first, so a failed opening leaves no archive open, not the
    // previous one.
    chiudiArchivio();
    const QFileInfo fi(percorso);
    // The file must be there: opening never creates one.
    if (!fi.exists() || !fi.isFile())
        throw ErroreArchivio(QStringLiteral("Impossibile trovare il file '%1'.").arg(nativo(percorso)));

    QString errore;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), NomeConnessione);
        // mode=rw: read and write, and an error (not a new file) if it has gone meanwhile.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // Full encoding keeps special characters of the path out of the URI syntax: a question
        // mark in a folder name becomes %3F and is not taken for the start of the parameters.
        db.setDatabaseName(QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        if (!db.open()) {
            errore = QStringLiteral("Impossibile aprire il file '%1': %2").arg(nativo(percorso), descrizioneErrore(db.lastError()));
        } else {
            QSqlQuery q(db);
            // SQLite reads the file lazily, so open can succeed on something that is no database.
            // This first query forces a read and brings out a wrong format or a lock, which get
            // different messages.
            if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
                errore = archivioOccupato(q.lastError())
                             ? QStringLiteral("L'archivio '%1' è in uso da un altro programma. Chiudere l'altro programma "
                                              "e riprovare.")
                                   .arg(nativo(percorso))
                             : QStringLiteral("Formato di database '%1' non riconosciuto.").arg(nativo(percorso));
            } else if (const int v = q.value(0).toInt(); v != VersioneSchema) {
                errore = QStringLiteral("Versione dell'archivio '%1' non riconosciuta (%2 invece di %3).")
                             .arg(nativo(percorso))
                             .arg(v)
                             .arg(VersioneSchema);
            }
            q.finish();
        }
    }
    // db and q ended with the block above, so the connection can be removed, and archivioAperto
    // answers false after the throw.
    if (!errore.isEmpty()) {
        rimuoviConnessione(NomeConnessione);
        throw ErroreArchivio(errore);
    }
}

void chiudiArchivio()
{
    // Calling this with nothing open does nothing, which lets apriArchivio call it
    // unconditionally.
    if (QSqlDatabase::contains(NomeConnessione)) rimuoviConnessione(NomeConnessione);
}

bool archivioAperto()
{
    // The name is looked up first because asking Qt for an unknown connection gives an invalid
    // handle; with false, the question itself never opens anything.
    return QSqlDatabase::contains(NomeConnessione) && QSqlDatabase::database(NomeConnessione, false).isOpen();
}

QSqlDatabase DbArchivio()
{
    if (!archivioAperto()) throw ErroreArchivio(QStringLiteral("L'archivio non è aperto."));
    return QSqlDatabase::database(NomeConnessione, false);
}

// --- queries ----------------------------------------------------------------------------

QSqlQuery esegui(Sql sql, const QVariantList& parametri)
{
    const QSqlDatabase db = DbArchivio();
    QSqlQuery q(db);
    // Rows can then be read just once and in order, which spares Qt from caching them; callers
    // must not step back.
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromUtf8(sql.testo))) throw ErroreArchivio(descrizioneErrore(q.lastError(), db));
    // Values are matched to the question marks by position, so the list must follow their order in
    // the SQL.
    for (const QVariant& p : parametri) q.addBindValue(p);
    if (!q.exec()) throw ErroreArchivio(descrizioneErrore(q.lastError(), db));
    // The query is returned before its first row, so readers have to call next before taking a
    // value.
    return q;
}

QVariant valoreSingolo(Sql sql, const QVariantList& parametri)
{
    QSqlQuery q = esegui(sql, parametri);
    // No row gives an invalid variant, which toInt turns into 0.
    if (!q.next()) return {};
    return q.value(0);
}

// --- draws ------------------------------------------------------------------------------

Estrazione Estrazione::nuova(const QString& giornoIso, std::array<int16_t, 5> numeri)
{
    // The array is a copy, so the caller's order is untouched. Ascending order matters because
    // EsisteEstrazione compares number by number, column by column.
    std::sort(numeri.begin(), numeri.end());
    Estrazione e;
    e.estrazione = giornoIso;
    e.numeri = numeri;
    // For 34, 7, 90, 12, 55 the sorted draw is 7, 12, 34, 55, 90, with 3 even numbers, 5 - 3 = 2
    // odd ones and a sum of 198.
    int16_t p = 0, s = 0;
    for (int16_t n : numeri) {
        if (n % 2 == 0) ++p;
        s = static_cast<int16_t>(s + n);
    }
    e.pari = p;
    e.dispari = static_cast<int16_t>(5 - p);
    e.somma = s;
    return e;
}

int32_t numeroEstrazioni(TabellaEstrazioni t)
{
    // A table name cannot be bound as a parameter, so each table has its own fixed statement.
    const QVariant v = t == TabellaEstrazioni::Colonne ? valoreSingolo("SELECT count(*) FROM colonne")
                                                       : valoreSingolo("SELECT count(*) FROM colonnetmp");
    return v.toInt();
}

int32_t ultimoId(TabellaEstrazioni t)
{
    // max over an empty table is NULL; ifnull makes it 0, the same base from which an insertion
    // gives the first draw id 1.
    const QVariant v = t == TabellaEstrazioni::Colonne ? valoreSingolo("SELECT ifnull(max(id), 0) FROM colonne")
                                                       : valoreSingolo("SELECT ifnull(max(id), 0) FROM colonnetmp");
    return v.toInt();
}

std::optional<Estrazione> ultimaEstrazione()
{
    // Newest means the highest id, whatever the dates say.
    QSqlQuery q = esegui(
        "SELECT id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma "
        "FROM colonne ORDER BY id DESC LIMIT 1");
    if (!q.next()) return std::nullopt;
    return leggiEstrazione(q);
}

std::vector<Estrazione> estrazioni(int32_t da, int32_t a)
{
    // Both ends are included, and a range with da greater than a gives an empty vector.
    QSqlQuery q = esegui(
        "SELECT id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma "
        "FROM colonne WHERE id >= ? AND id <= ? ORDER BY id",
        {da, a});
    std::vector<Estrazione> out;
    while (q.next()) out.push_back(leggiEstrazione(q));
    return out;
}

int32_t aggiungiEstrazione(const Estrazione& e, TabellaEstrazioni t)
{
    // These nine values follow the placeholders of both INSERT statements; the id is missing
    // because the SQL computes it.
    const QVariantList p = {e.estrazione,
                            static_cast<int>(e.numeri[0]),
                            static_cast<int>(e.numeri[1]),
                            static_cast<int>(e.numeri[2]),
                            static_cast<int>(e.numeri[3]),
                            static_cast<int>(e.numeri[4]),
                            opzionale(e.pari),
                            opzionale(e.dispari),
                            opzionale(e.somma)};
    // The id is taken inside the INSERT itself, so no other write can come between.
    QSqlQuery q = t == TabellaEstrazioni::Colonne
                      ? esegui("INSERT INTO colonne (id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma) "
                               "VALUES ((SELECT ifnull(max(id), 0) + 1 FROM colonne), ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               p)
                      : esegui("INSERT INTO colonnetmp (id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma) "
                               "VALUES ((SELECT ifnull(max(id), 0) + 1 FROM colonnetmp), ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               p);
    return q.lastInsertId().toInt();
}

void eliminaEstrazione(int32_t id)
{
    // The deletion and the renumbering belong to one transaction, so a failure between them cannot
    // leave a gap or negative ids. Deleting 3 from ids 1 to 5 turns 4 and 5 into -3 and -4, then
    // into 3 and 4.
    inTransazione([&] {
        esegui("DELETE FROM colonne WHERE id = ?", {id});
        // One "id = id - 1" could meet a row not moved yet; going through the negative
        // ids takes two steps that never collide.
        esegui("UPDATE colonne SET id = -(id - 1) WHERE id > ?", {id});
        esegui("UPDATE colonne SET id = -id WHERE id < 0");
    });
}

QString convertiData(const QString& testo)
{
    // The stored dates are compared as text, so a date must pass through here to have the one form
    // that can match.
    const DataIso d = dataIso(testo.toStdString());
    if (!d.valida()) throw ErroreArchivio(QString::fromStdString(d.errore));
    return QString::fromStdString(d.iso);
}

bool EsisteEstrazione(const QString& giorno, const std::array<int16_t, 5>& numeri)
{
    // A date that cannot be read, a closed archive and a failing query all answer false, which the
    // caller cannot tell from a draw that is not there. The numbers must arrive in ascending
    // order, as nuova stores them.
    try {
        const QString iso = convertiData(giorno);
        QSqlQuery q = esegui(
            "SELECT id FROM colonne WHERE estrazione = ? AND num1 = ? AND num2 = ? AND num3 = ? "
            "AND num4 = ? AND num5 = ? LIMIT 1",
            {iso, static_cast<int>(numeri[0]), static_cast<int>(numeri[1]), static_cast<int>(numeri[2]),
             static_cast<int>(numeri[3]), static_cast<int>(numeri[4])});
        return q.next();
    } catch (...) {
        return false;
    }
}

void ResettaQuote()
{
    try {
        esegui("DELETE FROM quotesistema");
    } catch (...) {
        // Every error is ignored: a missing table leaves nothing deleted.
    }
}

// --- one-record tables ------------------------------------------------------------------

CostoMemorizzato leggiCostoMemorizzato()
{
    // The storage class from SQLite itself: QVariant::toLongLong would give 0 for a
    // text or a null, and no sure figure for a real beyond 64 bits.
    QSqlQuery q = esegui("SELECT costocol, typeof(costocol) FROM costo LIMIT 1");
    if (!q.next()) nessunRecord("costo");
    // The type decides which conversion is applied. valore keeps what was stored, while prezzo is
    // set just for whole numbers that fit; a NULL matches no branch and leaves both at their
    // defaults.
    const QString tipo = q.value(1).toString();
    const QVariant v = q.value(0);
    CostoMemorizzato c;
    if (tipo == QStringLiteral("integer")) {
        c.valore = QVariant::fromValue<qlonglong>(v.toLongLong());
        c.prezzo = Currency::daDecimillesimi(v.toLongLong());
    } else if (tipo == QStringLiteral("real")) {
        // A real counts as a price if it has no fraction: 12000.0 gives 12000 decimillesimi,
        // 12000.5 leaves prezzo empty. The range test comes before the cast because converting a
        // double outside 64 bits is undefined.
        const double d = v.toDouble();
        c.valore = d;
        // -2^63 <= d < 2^63, both exact as doubles.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            c.prezzo = Currency::daDecimillesimi(static_cast<int64_t>(d));
    } else if (tipo == QStringLiteral("text")) {
        c.valore = v.toString();
    } else if (tipo == QStringLiteral("blob")) {
        c.valore = v.toByteArray();
    }
    return c;
}

Currency leggiCostoColonna()
{
    // The stricter reader for calculations: where leggiCostoMemorizzato reports an unusable value
    // as such, this one throws.
    const CostoMemorizzato c = leggiCostoMemorizzato();
    if (!c.prezzo)
        throw ErroreArchivio(QStringLiteral("Il costo di una colonna memorizzato nell'archivio non è un numero."));
    return *c.prezzo;
}

void scriviCostoColonna(Currency c)
{
    // Choosing the lowest rowid changes a single row even if the table holds several. On an empty
    // table the subquery is NULL and matches nothing.
    QSqlQuery q = esegui("UPDATE costo SET costocol = ? WHERE rowid = (SELECT min(rowid) FROM costo)",
                         {QVariant::fromValue<qlonglong>(c.decimillesimi())});
    // SQLite counts matched rows even when the value stays the same, so storing an equal price is
    // no error; zero means the record is missing.
    if (q.numRowsAffected() < 1) nessunRecord("costo");
}

Vincite leggiVincite()
{
    QSqlQuery q = esegui("SELECT cinque, quattro, tre, due, sommavinta, sommaspesa FROM Vincite LIMIT 1");
    if (!q.next()) nessunRecord("Vincite");
    Vincite v;
    v.cinque = q.value(QStringLiteral("cinque")).toLongLong();
    v.quattro = q.value(QStringLiteral("quattro")).toLongLong();
    v.tre = q.value(QStringLiteral("tre")).toLongLong();
    v.due = q.value(QStringLiteral("due")).toLongLong();
    // The two sums are stored as integer decimillesimi and rebuilt without passing through a
    // floating-point number.
    v.sommavinta = Currency::daDecimillesimi(q.value(QStringLiteral("sommavinta")).toLongLong());
    v.sommaspesa = Currency::daDecimillesimi(q.value(QStringLiteral("sommaspesa")).toLongLong());
    return v;
}

namespace {

// The six fields of Vincite in table order, as bound values.
QVariantList campiVincite(const Vincite& v)
{
    // Both UPDATE statements below bind this list by position, so its order and theirs must change
    // together.
    return {QVariant::fromValue<qlonglong>(v.cinque), QVariant::fromValue<qlonglong>(v.quattro),
            QVariant::fromValue<qlonglong>(v.tre), QVariant::fromValue<qlonglong>(v.due),
            QVariant::fromValue<qlonglong>(v.sommavinta.decimillesimi()),
            QVariant::fromValue<qlonglong>(v.sommaspesa.decimillesimi())};
}

}  // namespace

// Replaces the totals outright, whereas aggiungiVincite adds to them inside the UPDATE itself and
// so needs no earlier read that could be out of date.
void scriviVincite(const Vincite& v)
{
    QSqlQuery q = esegui(
        "UPDATE Vincite SET cinque = ?, quattro = ?, tre = ?, due = ?, sommavinta = ?, sommaspesa = ? "
        "WHERE rowid = (SELECT min(rowid) FROM Vincite)",
        campiVincite(v));
    if (q.numRowsAffected() < 1) nessunRecord("Vincite");
}

void aggiungiVincite(const Vincite& d)
{
    // A sum beyond 64 bits turns into a real number, which the table's strict INTEGER
    // columns refuse: the statement fails and changes no row.
    QSqlQuery q = esegui(
        "UPDATE Vincite SET cinque = cinque + ?, quattro = quattro + ?, tre = tre + ?, due = due + ?, "
        "sommavinta = sommavinta + ?, sommaspesa = sommaspesa + ? WHERE rowid = (SELECT min(rowid) FROM Vincite)",
        campiVincite(d));
    if (q.numRowsAffected() < 1) nessunRecord("Vincite");
}

Stampante leggiStampante()
{
    QSqlQuery q = esegui(
        "SELECT marginesuperiore, marginesinistro, passoorizzontale, passoverticale FROM Stampante LIMIT 1");
    if (!q.next()) nessunRecord("Stampante");
    Stampante s;
    s.marginesuperiore = q.value(QStringLiteral("marginesuperiore")).toDouble();
    s.marginesinistro = q.value(QStringLiteral("marginesinistro")).toDouble();
    s.passoorizzontale = q.value(QStringLiteral("passoorizzontale")).toDouble();
    s.passoverticale = q.value(QStringLiteral("passoverticale")).toDouble();
    return s;
}

void scriviStampante(const Stampante& s)
{
    // The four measures are bound as doubles in the order of the SET list, and a missing record is
    // reported rather than created.
    QSqlQuery q = esegui(
        "UPDATE Stampante SET marginesuperiore = ?, marginesinistro = ?, passoorizzontale = ?, passoverticale = ? "
        "WHERE rowid = (SELECT min(rowid) FROM Stampante)",
        {s.marginesuperiore, s.marginesinistro, s.passoorizzontale, s.passoverticale});
    if (q.numRowsAffected() < 1) nessunRecord("Stampante");
}

QString leggiCommento()
{
    QSqlQuery q = esegui("SELECT commento3 FROM commenti LIMIT 1");
    if (!q.next()) nessunRecord("commenti");
    return q.value(QStringLiteral("commento3")).toString();
}

// --- settings ---------------------------------------------------------------------------

QString leggiImpostazione(const QString& chiave)
{
    QSqlQuery q = esegui("SELECT valore FROM impostazioni WHERE chiave = ?", {chiave});
    // A missing key is an error and not an empty string, so a setting must have been written
    // before it is read.
    if (!q.next()) throw ErroreArchivio(QStringLiteral("Impostazione '%1' mancante nell'archivio.").arg(chiave));
    return q.value(QStringLiteral("valore")).toString();
}

void scriviImpostazione(const QString& chiave, const QString& valore)
{
    // One statement inserts a new key or overwrites the existing one. SQLite accepts this ON
    // CONFLICT form only if chiave has a uniqueness constraint.
    esegui("INSERT INTO impostazioni (chiave, valore) VALUES (?, ?) "
           "ON CONFLICT (chiave) DO UPDATE SET valore = excluded.valore",
           {chiave, valore});
}
