// AnteprimaRegistro: a stand-in for the print preview in the tests of the reports. It
// implements DisegnoAnteprima by writing down every call, in order, with the page it
// fell on, and keeps the values a report reads back (Page, Pages, the stored properties,
// the scale) with the same states as the real control: writes outside recording are
// logged but not stored. Nothing is drawn and no file is written.
//
//   AnteprimaRegistro p;
//   StampaTabulato(p, ...);                          // the report under test
//   EXPECT_EQ(p.chiamate().front(), "Orientation(1)");
//   EXPECT_TRUE(p.chiamate().contains("PrintOut(1200, 3900, \"Pagina  1\")"));
//   EXPECT_EQ(p.Pages(), 3);
//
// Call texts: the member's name and its arguments in parentheses, separated by ", ";
// texts in double quotes, booleans as true/false, colours and numbers in decimal; an
// optional argument appears only when given. A call without arguments is its bare
// name ("StartDoc", "NewPage", "EndDoc", "ShowReport", "ClearPage"). Reads are not
// logged. Deferred pages are drawn at once (NewPage + the drawer), so the log holds the
// whole report; `PagineDifferite(n)` is logged first.
//
// TextWidth and LarghezzaDisegnata follow the average-width rule with `larghezzaMedia`
// logical units (capitals count one and a half); TextHeight returns `altezzaTesto`. All 0
// unless recording.
#pragma once

#include <QStringList>

#include <vector>

#include "printing/disegno_anteprima.h"

class AnteprimaRegistro : public DisegnoAnteprima {
public:
    struct Chiamata {
        int32_t pagina;  // Page() when the call was made
        QString testo;
    };

    // Every call in order.
    const std::vector<Chiamata>& voci() const { return voci_; }
    // Their texts only.
    QStringList chiamate() const;
    // The texts of the calls made on page p.
    QStringList chiamateDiPagina(int32_t p) const;
    // The texts printed (PrintOut and DrawText), in order.
    QStringList testi() const;

    int larghezzaMedia = 20;
    int altezzaTesto = 100;
    // StartDoc fails (and returns false) when false, as with no printer.
    bool stampantePresente = true;

    void Orientation(int valore) override;
    int Orientation() const override { return orientamento_; }
    bool StartDoc() override;
    void NewPage() override;
    void EndDoc() override;
    bool ScaleMode(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) override;
    bool ScaleMode2(int16_t sinistra, int16_t alto, int16_t destra, int16_t basso) override;
    int16_t ScaleLeft() const override { return scala_[0]; }
    int16_t ScaleTop() const override { return scala_[1]; }
    int16_t ScaleRight() const override { return scala_[2]; }
    int16_t ScaleBottom() const override { return scala_[3]; }
    int16_t ScaleWidth() const override { return static_cast<int16_t>(scala_[2] - scala_[0]); }
    int16_t ScaleHeight() const override { return static_cast<int16_t>(scala_[3] - scala_[1]); }
    int32_t Page() const override { return page_; }
    int32_t Pages() const override { return pages_; }
    void PagineDifferite(int32_t n, Disegnatore disegna) override;

    void foreColor(Colore c) override;
    Colore foreColor() const override { return fore_; }
    void backColor(Colore c) override;
    Colore backColor() const override { return back_; }
    void LineColor(Colore c) override;
    Colore LineColor() const override { return linea_; }
    void LineWidth(int32_t pixel) override;
    int32_t LineWidth() const override { return larghezzaLinea_; }
    void LineStyle(int32_t stile) override;
    int32_t LineStyle() const override { return stileLinea_; }
    void FillColor(Colore c) override;
    Colore FillColor() const override { return riempimento_; }
    int16_t FillStyle() const override { return 0; }
    bool FontName(const QString& nome) override;
    QString FontName() const override { return nomeFont_; }
    void FontSize(int16_t punti) override;
    int16_t FontSize() const override { return dimensioneFont_; }
    void FontBold(bool v) override;
    bool FontBold() const override { return grassetto_; }
    void FontItalic(bool v) override;
    bool FontItalic() const override { return corsivo_; }
    void FontUnderline(bool v) override;
    bool FontUnderline() const override { return sottolineato_; }
    void FontStrikethru(bool v) override;
    bool FontStrikethru() const override { return barrato_; }
    void FontAngle(int32_t decimiDiGrado) override;
    int32_t FontAngle() const override { return angolo_; }
    void Alignment(int32_t flag) override;
    int32_t Alignment() const override { return allineamento_; }
    void PageHeight(int32_t v) override;
    int32_t PageHeight() const override { return altezzaPagina_; }
    void PageWidth(int32_t v) override;
    int32_t PageWidth() const override { return larghezzaPagina_; }
    void CurrentX(int32_t x) override;
    int32_t CurrentX() const override { return currentX_; }
    void CurrentY(int32_t y) override;
    int32_t CurrentY() const override { return currentY_; }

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

    void ShowReport() override;
    void ShowPage(int32_t pagina) override;
    bool PrintPage(std::optional<int32_t> pagina = std::nullopt) override;
    void PrintReport() override;

private:
    enum class Stato { Inattivo, Registrazione, Concluso };
    void registra(const QString& testo);
    bool registrando() const { return stato_ == Stato::Registrazione; }

    std::vector<Chiamata> voci_;
    QStringList testi_;
    Stato stato_ = Stato::Inattivo;
    int orientamento_ = 0;
    int32_t page_ = 0, pages_ = 0;
    int16_t scala_[4] = {0, 0, 0, 0};
    Colore fore_ = 0, back_ = 0, linea_ = 0, riempimento_ = 0;
    int32_t larghezzaLinea_ = 0, stileLinea_ = 0;
    QString nomeFont_;
    int16_t dimensioneFont_ = 0;
    bool grassetto_ = false, corsivo_ = false, sottolineato_ = false, barrato_ = false;
    int32_t angolo_ = 0, allineamento_ = 0, altezzaPagina_ = 0, larghezzaPagina_ = 0, currentX_ = 0, currentY_ = 0;
};
