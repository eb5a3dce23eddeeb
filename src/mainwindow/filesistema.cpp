/*
 * Converts a whole system (column sets, condition tables, editor state and share rows) to and from
 * a text file that holds one value per CR LF line in Windows-1252. Reading runs through a Lettore,
 * which checks each line, while leggiFile fills a FileSistema; writing runs through scriviFile
 * into a Scrittore, whose sink is either a byte array or a file on disk. The lines carry no field
 * names, so leggiFile and scriviFile must keep exactly the same order of values. Failures inside
 * both travel as exceptions, which the public functions turn into result objects.
 * CostruisciFileSistema takes the snapshot to save from the engine's state, and ApplicaParteMotore
 * moves a loaded one back into it.
 */
#include "mainwindow/filesistema.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include "common/archivio.h"
#include "common/descrizione_errore.h"
#include "common/testo.h"
#include "core/cp1252.h"
#include "core/valore.h"

namespace filesistema {

QString TestoFileIncompatibile()
{
    // The literal holds an accented letter, so it is decoded explicitly as UTF-8.
    return QString::fromUtf8("Il file che si è tentato di aprire non è compatibile con Quorvantel.\n"
                             "Impossibile proseguire.");
}

QString TestoErroreScrittura() { return QString::fromUtf8("Si è verificato l'errore seguente: "); }

QString TestoDomandaCondizionate()
{
    return QString::fromUtf8(
        "Il sistema in memoria contiene un numero molto alto di colonne; non salvando le colonne "
        "condizionate si potrà risparmiare molto spazio su disco, tuttavia aprendo in seguito il file "
        "le colonne condizionate non saranno disponibili.\n"
        "Salvare le colonne condizionate?");
}

QString TitoloErroreIO() { return QStringLiteral("Errore di I/O"); }

// Gives the integer a control's text stands for: valoreDi extracts a double, arrotondaPari rounds
// it, and results beyond the 64-bit range are pinned to its ends. The reader, the writer and the
// copy into the engine's tables all use this one conversion, so a text has the same value for each
// of them.
int64_t ValoreInteroTesto(const QString& testo)
{
    const double v = arrotondaPari(valoreDi(testo));
    // The comparisons are negated so that a NaN, which fails every comparison, returns here
    // instead of reaching the cast. The limit 9.2e18 lies just below 2^63 (about 9.223e18), so the
    // doubles that pass can be cast to int64_t without overflow.
    if (!(v > -9.2e18)) return std::numeric_limits<int64_t>::min();
    if (!(v < 9.2e18)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v);
}

namespace {

// Every line holds at least one character and its CR LF.
constexpr int64_t MinimoByteRiga = 3;
// The conditioned columns at which the writer moves its bar.
constexpr int32_t PassoAvanzamentoScrittura = 200;
// The most past draws a file may carry (the editor's box holds four characters).
constexpr int64_t MassimoEstrazioniPassate = 1000000;

constexpr int16_t Min16 = std::numeric_limits<int16_t>::min();
constexpr int16_t Max16 = std::numeric_limits<int16_t>::max();
constexpr int64_t Max32 = std::numeric_limits<int32_t>::max();

// Values outside the 16-bit range are pinned to its ends instead of wrapping round: 40000 becomes
// 32767 and -40000 becomes -32768.
int16_t satura16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, Min16, Max16)); }

// Counts the ticked boxes. The file does not store how many List1 marks it holds, so reader and
// writer both derive that number here and must agree on it; any nonzero byte counts as ticked.
int popcountBox(const std::array<uint8_t, 55>& box)
{
    int n = 0;
    for (uint8_t b : box) n += b != 0;
    return n;
}

// The number of past draws a text of txtNcolonne announces (never negative).
int64_t estrazioniPassate(const QString& txtNcolonne) { return std::max<int64_t>(0, ValoreInteroTesto(txtNcolonne)); }

// The texts of item 16 whose numeric values reading step 20 stores in 16-bit
// tables (the distances plus one): the first that would not fit, if any.
std::optional<const QString*> testoFuoriIntervallo(const StatoForm3& f)
{
    // The second member is what CopiaControlliInTabelle adds to the value before storing it. A
    // distance of 32766 is therefore accepted, since it is stored as 32767, while 32767 is
    // refused.
    const std::pair<const QString*, int> numerici[] = {
        {&f.txtSomma[0], 0},  {&f.txtSomma[1], 0},      {&f.txtPariMin, 0},    {&f.txtPariMax, 0},
        {&f.txtPariCons, 0},  {&f.txtDispariMin, 0},    {&f.txtDispariMax, 0}, {&f.txtDispariCons, 0},
        {&f.txtDistanzaMin, 1}, {&f.txtDistanzaMax, 1}};
    for (const auto& [t, piu] : numerici) {
        // The addend is taken from the limit and not added to the value, because the value can be
        // the largest int64_t and adding to it would overflow. The returned pointer refers to a
        // member of f, so it is valid only as long as f is.
        const int64_t val = ValoreInteroTesto(*t);
        if (val > Max16 - piu || val < Min16) return t;
    }
    return std::nullopt;
}

// =====================================================================================
// Reading
// =====================================================================================

struct ErroreFormato {
    // The number of the last line taken, counting from 1; it is 0 when the failure comes before
    // the first line.
    int64_t riga;
    QString motivo;
};

// The bytes of a file as the reader takes them: either all in memory, or read from
// a descriptor in blocks, so that a large file never sits whole in memory. The
// buffer always holds a whole line when the file has one (a line is at most
// LunghezzaMassimaRiga + 2 bytes).
class Lettore {
public:
    // Bytes already in memory.
    Lettore(const char* dati, int64_t n, Progresso* progresso)
        : inizio_(dati), p_(dati), fine_(dati + n), totale_(n), finito_(true), progresso_(progresso)
    {
    }
    // `totale` bytes to read from `fd` (the file's length when it was opened).
    Lettore(int fd, int64_t totale, Progresso* progresso)
        : fd_(fd), blocco_(static_cast<size_t>(std::min<int64_t>(totale, Blocco) + Margine)), totale_(totale),
          progresso_(progresso)
    {
        // The three pointers start equal, so that ricarica() finds nothing left over and simply
        // fills the buffer from its front. That first read can already throw ErroreFormato out of
        // the constructor, before any Lettore exists for analizza() to work with.
        inizio_ = p_ = fine_ = blocco_.data();
        ricarica();
    }

    // Every check of the reader ends here when it fails, so the reported line is the one last
    // taken. Since it does not return, callers need no value to hand back after it.
    [[noreturn]] void errore(const QString& motivo) const { throw ErroreFormato{riga_, motivo}; }

    // The file offset of the next unread byte: what earlier refills have discarded plus the
    // distance walked in the current buffer. For bytes in memory base_ stays 0.
    int64_t posizione() const { return base_ + (p_ - inizio_); }
    int64_t riga() const { return riga_; }

