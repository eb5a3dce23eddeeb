/*
 * Converts between the reduced columns in memory and matrix text, in which each number is replaced
 * by its index in the forecast. Export builds the whole text before it opens the file, and import
 * parses the whole file into a Matrice before the system is touched, so a bad column or line stops
 * the work early. CaricaMatrice then maps positions back to numbers and regenerates the
 * conditioned columns; it relies on the position checks made by LeggiMatrice and does not repeat
 * them. Failures travel as description strings or as a Risultato, and ScriviMatrice shows its own
 * message.
 */
#include "reductions/matrice.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocale>
#include <QProgressBar>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "common/descrizione_errore.h"
#include "common/form17.h"
#include "common/form2.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/progresso_form17.h"
#include "common/testo.h"
#include "common/ui.h"
#include "reductions/motore_riduzioni.h"

namespace {

QString nomeFile(const QString& percorso)
{
    return QFileInfo(percorso).fileName();
}

// r counts from 1; callers that hold a zero-based index add one first.
QString rigaN(qsizetype r)
{
    return QStringLiteral("riga ") + QString::number(r) + QStringLiteral(": ");
}

// A CR inside a line: the file ends its lines with CR alone, which this format does not
// know (its lines end with CR LF); said as such, not as the missing lines it looks like.
QString soloCr(qsizetype r, const QString& nome = {})
{
    return rigaN(r) + QStringLiteral("la riga termina con un CR senza LF") +
           (nome.isEmpty() ? QString() : QStringLiteral(" nel file ") + nome) +
           QStringLiteral(": le righe devono terminare con CR LF.");
}

// Whole number in plain decimal digits, nothing else.
std::optional<int64_t> intero(const QString& t)
{
    // Nine digits keep the value at 999999999 or below, so a later cast to int cannot overflow.
    if (t.size() > 9 || !soloCifreDecimali(t)) return std::nullopt;
    return t.toLongLong();
}

// A regular file (a link to one counts), readable: the checks before any read, so that
// a FIFO or a device never blocks the reading.
bool fileRegolare(const QString& percorso, QString* errore)
{
    const QFileInfo fi(percorso);
    // Two separate tests, so that a missing file and a directory get different messages. A link
    // whose target is gone counts as missing.
    if (!fi.exists()) {
        if (errore) *errore = QStringLiteral("il file ") + nomeFile(percorso) + QStringLiteral(" non esiste.");
        return false;
    }
    if (!fi.isFile()) {
        if (errore) *errore = nomeFile(percorso) + QStringLiteral(" non è un file.");
        return false;
    }
    return true;
}

}  // namespace

void MostraErroreIO(const QString& descrizione)
{
    ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + descrizione, ui::Pulsanti::Ok, ui::Icona::Critica,
               QStringLiteral("Errore di I/O"));
}

int GaranziaMatrice(const std::string& tipo)
{
    if (tipo.find("N-1") != std::string::npos) return 4;
    if (tipo.find("N-2") != std::string::npos) return 3;
    if (tipo.find("N-3") != std::string::npos) return 2;
    return 0;
}

std::optional<QByteArray> TestoMatrice(const Sistema& s, int n, QString* errore)
{
    const int32_t m = s.ColonneRidotte.colonne();
    // Index of each number in the forecast (0 = not in it).
    std::array<int, 56> indice{};
    // Inverts the forecast once, so that each number of a column is looked up instead of searched
    // for. With 7, 12, 30 at positions 1 to 3, indice[12] is 2. A number that occurs twice keeps
    // its first position, and a value outside 1..55 is passed over, as it would index outside the
    // array.
    for (int p = 1; p <= s.NumeriPronostico.ub(); ++p) {
        const int v = s.NumeriPronostico(p);
        if (v >= 1 && v <= 55 && indice[static_cast<size_t>(v)] == 0) indice[static_cast<size_t>(v)] = p;
    }
    QByteArray t;
    t += QByteArray::number(n) + "\r\n" + QByteArray::number(std::max(m, 0)) + "\r\n" +
         QByteArray::number(GaranziaMatrice(s.TipoRiduzione)) + "\r\n";
    // A column line is at most 19 bytes: a quote, five positions of up to two digits
    // with four blanks, a quote, CR LF.
    const qsizetype intestazione = t.size();
    // Sized for the longest lines and cut at the end, so the loop can write through a bare
    // pointer. The line "10 11 12 13 14" takes 18 bytes with quotes and CR LF, within the 19
    // reserved.
    t.resize(intestazione + static_cast<qsizetype>(std::max(m, 0)) * 19);
    // Taken after resize(), which may move the data; t must not grow while out is in use.
    char* out = t.data() + intestazione;
    for (int32_t c = 1; c <= m; ++c) {
        const int16_t* col = s.ColonneRidotte.colonna(c);
        *out++ = '"';
        // Positions follow the order of the column's numbers, so they ascend only if the column
        // and the forecast both do.
        for (int j = 1; j <= 5; ++j) {
            const int v = col[j];
            // 0 covers both a value outside 1..55 and one that the forecast lacks; the range test
            // must come before the lookup.
            const int p = v >= 1 && v <= 55 ? indice[static_cast<size_t>(v)] : 0;
            if (p == 0) {
                if (errore)
                    *errore = QStringLiteral("la colonna ") + QString::number(c) + QStringLiteral(" contiene il numero ") +
                              QString::number(v) + QStringLiteral(", che non è nel pronostico.");
                return std::nullopt;
            }
            if (j > 1) *out++ = ' ';
            // Position 37 writes '3' and then '7'; position 4 writes '4' alone, without a leading
            // zero.
            if (p >= 10) *out++ = static_cast<char>('0' + p / 10);
            *out++ = static_cast<char>('0' + p % 10);
        }
        *out++ = '"';
        *out++ = '\r';
        *out++ = '\n';
    }
    // Drops the unused reserve: a single column "1 2 3 4 5" keeps 13 of its 19 bytes.
    t.truncate(out - t.constData());
    return t;
}

