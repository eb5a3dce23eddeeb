#include "common/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <vector>

#include "common/cartella.h"

namespace ui {

namespace {

Copione* copioneAttivo = nullptr;
bool inModalitaTest = false;
std::function<void(const QString&)> gestoreErrori;

void segnala(const QString& testo)
{
    if (gestoreErrori)
        gestoreErrori(testo);
    else
        qWarning().noquote() << testo;
}

// The buttons of a set, in the order they are shown.
std::vector<Risposta> pulsantiDi(Pulsanti p)
{
    switch (p) {
    case Pulsanti::Ok: return {Risposta::Ok};
    case Pulsanti::OkAnnulla: return {Risposta::Ok, Risposta::Annulla};
    case Pulsanti::InterrompiRiprovaIgnora: return {Risposta::Interrompi, Risposta::Riprova, Risposta::Ignora};
    case Pulsanti::SiNoAnnulla: return {Risposta::Si, Risposta::No, Risposta::Annulla};
    case Pulsanti::SiNo: return {Risposta::Si, Risposta::No};
    case Pulsanti::RiprovaAnnulla: return {Risposta::Riprova, Risposta::Annulla};
    case Pulsanti::SiNoEscAnnulla: return {Risposta::Si, Risposta::No};
    }
    return {Risposta::Ok};
}

// The answer of a box closed without a button: "Annulla", else "No", else the first
// button; for a question whose "No" loses work, neither: "Annulla".
Risposta rispostaDiChiusura(Pulsanti p)
{
    if (p == Pulsanti::SiNoEscAnnulla) return Risposta::Annulla;
    const auto b = pulsantiDi(p);
    for (Risposta r : {Risposta::Annulla, Risposta::No})
        if (std::find(b.begin(), b.end(), r) != b.end()) return r;
    return b.front();
}

QString testoPulsante(Risposta r)
{
    switch (r) {
    case Risposta::Ok: return QStringLiteral("OK");
    case Risposta::Annulla: return QStringLiteral("Annulla");
    case Risposta::Interrompi: return QStringLiteral("Interrompi");
    case Risposta::Riprova: return QStringLiteral("Riprova");
    case Risposta::Ignora: return QStringLiteral("Ignora");
    case Risposta::Si: return QStringLiteral("Sì");
    case Risposta::No: return QStringLiteral("No");
    }
    return {};
}

QString nomeTipo(Mostrato::Tipo t)
{
    switch (t) {
    case Mostrato::Tipo::Messaggio: return QStringLiteral("message box");
    case Mostrato::Tipo::Input: return QStringLiteral("input box");
    case Mostrato::Tipo::ApriFile: return QStringLiteral("open dialog");
    case Mostrato::Tipo::SalvaFile: return QStringLiteral("save dialog");
    case Mostrato::Tipo::Modale: return QStringLiteral("modal window");
    case Mostrato::Tipo::Documento: return QStringLiteral("document");
    }
    return {};
}

QString descrivi(const Mostrato& m)
{
    return QStringLiteral("%1 \"%2\" (title \"%3\")").arg(nomeTipo(m.tipo), m.testo, m.titolo);
}

// The scripted answer for what is being shown, or nullopt when the box is not
// scripted (then it has been reported). Only called in script or test mode.
std::optional<Copione::Voce> rispostaScritta(const Mostrato& m)
{
    if (!copioneAttivo) {
        segnala(QStringLiteral("Unscripted %1: no ui::Copione answers it").arg(descrivi(m)));
        return std::nullopt;
    }
    return copioneAttivo->prossima(m);
}

bool scriptAttivo() { return copioneAttivo || inModalitaTest; }

QWidget* genitore() { return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                : QApplication::activeWindow(); }

// The message box of the program. On a set without a button for Esc (SiNoEscAnnulla)
// QMessageBox would ignore Esc and its close button; there both close the box without
// a button, so that the set's cancel answers.
class ScatolaMessaggio : public QMessageBox {
public:
    ScatolaMessaggio(QWidget* genitore, Pulsanti pulsanti)
        : QMessageBox(genitore), chiusaSenzaPulsante_(pulsanti == Pulsanti::SiNoEscAnnulla)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (chiusaSenzaPulsante_ && e->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (chiusaSenzaPulsante_)
            QDialog::closeEvent(e);   // rejects: no button clicked
        else
            QMessageBox::closeEvent(e);
    }

private:
    bool chiusaSenzaPulsante_;
};

// A message box's title, text, icon and buttons (in the order of the set, the default
// and the escape button); gives each button with its answer.
std::vector<std::pair<QAbstractButton*, Risposta>> preparaMessaggio(QMessageBox& box, const Mostrato& m,
                                                                    const std::vector<Risposta>& bottoni)
{
    box.setWindowTitle(m.titolo);
    box.setText(m.testo);
    switch (m.icona) {
    case Icona::Nessuna: box.setIcon(QMessageBox::NoIcon); break;
    case Icona::Critica: box.setIcon(QMessageBox::Critical); break;
    case Icona::Domanda: box.setIcon(QMessageBox::Question); break;
    case Icona::Esclamazione: box.setIcon(QMessageBox::Warning); break;
    case Icona::Informazione: box.setIcon(QMessageBox::Information); break;
    }
    std::vector<std::pair<QAbstractButton*, Risposta>> mappa;
    for (Risposta r : bottoni) {
        // ActionRole for all, so the buttons keep the order of the set.
        QPushButton* b = box.addButton(testoPulsante(r), QMessageBox::ActionRole);
        mappa.emplace_back(b, r);
    }
    box.setDefaultButton(static_cast<QPushButton*>(mappa[static_cast<size_t>(m.predefinito - 1)].first));
    const Risposta chiusura = rispostaDiChiusura(m.pulsanti);
    for (auto& [b, r] : mappa)
        if (r == chiusura) box.setEscapeButton(b);
    return mappa;
}

// What a box that has been shown answers: its clicked button, else (closed without
// one) the set's cancel.
Risposta rispostaData(const QMessageBox& box, const std::vector<std::pair<QAbstractButton*, Risposta>>& mappa,
                      Pulsanti pulsanti)
{
    for (auto& [b, r] : mappa)
        if (box.clickedButton() == b) return r;
    return rispostaDiChiusura(pulsanti);
}

// In a script: the script's action run inside the modal loop that `mostra` enters, on the
// window `trova` gives once the loop runs, as the user acting on it. A window the action
// leaves open is reported and cancelled; the action's own failure comes out after the loop.
void agitoNelCiclo(const Mostrato& m, const std::function<void(QWidget&)>& azione,
                   const std::function<QWidget*()>& trova, const std::function<void()>& mostra)
{
    QObject contesto;
    std::exception_ptr errore;
    QMetaObject::invokeMethod(
        &contesto,
        [&] {
            QCoreApplication::processEvents();
            QPointer<QWidget> finestra = trova();
            if (!finestra) {
                segnala(QStringLiteral("No %1 on screen for the scripted action").arg(descrivi(m)));
                return;
            }
            try {
                if (azione) azione(*finestra);
            } catch (...) {
                errore = std::current_exception();
            }
            if (finestra && finestra->isVisible()) {
                if (!errore) segnala(QStringLiteral("The scripted action left %1 open").arg(descrivi(m)));
                if (auto* d = qobject_cast<QDialog*>(finestra.data()))
                    d->done(QDialog::Rejected);
                else
                    finestra->close();
            }
        },
        Qt::QueuedConnection);
    mostra();
    if (errore) std::rethrow_exception(errore);
}

// In a script: the box of the program shown modally, with the script's action run
// inside its loop; the answer is the box's own (see agitoNelCiclo).
Risposta scatolaAgita(const Mostrato& m, const std::vector<Risposta>& bottoni,
                      const std::function<void(QWidget&)>& azione)
{
    ScatolaMessaggio box(genitore(), m.pulsanti);
    const auto mappa = preparaMessaggio(box, m, bottoni);
    agitoNelCiclo(m, azione, [&box]() -> QWidget* { return &box; }, [&box] { box.exec(); });
    return rispostaData(box, mappa, m.pulsanti);
}

// Esc pressed on a shown box: the key goes to the control that has the focus, as the
// keyboard's does, and on from there to the box.
void premiEsc(QWidget& box)
{
    QPointer<QWidget> bersaglio = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bersaglio, &premuto);
    if (!bersaglio) return;
    QKeyEvent rilasciato(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bersaglio, &rilasciato);
}

void preparaInput(QInputDialog& dlg, const Mostrato& m)
{
    dlg.setWindowTitle(m.titolo);
    dlg.setLabelText(m.testo);
    dlg.setTextValue(m.valorePredefinito);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Annulla"));
}

// In a script: a box built as in the program, shown (not modal, so nothing blocks)
// while the script's function looks at it, then hidden.
void guardaEChiudi(QDialog& box, const std::function<void(QWidget&)>& guarda)
{
    box.show();
    QCoreApplication::processEvents();
    guarda(box);
    box.hide();
}

}  // namespace