    // The content of the next line, without its CR LF.
    std::string_view linea()
    {
        // Asks for the longest legal line and its CR LF, so that the search below can tell an
        // overlong line from one that is merely cut by the end of the buffer.
        assicura(LunghezzaMassimaRiga + 2);
        // Counted before the checks, so that an error names the line being read and not the one
        // before it.
        ++riga_;
        const int64_t resto = fine_ - p_;
        if (resto <= 0) errore(QStringLiteral("il file finisce prima dell'ultimo valore"));
        // The search stops after the longest legal line. No LF within a full window means that the
        // line is too long; no LF within a shorter one means that the file has ended, so the last
        // line needs its CR LF too.
        const int64_t cerca = std::min<int64_t>(resto, LunghezzaMassimaRiga + 2);
        const char* lf = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(cerca)));
        if (!lf) {
            if (cerca == LunghezzaMassimaRiga + 2)
                errore(QStringLiteral("riga più lunga di %1 caratteri").arg(LunghezzaMassimaRiga));
            errore(QStringLiteral("il file finisce prima dell'ultimo valore"));
        }
        // The first test must come first: on a line that starts with LF, lf[-1] would lie before
        // the current line. A lone LF is refused as a line end.
        if (lf == p_ || lf[-1] != '\r') errore(QStringLiteral("riga senza ritorno a capo CR LF"));
        // This is a view into the buffer, not a copy. A later refill moves the bytes under it, so
        // a caller must be done with it before taking another line.
        const std::string_view s(p_, static_cast<size_t>(lf - 1 - p_));
        p_ = lf + 1;
        return s;
    }

    // An integer: decimal digits (leading zeros allowed), a minus in front when
    // negative; nothing else.
    int64_t intero(const char* cosa) { return interoDa(linea(), cosa); }

    // Parses a line that has already been taken. For "-007" the sign moves i to 1, the
    // zero-skipping loop moves it to 3, and the result is -7; the loop keeps the last digit, so
    // "000" still gives 0.
    int64_t interoDa(std::string_view s, const char* cosa) const
    {
        size_t i = 0;
        const bool negativo = !s.empty() && s[0] == '-';
        if (negativo) i = 1;
        // Refuses an empty line and a minus with nothing behind it.
        if (i >= s.size()) errore(QStringLiteral("%1: atteso un intero, trovato %2").arg(cosa, mostra(s)));
        for (size_t k = i; k < s.size(); ++k)
            if (s[k] < '0' || s[k] > '9')
                errore(QStringLiteral("%1: atteso un intero, trovato %2").arg(cosa, mostra(s)));
        while (i + 1 < s.size() && s[i] == '0') ++i;
        // Leading zeros are gone by now, so this counts significant digits. With at most 18 of
        // them the value stays below 10^18, and the sum below cannot overflow an int64_t.
        if (s.size() - i > 18) errore(QStringLiteral("%1: intero fuori intervallo: %2").arg(cosa, mostra(s)));
        int64_t v = 0;
        for (size_t k = i; k < s.size(); ++k) v = v * 10 + (s[k] - '0');
        return negativo ? -v : v;
    }

    // Both bounds are inclusive. Callers narrow the result to int or int16_t, and the bounds they
    // pass are what keeps that cast from losing anything.
    int64_t intero(const char* cosa, int64_t minimo, int64_t massimo)
    {
        const int64_t v = intero(cosa);
        if (v < minimo || v > massimo)
            errore(QStringLiteral("%1: %2 fuori dall'intervallo %3..%4").arg(cosa).arg(v).arg(minimo).arg(massimo));
        return v;
    }

    // One number of a column: the common forms "d" and "dd" without a detour; any
    // other line goes through intero(), which names what is wrong with it.
    int numeroColonna(const char* cosa, int minimo, int massimo)
    {
        // Four bytes are the longest form handled directly, "dd" with CR LF. Asking for more only
        // when fewer are buffered keeps the usual path down to one comparison, which counts when
        // there are five numbers for every column.
        if (fine_ - p_ < 4) assicura(4);
        const char* q = p_;
        const int64_t resto = fine_ - q;
        int v = -1;
        // Three bytes are enough for this form, so it is tested first and also works when such a
        // line is the very last of the file.
        if (resto >= 3 && q[1] == '\r' && q[2] == '\n' && q[0] >= '0' && q[0] <= '9') {
            v = q[0] - '0';
            p_ += 3;
            ++riga_;
        } else if (resto >= 4 && q[2] == '\r' && q[3] == '\n' && q[0] >= '1' && q[0] <= '9' && q[1] >= '0' &&
                   q[1] <= '9') {
            v = (q[0] - '0') * 10 + (q[1] - '0');
            p_ += 4;
            ++riga_;
        } else {
            // Neither p_ nor riga_ has moved yet, so linea() takes and counts this line once. A
            // line such as "07" comes here because the two-digit form wants a first digit from 1
            // to 9; it is still accepted, as 7.
            return static_cast<int>(intero(cosa, minimo, massimo));
        }
        if (v < minimo || v > massimo)
            errore(QStringLiteral("%1: %2 fuori dall'intervallo %3..%4").arg(cosa).arg(v).arg(minimo).arg(massimo));
        return v;
    }

    // The whole line must match one of the two words, in capitals. These words and the 0 or 1 of
    // box() are different forms, and neither method accepts the other's.
    bool booleano(const char* cosa)
    {
        const std::string_view s = linea();
        if (s == "#TRUE#") return true;
        if (s == "#FALSE#") return false;
        errore(QStringLiteral("%1: atteso #TRUE# o #FALSE#, trovato %2").arg(cosa, mostra(s)));
    }

    int box(const char* cosa) { return static_cast<int>(intero(cosa, 0, 1)); }

    QString testo(const char* cosa, int massimoCaratteri = LunghezzaMassimaRiga)
    {
        return testoDa(linea(), cosa, massimoCaratteri);
    }

    std::optional<QString> testoONullo(const char* cosa, int massimoCaratteri)
    {
        // The marker stands without quotes, so it cannot be confused with a text whose content
        // happens to be #NULL#, which has quotes around it in the file.
        const std::string_view s = linea();
        if (s == "#NULL#") return std::nullopt;
        return testoDa(s, cosa, massimoCaratteri);
    }

    // A field that the file holds as an integer, a text or no value; an integer
    // is given as its decimal text.
    std::optional<QString> interoOTestoONullo(const char* cosa, int massimoCaratteri)
    {
        // The first character decides the form: a double quote starts a text, anything else except
        // the marker must be an integer. The number is rebuilt from its value, so a bare 007 in
        // the file becomes the text 7.
        const std::string_view s = linea();
        if (s == "#NULL#") return std::nullopt;
        if (!s.empty() && s.front() == '"') return testoDa(s, cosa, massimoCaratteri);
        return QString::number(interoDa(s, cosa));
    }

    // A count read from the file, checked against what is left of the file before
    // anything is sized from it: each element takes `righe` lines of 3 bytes at least.
    int32_t conteggio(const char* cosa, int64_t righe)
    {
        // The upper bound makes the cast to int32_t exact. The room is checked after the count's
        // own line has been taken, so only the bytes behind it are counted.
        const int64_t n = intero(cosa, 0, Max32);
        spazioPer(n, righe, cosa);
        return static_cast<int32_t>(n);
    }

    void spazioPer(int64_t elementi, int64_t righe, const char* cosa) const
    {
        // The remaining bytes are divided, rather than the elements multiplied, because a count
        // taken from a text can be close to the int64_t limit and the product would overflow. With
        // 1500 bytes left and 5 lines per element, 1500 / 15 allows 100 elements, and 101 are
        // refused.
        const int64_t resto = totale_ - posizione();
        if (elementi > resto / (righe * MinimoByteRiga))
            errore(QStringLiteral("%1: %2 elementi non possono stare nel resto del file").arg(cosa).arg(elementi));
    }

    // The file-progress bar: maximum and the reading position, in 128-byte units.
    void massimoAvanzamento() const
    {
        if (progresso_) progresso_->massimo(totale_ / 128);
    }
    void segnaAvanzamento() const
    {
        // One unit is taken off, which keeps the bar below its maximum while reading. The result
        // does not go negative here: the first call comes after the 55 boxes, at least 165 bytes,
        // and 165 / 128 - 1 is 0.
        if (progresso_) progresso_->avanza(posizione() / 128 - 1, 0, 0);
    }

