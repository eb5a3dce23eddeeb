/*
 * Keeps the one current printer port and implements its kinds: the system printer, PDF files,
 * images in memory and no printer at all. The current port sits behind one shared pointer, filled
 * with the system default at first use, and a scope object swaps it and puts it back. In the ports
 * that print, a non-null painter is the mark of an open job: a second opening is refused, and
 * ending or dropping without one does nothing. Opening creates the device before its painter;
 * ending finishes the painter before the device goes.
 */
#include "printing/printer_port.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

constexpr double MmPerPollice = 25.4;

// The system's default printer, looked up at every use so a printer installed or
// removed while the program runs is seen.
class PortaPredefinita : public PrinterPort {
public:
    Tipo tipo() const override { return Tipo::Predefinita; }
    bool presente() const override { return stampante() != nullptr; }
    QSizeF areaStampabileMm() const override
    {
        QPrinter* p = stampante();
        return p ? p->pageRect(QPrinter::Millimeter).size() : QSizeF();
    }
    QSize areaStampabilePixel() const override
    {
        QPrinter* p = stampante();
        return p ? p->pageRect(QPrinter::DevicePixel).size().toSize() : QSize();
    }
    int dpiX() const override
    {
        QPrinter* p = stampante();
        return p ? p->logicalDpiX() : 0;
    }
    int dpiY() const override
    {
        QPrinter* p = stampante();
        return p ? p->logicalDpiY() : 0;
    }
    QSizeF cartaMm() const override
    {
        QPrinter* p = stampante();
        return p ? p->paperRect(QPrinter::Millimeter).size() : QSizeF();
    }
    int orientamento() const override
    {
        // Without a printer this answers portrait, the same as the port without a printer.
        QPrinter* p = stampante();
        return p && p->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    }
    bool impostaOrientamento(int valore) override
    {
        // The orientation is set on the cached measuring printer; iniziaLavoro() copies that
        // printer's page layout, so the change reaches the next job and not one already open.
        QPrinter* p = stampante();
        if (!p || (valore != 1 && valore != 2)) return false;
        return p->setPageOrientation(valore == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QPainter* iniziaLavoro(QString* errore, int risoluzione) override
    {
        QPrinter* p = stampante();
        if (!p || pittore_) {
            if (errore)
                *errore = p ? QStringLiteral("Un lavoro di stampa è già aperto.") : QStringLiteral("Nessuna stampante installata.");
            return nullptr;
        }
        // Each job has a printer object of its own, so a job's resolution leaves the
        // port's measures alone.
        lavoro_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(p->printerName()), QPrinter::HighResolution);
        // The layout carries the orientation chosen through impostaOrientamento() to the new
        // printer object.
        lavoro_->setPageLayout(p->pageLayout());
        if (risoluzione > 0) lavoro_->setResolution(risoluzione);
        pittore_ = std::make_unique<QPainter>();
        if (!pittore_->begin(lavoro_.get())) {
            // Both objects are dropped on failure, because a painter left here would make the next
            // call report a job still open.
            pittore_.reset();
            lavoro_.reset();
            if (errore) *errore = QStringLiteral("La stampante \"%1\" non accetta il lavoro di stampa.").arg(p->printerName());
            return nullptr;
        }
        return pittore_.get();
    }
    bool fineLavoro() override
    {
        if (!pittore_) return false;
        const bool ok = pittore_->end();
        pittore_.reset();
        lavoro_.reset();
        return ok;
    }
    void annullaLavoro() override
    {
        if (!pittore_) return;
        // The abort comes before the end: ending the painter on a live job would complete it and
        // send it.
        lavoro_->abort();
        pittore_->end();
        pittore_.reset();
        lavoro_.reset();
    }

private:
    // The default is asked for at every call, but the printer object is rebuilt only when its name
    // changes, so an orientation set earlier lasts between calls. A change of default printer
    // starts again from the new printer's own layout, and pointers returned before it no longer
    // hold.
    QPrinter* stampante() const
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return nullptr;
        if (!stampante_ || nome_ != info.printerName()) {
            stampante_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            nome_ = info.printerName();
        }
        return stampante_.get();
    }

