// The recording core of the print preview: a document recorded page by page on two
// targets, the printer (target 1: its printable area in its pixels, its dpi) and the
// screen (target 2: the same area at the primary screen's pixels per mm), each page as
// QPicture data. Only target 1 is shown and printed; target 2 is recorded, indexed and
// extracted the same way.
//
// Files (in the application folder, names from common/pagine_anteprima.h), per target:
// the document file, all recorded pages back to back with nothing between them (from
// StartDoc on), and the page file, the last page once the document has ended and then
// the page last extracted by getPage. Names: prefix + stamp + ".emf", the
// stamp being the start time "yyyymmdd" + month + "mmss" and a random number 1..999
// (see timbroAnteprima). The page index of a target holds, for page p, the position
// (from 1) of its first byte in the document file, plus one entry past the end.
//
// Deferred pages (PagineDifferite) are not in the document file: getPage draws them
// straight into the page files when they are asked for.
//
// This class implements every member of DisegnoAnteprima except the viewer's, which
// PrinterPreview (the widget) adds. It reads the printer from PrinterPort::corrente()
// at StartDoc.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "printing/disegno_anteprima.h"

class QFile;
class QPainter;
class QPicture;
class PrinterPort;

// The logical resolution of the pictures as recorded. A QPicture replays its fonts by the
// logical resolution of the device it is played on, so pages are played only on devices
// of this resolution (the viewer's image, the print job), scaled to their size.
int risoluzioneFigure();

// The stamp of a document started at `quando` with the random value r (0 <= r < 1):
// "yyyymmdd", the month again, "mmss" (no hour), then Int(999 r + 1) in single precision.
// 28 July 2026 14:05:09 with 42 gives "2026072807050942".
QString timbroAnteprima(const QDateTime& quando, float r);

// The device width of a text by the average-width rule: for each character
// w = round(w + a), a = 1.5 x media for 'A'..'Z' and media otherwise, halves to even.
int32_t larghezzaTestoPixel(const QString& testo, int media);

// The cell height (ascent + descent) of a font of `punti` points at `dpi` pixels per
// inch: MulDiv(punti, dpi, 72) made even (an odd value goes up by one).
int altezzaCellaFont(int punti, int dpi);

class RegistratoreAnteprima : public DisegnoAnteprima {
public:
    enum class Stato { Inattivo, Registrazione, Concluso };

    RegistratoreAnteprima();
    ~RegistratoreAnteprima() override;
    RegistratoreAnteprima(const RegistratoreAnteprima&) = delete;
    RegistratoreAnteprima& operator=(const RegistratoreAnteprima&) = delete;

    Stato stato() const { return stato_; }

    // --- recorder members ---------------------------------------------------------------
    // Puts page P (1..Pages) of both targets into their page files; false (nothing
    // touched) unless ended and P in range. A page the page files already hold is not
    // written again.
    bool getPage(int32_t P);
    // Closes the document files and deletes the four files, in any state (a document
    // still being recorded is dropped). Also run when the object is destroyed.
    void usercontrol_terminate();

    // The clock of the stamp; empty means the system clock (tests set it).
    static inline std::function<QDateTime()> oraAttuale;

    // Records deferred pages at once (NewPage + drawing) instead of on demand.
    void registraDifferiteSubito(bool si) { differiteSubito_ = si; }

    // --- what the viewer and the tests read ---------------------------------------------
    // File names of target t (1 or 2); empty before StartDoc.
    QString fileDocumento(int t) const;
    QString filePagina(int t) const;
    // The page index of target t: element p - 1 is the entry keyed p.
    std::vector<int64_t> indicePagine(int t) const;
    // Pages recorded into the document file (Pages() less the deferred ones).
    int32_t pagineRegistrate() const;
    // The page the page files hold now (0: none).
    int32_t paginaNeiFile() const { return paginaNeiFile_; }
    // Target t's device page (HORZRES x VERTRES for the printer) and pixels per inch.
    QSize paginaDispositivo(int t) const;
    float dpiX(int t) const;
    float dpiY(int t) const;
    // The page frame in 0.01 mm, and the paper in twips, as read at StartDoc.
    QSize cornice() const { return cornice_; }
    QSizeF cartaTwips() const { return cartaTwips_; }
    // Logical -> device pixels of target t and back (half to even); nullopt when the
    // result does not fit in 32 bits or there is no scale yet.
    std::optional<QPoint> ConvertiInDispositivo(int t, QPoint p) const;
    std::optional<QPoint> ConvertiDaDispositivo(int t, QPoint p) const;
    // Target t's current font: its cell height (the height written by FontSize), its
    // face, and the Qt font drawn with.
    int altezzaFont(int t) const;
    QString nomeFont(int t) const;
    QFont fontQt(int t) const;
    // Target t's brush: true when hollow.
    bool pennelloVuoto(int t) const;