// --- message box -------------------------------------------------------------------

Risposta msgBox(const QString& testo, Pulsanti pulsanti, Icona icona, const QString& titolo, int predefinito)
{
    const auto bottoni = pulsantiDi(pulsanti);
    predefinito = std::clamp(predefinito, 1, static_cast<int>(bottoni.size()));
    Mostrato m;
    m.tipo = Mostrato::Tipo::Messaggio;
    m.testo = testo;
    m.titolo = titolo.isEmpty() ? TitoloApplicazione : titolo;
    m.icona = icona;
    m.pulsanti = pulsanti;
    m.predefinito = predefinito;

    if (scriptAttivo()) {
        const auto v = rispostaScritta(m);
        if (!v) return rispostaDiChiusura(pulsanti);
        if (v->agisce) return scatolaAgita(m, bottoni, v->azione);
        if (std::find(bottoni.begin(), bottoni.end(), v->risposta) == bottoni.end()) {
            segnala(QStringLiteral("Scripted answer \"%1\" is not a button of %2")
                        .arg(testoPulsante(v->risposta), descrivi(m)));
            return rispostaDiChiusura(pulsanti);
        }
        if (v->azione) {
            // The box as the program builds it, shown, for the script to look at.
            ScatolaMessaggio box(genitore(), pulsanti);
            preparaMessaggio(box, m, bottoni);
            guardaEChiudi(box, v->azione);
        }
        return v->risposta;
    }

    ScatolaMessaggio box(genitore(), pulsanti);
    const auto mappa = preparaMessaggio(box, m, bottoni);
    box.exec();
    return rispostaData(box, mappa, pulsanti);
}