    // Mutable because the const measuring methods fill this cache through stampante().
    mutable std::unique_ptr<QPrinter> stampante_;
    mutable QString nome_;
    // Declared before the painter, so destruction, which runs in reverse order, ends the painter
    // while its device still exists.
    std::unique_ptr<QPrinter> lavoro_;
    std::unique_ptr<QPainter> pittore_;
};

// Stands in where there is no printer, so callers always have a port to ask and need no null
// check: measures are empty or 0 and each job is refused with a reason.
class PortaNessuna : public PrinterPort {
public:
    Tipo tipo() const override { return Tipo::Nessuna; }
    bool presente() const override { return false; }
    QSizeF areaStampabileMm() const override { return {}; }
    QSize areaStampabilePixel() const override { return {}; }
    int dpiX() const override { return 0; }
    int dpiY() const override { return 0; }
    QSizeF cartaMm() const override { return {}; }
    int orientamento() const override { return 1; }
    bool impostaOrientamento(int) override { return false; }
    QPainter* iniziaLavoro(QString* errore, int) override
    {
        if (errore) *errore = QStringLiteral("Nessuna stampante installata.");
        return nullptr;
    }
    bool fineLavoro() override { return false; }
    void annullaLavoro() override {}
};

// Returned by reference so that callers can replace the pointer as well as read it; null means
// that no port has been chosen.
std::shared_ptr<PrinterPort>& portaCorrente()
{
    static std::shared_ptr<PrinterPort> porta;
    return porta;
}

}  // namespace

QSizeF PrinterPort::cartaTwips() const
{
    const QSizeF mm = cartaMm();
    // A4 is 210 mm wide: 210 / 25.4 * 1440 gives about 11905.5 twips.
    return QSizeF(mm.width() / MmPerPollice * 1440.0, mm.height() / MmPerPollice * 1440.0);
}

// The reference holds only while the port stays current or is owned elsewhere; code that must
// outlive a switch takes correnteCondivisa().
PrinterPort& PrinterPort::corrente()
{
    return *correnteCondivisa();
}

std::shared_ptr<PrinterPort> PrinterPort::correnteCondivisa()
{
    auto& p = portaCorrente();
    // Covers both the first use and the return to the default after impostaCorrente(nullptr).
    if (!p) p = predefinita();
    return p;
}

void PrinterPort::impostaCorrente(std::shared_ptr<PrinterPort> porta)
{
    portaCorrente() = std::move(porta);
}

std::shared_ptr<PrinterPort> PrinterPort::predefinita()
{
    return std::make_shared<PortaPredefinita>();
}

std::shared_ptr<PrinterPort> PrinterPort::nessuna()
{
    return std::make_shared<PortaNessuna>();
}

// --- fixed ports ---------------------------------------------------------------------

PortaFissa::PortaFissa(QPageSize carta, int dpi, QMarginsF marginiMm)
    : carta_(std::move(carta)), dpi_(dpi), margini_(marginiMm)
{
}

QSizeF PortaFissa::cartaMm() const
{
    const QSizeF s = carta_.size(QPageSize::Millimeter);
    // The page size is held in portrait: A4 gives 210 x 297, and 297 x 210 when turned.
    return orientamento_ == 2 ? s.transposed() : s;
}

QSizeF PortaFissa::areaStampabileMm() const
{
    const QSizeF s = carta_.size(QPageSize::Millimeter);
    // The margins are those of the portrait sheet, so they come off before the turn: A4 with 5 mm
    // all round gives 200 x 287, then 287 x 200 in landscape.
    const QSizeF a(s.width() - margini_.left() - margini_.right(), s.height() - margini_.top() - margini_.bottom());
    return orientamento_ == 2 ? a.transposed() : a;
}

QSize PortaFissa::areaStampabilePixel() const
{
    const QSizeF mm = areaStampabileMm();
    // Rounded to the nearest pixel: 200 mm at 100 dpi is 787.4, so 787.
    return QSize(static_cast<int>(std::lround(mm.width() / MmPerPollice * dpi_)),
                 static_cast<int>(std::lround(mm.height() / MmPerPollice * dpi_)));
}

bool PortaFissa::impostaOrientamento(int valore)
{
    if (valore != 1 && valore != 2) return false;
    orientamento_ = valore;
    return true;
}

PortaPdf::PortaPdf(QString cartella, int dpi, QMarginsF marginiMm)
    : PortaFissa(QPageSize(QPageSize::A4), dpi, marginiMm), cartella_(std::move(cartella))
{
}

