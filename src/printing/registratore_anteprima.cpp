/*
 * Records a report on two targets at once, target 1 sized by the printer's printable area and
 * target 2 by the screen. StartDoc opens a document file and a first picture for each; drawing
 * calls take logical coordinates, convert them for each target and paint into its QPicture.
 * NewPage and EndDoc close the pictures and append their bytes to the document files, noting where
 * each page starts, so that getPage can later copy one page into the page files. Pages given to
 * PagineDifferite are normally kept as a callback with a snapshot of the drawing state and drawn
 * when getPage asks for them. The state runs from Inattivo through Registrazione to Concluso, and
 * the calls must come in that order.
 */
#include "printing/registratore_anteprima.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/cartella.h"
#include "common/pagine_anteprima.h"
#include "core/casuale.h"
#include "printing/printer_port.h"

namespace {

// The lowest byte is red, the next green, the third blue: 0x0000FF is pure red and 0xFF0000 pure
// blue.
QColor qcolore(DisegnoAnteprima::Colore c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Half to even into 32 bits.
std::optional<int32_t> pari32(double v)
{
    // A NaN would pass both range comparisons below, since each is false for it, and the cast
    // would then be undefined. Callers take the empty result as a coordinate that cannot be drawn.
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(r);
}

// Half to even into 16 bits. What does not fit gives 0, and the negated test sends NaN the same
// way.
int16_t pari16(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) return 0;
    return static_cast<int16_t>(r);
}

// Windows' MulDiv: a x b / c rounded, halves away from zero.
int mulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    // The sign is set aside so that adding half the divisor moves away from zero on both sides: -5
    // x 1 / 2 becomes (5 + 1) / 2 = 3, then -3. The 64-bit product keeps two large factors from
    // overflowing.
    const bool negativo = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
    const int64_t q = (ap + ac / 2) / ac;
    return static_cast<int>(negativo ? -q : q);
}

// Em size in pixels that gives a font of this face the cell height h (ascent +
// descent); the ratio is measured once per face, weight and slant.
int pixelPerCella(const QFont& base, int h)
{
    static QHash<QString, double> rapporti;
    const QString chiave = base.family() + QLatin1Char('|') + QString::number(base.weight()) +
                           (base.italic() ? QStringLiteral("|i") : QString());
    auto it = rapporti.find(chiave);
    if (it == rapporti.end()) {
        QFont f(base);
        // Measured at a large size so that rounding inside the font weighs little in the ratio. A
        // face that reports no height gets ratio 1, which keeps the division below valid.
        f.setPixelSize(400);
        const QFontMetricsF m(f);
        const double cella = m.ascent() + m.descent();
        it = rapporti.insert(chiave, cella > 0 ? cella / 400.0 : 1.0);
    }
    // With a ratio of 1.25 a cell of 50 pixels needs a font of 40. Qt wants a pixel size above
    // zero, hence the floor of 1 for tiny or zero heights.
    const int px = static_cast<int>(std::lround(h / it.value()));
    return px < 1 ? 1 : px;
}

// Unknown values draw solid. Style 5 draws no outline, and forma sizes its rectangle differently
// for it.
Qt::PenStyle stilePenna(int32_t s)
{
    switch (s) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle tratteggio(int32_t h)
{
    switch (h) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

// The primary screen's pixels per inch (96 when there is none).
QPointF dpiSchermo()
{
    // Density is pixels x 25.4 / millimetres: 1920 pixels over 508 mm give 96. Sizes of zero, also
    // after rounding to whole millimetres, are passed over to avoid a division by zero.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QSizeF mm = s->physicalSize();
        const QSize px = s->geometry().size();
        if (mm.width() > 0 && mm.height() > 0 && px.width() > 0 && px.height() > 0) {
            // HORZSIZE and HORZRES as whole numbers, as the display reports them.
            const int hs = static_cast<int>(std::lround(mm.width())), vs = static_cast<int>(std::lround(mm.height()));
            if (hs > 0 && vs > 0)
                return QPointF(static_cast<float>(px.width() * 25.4 / hs), static_cast<float>(px.height() * 25.4 / vs));
        }
    }
    return QPointF(96, 96);
}

}  // namespace

int risoluzioneFigure()
{
    return QPicture().logicalDpiY();
}

QString timbroAnteprima(const QDateTime& quando, float r)
{
    // For r from 0 up to but not including 1 the number runs from 1 to 999; 0.5 gives 500. It is
    // not padded, so the length of the stamp varies.
    const float v = 999.0f * r + 1.0f;
    const int numero = static_cast<int>(std::floor(v));
    return quando.date().toString(QStringLiteral("yyyyMMddMM")) + quando.time().toString(QStringLiteral("mmss")) +
           QString::number(numero);
}

// An estimate, not a measurement: A to Z count one and a half averages, every other character one.
// The sum is rounded half to even after each character, so order matters: with an average of 5,
// "Aa" goes 7.5 to 8 to 13, while "aA" goes 5 to 12.5 to 12.
int32_t larghezzaTestoPixel(const QString& testo, int media)
{
    double w = 0;
    for (const QChar c : testo) {
        const double a = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? 1.5 * media : media;
        w = std::nearbyint(w + a);
    }
    return static_cast<int32_t>(w);
}

// Points become pixels at 72 points an inch, and an odd result goes up to the next even one: 10
// points at 96 dpi are 13.3, so 13, so 14.
int altezzaCellaFont(int punti, int dpi)
{
    const int n = mulDiv(punti, dpi, 72);
    return (n % 2 == 0) ? n : n + 1;
}

RegistratoreAnteprima::RegistratoreAnteprima() = default;

RegistratoreAnteprima::~RegistratoreAnteprima()
{
    usercontrol_terminate();
}