bool ScriviMatrice(const QString& percorso, Sistema& s)
{
    // 1.-3.
    if (QWidget* w = principale().finestra()) w->repaint();
    const int n = principale().numeriScelti();
    // Leaves before the wait cursor and Form17 are set, so this path has nothing to undo.
    if (percorso.isEmpty()) return false;
    // 4.
    principale().cursoreAttesa(true);
    Form17& f17 = ApriForm17(QStringLiteral("Salvataggio in corso..."));
    ProgressoForm17 progresso(f17);
    const int32_t m = s.ColonneRidotte.colonne();
    progresso.massimo(m);

    // 5.-6. The whole text first: a column that cannot be written leaves the file alone.
    QString errore;
    bool scritto = false;
    // On nullopt the block is skipped with errore already filled in, and no file is opened.
    if (const std::optional<QByteArray> testo = TestoMatrice(s, n, &errore)) {
        QSaveFile f(percorso);
        // flush() before commit(): a short write of the last buffered bytes must fail the save.
        errno = 0;
        // QSaveFile writes to a temporary file that commit() puts in place of percorso. The order
        // of the tests matters: when one fails, commit() is not reached and the destructor
        // discards the temporary file.
        if (f.open(QIODevice::WriteOnly) && f.write(*testo) == testo->size() && f.flush() &&
            f.error() == QFileDevice::NoError && f.commit()) {
            progresso.avanza(m, m, m);
            scritto = true;
        } else {
            // Described here because f no longer exists when the message is shown.
            errore = descrizioneErrore(f);
        }
    }
    // 7.
    Forms::unload<Form17>();
    principale().cursoreAttesa(false);
    // The message waits until Form17 is gone and the cursor is restored.
    if (!scritto) MostraErroreIO(errore);
    return scritto;
}

