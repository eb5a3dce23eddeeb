#include "archive/aggiornamento.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <vector>

#include "archive/lettore_risultati.h"
#include "archive/pagine_risultati.h"
#include "common/archivio.h"
#include "common/cartella.h"
#include "common/form17.h"
#include "common/forms.h"
#include "common/progresso_form17.h"
#include "common/testo.h"
#include "common/ui.h"
#include "core/dataiso.h"

namespace {

using namespace aggiornamento;

// A failure of the update, with an optional second line for the message.
struct Fallimento {
    QString dettaglio;
};

// One draw to append (or to skip, when it holds 0).
struct Riga {
    QString giorno;  // "yyyy-mm-dd"
    std::array<int16_t, 5> numeri{};
    bool zero = false;
};

// One pass: the draws of one year in the order of their page or file (newest first).
struct Passata {
    int anno = 0;
    int massimo = 1;  // the progress bar's maximum
    std::vector<Riga> righe;
};

// The second line of the failure message for a refused draw: its day as the page or
// the file wrote it.
Fallimento estrazioneRifiutata(int anno, const QString& scritto)
{
    return Fallimento{QStringLiteral("Anno %1, estrazione del %2.").arg(anno).arg(scritto)};
}

// The checks of one draw read from a page or the file: sorted, five distinct numbers
// 1..55 and a real day no later than today (a day still to come has had no draw: it
// is a mistyped year, and stored it would pass for the newest draw). A draw whose
// smallest number is 0 is kept to be skipped.
Riga controlla(int anno, const QString& giorno, const QString& scritto, std::array<int64_t, 5> n, const QDate& oggi)
{
    std::sort(n.begin(), n.end());
    Riga r;
    if (n[0] == 0) {
        r.zero = true;
        return r;
    }
    bool valida = n[0] >= 1 && n[4] <= 55;
    for (size_t i = 0; i + 1 < 5; ++i) valida = valida && n[i] < n[i + 1];
    const DataIso d = dataIso(giorno.toStdString());
    if (!valida || !d.valida() || QDate::fromString(QString::fromStdString(d.iso), Qt::ISODate) > oggi)
        throw estrazioneRifiutata(anno, scritto);
    r.giorno = QString::fromStdString(d.iso);
    for (size_t i = 0; i < 5; ++i) r.numeri[i] = static_cast<int16_t>(n[i]);
    return r;
}

// The name of a line end as the failure message writes it ("CR LF", "LF", ...).
QString nomeFineRiga(QStringView fine)
{
    QStringList nomi;
    for (const QChar c : fine) nomi << (c == u'\r' ? QStringLiteral("CR") : QStringLiteral("LF"));
    return nomi.join(u' ');
}

// The lines of the results file's text. A line ends with CR LF, LF or CR alone, in any
// mix, so a file saved with any system's line ends reads the same; CR CR LF, what a
// CR LF file becomes when its line ends are converted a second time, is one line end
// too. The end of the last line adds no empty line.
//
// The first empty line ends the reading, so it must be one the file's writer meant:
// - between two line ends of the same kind (LF LF, CR CR, CR LF CR LF) it is an empty
//   line, and so is an empty first line;
// - between two ends of different kinds (LF then CR, CR LF then CR, LF then CR LF, ...)
//   it comes from line ends mixed up, not from the writer: read as an empty line it
//   would end the reading early and the file would be deleted with its draws unread.
//   With a non-empty line after it the file is refused, naming the line before it;
// - line ends after the last non-empty line are the file's end and are dropped,
//   whatever their kinds.
QStringList righeDelFile(const QString& testo)
{
    QStringList righe;
    std::vector<QStringView> fini;  // the end of each line, as written
    const QStringView t(testo);
    qsizetype inizio = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i] != u'\r' && t[i] != u'\n') continue;
        qsizetype lunghezza = 1;
        if (t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n')
            lunghezza = 2;  // CR LF
        else if (t[i] == u'\r' && i + 2 < n && t[i + 1] == u'\r' && t[i + 2] == u'\n')
            lunghezza = 3;  // CR CR LF
        righe.append(t.mid(inizio, i - inizio).toString());
        fini.push_back(t.mid(i, lunghezza));
        i += lunghezza - 1;
        inizio = i + 1;
    }
    if (inizio < n) righe.append(t.mid(inizio).toString());

    for (qsizetype k = 0; k < righe.size(); ++k) {
        if (!righe[k].isEmpty()) continue;
        // Only the first empty line matters: whatever follows an empty line is never read.
        const auto prima = static_cast<size_t>(k - 1), questa = static_cast<size_t>(k);
        if (k == 0 || fini[prima] == fini[questa]) break;
        const bool segueTesto =
            std::any_of(righe.cbegin() + k + 1, righe.cend(), [](const QString& r) { return !r.isEmpty(); });
        if (segueTesto)
            throw Fallimento{QStringLiteral("tmp.txt, riga %1: la riga termina con %2; le righe devono "
                                            "terminare con CR LF, LF o CR.")
                                 .arg(k)
                                 .arg(nomeFineRiga(fini[prima]) + u' ' + nomeFineRiga(fini[questa]))};
        righe.resize(k);
        break;
    }
    // Line ends after the last non-empty line are the end of the file, whatever their
    // kind: they make no lines of their own (nor count toward the limit).
    while (!righe.isEmpty() && righe.constLast().isEmpty()) righe.removeLast();
    return righe;
}