QString RegistratoreAnteprima::fileDocumento(int t) const { return b(t).nomeDocumento; }
QString RegistratoreAnteprima::filePagina(int t) const { return b(t).nomePagina; }
std::vector<int64_t> RegistratoreAnteprima::indicePagine(int t) const { return b(t).indice; }
QSize RegistratoreAnteprima::paginaDispositivo(int t) const { return b(t).pagina; }
float RegistratoreAnteprima::dpiX(int t) const { return b(t).dpiX; }
float RegistratoreAnteprima::dpiY(int t) const { return b(t).dpiY; }
int RegistratoreAnteprima::altezzaFont(int t) const { return b(t).ogg.font.altezza; }
QString RegistratoreAnteprima::nomeFont(int t) const { return b(t).ogg.font.nome; }
QFont RegistratoreAnteprima::fontQt(int t) const { return b(t).qfont; }
bool RegistratoreAnteprima::pennelloVuoto(int t) const { return b(t).ogg.pennello.stile == 1; }

// pages_ also counts the deferred pages, which have no bytes in the document files. With 3
// recorded pages and a run of 4, pages_ is 7 and this gives 3.
int32_t RegistratoreAnteprima::pagineRegistrate() const
{
    int32_t differite = 0;
    for (const Differite& d : differite_) differite += d.quante;
    return pages_ - differite;
}

// Device = factor x logical + offset, with the values ScaleMode worked out for this target. With a
// factor of 5 and an offset of -500, logical 100 lands on pixel 0. An empty result means the point
// does not fit 32 bits.
std::optional<QPoint> RegistratoreAnteprima::ConvertiInDispositivo(int t, QPoint p) const
{
    const Bersaglio& x = b(t);
    const auto px = pari32(static_cast<double>(x.kx) * p.x() + static_cast<double>(x.ox));
    const auto py = pari32(static_cast<double>(x.ky) * p.y() + static_cast<double>(x.oy));
    if (!px || !py) return std::nullopt;
    return QPoint(*px, *py);
}

// The inverse of ConvertiInDispositivo; a zero factor has no inverse. Both ways round to whole
// numbers, so a round trip may not return the starting value.
std::optional<QPoint> RegistratoreAnteprima::ConvertiDaDispositivo(int t, QPoint p) const
{
    const Bersaglio& x = b(t);
    if (x.kx == 0 || x.ky == 0) return std::nullopt;
    const auto lx = pari32((p.x() - static_cast<double>(x.ox)) / x.kx);
    const auto ly = pari32((p.y() - static_cast<double>(x.oy)) / x.ky);
    if (!lx || !ly) return std::nullopt;
    return QPoint(*lx, *ly);
}

// --- document -----------------------------------------------------------------------

void RegistratoreAnteprima::Orientation(int valore)
{
    // StartDoc reads the printable area from the port, so the orientation has to be set before it;
    // later calls are ignored.
    if (stato_ != Stato::Inattivo) return;
    PrinterPort::corrente().impostaOrientamento(static_cast<int16_t>(valore));
    orientamento_ = valore;
}

bool RegistratoreAnteprima::StartDoc()
{
    // Concluso is refused as well as Registrazione, so a recorder whose document has ended does
    // not start another.
    if (stato_ != Stato::Inattivo || inDifferita_) return false;
    const std::shared_ptr<PrinterPort> porta = PrinterPort::correnteCondivisa();
    const QSize area = porta->areaStampabilePixel();
    // Without a printer there is no page to record on: the document does not start.
    if (!porta->presente() || area.isEmpty() || porta->dpiX() <= 0 || porta->dpiY() <= 0) return false;

    stato_ = Stato::Registrazione;
    orientamento_ = static_cast<int16_t>(porta->orientamento());

    casuale::Randomize();
    const QString timbro =
        timbroAnteprima(oraAttuale ? oraAttuale() : QDateTime::currentDateTime(), casuale::Rnd());
    for (int t = 1; t <= 2; ++t) {
        const QString cartella = cartellaApplicazione() + QLatin1Char('/');
        b(t).nomeDocumento = cartella + QLatin1String(PagineAnteprima.documento[t - 1]) + timbro +
                             QLatin1String(PagineAnteprima.estensione);
        b(t).nomePagina = cartella + QLatin1String(PagineAnteprima.pagina[t - 1]) + timbro +
                          QLatin1String(PagineAnteprima.estensione);
    }

    const QSizeF mm = porta->areaStampabileMm();
    // The printable area is held in hundredths of a millimetre: 200 mm become 20000.
    cornice_ = QSize(static_cast<int>(std::nearbyint(mm.width() * 100)), static_cast<int>(std::nearbyint(mm.height() * 100)));
    cartaTwips_ = porta->cartaTwips();

    Bersaglio& uno = b(1);
    uno.pagina = area;
    uno.dpiX = static_cast<float>(porta->dpiX());
    uno.dpiY = static_cast<float>(porta->dpiY());
    Bersaglio& due = b(2);
    const QPointF schermo = dpiSchermo();
    due.dpiX = static_cast<float>(schermo.x());
    due.dpiY = static_cast<float>(schermo.y());
    const float pxMmX = static_cast<float>(schermo.x() / 25.4), pxMmY = static_cast<float>(schermo.y() / 25.4);
    // The same physical area in screen pixels: 20000 hundredths at 96 dpi are 200 x 96 / 25.4 =
    // 755.9, so 756.
    due.pagina = QSize(pari16(cornice_.width() / 100.0 * pxMmX), pari16(cornice_.height() / 100.0 * pxMmY));

    page_ = 1;
    pages_ = 1;
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        x.ogg = Oggetti{};
        x.ogg.font.nome = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        // Offsets in the index count from 1. It starts with page 1 at byte 1, and each closed page
        // adds the start of the next one.
        x.indice.assign(1, 1);
        QFile::remove(x.nomeDocumento);
        x.documento = std::make_unique<QFile>(x.nomeDocumento);
        // If the file cannot be opened recording still goes on, but accodaPagina then fails for
        // this target and getPage finds no recorded page to read back.
        if (!x.documento->open(QIODevice::ReadWrite | QIODevice::Truncate)) x.documento.reset();
        aggiornaFont(x);
    }
    // The first page keeps the device defaults: black text on white, left-top.
    p_.scalaL = p_.scalaT = 0;
    // The scale must be in p_ before CreaPaginaEMF runs, because that passes it on to ScaleMode,
    // which refuses a range of zero width or height.
    p_.scalaR = static_cast<int16_t>(uno.pagina.width());
    p_.scalaB = static_cast<int16_t>(uno.pagina.height());
    for (int t = 1; t <= 2; ++t) {
        CreaPaginaEMF(t);
        // Set after CreaPaginaEMF, which has just copied the colours held in p_. From the second
        // page on, the p_ colours stand.
        b(t).coloreTesto = 0;
        b(t).coloreSfondo = 0xFFFFFF;
    }
    ScaleMode(0, 0, static_cast<int16_t>(uno.pagina.width()), static_cast<int16_t>(uno.pagina.height()));
    return true;
}

