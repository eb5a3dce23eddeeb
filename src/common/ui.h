// Every message box, input box, file dialog and modal showing of a window goes
// through these functions, so that tests can answer them from a script instead of
// blocking on a modal window.
//
// In the program
// --------------
//   ui::msgBox("Bisogna inserire 5 numeri da 1 a 55.", ui::Pulsanti::Ok, ui::Icona::Critica, "Attenzione");
//   if (ui::msgBox("Vuoi salvare il sistema in memoria?", ui::Pulsanti::SiNo, ui::Icona::Domanda,
//                  "Attenzione") == ui::Risposta::Si) { ... }
//   std::optional<QString> n = ui::inputBox("Numero ultime colonne da esaminare? (1-300)", "Numero colonne");
//   std::optional<QString> f = ui::apriFile("Quorvantel files (*.qvt)");
//   std::optional<QString> g = ui::salvaFile("Matrice Quorvantel (*.qvm)", percorso, true, {}, "qvm");
//                                          // asks before replacing; "m12" typed gives "m12.qvm"
//   int esito = ui::mostraModale(Forms::get<Form25>());   // returns when the window is hidden or gone
//   { ui::Clessidra c; ...long work... }                   // hourglass for the whole application
//   ui::puntatoreClessidra(finestra); ... ui::puntatoreNormale(finestra);   // one window's pointer
//   ui::apriDocumento(cartellaApplicazione() + "/guida.pdf");   // the desktop's viewer opens it
//
// A window that hides itself inside its modal showing and shows itself again before
// returning to the loop (Form26 when its question is declined) stays modal:
// mostraModale returns only once it is hidden or gone for good.
//
// A window is shown once. Asked for while it is already in a modal showing (inside
// mostraModale, hidden for a moment by its own work or not, or a dialog in its own
// exec()) it is brought to the front and mostraModale returns 0 at once, showing
// nothing: the request ends there. An opener that prepares its window before showing
// it (unloads it for a fresh one, fills it in) asks portaDavanti first and stops when
// it answers true, so that the open window is left as the user has it:
//   if (ui::portaDavanti(Forms::instance<Form21>())) return 0;
//
// A message box without a title (empty `titolo`) carries "Quorvantel"; so does an
// input box. The buttons read "OK", "Annulla", "Sì", "No", "Riprova", "Interrompi",
// "Ignora". A file dialog without a title shows the platform's own title.
//
// In tests: the script (ui::Copione)
// ---------------------------------
// A test declares the answers, in the order in which the boxes will appear, on a
// ui::Copione that lives for the test's scope; every box shown meanwhile takes the
// next answer and is recorded (kind, text, title, icon, buttons...). Nothing blocks,
// and no box is built unless the answer asks to look at it (`guarda` below).
//
//   ui::Copione copione;
//   copione.rispondi(ui::Risposta::Si)          // next message box: press "Sì"
//          .scrivi("50")                         // next input box: type "50", press OK
//          .annullaInput()                       // next input box: press "Annulla"
//          .esc()                                // next message box: press Esc on it
//          .rispondi(ui::Risposta::Ok, [](QWidget& box) { aspetto = box.grab(); })  // look at it first
//          .scegliFile("/tmp/x/s.qvt")           // next open/save dialog: choose this path
//          .annullaFile()                        // next open/save dialog: cancel
//          .agisciFile([](QWidget& d) {          // next open/save dialog: the program's own,
//              QTest::keyClick(&d, Qt::Key_Escape);   // acted on as the user would
//          })
//          .modale([](QWidget& w) {              // next modal window: run this while it is open
//              QTest::mouseClick(w.findChild<QPushButton*>("axButton1"), Qt::LeftButton);
//          });
//   ... run the code under test ...
//   ASSERT_EQ(copione.mostrati().size(), 1u);
//   EXPECT_EQ(copione.mostrati()[0].testo, "Errore nell'inserimento dei numeri, verificare.");
//   EXPECT_EQ(copione.mostrati()[0].titolo, "Attenzione");
//   EXPECT_EQ(copione.mostrati()[0].icona, ui::Icona::Critica);
//   EXPECT_EQ(copione.rimanenti(), 0);
//
// Keys and clicks on a message box: esc() and agisci() show the next box as the
// program shows it, modally, and act on it inside its loop as the user would; the
// answer is then the box's own (the button Esc presses, or the set's cancel when Esc
// or the close button closes it without one), not one the script names.
//
// File dialogs: agisciFile shows the next open or save dialog as the program shows it
// (the real QFileDialog, modal) and runs the action inside its loop, as the user
// acting on it: it may read where the dialog starts (QFileDialog::directory()), type
// a name, press Enter or Esc. The answer is the dialog's own: the path chosen, or
// cancelled. A dialog the action leaves open is reported and cancelled.
//
// Modal windows: mostraModale(w) shows w modally as the program does (a dialog's
// exec(), else a local loop) and runs the scripted function inside that modal loop,
// as the user acting on the open window; when the function returns with the window
// still open, the window is closed with close(), as the user's close box would (hidden
// if it refuses). A message box shown by that function takes the next answer of the
// same script. A window that the function made hide itself and show itself again comes
// up again, modal, and takes the next answer, a modal one. mostraModale then returns
// what it returns in the program (the QDialog's result, else 0).
//
// Loud failures: a box for which the script holds no answer, or whose next answer
// is of another kind (a text for a message box...), or an answer with a button the
// box does not have, is reported through the failure handler (the test main turns
// it into a gtest failure naming the box) and answered as its cancel would answer
// it (message box: "Annulla", else "No", else its first button; input box and
// file dialog: cancelled; modal window: not shown, returns 0). Answers left unused when the
// Copione goes out of scope are reported the same way. Tests that expect no box at
// all need no script: in test mode (ui::test::attivaModalitaTest, done by the test
// main) any box without a script is such a failure.
//
// Documents: apriDocumento never starts a viewer in test mode. The request is recorded
// by the live Copione (kind Documento, `testo` the path) and takes no answer; with no
// Copione it is reported as a failure, like an unscripted box.
//
// Scripts nest: the innermost live Copione answers.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// Button sets of a message box. SiNoEscAnnulla shows "Sì" and "No" as SiNo does, for
// a question whose "No" throws the user's work away (the save question before the
// system in memory goes): Esc and the box's close button pick neither and answer
// Risposta::Annulla, and the caller stops its command with the work kept.
enum class Pulsanti { Ok, OkAnnulla, InterrompiRiprovaIgnora, SiNoAnnulla, SiNo, RiprovaAnnulla, SiNoEscAnnulla };
// Icon of a message box.
enum class Icona { Nessuna, Critica, Domanda, Esclamazione, Informazione };
// The button pressed.
enum class Risposta { Ok, Annulla, Interrompi, Riprova, Ignora, Si, No };