// The lines of the results file (at most 4 MiB, regular); nullopt for a file of zero
// bytes. Throws Fallimento when it cannot be read.
std::optional<QStringList> leggiFile(const QString& percorso)
{
    const QFileInfo fi(percorso);
    // A FIFO or a device would block or never end: only a regular file is read.
    if (!fi.isFile()) throw Fallimento{};
    if (fi.size() == 0) return std::nullopt;
    if (fi.size() > MassimoByteFile) throw Fallimento{};
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) throw Fallimento{};
    const QByteArray b = f.read(MassimoByteFile + 1);
    if (b.size() > MassimoByteFile) throw Fallimento{};
    QStringList righe = righeDelFile(QString::fromUtf8(b));
    if (righe.size() > MassimoRigheFile) throw Fallimento{};
    return righe;
}

// The draws of the results file: lines 1 and 2 skipped, the first empty line ends it;
// tabs are blanks, fields split at single blanks, the day is the first ten characters
// of field 1, the numbers fields 3 to 7.
Passata passataFile(int anno, const QStringList& righe, const QDate& oggi)
{
    Passata p;
    p.anno = anno;
    p.massimo = static_cast<int>(righe.size());
    if (righe.size() < 2 || righe[0].isEmpty() || righe[1].isEmpty()) return p;
    for (qsizetype i = 2; i < righe.size() && !righe[i].isEmpty(); ++i) {
        QString riga = righe[i];
        riga.replace(u'\t', u' ');
        const QStringList campi = riga.split(u' ');
        if (campi.size() < 7) throw Fallimento{};
        const QString giorno = campi[0].left(10);
        std::array<int64_t, 5> n{};
        for (size_t k = 0; k < 5; ++k) {
            const QString& campo = campi[static_cast<qsizetype>(k) + 2];
            // Digits and nothing else: a sign, a letter or a NUL refuses the draw.
            bool ok = soloCifreDecimali(campo);
            if (ok) n[k] = campo.toLongLong(&ok);
            if (!ok) throw estrazioneRifiutata(anno, giorno);
        }
        p.righe.push_back(controlla(anno, giorno, giorno, n, oggi));
    }
    return p;
}

Passata passataPagina(int anno, const RispostaPagina& r, const QDate& oggi)
{
    Passata p;
    p.anno = anno;
    PaginaLetta letta;
    if (r.stato == 200) letta = ParseQuorvantelHTML(r.corpo);
    if (!letta.trovata) {
        ui::msgBox(NessunaEstrazione, ui::Pulsanti::Ok, ui::Icona::Nessuna, QStringLiteral("Quorvantel"));
        return p;
    }
    p.massimo = std::max<int>(1, static_cast<int>(letta.estrazioni.size()));
    for (const EstrazioneLetta& e : letta.estrazioni)
        p.righe.push_back(controlla(anno, e.giorno, e.scritto, e.numeri, oggi));
    return p;
}