// Starts an empty page for one target. The previous picture must already be closed with
// chiudiFigura, as a painter may not outlive the picture it draws on. Font and colours carry over
// to the new page, while alignment and drawing position start again from zero.
void RegistratoreAnteprima::CreaPaginaEMF(int t)
{
    Bersaglio& x = b(t);
    x.figura = std::make_unique<QPicture>();
    x.figura->setBoundingRect(QRect(QPoint(0, 0), x.pagina));
    x.pittore = std::make_unique<QPainter>(x.figura.get());
    // Acts on both targets and clears any ScaleMode2 transform, so a new page begins with the
    // plain mapping over the last scale set.
    ScaleMode(p_.scalaL, p_.scalaT, p_.scalaR, p_.scalaB);
    x.pittore->setFont(x.qfont);
    x.coloreTesto = p_.fore;
    x.coloreSfondo = p_.back;
    x.allineamento = 0;
    x.posizione = QPoint(0, 0);
}

// Ends the page and returns its recorded bytes, or nothing when no page is open. Waiting cells
// need the painter alive, the picture's data is complete only after end(), and the bytes are
// copied before the picture is freed.
QByteArray RegistratoreAnteprima::chiudiFigura(int t)
{
    Bersaglio& x = b(t);
    if (!x.pittore) return {};
    svuotaCelle(x);
    x.pittore->end();
    x.pittore.reset();
    QByteArray dati(x.figura->data(), static_cast<qsizetype>(x.figura->size()));
    x.figura.reset();
    return dati;
}

// The page file holds one page at a time: each write replaces the last. A short write counts as
// failure.
bool RegistratoreAnteprima::scriviPaginaFile(int t, const QByteArray& dati)
{
    QFile f(b(t).nomePagina);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(dati) == dati.size();
}

bool RegistratoreAnteprima::accodaPagina(int t, const QByteArray& dati)
{
    QFile* d = b(t).documento.get();
    if (!d) return false;
    if (!d->seek(d->size())) return false;
    return d->write(dati) == dati.size();
}

void RegistratoreAnteprima::NewPage()
{
    // Once a deferred run is queued its page numbers are fixed, so no recorded page may be added
    // after it. A callback drawing a deferred page cannot break it in two either.
    if (stato_ != Stato::Registrazione || inDifferita_ || !differite_.empty()) return;
    // The page files are written when a page is asked for (getPage) and at EndDoc: the
    // document file alone takes each page as it is closed.
    for (int t = 1; t <= 2; ++t) {
        accodaPagina(t, chiudiFigura(t));
        CreaPaginaEMF(t);
    }
    ++page_;
    ++pages_;
    for (int t = 1; t <= 2; ++t) {
        QFile* d = b(t).documento.get();
        // Taken after the append, so the file size is the end of the closed page. Pages of 500 and
        // 300 bytes leave the index at 1, 501, 801.
        b(t).indice.push_back((d ? d->size() : 0) + 1);
    }
    // No page number is 0, so the next getPage cannot take the page files for current.
    paginaNeiFile_ = 0;
}

void RegistratoreAnteprima::EndDoc()
{
    if (stato_ != Stato::Registrazione || inDifferita_) return;
    stato_ = Stato::Concluso;
    for (int t = 1; t <= 2; ++t) {
        const QByteArray dati = chiudiFigura(t);
        scriviPaginaFile(t, dati);
        accodaPagina(t, dati);
    }
    for (int t = 1; t <= 2; ++t) {
        QFile* d = b(t).documento.get();
        // This last entry marks the end of the final page. getPage needs the entry after a page to
        // know its length, and would refuse the last page without it.
        b(t).indice.push_back((d ? d->size() : 0) + 1);
        if (d) d->flush();
    }
    // The loop above left the last recorded page in the page files, so asking for it first costs
    // no read.
    paginaNeiFile_ = pagineRegistrate();
}

void RegistratoreAnteprima::PagineDifferite(int32_t n, Disegnatore disegna)
{
    if (stato_ != Stato::Registrazione || inDifferita_ || n <= 0 || !disegna) return;
    // Here the run is drawn at once, each page after a NewPage, so the first one does not share
    // the page already open. The callback counts from 1 in both modes.
    if (differiteSubito_) {
        for (int32_t k = 1; k <= n; ++k) {
            NewPage();
            disegna(k);
        }
        return;
    }
    Differite d;
    // Read before pages_ grows: with 2 pages so far and n = 3 the run covers pages 3 to 5.
    d.prima = pages_ + 1;
    d.quante = n;
    d.disegna = std::move(disegna);
    // Scale, colours, pen, brush and font are copied now, so the page later looks as if drawn at
    // this point, whatever the report changes afterwards.
    d.proprieta = p_;
    d.oggetti = {b(1).ogg, b(2).ogg};
    differite_.push_back(std::move(d));
    pages_ += n;
}