// --- input box ---------------------------------------------------------------------

std::optional<QString> inputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    Mostrato m;
    m.tipo = Mostrato::Tipo::Input;
    m.testo = prompt;
    m.titolo = titolo.isEmpty() ? TitoloApplicazione : titolo;
    m.valorePredefinito = predefinito;
    if (scriptAttivo()) {
        const auto v = rispostaScritta(m);
        if (!v) return std::nullopt;
        if (v->azione) {
            QInputDialog dlg(genitore());
            preparaInput(dlg, m);
            guardaEChiudi(dlg, v->azione);
        }
        return v->testo;
    }
    QInputDialog dlg(genitore());
    preparaInput(dlg, m);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

// --- file dialogs ------------------------------------------------------------------

namespace {

struct OpzioniFile {
    QString filtro, nomeFile, titolo;
    bool confermaSovrascrittura;
    bool nomeInesistente = false;
    QString estensione;
};

// The program's dialog, starting from `nomeFile`: the path chosen, as typed.
std::optional<QString> dialogoDelProgramma(const OpzioniFile& o, const QString& nomeFile, bool salva)
{
    QString scelto;
    if (salva) {
        QFileDialog::Options opzioni;
        if (!o.confermaSovrascrittura) opzioni |= QFileDialog::DontConfirmOverwrite;
        scelto = QFileDialog::getSaveFileName(genitore(), o.titolo, nomeFile, o.filtro, nullptr, opzioni);
    } else if (o.nomeInesistente) {
        QFileDialog d(genitore(), o.titolo, nomeFile, o.filtro);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::AnyFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) scelto = d.selectedFiles().constFirst();
    } else {
        scelto = QFileDialog::getOpenFileName(genitore(), o.titolo, nomeFile, o.filtro);
    }
    if (scelto.isEmpty()) return std::nullopt;
    return scelto;
}