private:
    // Prepares file content for an error message. Latin-1 gives one character for each byte, so
    // even bytes that make no sense as text can be shown, and the cut at 40 keeps the message
    // short.
    static QString mostra(std::string_view s)
    {
        constexpr size_t Massimo = 40;
        QString t = QString::fromLatin1(s.data(), static_cast<qsizetype>(std::min(s.size(), Massimo)));
        if (s.size() > Massimo) t += QStringLiteral("...");
        return QLatin1Char('"') + t + QLatin1Char('"');
    }

    QString testoDa(std::string_view s, const char* cosa, int massimoCaratteri) const
    {
        // The size test keeps a line made of a single double quote from counting as both the
        // opening and the closing one.
        if (s.size() < 2 || s.front() != '"' || s.back() != '"')
            errore(QStringLiteral("%1: atteso un testo tra virgolette, trovato %2").arg(cosa, mostra(s)));
        const std::string_view dentro = s.substr(1, s.size() - 2);
        if (dentro.find('"') != std::string_view::npos)
            errore(QStringLiteral("%1: virgolette dentro un testo").arg(cosa));
        // Only CR needs a test of its own: linea() ends a line at the first LF, so no LF can be
        // inside.
        if (dentro.find('\r') != std::string_view::npos)
            errore(QStringLiteral("%1: ritorno a capo dentro un testo").arg(cosa));
        // One byte is one character in Windows-1252.
        if (static_cast<int64_t>(dentro.size()) > massimoCaratteri)
            errore(QStringLiteral("%1: testo più lungo di %2 caratteri").arg(cosa).arg(massimoCaratteri));
        return QString::fromStdString(decodificaCp1252(dentro).testo);
    }

    // Block size of the reads, and room for one more line beyond it.
    static constexpr int64_t Blocco = int64_t{4} << 20;
    // The buffer is either at least this long or long enough for the whole file. That is why one
    // refill is enough to satisfy linea(), which asks for LunghezzaMassimaRiga + 2 bytes.
    static constexpr int64_t Margine = LunghezzaMassimaRiga + 16;

    // Makes sure `n` bytes are buffered, unless the file ends before.
    void assicura(int64_t n)
    {
        // A refill moves the buffered bytes, which invalidates pointers and views into them. For
        // bytes in memory finito_ is true from the start, so ricarica(), which would need a
        // descriptor and a buffer, is not reached.
        if (!finito_ && fine_ - p_ < n) ricarica();
    }

    // Moves what is left to the front of the buffer and reads behind it.
    void ricarica()
    {
        const int64_t resto = fine_ - p_;
        // Must happen before p_ and inizio_ are set back to the front. The bytes dropped from the
        // buffer are added to the base, so posizione() gives the same offset before and after a
        // refill.
        base_ += p_ - inizio_;
        // The leftover can overlap its new place at the front, hence memmove and not memcpy.
        std::memmove(blocco_.data(), p_, static_cast<size_t>(resto));
        char* w = blocco_.data() + resto;
        char* const limite = blocco_.data() + blocco_.size();
        // What is still to be read is the announced length less the bytes consumed and the bytes
        // kept. A file that grows after it was opened is therefore read only up to its length at
        // that moment.
        int64_t daLeggere = totale_ - base_ - resto;
        // One read may return fewer bytes than asked for, so the loop goes on until the buffer is
        // full or the announced length has been reached.
        while (w < limite && daLeggere > 0) {
            const ssize_t n = ::read(fd_, w, static_cast<size_t>(std::min<int64_t>(limite - w, daLeggere)));
            if (n < 0 && errno == EINTR) continue;
            // Thrown before the pointers are set to the moved data, so the reader must not be used
            // for further lines after this error.
            if (n < 0) errore(QStringLiteral("errore di lettura: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            if (n == 0) {
                // The file became shorter meanwhile: what there is, is all.
                totale_ = base_ + (w - blocco_.data());
                break;
            }
            w += n;
            daLeggere -= n;
        }
        inizio_ = p_ = blocco_.data();
        fine_ = w;
        // Set once the buffer reaches the end of the file; from then on assicura() no longer tries
        // to read, and linea() works with what remains.
        finito_ = base_ + (fine_ - inizio_) >= totale_;
    }

    // Borrowed: the reader does not close it. It must stay open as long as the Lettore reads,
    // which LeggiFileSistema ensures by declaring its guard first.
    int fd_ = -1;
    std::vector<char> blocco_;
    const char* inizio_ = nullptr;  // the buffer's first byte, at file offset base_
    // The next unread byte, with inizio_ <= p_ <= fine_; fine_ is one past the last buffered byte.
    const char* p_ = nullptr;
    const char* fine_ = nullptr;
    int64_t base_ = 0;
    // The length the reader works with; ricarica() lowers it when the file turns out to be
    // shorter, which also tightens the check in spazioPer().
    int64_t totale_ = 0;
    bool finito_ = false;
    int64_t riga_ = 0;
    Progresso* progresso_;
};

// Reads `n` five-number columns into `set`: five distinct numbers within 1..55 in any
// order, stored ascending.
// `contatore` is the progress counter shared by the three column groups; the bar
// moves when it reaches `passo`.
void leggiColonne(Lettore& l, InsiemeColonne& set, int32_t n, const char* cosa, int& contatore, int passo)
{
    // The raw pointer is taken after the resize, because resizing may give the set other storage.
    set.ridimensiona(n);
    int16_t* d = set.dati().data();
    for (int32_t c = 1; c <= n; ++c) {
        // Each column takes six places, of which place 0 is not used and the numbers stand at 1 to
        // 5. Column 2 thus starts at index 12 and has its numbers at 13 to 17.
        int16_t* col = d + static_cast<size_t>(c) * 6;
        uint64_t visti = 0;
        for (int k = 1; k <= 5; ++k) {
            const int v = l.numeroColonna(cosa, 1, 55);
            // Bit v of visti says that v has already occurred in this column. Numbers go up to 55,
            // so 64 bits are enough.
            if (visti >> v & 1u) l.errore(QStringLiteral("%1: la colonna %2 ripete il numero %3").arg(cosa).arg(c).arg(v));
            visti |= uint64_t{1} << v;
        }
        // Ascending, as every column of the system.
        int k = 0;
        // Takes the set bits from the lowest up, clearing each one, which sorts without comparing:
        // 30, 4, 17, 55, 9 is stored as 4, 9, 17, 30, 55.
        for (uint64_t m = visti; m != 0; m &= m - 1) col[++k] = static_cast<int16_t>(std::countr_zero(m));
        if (++contatore >= passo) {
            l.segnaAvanzamento();
            contatore = 0;
        }
    }
}