bool RegistratoreAnteprima::getPage(int32_t P)
{
    if (stato_ != Stato::Concluso || P < 1 || P > pages_) return false;
    if (paginaNeiFile_ == P) return true;
    // Cleared before the files are touched: if one target is written and the other fails, the
    // mixed pair must not pass for a loaded page.
    paginaNeiFile_ = 0;
    if (P > pagineRegistrate()) {
        if (!disegnaDifferita(P)) return false;
        paginaNeiFile_ = P;
        return true;
    }
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        if (!x.documento || static_cast<size_t>(P) >= x.indice.size()) return false;
        const int64_t a = x.indice[static_cast<size_t>(P - 1)];
        // Both ends are inclusive and count from 1. With the index at 1, 501, 801, page 2 runs
        // from 501 to 800: seek to 500 and read 300 bytes.
        const int64_t e = x.indice[static_cast<size_t>(P)] - 1;
        if (!x.documento->seek(a - 1)) return false;
        const QByteArray dati = x.documento->read(e - a + 1);
        if (dati.size() != e - a + 1 || !scriviPaginaFile(t, dati)) return false;
    }
    paginaNeiFile_ = P;
    return true;
}

// Draws one page of a deferred run straight into the page files, leaving the document files alone.
// The callback runs again whenever the page is asked for while another is loaded, so it must draw
// the same page each time.
bool RegistratoreAnteprima::disegnaDifferita(int32_t P)
{
    const Differite* run = nullptr;
    for (const Differite& d : differite_)
        if (P >= d.prima && P < d.prima + d.quante) run = &d;
    if (!run) return false;

    // Everything a deferred page may change is put back afterwards.
    const Proprieta salvate = p_;
    const std::array<Oggetti, 2> oggettiSalvati = {b(1).ogg, b(2).ogg};
    const int32_t pageSalvata = page_;
    const bool mappa2Salvata = mappa2_;

    // The snapshot goes in before CreaPaginaEMF, which takes scale, colours and font from it.
    p_ = run->proprieta;
    inDifferita_ = true;
    for (int t = 1; t <= 2; ++t) {
        b(t).ogg = run->oggetti[static_cast<size_t>(t - 1)];
        aggiornaFont(b(t));
    }
    for (int t = 1; t <= 2; ++t) CreaPaginaEMF(t);
    page_ = P;
    bool ok = true;
    auto ripristina = [&] {
        for (int t = 1; t <= 2; ++t) {
            // The pictures are closed before the saved state returns, so nothing restored below
            // can reach the page. After a failure they are still closed, but their bytes are
            // dropped.
            const QByteArray dati = chiudiFigura(t);
            if (ok) ok = scriviPaginaFile(t, dati);
        }
        inDifferita_ = false;
        p_ = salvate;
        page_ = pageSalvata;
        mappa2_ = mappa2Salvata;
        for (int t = 1; t <= 2; ++t) {
            b(t).ogg = oggettiSalvati[static_cast<size_t>(t - 1)];
            aggiornaFont(b(t));
        }
    };
    try {
        // The callback gets the page's place in its run: page 4 of a run starting at 3 is number
        // 2.
        run->disegna(P - run->prima + 1);
    } catch (...) {
        // Must come before ripristina, which would otherwise write the half-drawn page to the
        // files.
        ok = false;
        ripristina();
        throw;
    }
    ripristina();
    return ok;
}

// Drops an open page without drawing its waiting cells. Each painter ends before its picture is
// freed, as Qt requires.
void RegistratoreAnteprima::chiudiTutto()
{
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        if (x.pittore) {
            x.pittore->end();
            x.pittore.reset();
        }
        x.figura.reset();
        if (x.documento) {
            x.documento->close();
            x.documento.reset();
        }
    }
}

// Deletes the temporary files once they are closed, since Windows does not delete a file that is
// held open. Before StartDoc there is nothing to remove, and a second call finds the files already
// gone. Afterwards getPage can no longer read recorded pages.
void RegistratoreAnteprima::usercontrol_terminate()
{
    if (stato_ == Stato::Inattivo) return;
    chiudiTutto();
    for (int t = 1; t <= 2; ++t) {
        if (!b(t).nomeDocumento.isEmpty()) QFile::remove(b(t).nomeDocumento);
        if (!b(t).nomePagina.isEmpty()) QFile::remove(b(t).nomePagina);
    }
    differite_.clear();
    paginaNeiFile_ = 0;
    stato_ = Stato::Concluso;
}

// --- scale ----------------------------------------------------------------------------

bool RegistratoreAnteprima::ScaleMode(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso)
{
    if (!attivo()) return false;
    const int dx = destra - sinistra, dy = basso - alto;
    // The extents are kept in 16 bits and used as divisors. From -20000 to 20000 is 40000, which
    // is refused even though both ends fit. A refused call leaves the old scale untouched.
    if (dx == 0 || dy == 0 || dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) return false;
    // Waiting cells belong to the old mapping and must be drawn before the painters' transform
    // changes.
    svuotaCelle();
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        if (x.pittore) x.pittore->setWorldTransform(QTransform());
        // A page of 5000 pixels over 1000 units gives a factor of 5; with the left edge at 100 the
        // offset is -500. A bottom smaller than the top gives a negative factor, so y then grows
        // upwards.
        x.ky = static_cast<float>(static_cast<double>(x.pagina.height()) / dy);
        x.oy = -x.ky * static_cast<float>(alto);
        x.kx = static_cast<float>(static_cast<double>(x.pagina.width()) / dx);
        x.ox = -x.kx * static_cast<float>(sinistra);
    }
    mappa2_ = false;
    p_.scalaR = destra;
    p_.scalaB = basso;
    p_.scalaL = sinistra;
    p_.scalaT = alto;
    p_.scalaW = static_cast<int16_t>(dx);
    p_.scalaH = static_cast<int16_t>(dy);
    return true;
}