// Shows a message box and returns the button pressed. `predefinito` is the
// position (1, 2 or 3) of the button that Enter presses. Closing the box without
// a button (Esc, its close button) answers as its cancel would: "Annulla", else
// "No", else its first button; SiNoEscAnnulla answers "Annulla".
Risposta msgBox(const QString& testo, Pulsanti pulsanti = Pulsanti::Ok, Icona icona = Icona::Nessuna,
                const QString& titolo = QString(), int predefinito = 1);

// Shows an input box with a prompt, a title and a default text; returns the text
// typed, or nullopt when the user cancelled.
std::optional<QString> inputBox(const QString& prompt, const QString& titolo = QString(),
                                const QString& predefinito = QString());

// The open dialog: the chosen path, or nullopt when cancelled. `filtro` as Qt
// writes it ("Quorvantel files (*.qvt)"; several separated by ";;"), `nomeFile` the
// folder or file the dialog starts from, `titolo` empty for the platform's title.
// With `nomeInesistente` the dialog also accepts the name of a file that does not
// exist (the caller's reading then reports it).
std::optional<QString> apriFile(const QString& filtro, const QString& nomeFile = QString(),
                                const QString& titolo = QString(), bool nomeInesistente = false);
// The save dialog: the chosen path, or nullopt when cancelled. With
// `confermaSovrascrittura` it asks before an existing file is chosen. With
// `estensione` ("qvt", no dot) a file name typed without an extension gets it, and
// when that final name is an existing file the replace question is asked for it
// ("Il file prova.qvt esiste già.\nVuoi sostituirlo?", a message box of the script;
// "No" shows the dialog again). A name with an extension is kept as typed.
std::optional<QString> salvaFile(const QString& filtro, const QString& nomeFile = QString(),
                                 bool confermaSovrascrittura = false, const QString& titolo = QString(),
                                 const QString& estensione = QString());

// Shows the window modally and returns when it has been hidden, closed or
// destroyed (see above for a window that shows itself again). A QDialog runs its
// exec() and its result is returned; for another window the result is 0. A window
// already in a modal showing is only brought to the front, and the result is 0
// (QDialog::Rejected: nothing was chosen).
int mostraModale(QWidget& finestra);

