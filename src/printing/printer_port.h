// The printer as the program sees it: one current port that every printing road uses
// (the print preview, the betting slips, the share report). A port tells whether a
// printer is there, its printable area (in millimetres and in its pixels), its
// resolution, paper and orientation, and runs print jobs: `iniziaLavoro()` opens a job
// and gives a painter on the job's printable area (origin at its top-left corner, one
// unit a printer pixel), `fineLavoro()` ends and sends it, `annullaLavoro()` drops it.
//
//   PrinterPort& p = PrinterPort::corrente();
//   if (!p.presente()) { ...no printer... }
//   QString errore;
//   if (QPainter* pittore = p.iniziaLavoro(&errore)) { pittore->drawText(...); p.fineLavoro(); }
//
// Kinds:
//   PrinterPort::predefinita()        the system's default printer (none when the system
//                                     has no default printer); the program's initial port
//   std::make_shared<PortaPdf>(dir)   A4, 600 dpi, each job a PDF file in `dir`
//   std::make_shared<PortaImmagini>() each job an image kept in memory (tests look at it)
//   PrinterPort::nessuna()            no printer
//
// Tests switch the current port for their scope:
//   auto pdf = std::make_shared<PortaPdf>(cartella);
//   PortaTemporanea uso(pdf);          // the previous port comes back at scope end
#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

class PrinterPort {
public:
    enum class Tipo { Predefinita, Pdf, Immagini, Nessuna };

    virtual ~PrinterPort() = default;

    virtual Tipo tipo() const = 0;
    // Is there a printer to print on?
    virtual bool presente() const = 0;
    // Printable area: in millimetres and in printer pixels (HORZRES x VERTRES), for the
    // current orientation. Empty when there is no printer.
    virtual QSizeF areaStampabileMm() const = 0;
    virtual QSize areaStampabilePixel() const = 0;
    // Printer pixels per inch, horizontal and vertical (LOGPIXELSX, LOGPIXELSY).
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // The paper's size in millimetres, for the current orientation.
    virtual QSizeF cartaMm() const = 0;
    // 1 portrait, 2 landscape.
    virtual int orientamento() const = 0;
    // Sets the orientation (1 or 2); false, and nothing changed, for another value or
    // without a printer.
    virtual bool impostaOrientamento(int valore) = 0;

    // Opens a print job: a painter on the job's printable area, owned by the port and
    // valid until fineLavoro()/annullaLavoro(); nullptr when the job cannot start, with
    // the reason in `errore`. One job at a time. `risoluzione` (> 0) asks for a painter
    // device of that logical resolution instead of the printer's own: the print preview
    // asks for the resolution its pictures were recorded at, because a QPicture replays
    // its fonts by the logical resolution of the device it is played on.
    virtual QPainter* iniziaLavoro(QString* errore = nullptr, int risoluzione = 0) = 0;
    // Ends the open job and sends it; false when it failed (or none was open).
    virtual bool fineLavoro() = 0;
    // Drops the open job (nothing is printed when the port allows it).
    virtual void annullaLavoro() = 0;

    // The paper in twips (1/1440 inch).
    QSizeF cartaTwips() const;

    // The current port (the system default until changed).
    static PrinterPort& corrente();
    static std::shared_ptr<PrinterPort> correnteCondivisa();
    // Makes `porta` the current port; nullptr goes back to the system default.
    static void impostaCorrente(std::shared_ptr<PrinterPort> porta);

    static std::shared_ptr<PrinterPort> predefinita();
    static std::shared_ptr<PrinterPort> nessuna();
};

// A port whose paper, margins and resolution are fixed by the program (the PDF and
// image ports): A4 portrait by default.
class PortaFissa : public PrinterPort {
public:
    PortaFissa(QPageSize carta, int dpi, QMarginsF marginiMm);

    bool presente() const override { return true; }
    QSizeF areaStampabileMm() const override;
    QSize areaStampabilePixel() const override;
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    QSizeF cartaMm() const override;
    int orientamento() const override { return orientamento_; }
    bool impostaOrientamento(int valore) override;

    // Margins of the paper outside the printable area, in millimetres (portrait).
    QMarginsF marginiMm() const { return margini_; }

protected:
    QPageSize carta_;
    int dpi_;
    QMarginsF margini_;
    int orientamento_ = 1;
};

// Each job a PDF file in a folder: "lavoro_001.pdf", "lavoro_002.pdf", ...
class PortaPdf : public PortaFissa {
public:
    explicit PortaPdf(QString cartella, int dpi = 600, QMarginsF marginiMm = QMarginsF(5, 5, 5, 5));
    ~PortaPdf() override;

    Tipo tipo() const override { return Tipo::Pdf; }
    QPainter* iniziaLavoro(QString* errore = nullptr, int risoluzione = 0) override;
    bool fineLavoro() override;
    void annullaLavoro() override;

    // The files of the jobs sent, in order.
    const QStringList& lavori() const { return lavori_; }

private:
    QString cartella_;
    QStringList lavori_;
    std::unique_ptr<QPrinter> stampante_;
    std::unique_ptr<QPainter> pittore_;
    QString fileAperto_;
};

// Each job an image of the printable area (white, RGB32) kept in memory.
class PortaImmagini : public PortaFissa {
public:
    explicit PortaImmagini(int dpi = 100, QPageSize carta = QPageSize(QPageSize::A4),
                           QMarginsF marginiMm = QMarginsF(5, 5, 5, 5));
    ~PortaImmagini() override;

    Tipo tipo() const override { return Tipo::Immagini; }
    QPainter* iniziaLavoro(QString* errore = nullptr, int risoluzione = 0) override;
    bool fineLavoro() override;
    void annullaLavoro() override;

    // The images of the jobs sent, in order.
    const std::vector<QImage>& lavori() const { return lavori_; }
    // Makes every following job fail to start with this description (empty: they start).
    void simulaGuasto(const QString& descrizione) { guasto_ = descrizione; }

private:
    std::vector<QImage> lavori_;
    QImage pagina_;
    std::unique_ptr<QPainter> pittore_;
    QString guasto_;
};

// Makes a port current for a scope, then brings back the one before.
class PortaTemporanea {
public:
    explicit PortaTemporanea(std::shared_ptr<PrinterPort> porta);
    ~PortaTemporanea();
    PortaTemporanea(const PortaTemporanea&) = delete;
    PortaTemporanea& operator=(const PortaTemporanea&) = delete;

private:
    std::shared_ptr<PrinterPort> precedente_;
};