// Puts the scale into the painters' own transform, so text is scaled as well. kx, ky, ox and oy
// keep what the last ScaleMode gave them, and the transform applies after them.
bool RegistratoreAnteprima::ScaleMode2(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso)
{
    if (!attivo()) return false;
    const int dx = destra - sinistra, dy = basso - alto;
    if (dx == 0 || dy == 0 || dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) return false;
    svuotaCelle();
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        if (!x.pittore) continue;
        QTransform m;
        // QTransform applies the last call first: a point is shifted by the origin and then
        // scaled, so the corner (sinistra, alto) lands on 0, 0.
        m.scale(static_cast<double>(x.pagina.width()) / dx, static_cast<double>(x.pagina.height()) / dy);
        m.translate(-sinistra, -alto);
        x.pittore->setWorldTransform(m);
    }
    mappa2_ = true;
    p_.scalaR = destra;
    p_.scalaB = basso;
    p_.scalaL = sinistra;
    p_.scalaT = alto;
    p_.scalaW = static_cast<int16_t>(dx);
    p_.scalaH = static_cast<int16_t>(dy);
    return true;
}

// --- properties -----------------------------------------------------------------------

void RegistratoreAnteprima::aggiornaFont(Bersaglio& x)
{
    const FontLogico& f = x.ogg.font;
    QFont q(f.nome);
    // A fixed-pitch face the machine may lack ("courier new" on Linux) falls back to a
    // fixed-pitch one, so text laid out in columns stays in its columns.
    if (f.nome.startsWith(QStringLiteral("courier"), Qt::CaseInsensitive)) q.setStyleHint(QFont::TypeWriter);
    q.setWeight(static_cast<QFont::Weight>(std::clamp(f.peso, 1, 1000)));
    q.setItalic(f.corsivo);
    // Comes after weight and slant, because pixelPerCella measures the face with them.
    q.setPixelSize(pixelPerCella(q, f.altezza));
    q.setUnderline(f.sottolineato);
    q.setStrikeOut(f.barrato);
    x.qfont = q;
    x.metriche.emplace(q);
    // Waiting cells are drawn with whatever font the painter holds, so they must go out before it
    // receives the new one.
    svuotaCelle(x);
    if (x.pittore) x.pittore->setFont(q);
}

void RegistratoreAnteprima::cambiaFont(const std::function<void(Bersaglio&)>& cambia)
{
    for (auto& x : bersagli_) {
        cambia(x);
        aggiornaFont(x);
    }
}

void RegistratoreAnteprima::foreColor(Colore c)
{
    if (!attivo()) return;
    // No flush is needed: each waiting cell carries the colours it was given.
    for (auto& x : bersagli_) x.coloreTesto = c;
    p_.fore = c;
}

void RegistratoreAnteprima::backColor(Colore c)
{
    if (!attivo()) return;
    for (auto& x : bersagli_) x.coloreSfondo = c;
    p_.back = c;
}

void RegistratoreAnteprima::LineColor(Colore c)
{
    if (!attivo()) return;
    for (auto& x : bersagli_) x.ogg.penna.colore = c;
    p_.linea = c;
}

void RegistratoreAnteprima::LineWidth(int32_t pixel)
{
    if (!attivo()) return;
    // The width is in device pixels on both targets and is not scaled, so the same line comes out
    // physically thinner on the denser one.
    for (auto& x : bersagli_) x.ogg.penna.larghezza = pixel;
    p_.larghezzaLinea = pixel;
}

void RegistratoreAnteprima::LineStyle(int32_t stile)
{
    if (!attivo()) return;
    for (auto& x : bersagli_) x.ogg.penna.stile = stile;
    p_.stileLinea = stile;
}

void RegistratoreAnteprima::FillColor(Colore c)
{
    if (!attivo()) return;
    for (auto& x : bersagli_) x.ogg.pennello.colore = c;
    p_.riempimento = c;
}

bool RegistratoreAnteprima::FontName(const QString& nome)
{
    if (!attivo() || nome.size() >= 32) return false;
    cambiaFont([&](Bersaglio& x) { x.ogg.font.nome = nome; });
    p_.nomeFont = nome;
    return true;
}

void RegistratoreAnteprima::FontSize(int16_t punti)
{
    if (!attivo()) return;
    // Each target works out its own height from its own density: 10 points are 14 pixels at 96 dpi
    // and 84 at 600.
    cambiaFont([&](Bersaglio& x) { x.ogg.font.altezza = altezzaCellaFont(punti, static_cast<int>(std::nearbyint(x.dpiY))); });
    p_.dimensioneFont = punti;
}

void RegistratoreAnteprima::FontBold(bool v)
{
    if (!attivo()) return;
    cambiaFont([&](Bersaglio& x) { x.ogg.font.peso = v ? 700 : 400; });
    p_.grassetto = v;
}

void RegistratoreAnteprima::FontItalic(bool v)
{
    if (!attivo()) return;
    cambiaFont([&](Bersaglio& x) { x.ogg.font.corsivo = v; });
    p_.corsivo = v;
}

void RegistratoreAnteprima::FontUnderline(bool v)
{
    if (!attivo()) return;
    cambiaFont([&](Bersaglio& x) { x.ogg.font.sottolineato = v; });
    p_.sottolineato = v;
}

void RegistratoreAnteprima::FontStrikethru(bool v)
{
    if (!attivo()) return;
    cambiaFont([&](Bersaglio& x) { x.ogg.font.barrato = v; });
    p_.barrato = v;
}

void RegistratoreAnteprima::FontAngle(int32_t decimiDiGrado)
{
    if (!attivo()) return;
    // Does not rebuild the font: disegnaTesto turns the painter instead when it draws the text.
    for (auto& x : bersagli_) x.ogg.font.angolo = decimiDiGrado;
    p_.angolo = decimiDiGrado;
}