    // --- DisegnoAnteprima ---------------------------------------------------------------
    void Orientation(int valore) override;
    int Orientation() const override { return orientamento_; }
    bool StartDoc() override;
    void NewPage() override;
    void EndDoc() override;
    bool ScaleMode(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) override;
    bool ScaleMode2(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) override;
    int16_t ScaleLeft() const override { return p_.scalaL; }
    int16_t ScaleTop() const override { return p_.scalaT; }
    int16_t ScaleRight() const override { return p_.scalaR; }
    int16_t ScaleBottom() const override { return p_.scalaB; }
    int16_t ScaleWidth() const override { return p_.scalaW; }
    int16_t ScaleHeight() const override { return p_.scalaH; }
    int32_t Page() const override { return page_; }
    int32_t Pages() const override { return pages_; }
    void PagineDifferite(int32_t n, Disegnatore disegna) override;

    void foreColor(Colore c) override;
    Colore foreColor() const override { return p_.fore; }
    void backColor(Colore c) override;
    Colore backColor() const override { return p_.back; }
    void LineColor(Colore c) override;
    Colore LineColor() const override { return p_.linea; }
    void LineWidth(int32_t pixel) override;
    int32_t LineWidth() const override { return p_.larghezzaLinea; }
    void LineStyle(int32_t stile) override;
    int32_t LineStyle() const override { return p_.stileLinea; }
    void FillColor(Colore c) override;
    Colore FillColor() const override { return p_.riempimento; }
    int16_t FillStyle() const override { return 0; }
    bool FontName(const QString& nome) override;
    QString FontName() const override { return p_.nomeFont; }
    void FontSize(int16_t punti) override;
    int16_t FontSize() const override { return p_.dimensioneFont; }
    void FontBold(bool v) override;
    bool FontBold() const override { return p_.grassetto; }
    void FontItalic(bool v) override;
    bool FontItalic() const override { return p_.corsivo; }
    void FontUnderline(bool v) override;
    bool FontUnderline() const override { return p_.sottolineato; }
    void FontStrikethru(bool v) override;
    bool FontStrikethru() const override { return p_.barrato; }
    void FontAngle(int32_t decimiDiGrado) override;
    int32_t FontAngle() const override { return p_.angolo; }
    void Alignment(int32_t flag) override;
    int32_t Alignment() const override { return p_.allineamento; }
    void PageHeight(int32_t v) override;
    int32_t PageHeight() const override { return p_.altezzaPagina; }
    void PageWidth(int32_t v) override;
    int32_t PageWidth() const override { return p_.larghezzaPagina; }
    void CurrentX(int32_t x) override;
    int32_t CurrentX() const override;
    void CurrentY(int32_t y) override;
    int32_t CurrentY() const override;

    void PrintOut(int32_t x, int32_t y, const QString& testo, std::optional<Colore> fore = std::nullopt,
                  std::optional<Colore> back = std::nullopt) override;
    void DrawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& testo, int32_t formattazione,
                  std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) override;
    int16_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::optional<Colore> fore = std::nullopt) override;
    int16_t DrawRect(bool pieno, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) override;
    int16_t DrawEllipse(bool pieno, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        std::optional<Colore> fore = std::nullopt, std::optional<Colore> back = std::nullopt) override;
    int16_t DrawCircle(bool pieno, int32_t cx, int32_t cy, int32_t diametro, std::optional<Colore> fore = std::nullopt,
                       std::optional<Colore> back = std::nullopt) override;
    void ClearPage() override;
    void Move(int32_t x, int32_t y) override;
    void Stretch(const QImage& sorgente, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t largSrc,
                 int32_t altSrc, double sx = 1, double sy = 1) override;
    int32_t TextWidth(const QString& testo) override;
    int32_t TextHeight(const QString& testo = QString()) override;
    int32_t LarghezzaDisegnata(const QString& testo) override;

