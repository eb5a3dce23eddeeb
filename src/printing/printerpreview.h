// PrinterPreview: the print-preview control. It records a report (RegistratoreAnteprima)
// and then shows it in its own viewer: a bar with page navigation ("<<", "<", the
// counter "p/P", ">", ">>"), a zoom box, a go-to-page box and two print buttons, the
// page picture `PCT` and two scroll bars. Only the printer's pages are shown and printed.
//
// The control lives in the window frmPrintView (printing/frmprintview.h), which a
// report loads unseen, draws on through `PrinterPreview1`, and shows with ShowReport:
//   frmPrintView& v = Forms::get<frmPrintView>();
//   DisegnoAnteprima& p = *v.PrinterPreview1;
//   p.StartDoc(); ...; p.EndDoc(); p.ShowReport();   // returns when the window closed
//
// Layout sizes are kept in twips (15 a pixel) as the window's design gives them.
#pragma once

#include <QPicture>
#include <QWidget>

#include <functional>

#include "printing/registratore_anteprima.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The page picture: keeps the page rendered in its own image and repaints from it;
// the page is rendered when first painted after a change (nothing while hidden).
class ImmaginePagina : public QWidget {
    Q_OBJECT
public:
    explicit ImmaginePagina(QWidget* genitore);
    // Shows `figura`, whose device page is `pagina`, stretched over the whole picture.
    void mostra(const QPicture& figura, QSize pagina);
    // The rendered image (rendered now when stale).
    const QImage& immagine();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPicture figura_;
    QSize pagina_;
    bool haFigura_ = false;
    bool daRidisegnare_ = true;
    QImage immagine_;
};

class PrinterPreview : public QWidget, public RegistratoreAnteprima {
    Q_OBJECT
public:
    explicit PrinterPreview(QWidget* genitore = nullptr);
    ~PrinterPreview() override;

    // Viewer members (act only once the document is ended).
    void ShowReport() override;
    void ShowPage(int32_t pagina) override;
    bool PrintPage(std::optional<int32_t> pagina = std::nullopt) override;
    void PrintReport() override;

    // What PrintReport runs to close its window; frmPrintView sets it to its unload.
    // By default the control's window is closed.
    std::function<void()> chiudiFinestra;

    // The zoom percentage chosen (0 before the first choice).
    int zoom() const { return zoom_; }

    // Controls (objectName as the member's name).
    QFrame* frame_bottoni;
    QPushButton* btn_Begin;
    QPushButton* btn_Prec;
    QLabel* txt_Pagina;
    QPushButton* btn_Succ;
    QPushButton* btn_End;
    QLabel* lblZoom;
    QComboBox* cmb_Zoom;
    QLabel* lblVaiA;
    QLineEdit* txt_VaiA;
    QPushButton* btn_stampaPagina;
    QPushButton* btn_stampa;
    ImmaginePagina* PCT;
    QScrollBar* VS;
    QScrollBar* HS;
    QFrame* shape_Rettangolo;

public slots:
    void btn_Begin_Click();
    void btn_Prec_Click();
    void btn_Succ_Click();
    void btn_End_Click();
    void btn_stampaPagina_Click();
    void btn_stampa_Click();
    void cmb_Zoom_Click();
    void txt_VaiA_Invio();
    // Places the bar, the bars, the corner and the picture (twips rules).
    void disponi();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aggiornaContatore();
    bool caricaFigura(int32_t pagina);
    void posizionaFigura();

    int zoom_ = 0;
    int32_t paginaFigura_ = 0;
    QPicture figura_;
    // Picture size and scroll starts in twips.
    int larghezzaPctTw_ = 2040, altezzaPctTw_ = 1635;
    int inizioH_ = 100, inizioV_ = 700;
};