void RegistratoreAnteprima::Alignment(int32_t flag)
{
    if (!attivo()) return;
    for (auto& x : bersagli_) x.allineamento = flag;
    p_.allineamento = flag;
}

void RegistratoreAnteprima::PageHeight(int32_t v)
{
    if (attivo()) p_.altezzaPagina = v;
}

void RegistratoreAnteprima::PageWidth(int32_t v)
{
    if (attivo()) p_.larghezzaPagina = v;
}

void RegistratoreAnteprima::CurrentX(int32_t x)
{
    if (!attivo()) return;
    const auto l = ConvertiDaDispositivo(1, b(1).posizione);
    if (!l) return;
    // Moves the position of target 1 alone, with y read back from the device position; Move sets
    // both targets.
    if (const auto d = ConvertiInDispositivo(1, QPoint(x, l->y()))) b(1).posizione = *d;
    p_.currentX = x;
}

// Read back from the device position, so rounding shows: with a factor of 0.5, setting 3 stores
// pixel 2 and reads back as 4.
int32_t RegistratoreAnteprima::CurrentX() const
{
    const auto l = ConvertiDaDispositivo(1, b(1).posizione);
    return l ? l->x() : 0;
}

void RegistratoreAnteprima::CurrentY(int32_t y)
{
    if (!attivo()) return;
    const auto l = ConvertiDaDispositivo(1, b(1).posizione);
    if (!l) return;
    if (const auto d = ConvertiInDispositivo(1, QPoint(l->x(), y))) b(1).posizione = *d;
    p_.currentY = y;
}

int32_t RegistratoreAnteprima::CurrentY() const
{
    const auto l = ConvertiDaDispositivo(1, b(1).posizione);
    return l ? l->y() : 0;
}

// --- drawing --------------------------------------------------------------------------

// Text cells are kept back and drawn together, all their backgrounds first and then all
// their texts, which records a page in less than half the bytes and time of a pen change
// per cell. The order of drawing is kept: a cell whose background would cover a waiting
// one, and every other drawing call or change of font or mapping, draws the waiting
// cells first.
void RegistratoreAnteprima::svuotaCelle(Bersaglio& x)
{
    if (x.celle.empty()) return;
    QPainter* p = x.pittore.get();
    if (p) {
        // Without a pen a rectangle fills exactly its own area and does not spill over its
        // neighbours.
        p->setPen(Qt::NoPen);
        std::vector<QRect> fondi;
        fondi.reserve(x.celle.size());
        for (size_t i = 0; i < x.celle.size(); ++i) {
            fondi.push_back(x.celle[i].fondo);
            // Neighbouring cells with the same background go out in one call. Backgrounds white,
            // white, grey, white make three calls.
            if (i + 1 == x.celle.size() || x.celle[i + 1].back != x.celle[i].back) {
                p->setBrush(qcolore(x.celle[i].back));
                p->drawRects(fondi.data(), static_cast<int>(fondi.size()));
                fondi.clear();
            }
        }
        for (const Cella& c : x.celle) {
            p->setPen(qcolore(c.fore));
            p->drawText(c.base, c.testo);
        }
    }
    x.celle.clear();
}

void RegistratoreAnteprima::svuotaCelle()
{
    for (auto& x : bersagli_) svuotaCelle(x);
}

void RegistratoreAnteprima::disegnaTesto(Bersaglio& x, QPoint punto, const QString& testo)
{
    QPainter* p = x.pittore.get();
    if (!p) return;
    const QFontMetrics& m = *x.metriche;
    const int w = m.horizontalAdvance(testo);
    const int h = m.height();
    const int ascesa = m.ascent();
    const bool daPosizione = (x.allineamento & 1) != 0;
    const QPoint origine = daPosizione ? x.posizione : punto;
    int sx = origine.x(), sy = origine.y();
    // Centre is tested first because 6 contains the bit for right. A text 40 wide at x = 100
    // starts at 100 by default, at 60 for right and at 80 for centre.
    if ((x.allineamento & 6) == 6)
        sx -= w / 2;
    else if (x.allineamento & 2)
        sx -= w;
    // 24 puts the baseline on the point, 8 the bottom edge, anything else the top. With height 20,
    // ascent 16 and y = 50 the cell's top is at 34, 30 or 50.
    if ((x.allineamento & 24) == 24)
        sy -= ascesa;
    else if (x.allineamento & 8)
        sy -= h;
    if (daPosizione) x.posizione.rx() += w;
    const QRect fondo(sx, sy, w, h);
    const int32_t angolo = x.ogg.font.angolo;
    if (angolo == 0) {
        for (const Cella& c : x.celle)
            if (c.fondo.intersects(fondo)) {
                svuotaCelle(x);
                break;
            }
        x.celle.push_back({fondo, QPoint(sx, sy + ascesa), testo, x.coloreTesto, x.coloreSfondo});
        return;
    }
    // Turned text is drawn at once, after the cells waiting before it, so it keeps its place in
    // the order.
    svuotaCelle(x);
    p->save();
    p->translate(origine);
    // Angles are tenths of a degree counterclockwise while Qt turns clockwise, hence the minus:
    // 450 is 45 degrees. The shifts around it make the text turn about its reference point, and
    // save and restore keep any ScaleMode2 transform.
    p->rotate(-angolo / 10.0);
    p->translate(-origine);
    p->setPen(Qt::NoPen);
    p->setBrush(qcolore(x.coloreSfondo));
    p->drawRect(fondo);
    p->setPen(qcolore(x.coloreTesto));
    p->drawText(QPoint(sx, sy + ascesa), testo);
    p->restore();
}

