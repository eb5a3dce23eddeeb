// The box "Informazioni sul sistema" of a report as it was really recorded: the page's
// picture played on a device that writes down every text drawn with its rectangle (the
// font's advance and cell, in the printer's pixels), and the box's rectangle in the
// same pixels; plus the ink checks of a rendered page around the box. Shared by the
// listing's and the share report's tests.
#pragma once

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QTextItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "printing/frmprintview.h"
#include "printing/printer_port.h"
#include "printing/registratore_anteprima.h"
#include "printing/supporto_anteprima.h"

// A text as drawn on the page: its string and the rectangle of its cell (from the
// drawing point, the advance wide, ascent + descent high) in device pixels.
struct TestoDisegnato {
    QString testo;
    QRectF cella;
};

// A paint device that draws nothing and writes down the texts drawn on it.
class CatturaTesti : public QPaintDevice {
public:
    explicit CatturaTesti(QSize pagina) : pagina_(pagina), motore_(std::make_unique<Motore>(this)) {}

    QPaintEngine* paintEngine() const override { return motore_.get(); }
    const std::vector<TestoDisegnato>& testi() const { return testi_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return pagina_.width();
        case PdmHeight: return pagina_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return risoluzioneFigure();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Motore : public QPaintEngine {
    public:
        explicit Motore(CatturaTesti* d) : QPaintEngine(QPaintEngine::AllFeatures), d_(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override
        {
            if (s.state() & QPaintEngine::DirtyTransform) trasformazione_ = s.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& t) override
        {
            const QRectF cella(p.x(), p.y() - t.ascent(), t.width(), t.ascent() + t.descent());
            d_->testi_.push_back({t.text(), trasformazione_.mapRect(cella)});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        CatturaTesti* d_;
        QTransform trasformazione_;
    };

    QSize pagina_;
    std::unique_ptr<Motore> motore_;
    std::vector<TestoDisegnato> testi_;
};

// The texts of page p of target 1 (the page shown and printed), as recorded.
inline std::vector<TestoDisegnato> testiDiPagina(RegistratoreAnteprima& r, int p)
{
    if (!r.getPage(p)) return {};
    QPicture figura;
    if (!figura.load(r.filePagina(1))) return {};
    CatturaTesti cattura(r.paginaDispositivo(1));
    QPainter pittore(&cattura);
    pittore.drawPicture(0, 0, figura);
    pittore.end();
    return cattura.testi();
}

// A rectangle of logical units in target 1's device pixels.
inline QRectF inDispositivo(const RegistratoreAnteprima& r, QRect logico)
{
    const auto a = r.ConvertiInDispositivo(1, logico.topLeft());
    const auto z = r.ConvertiInDispositivo(1, logico.topLeft() + QPoint(logico.width(), logico.height()));
    return a && z ? QRectF(QPointF(*a), QPointF(*z)) : QRectF();
}

// The box "Informazioni sul sistema" below its heading rule.
inline const QRect BoxInformazioni(100, 530, 1100, 720);

// The texts that start inside the box.
inline std::vector<TestoDisegnato> testiNelRiquadro(const std::vector<TestoDisegnato>& testi, QRectF riquadro)
{
    std::vector<TestoDisegnato> v;
    for (const TestoDisegnato& t : testi)
        if (riquadro.contains(t.cella.topLeft())) v.push_back(t);
    return v;
}

// Ink of an image of the printable area outside the box "Informazioni sul sistema" where
// nothing else is drawn: the gap between it and the forecast box (or, without the forecast
// box, the page to its right) and the band below it down to where the caller's sections
// start. The image is the whole printable area, of any size. Empty when clean.
inline QRect inchiostroFuoriDalRiquadro(const QImage& im, const RegistratoreAnteprima& r, bool conPronostico)
{
    const QSize pagina = r.paginaDispositivo(1);
    const double sx = static_cast<double>(im.width()) / pagina.width(),
                 sy = static_cast<double>(im.height()) / pagina.height();
    auto px = [&](QRect logico) {
        const QRectF d = inDispositivo(r, logico);
        return QRectF(QPointF(d.left() * sx, d.top() * sy), QPointF(d.right() * sx, d.bottom() * sy)).toAlignedRect();
    };
    // Two pixels clear of the frame's lines, which may fall across two pixels.
    const int margine = 2 + static_cast<int>(std::ceil(std::max(sx, sy)));
    const int destra = conPronostico ? 1250 : 3000;
    QRect aDestra = px(QRect(QPoint(1200, 450), QPoint(destra, 1250)));
    aDestra.adjust(margine, margine, -margine, -margine);
    QRect sotto = px(QRect(QPoint(100, 1250), QPoint(1200, 1300)));
    sotto.adjust(0, margine, 0, -margine);
    return inchiostro(im, aDestra) | inchiostro(im, sotto);
}

// What page 1 of a report in the preview window shows of the box: the texts recorded
// on the page, the box in the page's pixels, and the ink outside the box on the
// viewer's image and on the page printed on a 300 dpi image printer. With the
// environment variable QV_IMMAGINI_RIQUADRO naming a folder, both images and the preview
// window as it stands on the screen are saved there.
struct EsameRiquadro {
    std::vector<TestoDisegnato> testi;  // those starting inside the box
    QRectF riquadro;
    QRect fuoriMostrata, fuoriStampata;
};

inline EsameRiquadro esaminaRiquadro(QWidget& finestra, bool conPronostico)
{
    EsameRiquadro e;
    auto* v = qobject_cast<frmPrintView*>(&finestra);
    if (!v) {
        ADD_FAILURE() << "non è l'anteprima: " << finestra.objectName().toStdString();
        return e;
    }
    PrinterPreview& p = *v->PrinterPreview1;
    e.riquadro = inDispositivo(p, BoxInformazioni);
    e.testi = testiNelRiquadro(testiDiPagina(p, 1), e.riquadro);
    const QImage mostrata = p.PCT->immagine();
    e.fuoriMostrata = inchiostroFuoriDalRiquadro(mostrata, p, conPronostico);
    auto stampante = std::make_shared<PortaImmagini>(300);
    PortaTemporanea uso(stampante);
    EXPECT_TRUE(p.PrintPage(1));
    if (stampante->lavori().size() != 1) {
        ADD_FAILURE() << "pagine stampate: " << stampante->lavori().size();
        return e;
    }
    const QImage& stampata = stampante->lavori().front();
    e.fuoriStampata = inchiostroFuoriDalRiquadro(stampata, p, conPronostico);
    const QString cartella = qEnvironmentVariable("QV_IMMAGINI_RIQUADRO");
    if (!cartella.isEmpty()) {
        static int n = 0;
        ++n;
        mostrata.save(QStringLiteral("%1/mostrata_%2.png").arg(cartella).arg(n));
        finestra.grab().save(QStringLiteral("%1/finestra_%2.png").arg(cartella).arg(n));
        stampata.save(QStringLiteral("%1/stampata_%2.png").arg(cartella).arg(n));
    }
    return e;
}

// Every text inside the box, none over another, no ink outside it.
inline void controllaRiquadro(const EsameRiquadro& e)
{
    EXPECT_FALSE(e.testi.empty());
    for (size_t i = 0; i < e.testi.size(); ++i) {
        const TestoDisegnato& t = e.testi[i];
        EXPECT_TRUE(e.riquadro.contains(t.cella))
            << t.testo.left(80).toStdString() << " " << t.cella.left() << "," << t.cella.top() << " - "
            << t.cella.right() << "," << t.cella.bottom() << " fuori da " << e.riquadro.right() << ","
            << e.riquadro.bottom();
        for (size_t j = i + 1; j < e.testi.size(); ++j)
            EXPECT_FALSE(t.cella.intersects(e.testi[j].cella))
                << t.testo.left(80).toStdString() << " su " << e.testi[j].testo.left(80).toStdString();
    }
    EXPECT_TRUE(e.fuoriMostrata.isEmpty()) << "anteprima: inchiostro a " << e.fuoriMostrata.x() << ","
                                           << e.fuoriMostrata.y();
    EXPECT_TRUE(e.fuoriStampata.isEmpty()) << "pagina stampata: inchiostro a " << e.fuoriStampata.x() << ","
                                           << e.fuoriStampata.y();
}

// The texts of the box one after the other, a blank between two.
inline QString testoDelRiquadro(const EsameRiquadro& e)
{
    QString s;
    for (const TestoDisegnato& t : e.testi) s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + t.testo;
    return s;
}