// In a script: the program's dialog shown as in the program, with the script's action
// run inside its loop (reading where it starts, typing a name, Enter or Esc); the answer
// is the dialog's own (see agitoNelCiclo).
std::optional<QString> dialogoAgito(const Mostrato& m, const std::function<void(QWidget&)>& azione,
                                    const std::function<std::optional<QString>()>& mostra)
{
    std::optional<QString> scelto;
    agitoNelCiclo(m, azione, [] { return QApplication::activeModalWidget(); }, [&] { scelto = mostra(); });
    return scelto;
}

// One showing of the dialog, starting from `nomeFile`: the path chosen, as typed.
std::optional<QString> mostraDialogoFile(const OpzioniFile& o, const QString& nomeFile, bool salva)
{
    Mostrato m;
    m.tipo = salva ? Mostrato::Tipo::SalvaFile : Mostrato::Tipo::ApriFile;
    m.testo = nomeFile;
    m.titolo = o.titolo;
    m.filtro = o.filtro;
    m.confermaSovrascrittura = o.confermaSovrascrittura;
    m.nomeInesistente = o.nomeInesistente;
    if (scriptAttivo()) {
        const auto v = rispostaScritta(m);
        if (!v) return std::nullopt;
        if (!v->agisce) return v->testo;
        return dialogoAgito(m, v->azione, [&] { return dialogoDelProgramma(o, nomeFile, salva); });
    }
    return dialogoDelProgramma(o, nomeFile, salva);
}

// The path with the extension added when its file name has none ("prova" and "prova."
// give "prova.qvt"; "prova.txt" stays as it is).
QString conEstensione(const QString& percorso, const QString& estensione)
{
    if (estensione.isEmpty()) return percorso;
    const QFileInfo f(percorso);
    if (f.fileName().isEmpty() || !f.suffix().isEmpty()) return percorso;
    return percorso.endsWith(u'.') ? percorso + estensione : percorso + u'.' + estensione;
}

std::optional<QString> dialogoFile(const OpzioniFile& o, bool salva)
{
    QString inizio = o.nomeFile;
    while (true) {
        const std::optional<QString> scelto = mostraDialogoFile(o, inizio, salva);
        if (!scelto || !salva) return scelto;
        const QString finale = conEstensione(*scelto, o.estensione);
        // The dialog asked before replacing the name typed; the file written is the
        // one with the extension, so the question is asked again for that one. "No"
        // shows the dialog again, as the dialog's own question does.
        if (finale == *scelto || !o.confermaSovrascrittura || !QFileInfo::exists(finale)) return finale;
        if (msgBox(QStringLiteral("Il file ") + QFileInfo(finale).fileName() +
                       QStringLiteral(" esiste già.\nVuoi sostituirlo?"),
                   Pulsanti::SiNo, Icona::Esclamazione, QStringLiteral("Attenzione"), 2) == Risposta::Si)
            return finale;
        inizio = finale;
    }
}

}  // namespace

std::optional<QString> apriFile(const QString& filtro, const QString& nomeFile, const QString& titolo,
                                bool nomeInesistente)
{
    return dialogoFile({filtro, nomeFile, titolo, false, nomeInesistente, QString()}, false);
}

std::optional<QString> salvaFile(const QString& filtro, const QString& nomeFile, bool confermaSovrascrittura,
                                 const QString& titolo, const QString& estensione)
{
    return dialogoFile({filtro, nomeFile, titolo, confermaSovrascrittura, false, estensione}, true);
}

// --- modal windows -----------------------------------------------------------------

namespace {

// Watches a window shown modally: notes that it was hidden and ends the local loop
// that shows a window which is not a dialog (a dialog's exec() ends by itself).
class Osservatore : public QObject {
public:
    explicit Osservatore(QWidget* w, QEventLoop* loop = nullptr) : QObject(nullptr), loop_(loop)
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType() && !static_cast<QWidget*>(o)->isVisible()) {
            nascosta = true;
            if (loop_) loop_->quit();
        }
        return false;
    }
    bool nascosta = false;

private:
    QEventLoop* loop_;
};

// One modal showing: a dialog's exec(), else the window shown application-modal in a
// local loop until it is hidden or gone. The dialog's result, else 0.
int giroModale(QWidget& finestra)
{
    if (auto* dialogo = qobject_cast<QDialog*>(&finestra)) return dialogo->exec();
    QPointer<QWidget> w(&finestra);
    finestra.setWindowModality(Qt::ApplicationModal);
    finestra.show();
    if (!w || !w->isVisible()) return 0;
    QEventLoop loop;
    Osservatore osservatore(w, &loop);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    return 0;
}