// The sequence of reads is the file format itself: adding, dropping or swapping one shifts the
// meaning of all the lines after it. Some items also depend on earlier ones, since the boxes give
// the number of List1 marks and txtNcolonne gives the number of draws. An error leaves v partly
// filled, and analizza() then discards it.
void leggiFile(Lettore& l, FileSistema& v)
{
    l.massimoAvanzamento();

    // 1: the forecast boxes.
    for (auto& b : v.chkPron) b = static_cast<uint8_t>(l.box("chkPron"));
    // 2: the status texts.
    for (auto& t : v.pannelli) t = l.testo("pannello");

    int contatore = 0;
    // 3-4: conditioned columns.
    const int32_t n = l.conteggio("colonne condizionate", 5);
    leggiColonne(l, v.ColonneCondizionate, n, "colonne condizionate", contatore, 200);
    // 5-6: reduced columns.
    const int32_t m = l.conteggio("colonne ridotte", 5);
    leggiColonne(l, v.ColonneRidotte, m, "colonne ridotte", contatore, 100);
    // 7-8: merged rows, positions 1..6; position 7 stays empty.
    const int32_t k = l.conteggio("colonne accorpate", 6);
    v.ColonneAccorpate.ridimensiona(k);
    {
        int16_t* d = v.ColonneAccorpate.dati().data();
        for (int32_t r = 1; r <= k; ++r) {
            int16_t* riga = d + static_cast<size_t>(r) * 8;
            uint64_t visti = 0;
            for (int p = 1; p <= 6; ++p) {
                // Zero marks an empty position and is exempt from the repetition test, so a merged
                // row may hold several zeros while its other numbers must differ.
                const int v = l.numeroColonna("colonne accorpate", 0, 55);
                // A number twice in a row would score twice against a draw.
                if (v != 0 && (visti >> v & 1u))
                    l.errore(QStringLiteral("colonne accorpate: la riga %1 ripete il numero %2").arg(r).arg(v));
                visti |= uint64_t{1} << v;
                riga[p] = static_cast<int16_t>(v);
            }
            if (++contatore >= 200) {
                l.segnaAvanzamento();
                contatore = 0;
            }
        }
    }

    StatoForm3& f = v.form3;
    // 9: the fixed numbers; List1 holds the forecast's numbers.
    const int L = popcountBox(v.chkPron);
    // The list texts are not in the file; they are rebuilt from the boxes in ascending order. Box
    // index 6, for example, gives the entry 7.
    f.List1.clear();
    for (int i = 0; i < 55; ++i)
        if (v.chkPron[static_cast<size_t>(i)]) f.List1.append(QString::number(i + 1));
    f.List1Selected.assign(static_cast<size_t>(L), false);
    for (int i = 0; i < L; ++i) f.List1Selected[static_cast<size_t>(i)] = l.booleano("List1");
    // 10: consecutive runs.
    f.Combo1 = static_cast<int>(l.intero("Combo1", 0, VociCombo1 - 1));
    f.Combo2 = static_cast<int>(l.intero("Combo2", 0, VociCombo2 - 1));
    f.Combo3 = static_cast<int>(l.intero("Combo3", 0, VociCombo3 - 1));
    // 11: interruptions.
    for (int i = 0; i < 5; ++i) f.Check1[static_cast<size_t>(i)] = l.box("Check1");
    f.Combo5 = static_cast<int>(l.intero("Combo5", 0, VociCombo5 - 1));
    // 12-13: filter columns.
    const int32_t nf = l.conteggio("colonne filtro", 62);
    // A filter column takes 62 lines: its text, 55 number flags and 6 point flags. The tables have
    // one column for each list entry, counted from 1.
    v.CondColonneFiltroNumeri.ridimensiona(55, nf);
    v.CondColonneFiltroPunti.ridimensiona(6, nf);
    f.List2.clear();
    for (int32_t s = 1; s <= nf; ++s) {
        f.List2.append(l.testo("List2"));
        for (int num = 1; num <= 55; ++num) v.CondColonneFiltroNumeri(num, s) = l.booleano("CondColonneFiltroNumeri");
        for (int h = 1; h <= 6; ++h) v.CondColonneFiltroPunti(h, s) = l.booleano("CondColonneFiltroPunti");
    }
    // 14-15: sections.
    const int32_t ns = l.conteggio("sezioni", 7);
    // A section takes 7 lines: its text and six values.
    v.CondSezioni.ridimensiona(6, ns);
    f.List3.clear();
    for (int32_t s = 1; s <= ns; ++s) {
        f.List3.append(l.testo("List3"));
        for (int e = 1; e <= 6; ++e) v.CondSezioni(e, s) = static_cast<int16_t>(l.intero("CondSezioni", Min16, Max16));
    }
    // 16: ten texts; those copied into 16-bit tables must fit there.
    f.txtSomma[0] = l.testo("txtSomma(0)");
    f.txtSomma[1] = l.testo("txtSomma(1)");
    f.txtPariMin = l.testo("txtPariMin");
    f.txtPariMax = l.testo("txtPariMax");
    f.txtPariCons = l.testo("txtPariCons");
    f.txtDispariMin = l.testo("txtDispariMin");
    f.txtDispariMax = l.testo("txtDispariMax");
    f.txtDispariCons = l.testo("txtDispariCons");
    f.txtDistanzaMin = l.testo("txtDistanzaMin");
    f.txtDistanzaMax = l.testo("txtDistanzaMax");
    // Checked once all ten texts are in, so the reported line is that of the last of them; the
    // message shows the offending text.
    if (const auto t = testoFuoriIntervallo(f)) l.errore(QStringLiteral("valore di un testo fuori intervallo: %1").arg(**t));
    // 17: distance type, groups, parity interruptions.
    f.Combo6 = static_cast<int>(l.intero("Combo6", 0, VociCombo6 - 1));
    for (auto& b : f.chkGruppiPari) b = l.box("chkGruppiPari");
    for (auto& b : f.chkGruppiDispari) b = l.box("chkGruppiDispari");
    for (int i = 0; i < 5; ++i) f.chkInterruzioniPD[static_cast<size_t>(i)] = l.box("chkInterruzioniPD");
    f.Combo7 = static_cast<int>(l.intero("Combo7", 0, VociCombo7 - 1));
    // 18: positions; the editor shows position 1.
    for (int p = 1; p <= 5; ++p)
        for (int c = 1; c <= 56; ++c) v.CondPosizioni(p, c) = static_cast<int16_t>(l.box("CondPosizioni"));
    // The position table is the source, and the editor's boxes repeat its row 1: places 1 to 55 go
    // to Check18 and place 56 to Check20. The position text is set to 1 to match what is shown.
    for (int c = 1; c <= 55; ++c) f.Check18[static_cast<size_t>(c - 1)] = v.CondPosizioni(1, c);
    f.Check20 = v.CondPosizioni(1, 56);
    f.txtPosizioni = QStringLiteral("1");
    // 19-20: parity sequences.
    const int32_t nq = l.conteggio("sequele", 11);
    // A sequence takes 11 lines: its text, three signs, the step and six presence flags.
    v.CondSequelePD.ridimensiona(4, nq);
    v.CondSequelePDPresenze.ridimensiona(6, nq);
    f.List4.clear();
    for (int32_t q = 1; q <= nq; ++q) {
        f.List4.append(l.testo("List4"));
        for (int e = 1; e <= 3; ++e) v.CondSequelePD(e, q) = static_cast<int16_t>(l.intero("segno di sequela", 0, 2));
        v.CondSequelePD(4, q) = static_cast<int16_t>(l.intero("passo di sequela", 0, VociCombo8 - 1));
        for (int e = 1; e <= 6; ++e) v.CondSequelePDPresenze(e, q) = l.booleano("CondSequelePDPresenze");
    }
    // 21-22: points on past draws.
    f.txtNcolonne = l.testo("txtNcolonne");
    f.Combo10 = static_cast<int>(l.intero("Combo10", 0, VociCombo10 - 1));
    v.CondizioneAttiva13 = l.booleano("CondizioneAttiva(13)");
    if (v.CondizioneAttiva13) {
        // No count line precedes the draws; their number comes from the text read just above. It
        // may be huge, so it has to pass the room check before a table is sized from it: 55 lines
        // of at least 3 bytes are 165 bytes a draw, and 16500 remaining bytes allow at most 100.
        const int64_t d = estrazioniPassate(f.txtNcolonne);
        l.spazioPer(d, 55, "estrazioni passate");
        v.CondPuntiColonne.ridimensiona(55, static_cast<int>(d));
        for (int64_t e = 1; e <= d; ++e)
            for (int num = 1; num <= 55; ++num)
                v.CondPuntiColonne(num, static_cast<int>(e)) = l.booleano("CondPuntiColonne");
    } else {
        v.CondPuntiColonne.ridimensiona(0, 0);
    }
    // 23-24: tolerance, delays and frequencies.
    f.Combo9 = static_cast<int>(l.intero("Combo9", 0, VociCombo9 - 1));
    v.CondizioneAttiva15 = l.booleano("CondizioneAttiva(15)");
    // Sized before the flag is tested, so the table has its 55 x 2 shape also when the condition
    // is off. The five texts and 110 numbers below are in the file only when the flag is on.
    v.RitardiFrequenze.ridimensiona(55, 2);
    if (v.CondizioneAttiva15) {
        f.txtRitardoMin = l.testo("txtRitardoMin");
        f.txtRitardoMax = l.testo("txtRitardoMax");
        f.txtUltimeEstrazioni = l.testo("txtUltimeEstrazioni");
        f.txtFrequenzaMin = l.testo("txtFrequenzaMin");
        f.txtFrequenzaMax = l.testo("txtFrequenzaMax");
        for (int num = 1; num <= 55; ++num) {
            v.RitardiFrequenze(num, 1) = static_cast<int16_t>(l.intero("ritardo", Min16, Max16));
            v.RitardiFrequenze(num, 2) = static_cast<int16_t>(l.intero("frequenza", Min16, Max16));
        }
    }
    l.segnaAvanzamento();
    // 25: the active boxes.
    for (auto& b : f.chkAttivo) b = l.box("chkAttivo");
    // 26: reduction type.
    v.TipoRiduzione = l.testo("TipoRiduzione");
    // 27-28: share rows. Lines after the last row are not read.
    const int32_t r = l.conteggio("quote", 5);
    // The count has passed the room check at five lines a row, so it cannot ask for more rows than
    // the remaining bytes could describe.
    v.quote.resize(static_cast<size_t>(r));
    for (auto& q : v.quote) {
        q.quotesistema = l.interoOTestoONullo("quotesistema", LunghezzaMassimaRiga);
        q.nominativo = l.testoONullo("nominativo", LunghezzaNominativo);
        q.telefono = l.testoONullo("telefono", LunghezzaTelefono);
        q.numeroquote = l.testoONullo("numeroquote", LunghezzaNumeroQuote);
        q.percentuale = l.testoONullo("percentuale", LunghezzaMassimaRiga);
    }
}

// =====================================================================================
// Writing
// =====================================================================================

struct ErroreScrittura {
    // Carries both a refused value and a failure of the sink, so the callers handle the two in the
    // same way.
    QString descrizione;
};

// Collects lines in a buffer and hands it to the sink whenever the next line would not fit.
// Nothing is flushed on destruction: whoever uses it must call svuota() at the end, as scriviFile
// does.
class Scrittore {
public:
    // `uscita` takes each full buffer; it answers false (and sets the description)
    // when the bytes could not be written.
    using Uscita = std::function<bool(const char*, int64_t, QString&)>;

    explicit Scrittore(Uscita uscita) : uscita_(std::move(uscita)), buf_(Capacita) {}

    void svuota()
    {
        if (usati_ == 0) return;
        QString descrizione;
        // The buffer counts as empty only after the sink has accepted it. A refusal leaves through
        // the exception and ends the writing.
        if (!uscita_(buf_.data(), static_cast<int64_t>(usati_), descrizione)) throw ErroreScrittura{descrizione};
        usati_ = 0;
    }

    void intero(int64_t v)
    {
        // An int64_t takes at most 20 characters including the sign, so the 22 offered to to_chars
        // always suffice and its error result needs no test; the other two bytes are for CR LF.
        spazio(24);
        const auto r = std::to_chars(buf_.data() + usati_, buf_.data() + usati_ + 22, v);
        usati_ = static_cast<size_t>(r.ptr - buf_.data());
        fineRiga();
    }

    // A number of a column or of a box (0..55), from a table of ready lines.
    void piccolo(int v)
    {
        // Builds one or two digits arithmetically, 42 giving 4 and 2. A negative value or one
        // above 99 would yield characters that are not digits, so callers check the value first.
        spazio(4);
        char* w = buf_.data() + usati_;
        if (v < 10) {
            w[0] = static_cast<char>('0' + v);
            w[1] = '\r';
            w[2] = '\n';
            usati_ += 3;
        } else {
            w[0] = static_cast<char>('0' + v / 10);
            w[1] = static_cast<char>('0' + v % 10);
            w[2] = '\r';
            w[3] = '\n';
            usati_ += 4;
        }
    }

