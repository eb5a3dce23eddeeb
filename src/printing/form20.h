// Form20, "Anteprima di stampa su schede": the system in memory printed straight onto
// the game's betting slips, five columns a slip, one print job a slip, a filled square
// on every number. The window previews one slip at a time as marks on a drawn slip,
// calibrates the slip's grid (margins by 0,1 mm, steps by 0,01 mm; stored in table
// Stampante) and prints the slips from Da to A. Every opening is a fresh load; closing
// unloads it and drops a calibration that was not stored.
#pragma once

#include <QDialog>
#include <QPointF>

#include <array>
#include <optional>

#include "common/forms.h"
#include "engine/schede.h"

class CasellaPulsante;
class FrecceSpin;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Form20 : public QDialog, public FormScaricabile {
    Q_OBJECT
public:
    static constexpr int NumeroSegni = 275;  // 5 panels of 55 numbers

    // The load: the slip count (with the message when there is no system), the range
    // 1..slips, the calibration from table Stampante, slip 1 and the grid.
    Form20();

    QLabel* Image1 = nullptr;
    QLabel* lblTitolo = nullptr;
    std::array<QLabel*, NumeroSegni> lblPannello1{};
    QGroupBox* Frame1_1 = nullptr;  // "Opzioni di stampa"
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QPushButton* Command3 = nullptr;   // margins: up
    QPushButton* Command4 = nullptr;   // margins: left
    QPushButton* Command5 = nullptr;   // margins: right
    QPushButton* Command6 = nullptr;   // margins: down
    QPushButton* Command10 = nullptr;  // steps: up
    QPushButton* Command9 = nullptr;   // steps: left
    QPushButton* Command8 = nullptr;   // steps: right
    QPushButton* Command7 = nullptr;   // steps: down
    QLineEdit* txtMSuperiore = nullptr;
    QLineEdit* txtMSinistro = nullptr;
    QLineEdit* txtPOrizzontale = nullptr;
    QLineEdit* txtPVerticale = nullptr;
    QPushButton* Command12 = nullptr;  // "salva posizionamento"
    QPushButton* Command11 = nullptr;  // "posizionamento originale"
    QLineEdit* txtSchedeDa = nullptr;
    FrecceSpin* UpDown1 = nullptr;
    QLineEdit* txtSchedeA = nullptr;
    FrecceSpin* UpDown2 = nullptr;
    QLabel* Label10 = nullptr;
    CasellaPulsante* Check1 = nullptr;  // "Schedina singola"
    QGroupBox* Frame1_0 = nullptr;      // "Anteprima scheda n°"
    QPushButton* Command1 = nullptr;    // "<<"
    QPushButton* Command2 = nullptr;    // ">>"
    QLabel* lblScheda = nullptr;
    QLabel* lblSchedeMax = nullptr;
    QPushButton* axButton1 = nullptr;  // "Avvia la stampa"
    QPushButton* axButton2 = nullptr;  // "Chiudi finestra"

    // Places the 275 preview marks from the four calibration boxes.
    void PosizionaQuadrettatura();
    // Shows the slip whose number lblScheda holds, and writes the title with the price
    // of its columns.
    void VisualizzaScheda();
    // Prints slips Da to A on the current printer, one job a slip.
    void StampaSuSchede();
    // The factory calibration into the four boxes (nothing stored).
    void PosizionamentoOriginale();
    // The four calibration values into table Stampante.
    void SalvaPosizionamento();

    void Command1_Click();
    void Command2_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void txtSchedeDa_LostFocus();
    void txtSchedeA_LostFocus();

    // The slip previewed: sets lblScheda's caption and, when it changed, shows the slip.
    void impostaScheda(const QString& testo);

    // A mark's place in millimetres from the window's top-left corner, as last placed.
    QPointF posizioneSegnoMm(int indice) const { return posizioni_[static_cast<size_t>(indice)]; }

    // The slip grid: the row (0..5) and cell (1..10) of number n (1..55).
    struct Casella {
        int riga = 0, cella = 0;
    };
    static Casella CasellaDi(int n);
    // Where the print run puts the top-left corner of number n of column c (1..5) of a
    // slip, in millimetres from the printable area's top-left corner, for the given
    // calibration (top and left margins, horizontal and vertical steps).
    static QPointF PosizioneStampaMm(int n, int c, double T, double L, double H, double V);
    // The header line the print run writes on slip s holding `colonne` columns, with
    // their price; nullopt when the price does not fit.
    static std::optional<QString> IntestazioneStampa(int64_t s, int64_t colonne);
    // The side of a mark, in millimetres (135 twips).
    static constexpr double LatoSegnoMm = 135.0 * 25.4 / 1440.0;

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void frecciaCalibrazione(QLineEdit* box, double passo);
    int pixelDaMm(double mm) const;

    std::array<QPointF, NumeroSegni> posizioni_{};
};

// Opens the slip window modally, from a fresh load (the menu item and the print
// choice window).
void MostraForm20();