// One modal showing in a test: the same showing as in the program, with the script's
// action run inside its loop, as the user acting on the open window. A window the
// action leaves open is then closed, unless it hid itself meanwhile and came back: its
// loop is ending, and it comes round again for the next answer.
int giroScritto(QWidget& finestra, const std::function<void(QWidget&)>& azione)
{
    QPointer<QWidget> w(&finestra);
    QObject contesto;
    std::exception_ptr errore;
    QMetaObject::invokeMethod(
        &contesto,
        [&] {
            if (!w) return;
            Osservatore osservatore(w);
            QCoreApplication::processEvents();
            try {
                if (w && azione) azione(*w);
            } catch (...) {
                errore = std::current_exception();
            }
            if (osservatore.nascosta && !errore) return;
            // As the close box would; a window that refuses is hidden, so its loop ends.
            if (w && w->isVisible()) w->close();
            if (w && w->isVisible()) w->hide();
        },
        Qt::QueuedConnection);
    const int esito = giroModale(finestra);
    if (errore) std::rethrow_exception(errore);
    return esito;
}

// The windows inside mostraModale now, innermost last (a showing runs inside the loop
// of the one before it). A window destroyed meanwhile leaves a null entry.
std::vector<QPointer<QWidget>> inMostra;

// A dialog in a modal showing of its own: its exec(), or shown modal.
bool dialogoModaleAperto(const QWidget& finestra)
{
    const auto* dialogo = qobject_cast<const QDialog*>(&finestra);
    return dialogo && dialogo->isVisible() && dialogo->isModal();
}

Mostrato mostratoModale(QWidget& finestra)
{
    Mostrato m;
    m.tipo = Mostrato::Tipo::Modale;
    m.testo = finestra.objectName();
    m.titolo = finestra.windowTitle();
    m.finestra = &finestra;
    return m;
}

}  // namespace

bool portaDavanti(QWidget* finestra)
{
    if (!finestra) return false;
    const bool inUnaMostra =
        std::any_of(inMostra.begin(), inMostra.end(), [finestra](const QPointer<QWidget>& p) { return p == finestra; });
    if (!inUnaMostra && !dialogoModaleAperto(*finestra)) return false;
    // Hidden for a moment by its own work (a question after hiding), it comes back by
    // itself: only a window on screen is raised.
    if (finestra->isVisible()) {
        finestra->raise();
        finestra->activateWindow();
    }
    return true;
}

int mostraModale(QWidget& finestra)
{
    // Already on screen in a modal showing: a dialog's exec() entered again would
    // return at once, and the loop below would come round for ever.
    if (portaDavanti(&finestra)) return 0;
    QPointer<QWidget> w(&finestra);
    inMostra.push_back(w);
    const auto fuori = qScopeGuard([] { inMostra.pop_back(); });
    const bool scritto = scriptAttivo();
    int esito = 0;
    // A window that hides itself inside its modal showing and shows itself again
    // before the showing returns (a question declined after hiding) is still open, and
    // Qt still holds it as the modal window while exec() has made it modeless again:
    // closing it later would leave every other window deaf to the mouse. So it is
    // shown modally again, until it is hidden or gone; only a window that was hidden
    // meanwhile comes round again. One still on screen that never was (a showing that
    // returned at once) is in a showing of its own, and this one ends.
    do {
        Osservatore osservatore(w);
        if (scritto) {
            const auto v = rispostaScritta(mostratoModale(*w));
            if (!v) {
                // Not shown; one already open (back again) is closed inside its modal loop.
                if (w->isVisible()) giroScritto(*w, nullptr);
                break;
            }
            esito = giroScritto(*w, v->azione);
        } else {
            esito = giroModale(*w);
        }
        if (w && w->isVisible() && !osservatore.nascosta) break;
    } while (w && w->isVisible());
    if (scritto) QCoreApplication::processEvents();
    return esito;
}

// --- pointer -----------------------------------------------------------------------

Clessidra::Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Clessidra::~Clessidra() { QApplication::restoreOverrideCursor(); }

void puntatoreClessidra(QWidget& finestra) { finestra.setCursor(Qt::WaitCursor); }
void puntatoreNormale(QWidget& finestra) { finestra.unsetCursor(); }