    void booleano(bool b) { grezzo(b ? std::string_view("#TRUE#") : std::string_view("#FALSE#")); }

    // A line as it stands (the caller has checked its form).
    void grezzo(std::string_view s)
    {
        spazio(s.size() + 2);
        std::memcpy(buf_.data() + usati_, s.data(), s.size());
        usati_ += s.size();
        fineRiga();
    }
    void nullo() { grezzo("#NULL#"); }

    // A text between double quotes, in Windows-1252: a double quote becomes an
    // apostrophe, CR and LF a blank, a character the code page lacks "?"; cut to
    // `massimo` characters.
    void testo(const QString& t, int massimo = LunghezzaMassimaRiga - 2)
    {
        // Replacing single bytes in UTF-8 works because the bytes of a multi-byte character are
        // all 0x80 or higher and cannot be mistaken for a quote, CR or LF. Without this step such
        // a character would break the one-line form that testoDa() demands.
        std::string utf8 = t.toStdString();
        for (char& c : utf8) {
            if (c == '"') c = '\'';
            else if (c == '\r' || c == '\n') c = ' ';
        }
        std::string byte = codificaCp1252(utf8, '?').testo;
        // The cut comes after the conversion, when one byte is one character, so it cannot split
        // one. The default limit leaves two places for the quotes, which keeps the whole line
        // within the length the reader accepts.
        if (static_cast<int64_t>(byte.size()) > massimo) byte.resize(static_cast<size_t>(massimo));
        spazio(byte.size() + 4);
        buf_[usati_++] = '"';
        std::memcpy(buf_.data() + usati_, byte.data(), byte.size());
        usati_ += byte.size();
        buf_[usati_++] = '"';
        fineRiga();
    }

private:
    static constexpr size_t Capacita = size_t{1} << 20;

    void spazio(size_t n)
    {
        // Flushing comes first, so that the buffer grows only for a single piece that is longer
        // than the entire buffer.
        if (usati_ + n > buf_.size()) svuota();
        if (n > buf_.size()) buf_.resize(n);
    }
    void fineRiga()
    {
        buf_[usati_++] = '\r';
        buf_[usati_++] = '\n';
    }
    Uscita uscita_;
    std::vector<char> buf_;
    size_t usati_ = 0;
};

// Whether `t` is an integer in the file's own form (what the reader turns back into
// the same text): digits, a minus in front when negative, no leading zero.
bool interoCanonico(const QString& t)
{
    const qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype n = t.size() - i;
    // The limit of 18 digits is the one interoDa() applies, so a number written bare can be read
    // again.
    if (n < 1 || n > 18) return false;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return false;
    // A leading zero is allowed only for 0 itself: 007 and -0 are not canonical. They are then
    // written as quoted texts, which keeps their exact characters where a bare number would come
    // back as 7 or 0.
    return t[i] != QLatin1Char('0') || (n == 1 && i == 0);
}

// Stops the writing at the first value that does not fit the format, so that no file is completed
// with a line its own reader would reject.
[[noreturn]] void valoreNonValido(const QString& cosa)
{
    throw ErroreScrittura{QStringLiteral("valore non valido nel sistema da salvare: %1").arg(cosa)};
}

void scriviBox(Scrittore& w, int v, const char* cosa)
{
    if (v != 0 && v != 1) valoreNonValido(QStringLiteral("%1 = %2").arg(cosa).arg(v));
    w.piccolo(v);
}

void scriviCombo(Scrittore& w, int v, int voci, const char* cosa)
{
    // The same range as in reading, 0 to voci - 1. An index outside it would produce a file that
    // leggiFile refuses.
    if (v < 0 || v >= voci) valoreNonValido(QStringLiteral("%1 = %2").arg(cosa).arg(v));
    w.piccolo(v);
}

// Compares a table's bounds with those the file needs. The loops that follow take their limits
// from the list sizes or fixed numbers, so a table of another shape would be read outside its
// bounds or lose entries.
template <typename T>
void verificaForma(const Tabella2D<T>& t, int ub1, int64_t ub2, const char* cosa)
{
    if (t.ub1() != ub1 || t.ub2() != ub2)
        valoreNonValido(QStringLiteral("%1 di %2 x %3 elementi, attesi %4 x %5")
                            .arg(cosa)
                            .arg(t.ub1())
                            .arg(t.ub2())
                            .arg(ub1)
                            .arg(ub2));
}

void scriviColonne(Scrittore& w, const InsiemeColonne& set, const char* cosa, Progresso* progresso)
{
    // A negative count is written as 0, and the loop below then does nothing.
    const int32_t n = std::max<int32_t>(0, set.colonne());
    w.intero(n);
    if (progresso && n > 0) progresso->massimo(n);
    const int16_t* d = set.dati().data();
    for (int32_t c = 1; c <= n; ++c) {
        const int16_t* col = d + static_cast<size_t>(c) * 6;
        int precedente = 0;
        for (int k = 1; k <= 5; ++k) {
            const int v = col[k];
            // Starting from 0, this one comparison demands numbers from 1 up, ascending order and
            // no repetition: in 4, 9, 9 the second 9 is refused because it is not greater than the
            // one before.
            if (v <= precedente || v > 55)
                valoreNonValido(QStringLiteral("%1, colonna %2: numeri non distinti in ordine crescente da 1 a 55")
                                    .arg(cosa)
                                    .arg(c));
            w.piccolo(v);
            precedente = v;
        }
        if (progresso && c % PassoAvanzamentoScrittura == 0) progresso->avanza(c, 0, 0);
    }
}