protected:
    // Drawing calls act: recording, or drawing a deferred page.
    bool attivo() const { return stato_ == Stato::Registrazione || inDifferita_; }
    // The viewer makes the page shown the current page.
    void impostaPagina(int32_t p) { page_ = p; }

private:
    struct FontLogico {
        QString nome;
        int altezza = 16;
        int peso = 700;
        bool corsivo = false, sottolineato = false, barrato = false;
        int32_t angolo = 0;
    };
    struct PennaLogica {
        int32_t stile = 0;
        int32_t larghezza = 0;
        Colore colore = 0;
    };
    struct PennelloLogico {
        int32_t stile = 0;  // 0 solid, 1 hollow, 2 hatched
        Colore colore = 0xFFFFFF;
        int32_t tratteggio = 0;
    };
    // What a target carries from page to page.
    struct Oggetti {
        FontLogico font;
        PennaLogica penna;
        PennelloLogico pennello;
    };
    // A text cell waiting to be drawn (see svuotaCelle).
    struct Cella {
        QRect fondo;
        QPoint base;
        QString testo;
        Colore fore, back;
    };
    struct Bersaglio {
        Oggetti ogg;
        std::vector<Cella> celle;
        QFont qfont;
        std::optional<QFontMetrics> metriche;
        std::unique_ptr<QPicture> figura;
        std::unique_ptr<QPainter> pittore;
        float dpiX = 0, dpiY = 0;
        QSize pagina;
        float kx = 0, ox = 0, ky = 0, oy = 0;
        QString nomeDocumento, nomePagina;
        std::unique_ptr<QFile> documento;
        std::vector<int64_t> indice;
        QPoint posizione;
        int32_t allineamento = 0;
        Colore coloreTesto = 0, coloreSfondo = 0xFFFFFF;
    };
    // The stored properties (and the scale).
    struct Proprieta {
        Colore fore = 0, back = 0, linea = 0, riempimento = 0;
        int32_t larghezzaLinea = 0, stileLinea = 0;
        QString nomeFont;
        int16_t dimensioneFont = 0;
        bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
        int32_t angolo = 0, allineamento = 0, altezzaPagina = 0, larghezzaPagina = 0;
        int32_t currentX = 0, currentY = 0;
        int16_t scalaL = 0, scalaT = 0, scalaR = 0, scalaB = 0, scalaW = 0, scalaH = 0;
    };
    struct Differite {
        int32_t prima = 0;   // its first page number
        int32_t quante = 0;
        Disegnatore disegna;
        Proprieta proprieta;
        std::array<Oggetti, 2> oggetti;
    };

    Bersaglio& b(int t) { return bersagli_[static_cast<size_t>(t - 1)]; }
    const Bersaglio& b(int t) const { return bersagli_[static_cast<size_t>(t - 1)]; }
    void CreaPaginaEMF(int t);
    QByteArray chiudiFigura(int t);
    bool scriviPaginaFile(int t, const QByteArray& dati);
    bool accodaPagina(int t, const QByteArray& dati);
    void aggiornaFont(Bersaglio& x);
    // A font property write: changes each target's font description, then rebuilds it.
    void cambiaFont(const std::function<void(Bersaglio&)>& cambia);
    void disegnaTesto(Bersaglio& x, QPoint punto, const QString& testo);
    void svuotaCelle(Bersaglio& x);
    void svuotaCelle();
    int16_t forma(bool ellisse, bool pieno, int64_t x1, int64_t y1, int64_t x2, int64_t y2, std::optional<Colore> fore,
                  std::optional<Colore> back);
    bool disegnaDifferita(int32_t P);
    void chiudiTutto();

    Stato stato_ = Stato::Inattivo;
    std::array<Bersaglio, 2> bersagli_;
    Proprieta p_;
    int orientamento_ = 0;
    int32_t page_ = 0, pages_ = 0;
    QSize cornice_;
    QSizeF cartaTwips_;
    std::vector<Differite> differite_;
    bool differiteSubito_ = false;
    bool inDifferita_ = false;
    int32_t paginaNeiFile_ = 0;
    bool mappa2_ = false;
};