std::optional<Matrice> LeggiMatrice(const QString& percorso, QString* errore)
{
    auto rifiuta = [errore](const QString& d) -> std::optional<Matrice> {
        if (errore) *errore = d;
        return std::nullopt;
    };
    if (!fileRegolare(percorso, errore)) return std::nullopt;
    QFile f(percorso);
    // Refuses a large file before loading it. The read below asks for one byte above the limit,
    // 67108865, so a file that grew after this test is still caught.
    if (f.size() > MassimoByteMatrice)
        return rifiuta(QStringLiteral("il file ") + nomeFile(percorso) + QStringLiteral(" è troppo grande."));
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) return rifiuta(descrizioneErrore(f));
    const QByteArray dati = f.read(MassimoByteMatrice + 1);
    if (dati.size() > MassimoByteMatrice)
        return rifiuta(QStringLiteral("il file ") + nomeFile(percorso) + QStringLiteral(" è troppo grande."));

    // Lines ended by LF or CR LF; the end of the last line needs none.
    struct Riga {
        // Points into dati without copying: dati must stay alive and unchanged as long as righe is
        // in use.
        const char* inizio;
        qsizetype lunghezza;
    };
    std::vector<Riga> righe;
    righe.reserve(static_cast<size_t>(dati.count('\n')) + 1);
    for (qsizetype i = 0; i < dati.size();) {
        // For "10\r\n" at i = 0, fine is 3, l falls from 3 to 2 and dopo is 4. A file that ends
        // with LF stops the loop there, so no empty line is added.
        qsizetype fine = dati.indexOf('\n', i);
        const qsizetype dopo = fine < 0 ? dati.size() : fine + 1;
        if (fine < 0) fine = dati.size();
        qsizetype l = fine - i;
        if (l > 0 && dati[fine - 1] == '\r') --l;
        // The CR of a CR LF pair is already outside l. This test precedes the length test because
        // a file with CR alone is one long line and would otherwise be reported as too long.
        if (std::memchr(dati.constData() + i, '\r', static_cast<size_t>(l)))
            return rifiuta(soloCr(static_cast<qsizetype>(righe.size()) + 1));
        if (l > MassimoRigaMatrice)
            return rifiuta(rigaN(static_cast<qsizetype>(righe.size()) + 1) + QStringLiteral("riga troppo lunga."));
        righe.push_back({dati.constData() + i, l});
        i = dopo;
    }
    auto testo = [&righe](size_t r) { return QString::fromUtf8(righe[r].inizio, righe[r].lunghezza); };
    if (righe.size() < 3)
        return rifiuta(rigaN(static_cast<qsizetype>(righe.size()) + 1) + QStringLiteral("manca l'intestazione della matrice."));

    Matrice m;
    m.riga1 = testo(0);
    m.riga2 = testo(1);
    m.riga3 = testo(2);
    const std::optional<int64_t> n = intero(m.riga1);
    if (!n || *n < 5 || *n > 55)
        return rifiuta(rigaN(1) + QStringLiteral("i numeri del pronostico devono essere un intero da 5 a 55."));
    m.numeri = static_cast<int>(*n);
    // The value is not compared with the lines that follow; m.colonne takes its size from the
    // column lines themselves.
    if (!intero(m.riga2)) return rifiuta(rigaN(2) + QStringLiteral("il numero delle colonne deve essere un intero."));
    if (righe.size() < 4) return rifiuta(rigaN(4) + QStringLiteral("la matrice non ha colonne."));

    // At least four lines are certain here; with fewer than three the unsigned subtraction would
    // wrap.
    m.colonne.reserve(righe.size() - 3);
    std::string pezzo;
    for (size_t r = 3; r < righe.size(); ++r) {
        const qsizetype numeroRiga = static_cast<qsizetype>(r) + 1;
        // The double quotes removed, the pieces between single blanks; after the fifth
        // piece the line is not read.
        const char* p = righe[r].inizio;
        const char* const fine = p + righe[r].lunghezza;
        std::array<int16_t, 5> col{};
        for (int j = 0; j < 5; ++j) {
            pezzo.clear();
            // Two blanks in a row give an empty piece, which is refused below as not being a
            // position.
            while (p < fine && *p != ' ') {
                if (*p != '"') pezzo += *p;
                ++p;
            }
            // True when the piece was ended by the line and not by a blank, which is allowed for
            // the fifth alone: "1 2 3 4" stops at j = 3 and is refused.
            const bool ultimo = p >= fine;
            if (ultimo && j < 4)
                return rifiuta(rigaN(numeroRiga) + QStringLiteral("servono cinque posizioni separate da un blank."));
            ++p;
            // One or two digits: the position itself; anything else as a number.
            double v = 0;
            bool ok = !pezzo.empty() && pezzo.size() <= 2 &&
                      std::all_of(pezzo.begin(), pezzo.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
            if (ok) {
                v = pezzo.size() == 1 ? pezzo[0] - '0' : (pezzo[0] - '0') * 10 + (pezzo[1] - '0');
            } else {
                // The C locale reads "3.0" as 3 whatever the regional settings of the machine.
                v = QLocale::c().toDouble(QString::fromUtf8(pezzo.data(), static_cast<qsizetype>(pezzo.size())), &ok);
                ok = ok && std::isfinite(v);
            }
            auto mostrato = [&pezzo] { return QString::fromUtf8(pezzo.data(), static_cast<qsizetype>(pezzo.size())); };
            if (!ok)
                return rifiuta(rigaN(numeroRiga) + QStringLiteral("\"") + mostrato() + QStringLiteral("\" non è una posizione."));
            // The nearest whole number, a half going to the even one.
            const double q = std::nearbyint(v);
            // Tested after rounding and before the narrowing cast, so the value fits int16_t. 0.5
            // rounds to 0 and is refused, while 2.5 counts as position 2.
            if (q < 1 || q > m.numeri)
                return rifiuta(rigaN(numeroRiga) + QStringLiteral("la posizione ") + mostrato() +
                               QStringLiteral(" non è compresa tra 1 e ") + QString::number(m.numeri) + QLatin1Char('.'));
            col[static_cast<size_t>(j)] = static_cast<int16_t>(q);
            // Rounded values are compared, so 2 and 2.4 in one line are a repetition.
            for (int k = 0; k < j; ++k)
                if (col[static_cast<size_t>(k)] == col[static_cast<size_t>(j)])
                    return rifiuta(rigaN(numeroRiga) + QStringLiteral("la posizione ") + QString::number(q) +
                                   QStringLiteral(" è ripetuta."));
        }
        m.colonne.push_back(col);
    }
    return m;
}