// The counterpart of leggiFile, value by value in the same order. Values are checked as they come,
// so a refusal can happen when earlier bytes have already gone to the sink; the callers must
// therefore discard the output when this throws.
void scriviFile(Scrittore& w, const FileSistema& v, Progresso* progresso)
{
    const StatoForm3& f = v.form3;
    // 1-2.
    for (uint8_t b : v.chkPron) scriviBox(w, b, "chkPron");
    for (const auto& t : v.pannelli) w.testo(t);
    // 3-4 (the bar follows these only), 5-6.
    scriviColonne(w, v.ColonneCondizionate, "colonne condizionate", progresso);
    scriviColonne(w, v.ColonneRidotte, "colonne ridotte", nullptr);
    // 7-8: positions 1..6 of the merged rows.
    {
        const int32_t k = std::max<int32_t>(0, v.ColonneAccorpate.colonne());
        w.intero(k);
        const int16_t* d = v.ColonneAccorpate.dati().data();
        for (int32_t r = 1; r <= k; ++r) {
            const int16_t* riga = d + static_cast<size_t>(r) * 8;
            for (int p = 1; p <= 6; ++p) {
                if (riga[p] < 0 || riga[p] > 55)
                    valoreNonValido(QStringLiteral("colonne accorpate, riga %1: %2").arg(r).arg(riga[p]));
                w.piccolo(riga[p]);
            }
        }
    }
    // 9: one Boolean per forecast number.
    const int L = popcountBox(v.chkPron);
    // The file holds no count for these marks. One too many or too few would make the reader take
    // every later line for the wrong item.
    if (static_cast<int>(f.List1Selected.size()) != L)
        valoreNonValido(QStringLiteral("List1 di %1 voci per %2 numeri in pronostico").arg(f.List1Selected.size()).arg(L));
    for (bool b : f.List1Selected) w.booleano(b);
    // 10-11.
    scriviCombo(w, f.Combo1, VociCombo1, "Combo1");
    scriviCombo(w, f.Combo2, VociCombo2, "Combo2");
    scriviCombo(w, f.Combo3, VociCombo3, "Combo3");
    for (int i = 0; i < 5; ++i) scriviBox(w, f.Check1[static_cast<size_t>(i)], "Check1");
    scriviCombo(w, f.Combo5, VociCombo5, "Combo5");
    // 12-13.
    const int64_t nf = f.List2.size();
    // The number of filter columns is the length of the list, and both tables must have just as
    // many columns before any of them is written.
    verificaForma(v.CondColonneFiltroNumeri, 55, nf, "CondColonneFiltroNumeri");
    verificaForma(v.CondColonneFiltroPunti, 6, nf, "CondColonneFiltroPunti");
    w.intero(nf);
    for (int s = 1; s <= nf; ++s) {
        w.testo(f.List2[s - 1]);
        for (int n = 1; n <= 55; ++n) w.booleano(v.CondColonneFiltroNumeri(n, s));
        for (int h = 1; h <= 6; ++h) w.booleano(v.CondColonneFiltroPunti(h, s));
    }
    // 14-15.
    const int64_t ns = f.List3.size();
    verificaForma(v.CondSezioni, 6, ns, "CondSezioni");
    w.intero(ns);
    for (int s = 1; s <= ns; ++s) {
        w.testo(f.List3[s - 1]);
        for (int e = 1; e <= 6; ++e) w.intero(v.CondSezioni(e, s));
    }
    // 16.
    if (const auto t = testoFuoriIntervallo(f)) valoreNonValido(QStringLiteral("testo \"%1\" fuori intervallo").arg(**t));
    // This order must match the ten reads of item 16 in leggiFile.
    for (const QString* t : {&f.txtSomma[0], &f.txtSomma[1], &f.txtPariMin, &f.txtPariMax, &f.txtPariCons,
                             &f.txtDispariMin, &f.txtDispariMax, &f.txtDispariCons, &f.txtDistanzaMin, &f.txtDistanzaMax})
        w.testo(*t);
    // 17.
    scriviCombo(w, f.Combo6, VociCombo6, "Combo6");
    for (int b : f.chkGruppiPari) scriviBox(w, b, "chkGruppiPari");
    for (int b : f.chkGruppiDispari) scriviBox(w, b, "chkGruppiDispari");
    for (int i = 0; i < 5; ++i) scriviBox(w, f.chkInterruzioniPD[static_cast<size_t>(i)], "chkInterruzioniPD");
    scriviCombo(w, f.Combo7, VociCombo7, "Combo7");
    // 18.
    verificaForma(v.CondPosizioni, 5, 56, "CondPosizioni");
    for (int p = 1; p <= 5; ++p)
        for (int c = 1; c <= 56; ++c) scriviBox(w, v.CondPosizioni(p, c), "CondPosizioni");
    // 19-20.
    const int64_t nq = f.List4.size();
    verificaForma(v.CondSequelePD, 4, nq, "CondSequelePD");
    verificaForma(v.CondSequelePDPresenze, 6, nq, "CondSequelePDPresenze");
    w.intero(nq);
    for (int q = 1; q <= nq; ++q) {
        w.testo(f.List4[q - 1]);
        for (int e = 1; e <= 3; ++e) {
            const int s = v.CondSequelePD(e, q);
            if (s < 0 || s > 2) valoreNonValido(QStringLiteral("segno di sequela %1").arg(s));
            w.piccolo(s);
        }
        scriviCombo(w, v.CondSequelePD(4, q), VociCombo8, "passo di sequela");
        for (int e = 1; e <= 6; ++e) w.booleano(v.CondSequelePDPresenze(e, q));
    }
    // 21-22.
    w.testo(f.txtNcolonne);
    scriviCombo(w, f.Combo10, VociCombo10, "Combo10");
    w.booleano(v.CondizioneAttiva13);
    if (v.CondizioneAttiva13) {
        const int64_t d = estrazioniPassate(f.txtNcolonne);
        // The reader derives the number of draws from this same text, so the table must match it
        // exactly. The limit comes first and keeps d within the range of the int loop below.
        if (d > MassimoEstrazioniPassate) valoreNonValido(QStringLiteral("txtNcolonne = %1").arg(f.txtNcolonne));
        verificaForma(v.CondPuntiColonne, 55, d, "CondPuntiColonne");
        for (int e = 1; e <= d; ++e)
            for (int n = 1; n <= 55; ++n) w.booleano(v.CondPuntiColonne(n, e));
    }
    // 23-24.
    scriviCombo(w, f.Combo9, VociCombo9, "Combo9");
    w.booleano(v.CondizioneAttiva15);
    if (v.CondizioneAttiva15) {
        w.testo(f.txtRitardoMin);
        w.testo(f.txtRitardoMax);
        w.testo(f.txtUltimeEstrazioni);
        w.testo(f.txtFrequenzaMin);
        w.testo(f.txtFrequenzaMax);
        verificaForma(v.RitardiFrequenze, 55, 2, "RitardiFrequenze");
        for (int n = 1; n <= 55; ++n) {
            w.intero(v.RitardiFrequenze(n, 1));
            w.intero(v.RitardiFrequenze(n, 2));
        }
    }
    // 25-26.
    for (int b : f.chkAttivo) scriviBox(w, b, "chkAttivo");
    w.testo(v.TipoRiduzione);
    // 27-28.
    w.intero(static_cast<int64_t>(v.quote.size()));
    for (const RigaQuota& q : v.quote) {
        // Three forms, as the reader distinguishes them: no value gives the marker, a canonical
        // integer goes bare, anything else is quoted. So 12 is written without quotes and 012 with
        // them, and both come back unchanged.
        if (!q.quotesistema) w.nullo();
        else if (interoCanonico(*q.quotesistema)) w.grezzo(q.quotesistema->toStdString());
        else w.testo(*q.quotesistema);
        const std::pair<const std::optional<QString>*, int> campi[] = {
            {&q.nominativo, LunghezzaNominativo},
            {&q.telefono, LunghezzaTelefono},
            {&q.numeroquote, LunghezzaNumeroQuote},
            {&q.percentuale, LunghezzaMassimaRiga - 2}};
        for (const auto& [campo, massimo] : campi) {
            if (*campo) w.testo(**campo, massimo);
            else w.nullo();
        }
    }
    // Hands over the last partly filled buffer; without it the end of the file would be missing.
    w.svuota();
}

// =====================================================================================
// From the system in memory
// =====================================================================================

// A copy of `t` with bounds (ub1, ub2): what lies within both is kept, the rest is
// zero; row 0 and column 0 are left zero.
template <typename T>
Tabella2D<T> copiaTabella(const Tabella2D<T>& t, int ub1, int ub2)
{
    // The result takes its shape from the arguments and not from the source, so it passes
    // verificaForma() even when the engine's table is larger or smaller. Copying only up to the
    // lesser bounds keeps both tables within their limits.
    Tabella2D<T> r(ub1, ub2);
    const int u1 = std::min(ub1, t.ub1());
    const int u2 = std::min(ub2, t.ub2());
    for (int j = 1; j <= u2; ++j)
        for (int i = 1; i <= u1; ++i) r(i, j) = t(i, j);
    return r;
}

}  // namespace

// =====================================================================================
// Public entry points
// =====================================================================================

namespace {

// Turns the reader's exceptions into a result, for bytes in memory and for files alike. When
// memory runs out, the line given is the last one taken.
void analizza(Lettore& l, EsitoLettura& r)
{
    try {
        leggiFile(l, r.valore);
        r.ok = true;
    } catch (const ErroreFormato& e) {
        r.errore = {e.riga, e.motivo};
    } catch (const std::bad_alloc&) {
        r.errore = {l.riga(), QStringLiteral("memoria insufficiente")};
    }
    // On failure the partly filled value is replaced by a fresh one, so a caller cannot pick up
    // half a file.
    if (!r.ok) r.valore = FileSistema{};
}

}  // namespace

EsitoLettura AnalizzaFileSistema(const char* dati, int64_t lunghezza, Progresso* progresso)
{
    EsitoLettura r;
    if (lunghezza > DimensioneMassimaFile) {
        r.errore = {0, QStringLiteral("file troppo grande")};
        return r;
    }
    Lettore l(dati, lunghezza, progresso);
    analizza(l, r);
    return r;
}

EsitoLettura LeggiFileSistema(const QString& percorso, Progresso* progresso)
{
    EsitoLettura r;
    if (percorso.isEmpty()) {
        r.errore = {0, QStringLiteral("nessun nome di file")};
        return r;
    }
    const QByteArray nome = QFile::encodeName(percorso);
    // Non-blocking, so that opening a FIFO returns at once; the kind of file is
    // checked on the open descriptor before anything is read.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.errore = {0, QStringLiteral("impossibile aprire il file: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))};
        return r;
    }
    // Closes the descriptor on each way out from here on, early returns and exceptions included.
    // Being declared before the reader, it outlives it.
    struct Chiudi {
        int fd;
        ~Chiudi() { ::close(fd); }
    } chiudi{fd};
    struct stat st {};
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // same one that is read. The mode is looked at only if fstat has filled the structure.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.errore = {0, QStringLiteral("non è un file regolare")};
        return r;
    }
    if (st.st_size > DimensioneMassimaFile) {
        r.errore = {0, QStringLiteral("file troppo grande")};
        return r;
    }
    try {
        // The length measured here is what the reader relies on to the end: it limits the reads
        // and the counts found in the file.
        Lettore l(fd, st.st_size, progresso);
        analizza(l, r);
    } catch (const ErroreFormato& e) {
        // A read failure while filling the first block.
        r.errore = {e.riga, e.motivo};
    } catch (const std::bad_alloc&) {
        r.errore = {0, QStringLiteral("memoria insufficiente")};
    }
    return r;
}

