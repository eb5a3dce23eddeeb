/*
 * Turns calls on the preview into lines of text and keeps the state a report reads back. The
 * logging members build their text with the small formatters, hand it to registra, and only then
 * test the state, so a refused call still shows in the log. The state moves one way, from idle
 * through StartDoc to recording, then through EndDoc to concluded: orientation is taken only
 * before, pages and drawing state only during, page browsing only after. Nothing returns it to
 * idle, so one object records a single document.
 */
#include "printing/anteprima_registro.h"

#include "printing/registratore_anteprima.h"

namespace {

// The text goes in as it stands, inner quotes included, so an expected string must be written the
// same way.
QString q(const QString& testo)
{
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

QString b(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// "Nome(a, b, c)" with the optional colours appended when given.
QString chiamata(const char* nome, QStringList argomenti, std::optional<DisegnoAnteprima::Colore> c1 = std::nullopt,
                 std::optional<DisegnoAnteprima::Colore> c2 = std::nullopt, bool due = false)
{
    // A second colour given without the first leaves an empty slot, so that it can't be read as
    // the first: arguments 1, 2, "x" with only c2 = 5 give (1, 2, "x", , 5).
    if (c1 || (due && c2)) argomenti << (c1 ? QString::number(*c1) : QString());
    if (due && c2) argomenti << QString::number(*c2);
    return QLatin1String(nome) + QLatin1Char('(') + argomenti.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString n(int64_t v)
{
    return QString::number(v);
}

}  // namespace

QStringList AnteprimaRegistro::chiamate() const
{
    QStringList r;
    for (const Chiamata& c : voci_) r << c.testo;
    return r;
}

// Page 0 holds what was called before recording began, the successful StartDoc included. Calls
// made after ShowReport or ShowPage count under the page being shown, so they mix with that page's
// drawing calls.
QStringList AnteprimaRegistro::chiamateDiPagina(int32_t p) const
{
    QStringList r;
    for (const Chiamata& c : voci_)
        if (c.pagina == p) r << c.testo;
    return r;
}

QStringList AnteprimaRegistro::testi() const
{
    return testi_;
}

// Takes the page at this moment, so callers must log before they change page_: the NewPage that
// leads from page 1 to page 2 is filed under page 1.
void AnteprimaRegistro::registra(const QString& testo)
{
    voci_.push_back({page_, testo});
}

void AnteprimaRegistro::Orientation(int valore)
{
    registra(chiamata("Orientation", {n(valore)}));
    if (stato_ == Stato::Inattivo) orientamento_ = valore;
}

bool AnteprimaRegistro::StartDoc()
{
    registra(QStringLiteral("StartDoc"));
    // A second StartDoc is refused both while recording and after EndDoc, and leaves the page
    // counters as they were.
    if (stato_ != Stato::Inattivo || !stampantePresente) return false;
    stato_ = Stato::Registrazione;
    page_ = pages_ = 1;
    return true;
}

void AnteprimaRegistro::NewPage()
{
    registra(QStringLiteral("NewPage"));
    if (!registrando()) return;
    ++page_;
    ++pages_;
}

void AnteprimaRegistro::EndDoc()
{
    registra(QStringLiteral("EndDoc"));
    if (registrando()) stato_ = Stato::Concluso;
}

bool AnteprimaRegistro::ScaleMode(int16_t l, int16_t t, int16_t r, int16_t bb)
{
    registra(chiamata("ScaleMode", {n(l), n(t), n(r), n(bb)}));
    // The int16_t operands are promoted to int, so the difference can't wrap: from -20000 to 20000
    // gives 40000, which is refused because ScaleWidth could not return it. A negative extent,
    // with the axis reversed, is accepted.
    const int dx = r - l, dy = bb - t;
    if (!registrando() || dx == 0 || dy == 0 || dx > 32767 || dx < -32768 || dy > 32767 || dy < -32768) return false;
    scala_[0] = l;
    scala_[1] = t;
    scala_[2] = r;
    scala_[3] = bb;
    return true;
}

// Refuses only an extent of zero; unlike ScaleMode it sets no limit on the span.
bool AnteprimaRegistro::ScaleMode2(int16_t l, int16_t t, int16_t r, int16_t bb)
{
    registra(chiamata("ScaleMode2", {n(l), n(t), n(r), n(bb)}));
    if (!registrando() || r == l || bb == t) return false;
    scala_[0] = l;
    scala_[1] = t;
    scala_[2] = r;
    scala_[3] = bb;
    return true;
}

void AnteprimaRegistro::PagineDifferite(int32_t quante, Disegnatore disegna)
{
    registra(chiamata("PagineDifferite", {n(quante)}));
    if (!registrando() || quante <= 0 || !disegna) return;
    // The drawer gets k counted from 1 within this batch, not the page number: called on page 1
    // with 3, it draws k = 1 to 3 on pages 2 to 4. It runs before this call returns, and each
    // NewPage is logged as well.
    for (int32_t k = 1; k <= quante; ++k) {
        NewPage();
        disegna(k);
    }
}

// Expands to two statements that log and then store the parameter, which must be called v. Use it
// only as a whole function body: after an unbraced if, the second statement would run regardless.
#define QV_PROPRIETA(Nome, campo, testo)  \
    registra(chiamata(Nome, {testo}));      \
    if (registrando()) campo = v;

void AnteprimaRegistro::foreColor(Colore v) { QV_PROPRIETA("foreColor", fore_, n(v)) }
void AnteprimaRegistro::backColor(Colore v) { QV_PROPRIETA("backColor", back_, n(v)) }
void AnteprimaRegistro::LineColor(Colore v) { QV_PROPRIETA("LineColor", linea_, n(v)) }
void AnteprimaRegistro::LineWidth(int32_t v) { QV_PROPRIETA("LineWidth", larghezzaLinea_, n(v)) }
void AnteprimaRegistro::LineStyle(int32_t v) { QV_PROPRIETA("LineStyle", stileLinea_, n(v)) }
void AnteprimaRegistro::FillColor(Colore v) { QV_PROPRIETA("FillColor", riempimento_, n(v)) }
void AnteprimaRegistro::FontSize(int16_t v) { QV_PROPRIETA("FontSize", dimensioneFont_, n(v)) }
void AnteprimaRegistro::FontBold(bool v) { QV_PROPRIETA("FontBold", grassetto_, b(v)) }
void AnteprimaRegistro::FontItalic(bool v) { QV_PROPRIETA("FontItalic", corsivo_, b(v)) }
void AnteprimaRegistro::FontUnderline(bool v) { QV_PROPRIETA("FontUnderline", sottolineato_, b(v)) }
void AnteprimaRegistro::FontStrikethru(bool v) { QV_PROPRIETA("FontStrikethru", barrato_, b(v)) }
void AnteprimaRegistro::FontAngle(int32_t v) { QV_PROPRIETA("FontAngle", angolo_, n(v)) }
void AnteprimaRegistro::Alignment(int32_t v) { QV_PROPRIETA("Alignment", allineamento_, n(v)) }
void AnteprimaRegistro::PageHeight(int32_t v) { QV_PROPRIETA("PageHeight", altezzaPagina_, n(v)) }
void AnteprimaRegistro::PageWidth(int32_t v) { QV_PROPRIETA("PageWidth", larghezzaPagina_, n(v)) }
void AnteprimaRegistro::CurrentX(int32_t v) { QV_PROPRIETA("CurrentX", currentX_, n(v)) }
void AnteprimaRegistro::CurrentY(int32_t v) { QV_PROPRIETA("CurrentY", currentY_, n(v)) }

#undef QV_PROPRIETA

bool AnteprimaRegistro::FontName(const QString& nome)
{
    registra(chiamata("FontName", {q(nome)}));
    // A name of 31 UTF-16 units is the longest accepted; a refused one leaves the previous font
    // name in place.
    if (!registrando() || nome.size() >= 32) return false;
    nomeFont_ = nome;
    return true;
}

void AnteprimaRegistro::PrintOut(int32_t x, int32_t y, const QString& testo, std::optional<Colore> fore,
                                 std::optional<Colore> back)
{
    registra(chiamata("PrintOut", {n(x), n(y), q(testo)}, fore, back, true));
    if (!registrando()) return;
    // A colour passed here stays on as the current foreColor or backColor for later calls; one
    // left out keeps the current value.
    if (fore) fore_ = *fore;
    if (back) back_ = *back;
    testi_ << testo;
}

void AnteprimaRegistro::DrawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& testo,
                                 int32_t formattazione, std::optional<Colore> fore, std::optional<Colore> back)
{
    registra(chiamata("DrawText", {n(x1), n(y1), n(x2), n(y2), q(testo), n(formattazione)}, fore, back, true));
    if (!registrando()) return;
    if (fore) fore_ = *fore;
    if (back) back_ = *back;
    testi_ << testo;
}

int16_t AnteprimaRegistro::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::optional<Colore> fore)
{
    registra(chiamata("DrawLine", {n(x1), n(y1), n(x2), n(y2)}, fore));
    // Lines and shapes store their colour as LineColor, whereas the text calls store it as
    // foreColor.
    if (registrando() && fore) linea_ = *fore;
    return 0;
}

// The back colour appears in the log but isn't stored, so FillColor and backColor keep their
// values; the same holds for ellipses and circles.
int16_t AnteprimaRegistro::DrawRect(bool pieno, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                    std::optional<Colore> fore, std::optional<Colore> back)
{
    registra(chiamata("DrawRect", {b(pieno), n(x1), n(y1), n(x2), n(y2)}, fore, back, true));
    if (registrando() && fore) linea_ = *fore;
    return 0;
}

int16_t AnteprimaRegistro::DrawEllipse(bool pieno, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       std::optional<Colore> fore, std::optional<Colore> back)
{
    registra(chiamata("DrawEllipse", {b(pieno), n(x1), n(y1), n(x2), n(y2)}, fore, back, true));
    if (registrando() && fore) linea_ = *fore;
    return 0;
}

int16_t AnteprimaRegistro::DrawCircle(bool pieno, int32_t cx, int32_t cy, int32_t diametro,
                                      std::optional<Colore> fore, std::optional<Colore> back)
{
    registra(chiamata("DrawCircle", {b(pieno), n(cx), n(cy), n(diametro)}, fore, back, true));
    if (registrando() && fore) linea_ = *fore;
    return 0;
}

void AnteprimaRegistro::ClearPage()
{
    registra(QStringLiteral("ClearPage"));
}

void AnteprimaRegistro::Move(int32_t x, int32_t y)
{
    registra(chiamata("Move", {n(x), n(y)}));
}

// The image itself leaves no trace in the log, only its placement. The scales are written with up
// to six significant digits, so 1 reads "1" and one third "0.333333".
void AnteprimaRegistro::Stretch(const QImage&, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t largSrc,
                                int32_t altSrc, double sx, double sy)
{
    registra(chiamata("Stretch", {n(x), n(y), n(xSrc), n(ySrc), n(largSrc), n(altSrc), QString::number(sx),
                                  QString::number(sy)}));
}

int32_t AnteprimaRegistro::TextWidth(const QString& testo)
{
    return registrando() ? larghezzaTestoPixel(testo, larghezzaMedia) : 0;
}

// Goes through TextWidth, so both measures agree and both give 0 outside recording.
int32_t AnteprimaRegistro::LarghezzaDisegnata(const QString& testo)
{
    return TextWidth(testo);
}

int32_t AnteprimaRegistro::TextHeight(const QString&)
{
    return registrando() ? altezzaTesto : 0;
}

void AnteprimaRegistro::ShowReport()
{
    registra(QStringLiteral("ShowReport"));
    // Before EndDoc the page must stay put, since NewPage counts on from it.
    if (stato_ == Stato::Concluso) page_ = 1;
}

void AnteprimaRegistro::ShowPage(int32_t pagina)
{
    registra(chiamata("ShowPage", {n(pagina)}));
    // A page outside 1 to pages_ leaves the shown page unchanged.
    if (stato_ == Stato::Concluso && pagina >= 1 && pagina <= pages_) page_ = pagina;
}

bool AnteprimaRegistro::PrintPage(std::optional<int32_t> pagina)
{
    registra(pagina ? chiamata("PrintPage", {n(*pagina)}) : QStringLiteral("PrintPage"));
    // The result depends on the state alone; the page number is logged but not checked against the
    // page count.
    return stato_ == Stato::Concluso;
}

void AnteprimaRegistro::PrintReport()
{
    registra(QStringLiteral("PrintReport"));
}