// --- documents ---------------------------------------------------------------------

void apriDocumento(const QString& percorso)
{
    if (scriptAttivo()) {
        Mostrato m;
        m.tipo = Mostrato::Tipo::Documento;
        m.testo = percorso;
        if (copioneAttivo)
            copioneAttivo->registra(m);
        else
            segnala(QStringLiteral("Unscripted %1: no ui::Copione records it").arg(descrivi(m)));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
}

// --- script ------------------------------------------------------------------------

Copione::Copione() : precedente_(copioneAttivo) { copioneAttivo = this; }

Copione::~Copione()
{
    if (copioneAttivo == this) copioneAttivo = precedente_;
    if (!risposte_.empty())
        segnala(QStringLiteral("%1 scripted answer(s) never used; the next one was for a %2")
                    .arg(risposte_.size())
                    .arg(risposte_.front().tipo == Mostrato::Tipo::ApriFile ? QStringLiteral("file dialog")
                                                                             : nomeTipo(risposte_.front().tipo)));
}

Copione& Copione::rispondi(Risposta r, std::function<void(QWidget&)> guarda)
{
    risposte_.push_back({Mostrato::Tipo::Messaggio, r, std::nullopt, std::move(guarda)});
    return *this;
}
Copione& Copione::scrivi(const QString& testo, std::function<void(QWidget&)> guarda)
{
    risposte_.push_back({Mostrato::Tipo::Input, Risposta::Ok, testo, std::move(guarda)});
    return *this;
}
Copione& Copione::annullaInput()
{
    risposte_.push_back({Mostrato::Tipo::Input, Risposta::Annulla, std::nullopt, {}});
    return *this;
}
Copione& Copione::agisci(std::function<void(QWidget&)> azione)
{
    Voce v{Mostrato::Tipo::Messaggio, Risposta::Ok, std::nullopt, std::move(azione)};
    v.agisce = true;
    risposte_.push_back(std::move(v));
    return *this;
}
Copione& Copione::esc() { return agisci(premiEsc); }
Copione& Copione::scegliFile(const QString& percorso)
{
    risposte_.push_back({Mostrato::Tipo::ApriFile, Risposta::Ok, percorso, {}});
    return *this;
}
Copione& Copione::annullaFile()
{
    risposte_.push_back({Mostrato::Tipo::ApriFile, Risposta::Annulla, std::nullopt, {}});
    return *this;
}
Copione& Copione::agisciFile(std::function<void(QWidget&)> azione)
{
    Voce v{Mostrato::Tipo::ApriFile, Risposta::Ok, std::nullopt, std::move(azione)};
    v.agisce = true;
    risposte_.push_back(std::move(v));
    return *this;
}
Copione& Copione::modale(std::function<void(QWidget&)> azione)
{
    risposte_.push_back({Mostrato::Tipo::Modale, Risposta::Ok, std::nullopt, std::move(azione)});
    return *this;
}

QStringList Copione::messaggi() const
{
    QStringList l;
    for (const auto& m : mostrati_)
        if (m.tipo == Mostrato::Tipo::Messaggio) l << m.testo;
    return l;
}

std::optional<Copione::Voce> Copione::prossima(const Mostrato& m)
{
    mostrati_.push_back(m);
    if (risposte_.empty()) {
        segnala(QStringLiteral("Unscripted %1: the script has no answer left").arg(descrivi(m)));
        return std::nullopt;
    }
    const Mostrato::Tipo atteso = m.tipo == Mostrato::Tipo::SalvaFile ? Mostrato::Tipo::ApriFile : m.tipo;
    if (risposte_.front().tipo != atteso) {
        segnala(QStringLiteral("Script out of step: %1 shown, the next answer is for a %2")
                    .arg(descrivi(m), risposte_.front().tipo == Mostrato::Tipo::ApriFile
                                          ? QStringLiteral("file dialog")
                                          : nomeTipo(risposte_.front().tipo)));
        return std::nullopt;
    }
    Voce v = std::move(risposte_.front());
    risposte_.pop_front();
    return v;
}

namespace test {
void attivaModalitaTest(std::function<void(const QString&)> segnala)
{
    inModalitaTest = true;
    gestoreErrori = std::move(segnala);
}
bool modalitaTest() { return inModalitaTest; }
}  // namespace test

}  // namespace ui