// When the window is already in a modal showing (see above): brings it to the front
// and returns true. Otherwise, and for nullptr, false.
bool portaDavanti(QWidget* finestra);

// The hourglass pointer over the whole application for the life of the object.
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};
// One window's pointer: the hourglass, and back to the default.
void puntatoreClessidra(QWidget& finestra);
void puntatoreNormale(QWidget& finestra);

// Asks the desktop to open the file at `percorso` with the program it uses for that
// kind of file (the PDF viewer for the user guide). The desktop's answer is not
// examined.
void apriDocumento(const QString& percorso);

// What a box showed, as the script records it.
struct Mostrato {
    enum class Tipo { Messaggio, Input, ApriFile, SalvaFile, Modale, Documento };
    Tipo tipo = Tipo::Messaggio;
    QString testo;       // message text; input prompt; file dialog's start path; window objectName;
                         // the document's path
    QString titolo;      // the title shown ("Quorvantel" for a message or input box without one)
    Icona icona = Icona::Nessuna;          // message box
    Pulsanti pulsanti = Pulsanti::Ok;      // message box
    int predefinito = 1;                   // message box: default button position
    QString valorePredefinito;             // input box: default text
    QString filtro;                        // file dialog
    bool confermaSovrascrittura = false;   // save dialog
    bool nomeInesistente = false;          // open dialog: accepts a name of no existing file
    QPointer<QWidget> finestra;            // modal window
};

// The answer script of a test (see the header comment). Create it on the stack;
// it answers while it lives.
class Copione {
public:
    Copione();
    ~Copione();
    Copione(const Copione&) = delete;
    Copione& operator=(const Copione&) = delete;

    // Next message box: press r. With `guarda`, the box is first built as the program
    // builds it (same parent, text, icon, buttons), shown without blocking and handed
    // to `guarda`, to look at it (grab it, read its controls); its answer is still r.
    Copione& rispondi(Risposta r, std::function<void(QWidget&)> guarda = {});
    // Next input box: OK with this text; `guarda` as for rispondi.
    Copione& scrivi(const QString& testo, std::function<void(QWidget&)> guarda = {});
    Copione& annullaInput();                                      // next input box: Annulla
    // Next message box: shown modally as in the program, with `azione` run inside its
    // loop as the user acting on the open box (a key, a click, its close button); the
    // answer is the box's own. A box that `azione` leaves open is reported and closed,
    // answering as its cancel.
    Copione& agisci(std::function<void(QWidget&)> azione);
    // Next message box: agisci pressing Esc, the key going where the keyboard's goes
    // (the box's focused control, which hands it on to the box).
    Copione& esc();
    Copione& scegliFile(const QString& percorso);                 // next open/save dialog
    Copione& annullaFile();                                       // next open/save dialog: cancel
    // Next open/save dialog: the program's own, shown modally, with `azione` run inside
    // its loop as the user acting on it; the answer is the dialog's own.
    Copione& agisciFile(std::function<void(QWidget&)> azione);
    Copione& modale(std::function<void(QWidget&)> azione);        // next modal window

    // Everything shown while this script was the active one, in order.
    const std::vector<Mostrato>& mostrati() const { return mostrati_; }
    // Texts of the message boxes shown, in order (a shortcut for assertions).
    QStringList messaggi() const;
    // Answers not used yet.
    int rimanenti() const { return static_cast<int>(risposte_.size()); }

    // Used by the ui functions.
    struct Voce {
        Mostrato::Tipo tipo;  // Messaggio, Input, ApriFile (any file dialog) or Modale
        Risposta risposta = Risposta::Ok;
        std::optional<QString> testo;
        std::function<void(QWidget&)> azione;
        bool agisce = false;  // message box, file dialog: `azione` acts on the shown box, which answers
    };
    std::optional<Voce> prossima(const Mostrato& m);
    // Records what takes no answer (a document opened).
    void registra(const Mostrato& m) { mostrati_.push_back(m); }

private:
    std::deque<Voce> risposte_;
    std::vector<Mostrato> mostrati_;
    Copione* precedente_ = nullptr;
};

namespace test {
// Test mode: no box is ever shown on screen; a box without a scripted answer is
// reported to `segnala` (the test main makes it a gtest failure) and answered as
// its cancel. The test main calls this once, before the tests run.
void attivaModalitaTest(std::function<void(const QString&)> segnala);
bool modalitaTest();
}  // namespace test

}  // namespace ui
