// Shared set-up of the print-preview tests: a fresh application folder, an image
// printer port made current, and the rendering of a recorded page as the printer
// would receive it.
#pragma once

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>
#include <functional>
#include <memory>

#include "printing/printer_port.h"
#include "printing/printerpreview.h"
#include "support/cartella_temporanea.h"

struct AmbienteAnteprima {
    explicit AmbienteAnteprima(std::shared_ptr<PrinterPort> p = std::make_shared<PortaImmagini>(100))
        : porta(std::move(p)), uso(porta)
    {
    }
    CartellaTemporanea cartella{CartellaTemporanea::Archivio::Nessuno};
    std::shared_ptr<PrinterPort> porta;
    PortaTemporanea uso;
};

// A picture from its bytes; false when they are not one (wrong length, bad checksum).
inline bool daDati(QPicture& figura, QByteArray dati)
{
    QBuffer b(&dati);
    return b.open(QIODevice::ReadOnly) && figura.load(&b);
}

// The bytes of a file.
inline QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A QPicture page played at the recorded resolution on a white image of the printer's
// device page.
inline QImage disegnaFigura(const QPicture& figura, QSize pagina)
{
    QImage im(pagina, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(risoluzioneFigure() / 0.0254));
    im.setDotsPerMeterX(dpm);
    im.setDotsPerMeterY(dpm);
    im.fill(Qt::white);
    QPainter p(&im);
    p.drawPicture(0, 0, figura);
    return im;
}

// Page p of target 1 as extracted by getPage and played on the printer's page.
inline QImage immagineDiPagina(RegistratoreAnteprima& r, int p)
{
    if (!r.getPage(p)) return {};
    QPicture figura;
    if (!figura.load(r.filePagina(1))) return {};
    return disegnaFigura(figura, r.paginaDispositivo(1));
}

// Is the pixel dark (ink)?
inline bool scuro(const QImage& im, int x, int y)
{
    return qGray(im.pixel(x, y)) < 128;
}

// The box of the dark pixels inside `zona` (empty when none).
inline QRect inchiostro(const QImage& im, QRect zona)
{
    QRect r;
    zona &= im.rect();
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (scuro(im, x, y)) r |= QRect(x, y, 1, 1);
    return r;
}