EsitoScrittura ScriviFileSistema(const FileSistema& v, QByteArray& uscita, Progresso* progresso)
{
    EsitoScrittura e;
    // At most 4 bytes a number: 20 a column, 24 a merged row, plus the rest.
    const int64_t stima = 65536 + (int64_t{v.ColonneCondizionate.colonne()} + v.ColonneRidotte.colonne()) * 20 +
                          int64_t{v.ColonneAccorpate.colonne()} * 24 + int64_t{v.CondPuntiColonne.ub2()} * 440;
    uscita.resize(0);
    // Only a reservation to avoid repeated growth; append still extends the array if the estimate
    // is short. For 1000 conditioned columns and nothing else it is 65536 + 20000 = 85536 bytes. A
    // draw counts 440 because 55 lines of #TRUE# take 8 bytes each.
    uscita.reserve(static_cast<qsizetype>(std::min<int64_t>(DimensioneMassimaFile, stima)));
    // This sink accepts everything, so an ErroreScrittura caught below comes from a refused value.
    // In that case the array is emptied, because full buffers may already have been appended to
    // it.
    Scrittore w([&uscita](const char* p, int64_t n, QString&) {
        uscita.append(p, static_cast<qsizetype>(n));
        return true;
    });
    try {
        scriviFile(w, v, progresso);
    } catch (const ErroreScrittura& err) {
        uscita.clear();
        e.stato = EsitoScrittura::Stato::Fallito;
        e.descrizione = err.descrizione;
    } catch (const std::bad_alloc&) {
        uscita.clear();
        e.stato = EsitoScrittura::Stato::Fallito;
        e.descrizione = QStringLiteral("memoria insufficiente");
    }
    return e;
}

// Writes through QSaveFile, which replaces the target only at commit(), so a refused value or a
// failed write leaves an existing file as it was. An empty path has a state of its own, apart from
// failure.
EsitoScrittura SalvaFileSistema(const QString& percorso, const FileSistema& v, Progresso* progresso)
{
    EsitoScrittura e;
    if (percorso.isEmpty()) {
        e.stato = EsitoScrittura::Stato::SenzaPercorso;
        return e;
    }
    QSaveFile file(percorso);
    // The description is an argument, so it is built from the file's error state before
    // cancelWriting() runs here.
    auto fallito = [&](const QString& d) {
        file.cancelWriting();
        e.stato = EsitoScrittura::Stato::Fallito;
        e.descrizione = d;
        return e;
    };
    // The descriptions read errno right after the failing call: no stale code from before.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fallito(QStringLiteral("impossibile creare il file %1 (%2)").arg(percorso, descrizioneErrore(file)));
    Scrittore w([&file, &percorso](const char* p, int64_t n, QString& descrizione) {
        errno = 0;
        // A write that accepts fewer bytes than it was given counts as a failure too.
        if (file.write(p, n) == n) return true;
        descrizione = QStringLiteral("impossibile scrivere il file %1 (%2)").arg(percorso, descrizioneErrore(file));
        return false;
    });
    try {
        scriviFile(w, v, progresso);
    } catch (const ErroreScrittura& err) {
        return fallito(err.descrizione);
    } catch (const std::bad_alloc&) {
        return fallito(QStringLiteral("memoria insufficiente"));
    }
    // The last buffered bytes reach the disk here, before the file replaces the old
    // one: commit() alone can report success after a short final write (a full disk,
    // a file-size limit) and would put a truncated file in place of a whole one.
    errno = 0;
    // The tests run from left to right and stop at the first failure, so commit() is reached only
    // after a successful flush with no recorded error.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit())
        return fallito(QStringLiteral("impossibile scrivere il file %1 (%2)").arg(percorso, descrizioneErrore(file)));
    return e;
}

bool DomandaSalvataggioCondizionate(const Sistema& s)
{
    // Both conditions must hold: there are reduced columns, and the conditioned ones exceed
    // 500000; exactly 500000 do not raise the question. At up to 20 bytes a column, that is about
    // 10 MB in the file.
    return s.ColonneRidotte.colonne() > 0 && s.NumCondizionate > 500000;
}

FileSistema CostruisciFileSistema(const Sistema& s, const std::array<uint8_t, 55>& chkPron,
                                  const std::array<QString, 3>& pannelli, const StatoForm3& form3,
                                  std::vector<RigaQuota> quote, bool conCondizionate)
{
    // Everything is copied except the share rows, which arrive by value and are moved, so the
    // engine's state and the form are left untouched. The result is shaped to meet the checks of
    // scriviFile.
    FileSistema v;
    v.chkPron = chkPron;
    v.pannelli = pannelli;

    // Columns 1..NumCondizionate (the set may be longer while a job runs); position 0 empty.
    const int32_t n = conCondizionate ? std::clamp<int32_t>(s.NumCondizionate, 0, std::max(0, s.ColonneCondizionate.colonne())) : 0;
    v.ColonneCondizionate.ridimensiona(n);
    // Column 0 is copied along with columns 1 to n, hence n + 1 blocks of six: with n = 3 that
    // makes 24 values. When the conditioned columns are left out n is 0, and the file will
    // announce none.
    std::copy_n(s.ColonneCondizionate.dati().begin(), static_cast<size_t>(n + 1) * 6, v.ColonneCondizionate.dati().begin());
    for (int32_t c = 0; c <= n; ++c) v.ColonneCondizionate(0, c) = 0;
    v.ColonneRidotte = s.ColonneRidotte;
    for (int32_t c = 0; c <= v.ColonneRidotte.colonne(); ++c) v.ColonneRidotte(0, c) = 0;
    v.ColonneAccorpate = s.ColonneAccorpate;
    for (int32_t c = 0; c <= v.ColonneAccorpate.colonne(); ++c) {
        v.ColonneAccorpate(0, c) = 0;
        v.ColonneAccorpate(7, c) = 0;
    }

    // The editor: the items the file holds; the other controls as reading leaves them.
    StatoForm3& f = v.form3;
    const int L = popcountBox(chkPron);
    for (int i = 0; i < 55; ++i)
        if (chkPron[static_cast<size_t>(i)]) f.List1.append(QString::number(i + 1));
    f.List1Selected = form3.List1Selected;
    // Fits the marks to the number of ticked boxes: missing ones become false and surplus ones are
    // dropped. The writer refuses any other length.
    f.List1Selected.resize(static_cast<size_t>(L), false);
    f.Combo1 = form3.Combo1;
    f.Combo2 = form3.Combo2;
    f.Combo3 = form3.Combo3;
    std::copy_n(form3.Check1.begin(), 5, f.Check1.begin());
    f.Combo5 = form3.Combo5;
    f.List2 = form3.List2;
    f.List3 = form3.List3;
    f.txtSomma = form3.txtSomma;
    f.txtPariMin = form3.txtPariMin;
    f.txtPariMax = form3.txtPariMax;
    f.txtPariCons = form3.txtPariCons;
    f.txtDispariMin = form3.txtDispariMin;
    f.txtDispariMax = form3.txtDispariMax;
    f.txtDispariCons = form3.txtDispariCons;
    f.txtDistanzaMin = form3.txtDistanzaMin;
    f.txtDistanzaMax = form3.txtDistanzaMax;
    f.Combo6 = form3.Combo6;
    f.chkGruppiPari = form3.chkGruppiPari;
    f.chkGruppiDispari = form3.chkGruppiDispari;
    std::copy_n(form3.chkInterruzioniPD.begin(), 5, f.chkInterruzioniPD.begin());
    f.Combo7 = form3.Combo7;
    f.List4 = form3.List4;
    f.txtNcolonne = form3.txtNcolonne;
    f.Combo10 = form3.Combo10;
    f.Combo9 = form3.Combo9;
    f.chkAttivo = form3.chkAttivo;

    // The condition tables, one column per list item.
    v.CondColonneFiltroNumeri = copiaTabella(s.CondColonneFiltroNumeri, 55, static_cast<int>(f.List2.size()));
    v.CondColonneFiltroPunti = copiaTabella(s.CondColonneFiltroPunti, 6, static_cast<int>(f.List2.size()));
    v.CondSezioni = copiaTabella(s.CondSezioni, 6, static_cast<int>(f.List3.size()));
    v.CondPosizioni = copiaTabella(s.CondPosizioni, 5, 56);
    // The same mirror of position 1 that leggiFile builds, so a snapshot and a file read back show
    // the same boxes.
    for (int c = 1; c <= 55; ++c) f.Check18[static_cast<size_t>(c - 1)] = v.CondPosizioni(1, c);
    f.Check20 = v.CondPosizioni(1, 56);
    v.CondSequelePD = copiaTabella(s.CondSequelePD, 4, static_cast<int>(f.List4.size()));
    v.CondSequelePDPresenze = copiaTabella(s.CondSequelePDPresenze, 6, static_cast<int>(f.List4.size()));

    v.CondizioneAttiva13 = s.CondizioneAttiva[13];
    if (v.CondizioneAttiva13) {
        // The count is compared while still 64 bits wide; narrowing it to int first could turn a
        // huge number into a plausible one.
        const int64_t d = estrazioniPassate(f.txtNcolonne);
        // A count no editor box can hold is left for the writer to refuse.
        if (d <= MassimoEstrazioniPassate) v.CondPuntiColonne = copiaTabella(s.CondPuntiColonne, 55, static_cast<int>(d));
        else v.CondPuntiColonne = s.CondPuntiColonne;
    }
    v.CondizioneAttiva15 = s.CondizioneAttiva[15];
    // With the condition off, the texts and the table keep their initial state, just as the file
    // carries none of them in that case.
    if (v.CondizioneAttiva15) {
        f.txtRitardoMin = form3.txtRitardoMin;
        f.txtRitardoMax = form3.txtRitardoMax;
        f.txtUltimeEstrazioni = form3.txtUltimeEstrazioni;
        f.txtFrequenzaMin = form3.txtFrequenzaMin;
        f.txtFrequenzaMax = form3.txtFrequenzaMax;
        v.RitardiFrequenze = copiaTabella(s.RitardiFrequenze, 55, 2);
    }

    v.TipoRiduzione = QString::fromStdString(s.TipoRiduzione);
    v.quote = std::move(quote);
    return v;
}