PortaPdf::~PortaPdf()
{
    // A job still open when the port goes is dropped and its file removed.
    annullaLavoro();
}

QPainter* PortaPdf::iniziaLavoro(QString* errore, int risoluzione)
{
    if (pittore_) {
        if (errore) *errore = QStringLiteral("Un lavoro di stampa è già aperto.");
        return nullptr;
    }
    // Numbered from the jobs sent: after two, the next is "lavoro_003.pdf". A failed or dropped
    // job does not advance the count, so its name is used again.
    fileAperto_ = QDir(cartella_).filePath(QStringLiteral("lavoro_%1.pdf").arg(lavori_.size() + 1, 3, 10, QLatin1Char('0')));
    stampante_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    stampante_->setOutputFormat(QPrinter::PdfFormat);
    stampante_->setResolution(risoluzione > 0 ? risoluzione : dpi_);
    stampante_->setPageLayout(QPageLayout(carta_, orientamento_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          margini_, QPageLayout::Millimeter));
    stampante_->setOutputFileName(fileAperto_);
    pittore_ = std::make_unique<QPainter>();
    if (!pittore_->begin(stampante_.get())) {
        pittore_.reset();
        stampante_.reset();
        if (errore) *errore = QStringLiteral("Impossibile scrivere il file %1.").arg(fileAperto_);
        return nullptr;
    }
    return pittore_.get();
}

bool PortaPdf::fineLavoro()
{
    if (!pittore_) return false;
    const bool ok = pittore_->end();
    pittore_.reset();
    stampante_.reset();
    // Listed only once the painter has ended well, which also moves the numbering on.
    if (ok) lavori_.append(fileAperto_);
    return ok;
}

void PortaPdf::annullaLavoro()
{
    if (!pittore_) return;
    stampante_->abort();
    pittore_->end();
    pittore_.reset();
    stampante_.reset();
    // Removed after the printer object is released, since an open file cannot be deleted on every
    // platform.
    QFile::remove(fileAperto_);
}

PortaImmagini::PortaImmagini(int dpi, QPageSize carta, QMarginsF marginiMm)
    : PortaFissa(std::move(carta), dpi, marginiMm)
{
}

PortaImmagini::~PortaImmagini()
{
    annullaLavoro();
}

QPainter* PortaImmagini::iniziaLavoro(QString* errore, int risoluzione)
{
    if (!guasto_.isEmpty() || pittore_) {
        // With a job open, that reason wins over the simulated failure.
        if (errore) *errore = pittore_ ? QStringLiteral("Un lavoro di stampa è già aperto.") : guasto_;
        return nullptr;
    }
    pagina_ = QImage(areaStampabilePixel(), QImage::Format_RGB32);
    // Only the declared density follows the requested resolution, which governs font sizes; the
    // image keeps the port's own pixel size. At 100 dpi this is 3937 dots per metre.
    const int dpm = static_cast<int>(std::lround((risoluzione > 0 ? risoluzione : dpi_) / 0.0254));
    pagina_.setDotsPerMeterX(dpm);
    pagina_.setDotsPerMeterY(dpm);
    pagina_.fill(Qt::white);
    pittore_ = std::make_unique<QPainter>(&pagina_);
    return pittore_.get();
}

bool PortaImmagini::fineLavoro()
{
    if (!pittore_) return false;
    // The painter must let go of the image before it is moved into the list.
    pittore_->end();
    pittore_.reset();
    lavori_.push_back(std::move(pagina_));
    pagina_ = QImage();
    return true;
}

void PortaImmagini::annullaLavoro()
{
    if (!pittore_) return;
    pittore_->end();
    pittore_.reset();
    pagina_ = QImage();
}

// The previous port is saved before the body replaces it, and sharing its ownership keeps it alive
// meanwhile. It may be null, which on return means the system default again.
PortaTemporanea::PortaTemporanea(std::shared_ptr<PrinterPort> porta) : precedente_(portaCorrente())
{
    PrinterPort::impostaCorrente(std::move(porta));
}

PortaTemporanea::~PortaTemporanea()
{
    // Nested scopes must end in reverse order, or an older port would overwrite a newer choice.
    PrinterPort::impostaCorrente(std::move(precedente_));
}