void RegistratoreAnteprima::PrintOut(int32_t x, int32_t y, const QString& testo, std::optional<Colore> fore,
                                     std::optional<Colore> back)
{
    if (!attivo()) return;
    // Both conversions come before the colours are set, so a call that cannot be drawn changes
    // nothing. Colours given here stay in force for later calls.
    const auto p1 = ConvertiInDispositivo(1, QPoint(x, y));
    const auto p2 = ConvertiInDispositivo(2, QPoint(x, y));
    if (!p1 || !p2) return;
    if (fore) foreColor(*fore);
    if (back) backColor(*back);
    disegnaTesto(b(1), *p1, testo);
    disegnaTesto(b(2), *p2, testo);
}

void RegistratoreAnteprima::DrawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& testo,
                                     int32_t formattazione, std::optional<Colore> fore, std::optional<Colore> back)
{
    if (!attivo()) return;
    std::optional<QPoint> a[2], z[2];
    for (int t = 1; t <= 2; ++t) {
        a[t - 1] = ConvertiInDispositivo(t, QPoint(x1, y1));
        z[t - 1] = ConvertiInDispositivo(t, QPoint(x2, y2));
        if (!a[t - 1] || !z[t - 1]) return;
    }
    if (fore) foreColor(*fore);
    if (back) backColor(*back);
    svuotaCelle();
    int flag = 0;
    if (formattazione & 1)
        flag |= Qt::AlignHCenter;
    else if (formattazione & 2)
        flag |= Qt::AlignRight;
    else
        flag |= Qt::AlignLeft;
    // Bottom and middle count only together with the single-line bit; without it the text starts
    // at the top.
    const bool rigaSola = (formattazione & 32) != 0;
    if (rigaSola && (formattazione & 8))
        flag |= Qt::AlignBottom;
    else if (rigaSola && (formattazione & 4))
        flag |= Qt::AlignVCenter;
    else
        flag |= Qt::AlignTop;
    if (formattazione & 16) flag |= Qt::TextWordWrap;
    if (rigaSola) flag |= Qt::TextSingleLine;
    if (formattazione & 64) flag |= Qt::TextExpandTabs;
    const bool senzaTaglio = (formattazione & 256) != 0;
    if (senzaTaglio) flag |= Qt::TextDontClip;
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        QPainter* p = x.pittore.get();
        if (!p) continue;
        // A QRect built from two points includes both, so one pixel comes off the far corner: from
        // 10 to 50 is 40 pixels wide, not 41.
        const QRect r = QRect(*a[t - 1], *z[t - 1] - QPoint(1, 1)).normalized();
        // The background covers only the space the text takes, not the whole rectangle, and is cut
        // to the rectangle unless clipping is off.
        QRect cella = p->boundingRect(r, flag, testo);
        if (!senzaTaglio) cella &= r;
        p->setPen(Qt::NoPen);
        p->setBrush(qcolore(x.coloreSfondo));
        p->drawRect(cella);
        p->setPen(qcolore(x.coloreTesto));
        p->drawText(r, flag, testo);
    }
}

int16_t RegistratoreAnteprima::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::optional<Colore> fore)
{
    if (!attivo()) return 0;
    std::optional<QPoint> a[2], z[2];
    for (int t = 1; t <= 2; ++t) {
        a[t - 1] = ConvertiInDispositivo(t, QPoint(x1, y1));
        z[t - 1] = ConvertiInDispositivo(t, QPoint(x2, y2));
        if (!a[t - 1] || !z[t - 1]) return 0;
    }
    if (fore) LineColor(*fore);
    svuotaCelle();
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        if (QPainter* p = x.pittore.get()) {
            const PennaLogica& pn = x.ogg.penna;
            QPen penna(qcolore(pn.colore), pn.larghezza, stilePenna(pn.stile),
                       pn.larghezza > 1 ? Qt::RoundCap : Qt::FlatCap, pn.larghezza > 1 ? Qt::RoundJoin : Qt::MiterJoin);
            p->setPen(penna);
            p->drawLine(*a[t - 1], *z[t - 1]);
        }
        // The position moves to the end of the line on each target, ready for text that is drawn
        // from it.
        x.posizione = *z[t - 1];
    }
    return 0;
}

int16_t RegistratoreAnteprima::forma(bool ellisse, bool pieno, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                     std::optional<Colore> fore, std::optional<Colore> back)
{
    if (!attivo()) return 0;
    // Coordinates come in 64 bits because DrawCircle's edges can pass the 32-bit range. Such a
    // shape is skipped rather than wrapped around.
    auto entro = [](int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); };
    if (!entro(x1) || !entro(y1) || !entro(x2) || !entro(y2)) return 0;
    std::optional<QPoint> a[2], z[2];
    for (int t = 1; t <= 2; ++t) {
        a[t - 1] = ConvertiInDispositivo(t, QPoint(static_cast<int>(x1), static_cast<int>(y1)));
        z[t - 1] = ConvertiInDispositivo(t, QPoint(static_cast<int>(x2), static_cast<int>(y2)));
        if (!a[t - 1] || !z[t - 1]) return 0;
    }
    // back holds for this shape alone: p_.riempimento is not changed, so the next shape without
    // one returns to the FillColor value. fore, set through LineColor, stays.
    for (auto& x : bersagli_) x.ogg.pennello.colore = back ? *back : p_.riempimento;
    if (fore) LineColor(*fore);
    svuotaCelle();
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& x = b(t);
        x.ogg.pennello.stile = pieno ? 0 : 1;
        QPainter* p = x.pittore.get();
        if (!p) continue;
        const PennaLogica& pn = x.ogg.penna;
        p->setPen(QPen(qcolore(pn.colore), pn.larghezza, stilePenna(pn.stile),
                       pn.larghezza > 1 ? Qt::RoundCap : Qt::FlatCap, pn.larghezza > 1 ? Qt::RoundJoin : Qt::MiterJoin));
        const PennelloLogico& br = x.ogg.pennello;
        if (br.stile == 1)
            p->setBrush(Qt::NoBrush);
        else
            p->setBrush(QBrush(qcolore(br.colore), br.stile == 2 ? tratteggio(br.tratteggio) : Qt::SolidPattern));
        // The corners' right and bottom edges lie outside, as the printer draws them.
        const int l = std::min(a[t - 1]->x(), z[t - 1]->x()), r = std::max(a[t - 1]->x(), z[t - 1]->x());
        const int su = std::min(a[t - 1]->y(), z[t - 1]->y()), giu = std::max(a[t - 1]->y(), z[t - 1]->y());
        // Qt's outline reaches one pixel past the given width, so with a pen the width is one
        // less. From 10 to 50 it is 39 with a pen and 40 without, and both cover pixels 10 to 49.
        // The minimum of 1 keeps a flat shape from going negative.
        const QRect q(l, su, std::max(1, r - l) - (pn.stile == 5 ? 0 : 1), std::max(1, giu - su) - (pn.stile == 5 ? 0 : 1));
        if (ellisse)
            p->drawEllipse(q);
        else
            p->drawRect(q);
    }
    return 0;
}