// The two statements of the append, prepared once for all the draws of an update.
class Accodatore {
public:
    Accodatore() : cerca_(DbArchivio()), aggiungi_(DbArchivio())
    {
        cerca_.setForwardOnly(true);
        prepara(cerca_, "SELECT 1 FROM colonne WHERE estrazione = ? AND num1 = ? AND num2 = ? AND num3 = ? "
                        "AND num4 = ? AND num5 = ? LIMIT 1");
        prepara(aggiungi_, "INSERT INTO colonne (id, estrazione, num1, num2, num3, num4, num5, Pari, DisPari, somma) "
                           "VALUES ((SELECT ifnull(max(id), 0) + 1 FROM colonne), ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }

    // Appends the pass's draws in reverse order, skipping duplicates (stored before or
    // appended earlier in this update) and draws holding 0.
    void accoda(const Passata& p)
    {
        Form17& f = ApriForm17(QStringLiteral("Aggiornamento in corso"));
        ProgressoForm17 progresso(f);
        progresso.massimo(p.massimo);
        int64_t valore = 0;
        for (auto it = p.righe.rbegin(); it != p.righe.rend(); ++it) {
            if (!it->zero && !presente(*it)) aggiungi(Estrazione::nuova(it->giorno, it->numeri));
            progresso.avanza(++valore, 0, 0);
        }
    }

private:
    static void prepara(QSqlQuery& q, Sql sql)
    {
        if (!q.prepare(QString::fromUtf8(sql.testo))) throw ErroreArchivio(q.lastError().text());
    }
    static void esegui(QSqlQuery& q)
    {
        if (!q.exec()) throw ErroreArchivio(q.lastError().text());
    }

    bool presente(const Riga& r)
    {
        cerca_.bindValue(0, r.giorno);
        for (int i = 0; i < 5; ++i) cerca_.bindValue(i + 1, int{r.numeri[static_cast<size_t>(i)]});
        esegui(cerca_);
        const bool trovata = cerca_.next();
        cerca_.finish();
        return trovata;
    }

    void aggiungi(const Estrazione& e)
    {
        aggiungi_.bindValue(0, e.estrazione);
        for (int i = 0; i < 5; ++i) aggiungi_.bindValue(i + 1, int{e.numeri[static_cast<size_t>(i)]});
        aggiungi_.bindValue(6, int{*e.pari});
        aggiungi_.bindValue(7, int{*e.dispari});
        aggiungi_.bindValue(8, int{*e.somma});
        esegui(aggiungi_);
    }

    QSqlQuery cerca_, aggiungi_;
};

// The completion pass: the derived fields of every row that lacks them.
void completaArchivio()
{
    esegui("UPDATE colonne SET "
           "Pari = (num1 % 2 = 0) + (num2 % 2 = 0) + (num3 % 2 = 0) + (num4 % 2 = 0) + (num5 % 2 = 0), "
           "DisPari = (num1 % 2 = 1) + (num2 % 2 = 1) + (num3 % 2 = 1) + (num4 % 2 = 1) + (num5 % 2 = 1), "
           "somma = num1 + num2 + num3 + num4 + num5 "
           "WHERE Pari IS NULL OR DisPari IS NULL OR somma IS NULL");
}

// The first year of the range: the newest stored draw's, but never after the last
// year (a draw stored with a day to come would otherwise leave no year to read).
int annoIniziale(int annoFinale)
{
    if (const std::optional<Estrazione> u = ultimaEstrazione())
        return std::min(u->estrazione.left(4).toInt(), annoFinale);
    bool ok = false;
    const int a = leggiImpostazione(Impostazione::PrimoAnnoArchivio).trimmed().toInt(&ok);
    if (!ok || a < 1900 || a > annoFinale) throw Fallimento{};
    return a;
}

}  // namespace

EsitoAggiornamento AggiornaArchivio(const OpzioniAggiornamento& o)
{
    const QDate oggi = o.oggi.value_or(QDate::currentDate());
    const int annoFinale = oggi.year();
    const QString file = cartellaApplicazione() + QStringLiteral("/tmp.txt");
    QString dettaglio;
    try {
        // 1. The file and every page, before anything is written.
        const int primo = annoIniziale(annoFinale);
        std::optional<QStringList> righeFile;
        const QFileInfo fi(file);
        const bool conFile = fi.exists() || fi.isSymLink();
        if (conFile && primo <= annoFinale) {
            righeFile = leggiFile(file);
            if (!righeFile) {
                ui::msgBox(NonNecessario, ui::Pulsanti::Ok, ui::Icona::Critica, QStringLiteral("Attenzione"));
                return EsitoAggiornamento::NonNecessario;
            }
        }
        const FontePagine fonte = o.fonte ? o.fonte : fonteSitoRisultati();
        std::vector<std::pair<int, RispostaPagina>> pagine;
        for (int anno = primo; anno <= annoFinale; ++anno) {
            if (anno == primo && righeFile) continue;
            RispostaPagina r = fonte(anno);
            if (r.errore) throw Fallimento{};
            pagine.emplace_back(anno, std::move(r));
        }

        // 2. Read and check, with the per-year messages.
        std::vector<Passata> passate;
        if (righeFile) passate.push_back(passataFile(primo, *righeFile, oggi));
        for (const auto& [anno, r] : pagine) passate.push_back(passataPagina(anno, r, oggi));

        // 3. One transaction.
        inTransazione([&] {
            esegui("DELETE FROM colonnetmp");
            Accodatore a;
            for (const Passata& p : passate) a.accoda(p);
            completaArchivio();
            if (o.primaDelCommit) o.primaDelCommit();
        });
        if (righeFile) QFile::remove(file);
        Forms::unload<Form17>();
        ui::msgBox(Completato, ui::Pulsanti::Ok, ui::Icona::Informazione, QStringLiteral("FINE AGGIORNAMENTO"));
        return EsitoAggiornamento::Completato;
    } catch (const Fallimento& f) {
        dettaglio = f.dettaglio;
    } catch (const std::exception&) {
        // A database failure (ErroreArchivio) or any other: the same message.
    }
    Forms::unload<Form17>();
    ui::msgBox(dettaglio.isEmpty() ? NonEffettuato : NonEffettuato + u'\n' + dettaglio, ui::Pulsanti::Ok,
               ui::Icona::Critica, QStringLiteral("Attenzione"));
    return EsitoAggiornamento::Fallito;
}