// Copies the controls into the engine's small condition tables, which count from 1 while the
// control arrays count from 0. The tables are resized first, so their earlier shape does not
// matter.
void CopiaControlliInTabelle(const StatoForm3& f, Sistema& s)
{
    auto val = [](const QString& t, int piu = 0) { return satura16(ValoreInteroTesto(t) + piu); };
    s.CondConsecutivita.ridimensiona(3);
    s.CondConsecutivita(1) = static_cast<int16_t>(f.Combo1);
    s.CondConsecutivita(2) = static_cast<int16_t>(f.Combo2);
    s.CondConsecutivita(3) = static_cast<int16_t>(f.Combo3);
    s.CondInterruzioni.ridimensiona(6);
    for (int i = 0; i < 5; ++i) s.CondInterruzioni(i + 1) = static_cast<int16_t>(f.Check1[static_cast<size_t>(i)]);
    // Here the combo's index is stored plus one, so entry 0 gives 1, unlike Combo1 to Combo3,
    // which are stored as they are. The same goes for Combo7 below.
    s.CondInterruzioni(6) = static_cast<int16_t>(f.Combo5 + 1);
    s.CondSomma.ridimensiona(2);
    s.CondSomma(1) = val(f.txtSomma[0]);
    s.CondSomma(2) = val(f.txtSomma[1]);
    s.CondPariDispari.ridimensiona(6);
    s.CondPariDispari(1) = val(f.txtPariMin);
    s.CondPariDispari(2) = val(f.txtPariMax);
    s.CondPariDispari(3) = val(f.txtPariCons);
    s.CondPariDispari(4) = val(f.txtDispariMin);
    s.CondPariDispari(5) = val(f.txtDispariMax);
    s.CondPariDispari(6) = val(f.txtDispariCons);
    s.CondDistanza.ridimensiona(3);
    // Both distance limits are stored one higher than typed, so a text of 12 gives 13;
    // testoFuoriIntervallo takes this addition into account.
    s.CondDistanza(1) = val(f.txtDistanzaMin, 1);
    s.CondDistanza(2) = val(f.txtDistanzaMax, 1);
    s.CondDistanza(3) = static_cast<int16_t>(f.Combo6);
    s.CondInterruzioniPD.ridimensiona(6);
    for (int i = 0; i < 5; ++i) s.CondInterruzioniPD(i + 1) = static_cast<int16_t>(f.chkInterruzioniPD[static_cast<size_t>(i)]);
    s.CondInterruzioniPD(6) = static_cast<int16_t>(f.Combo7 + 1);
    s.CondGruppi.ridimensiona(2, 6);
    // Row 1 receives the even groups in columns 1 to 4, row 2 the odd groups in columns 1 to 6.
    for (int g = 0; g <= 3; ++g) s.CondGruppi(1, g + 1) = f.chkGruppiPari[static_cast<size_t>(g)] != 0;
    for (int g = 0; g <= 5; ++g) s.CondGruppi(2, g + 1) = f.chkGruppiDispari[static_cast<size_t>(g)] != 0;
    s.ErrateAmmesse = static_cast<int16_t>(f.Combo9);
}

// Loads a read file into the engine. The order counts: the conditions are reset before they are
// filled, the forecast is set before the integral columns are computed, and the active flags come
// after the tables. The column sets are moved out of v, so v no longer holds them afterwards and
// cannot serve for saving the same system.
void ApplicaParteMotore(FileSistema& v, Sistema& s)
{
    // Step 2: the editor's load.
    s.azzeraCondizioniEditor();
    // Step 4: the forecast from the boxes; the fixed numbers start empty.
    std::vector<int16_t> numeri;
    for (int i = 0; i < 55; ++i)
        if (v.chkPron[static_cast<size_t>(i)]) numeri.push_back(static_cast<int16_t>(i + 1));
    s.NumeriPronostico.ridimensiona(static_cast<int>(numeri.size()));
    for (size_t i = 0; i < numeri.size(); ++i) s.NumeriPronostico(static_cast<int>(i + 1)) = numeri[i];
    // Runs on the forecast just stored, so it has to stay behind the loop that fills
    // NumeriPronostico.
    CalcolaColonneIntegrali(s);
    s.CondNumeriFissi.ridimensiona(0);
    // Steps 6-7: the column sets.
    s.ColonneCondizionate = std::move(v.ColonneCondizionate);
    // A moved-from object has no guaranteed content; emptying it gives v a definite empty set. The
    // other two sets are treated alike.
    v.ColonneCondizionate.svuota();
    // The engine keeps this count apart from the set, so it must be renewed together with it; a
    // negative count becomes 0.
    s.NumCondizionate = std::max(0, s.ColonneCondizionate.colonne());
    s.ColonneRidotte = std::move(v.ColonneRidotte);
    v.ColonneRidotte.svuota();
    s.ColonneAccorpate = std::move(v.ColonneAccorpate);
    v.ColonneAccorpate.svuota();
    // Step 8: the fixed numbers, at most five, in list order.
    {
        std::vector<int16_t> fissi;
        // The marks and numeri both follow the ticked boxes in ascending order, so one index
        // serves both. With forecast 3, 8, 20 and marks false, true, true the fixed numbers are 8
        // and 20. The loop ends once five have been found, and later marks are ignored.
        for (size_t i = 0; i < v.form3.List1Selected.size() && i < numeri.size() && fissi.size() < 5; ++i)
            if (v.form3.List1Selected[i]) fissi.push_back(numeri[i]);
        s.CondNumeriFissi.ridimensiona(static_cast<int>(fissi.size()));
        for (size_t i = 0; i < fissi.size(); ++i) s.CondNumeriFissi(static_cast<int>(i + 1)) = fissi[i];
    }
    // Steps 10, 12, 13: the tables of the lists and the positions.
    s.CondColonneFiltroNumeri = v.CondColonneFiltroNumeri;
    s.CondColonneFiltroPunti = v.CondColonneFiltroPunti;
    s.CondSezioni = v.CondSezioni;
    s.CondPosizioni = v.CondPosizioni;
    s.CondSequelePD = v.CondSequelePD;
    s.CondSequelePDPresenze = v.CondSequelePDPresenze;
    // Step 14.
    s.CondizioneAttiva[13] = v.CondizioneAttiva13;
    // This tests the flag stored beside the draws. Step 17 then overwrites the engine's flag 13
    // with chkAttivo[12], and step 18 empties the table if that leaves the condition off.
    if (v.CondizioneAttiva13) {
        s.CondPuntiColonne = v.CondPuntiColonne;
        s.CondPuntiMassimi = static_cast<int16_t>(v.form3.Combo10);
    }
    // Step 15.
    s.CondizioneAttiva[15] = v.CondizioneAttiva15;
    // The table is taken over only if the file carried its values. The engine's flag 15 gets its
    // final value in step 17, from chkAttivo[14].
    if (v.CondizioneAttiva15) s.RitardiFrequenze = v.RitardiFrequenze;
    // Step 17: the active boxes give every flag.
    for (int k = 0; k < 15; ++k) s.CondizioneAttiva[static_cast<size_t>(k + 1)] = v.form3.chkAttivo[static_cast<size_t>(k)] != 0;
    // Step 18.
    if (!s.CondizioneAttiva[13]) s.CondPuntiColonne.ridimensiona(0, 0);
    // Step 19.
    s.TipoRiduzione = v.TipoRiduzione.toStdString();
    // Step 20.
    CopiaControlliInTabelle(v.form3, s);
}

}  // namespace filesistema