int16_t RegistratoreAnteprima::DrawRect(bool pieno, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                        std::optional<Colore> fore, std::optional<Colore> back)
{
    return forma(false, pieno, x1, y1, x2, y2, fore, back);
}

int16_t RegistratoreAnteprima::DrawEllipse(bool pieno, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                           std::optional<Colore> fore, std::optional<Colore> back)
{
    return forma(true, pieno, x1, y1, x2, y2, fore, back);
}

int16_t RegistratoreAnteprima::DrawCircle(bool pieno, int32_t cx, int32_t cy, int32_t diametro,
                                          std::optional<Colore> fore, std::optional<Colore> back)
{
    // Each edge is rounded half to even on its own: diameter 5 about 100 goes from 97.5 and 102.5
    // to 98 and 102.
    const double r = diametro / 2.0;
    return forma(true, pieno, static_cast<int64_t>(std::nearbyint(cx - r)), static_cast<int64_t>(std::nearbyint(cy - r)),
                 static_cast<int64_t>(std::nearbyint(cx + r)), static_cast<int64_t>(std::nearbyint(cy + r)), fore, back);
}

void RegistratoreAnteprima::ClearPage()
{
    if (!attivo()) return;
    // LineColor and FillColor overwrite these in p_, so they are kept here and put back once the
    // white rectangle over the current scale is drawn.
    const Colore linea = p_.linea, riempimento = p_.riempimento;
    LineColor(0xFFFFFF);
    FillColor(0xFFFFFF);
    forma(false, true, p_.scalaL, p_.scalaT, p_.scalaR, p_.scalaB, std::nullopt, std::nullopt);
    LineColor(linea);
    FillColor(riempimento);
}

void RegistratoreAnteprima::Move(int32_t x, int32_t y)
{
    if (!attivo()) return;
    for (int t = 1; t <= 2; ++t)
        if (const auto d = ConvertiInDispositivo(t, QPoint(x, y))) b(t).posizione = *d;
}

void RegistratoreAnteprima::Stretch(const QImage& sorgente, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc,
                                    int32_t largSrc, int32_t altSrc, double sx, double sy)
{
    if (!attivo() || b(2).dpiX <= 0 || b(2).dpiY <= 0) return;
    svuotaCelle();
    for (int t = 1; t <= 2; ++t) {
        Bersaglio& z = b(t);
        const auto d = ConvertiInDispositivo(t, QPoint(x, y));
        if (!d || !z.pittore) continue;
        // Sizes are meant in screen pixels, so target 2 has ratio 1 and the printer scales up: at
        // 600 against 96 dpi an image 100 wide with sx = 1 is drawn 625 wide. The logical scale
        // affects only the position.
        const float rx = z.dpiX / b(2).dpiX, ry = z.dpiY / b(2).dpiY;
        const auto w = pari32(sx * rx * largSrc), h = pari32(sy * ry * altSrc);
        if (!w || !h) continue;
        z.pittore->drawImage(QRect(d->x(), d->y(), *w, *h), sorgente, QRect(xSrc, ySrc, largSrc, altSrc));
    }
}

int32_t RegistratoreAnteprima::TextWidth(const QString& testo)
{
    if (!attivo() || !b(1).metriche) return 0;
    const int32_t w = larghezzaTestoPixel(testo, b(1).metriche->averageCharWidth());
    // Converting zero as well and subtracting cancels the origin, leaving a pure length. This uses
    // the estimate of larghezzaTestoPixel; LarghezzaDisegnata measures the real glyphs.
    const auto a = ConvertiDaDispositivo(1, QPoint(w, 0)), z = ConvertiDaDispositivo(1, QPoint(0, 0));
    return a && z ? a->x() - z->x() : 0;
}

int32_t RegistratoreAnteprima::LarghezzaDisegnata(const QString& testo)
{
    const Bersaglio& x = b(1);
    if (!attivo() || !x.metriche || x.kx == 0) return 0;
    // The advance, or the ink where a last glyph reaches past it.
    const QFontMetricsF m(x.qfont);
    const double pixel = std::max(m.horizontalAdvance(testo), m.boundingRect(testo).right());
    // The absolute value allows for a mirrored scale, and rounding up keeps the result from being
    // narrower than the text: 101 pixels at a factor of 5 are 20.2, so 21.
    return static_cast<int32_t>(std::ceil(pixel / std::abs(static_cast<double>(x.kx))));
}

int32_t RegistratoreAnteprima::TextHeight(const QString&)
{
    if (!attivo() || !b(1).metriche) return 0;
    // The height of one line including the gap to the next, whatever the text. The cells
    // disegnaTesto paints leave that gap out.
    const int h = b(1).metriche->height() + b(1).metriche->leading();
    const auto a = ConvertiDaDispositivo(1, QPoint(0, h)), z = ConvertiDaDispositivo(1, QPoint(0, 0));
    return a && z ? a->y() - z->y() : 0;
}