// Reads three lines and does not check their values, so it can succeed on a file that LeggiMatrice
// refuses.
std::optional<std::array<QString, 3>> IntestazioneMatrice(const QString& percorso, QString* errore)
{
    auto rifiuta = [errore](const QString& d) -> std::optional<std::array<QString, 3>> {
        if (errore) *errore = d;
        return std::nullopt;
    };
    if (!fileRegolare(percorso, errore)) return std::nullopt;
    QFile f(percorso);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) return rifiuta(descrizioneErrore(f));
    std::array<QString, 3> righe;
    for (int r = 0; r < 3; ++r) {
        // The bound of 4099 bytes leaves room for the longest line, its CR LF and one byte more,
        // and keeps a file without line ends from being loaded whole.
        QByteArray riga = f.readLine(MassimoRigaMatrice + 3);
        // An empty line still brings its LF, so an empty result at the end means that no line was
        // left.
        if (riga.isEmpty() && f.atEnd())
            return rifiuta(QStringLiteral("il file ") + nomeFile(percorso) + QStringLiteral(" ha meno di tre righe."));
        const bool finita = riga.endsWith('\n');
        if (finita) riga.chop(1);
        if (riga.endsWith('\r')) riga.chop(1);
        if (riga.contains('\r')) return rifiuta(soloCr(r + 1, nomeFile(percorso)));
        // Without LF the line is complete only at the end of the file; otherwise readLine()
        // stopped at its bound.
        if (riga.size() > MassimoRigaMatrice || (!finita && !f.atEnd()))
            return rifiuta(rigaN(r + 1) + QStringLiteral("riga troppo lunga nel file ") + nomeFile(percorso) +
                           QLatin1Char('.'));
        righe[static_cast<size_t>(r)] = QString::fromUtf8(riga);
    }
    return righe;
}

Risultato CaricaMatrice(const Matrice& m, Sistema& s)
{
    const int n = s.NumeriPronostico.ub();
    // Positions index NumeriPronostico directly: a matrix for 12 numbers over a forecast of 10
    // would ask for element 11.
    if (m.numeri != n || n < 5) return Risultato::fallito("La matrice non è per un pronostico di questa dimensione.");

    Form17& f17 = ApriForm17(QStringLiteral("Apertura file in corso..."));
    ProgressoForm17 progresso17(f17);
    progresso17.massimo(static_cast<int64_t>(m.colonne.size()));
    Risultato r;
    try {
        InsiemeColonne ridotte;
        ridotte.riservaColonne(static_cast<int32_t>(m.colonne.size()));
        int32_t letti = 0;
        for (const auto& col : m.colonne) {
            std::array<int16_t, 5> numeri{};
            // Over the forecast 3, 8, 15, 22, 40, 51 the positions 1 2 4 5 6 give 3 8 22 40 51.
            for (size_t j = 0; j < 5; ++j) numeri[j] = s.NumeriPronostico(col[j]);
            // Needed because LeggiMatrice keeps the positions in file order.
            std::sort(numeri.begin(), numeri.end());
            ridotte.aggiungi(numeri.data(), 5);
            // With 2500 columns the bar moves at 1000 and 2000, and the call after the loop brings
            // it to 2500.
            if (++letti % 1000 == 0) progresso17.avanza(letti, letti, letti);
        }
        progresso17.avanza(letti, letti, letti);
        s.ColonneRidotte = std::move(ridotte);
        s.ColonneAccorpate.svuota();

        // The integral development, Form2 loaded but not shown: no stop is offered.
        CalcolaColonneIntegrali(s);
        // The flag may still be set from an earlier stopped run.
        s.Interrompi = false;
        Forms::get<Form2>();
        ProgressoForm2 progresso(s);
        r = motoreRiduzioni().generaCombinazioni(s, 5, progresso);
    } catch (const std::bad_alloc&) {
        // Turned into a result so that the unloading below still takes place.
        r = Risultato::memoriaEsaurita();
    }
    // Reached by a failed generation and by the exception above alike. The reduced columns go too,
    // so that they do not remain without the conditioned ones.
    if (!r.ok()) {
        s.NumCondizionate = 0;
        s.ColonneCondizionate.svuota();
        s.ColonneRidotte.svuota();
    }
    Forms::unload<Form2>();
    Forms::unload<Form17>();
    return r;
}
