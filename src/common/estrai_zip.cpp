#include "common/estrai_zip.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/cartella_disco.h"
#include "common/controlli_cartella.h"
#include "common/giornale_aggiornamento.h"
#include "common/rimozione_sicura.h"
#include "common/scompatta_zip.h"
#include "common/ui.h"
#include "common/unione_cartelle.h"

using namespace aggiornamento_cartella;

std::function<void(const char*)> PassoEstrazioneZip;

namespace {

void passo(const char* nome)
{
    if (PassoEstrazioneZip) PassoEstrazioneZip(nome);
}

}  // namespace

AggiornamentoCartella::AggiornamentoCartella(const QString& cartella)
    : cartella_(QDir::cleanPath(QDir(cartella).absolutePath()))
{
    QDir().mkpath(QFileInfo(cartella_).path());
    blocco_ = std::make_unique<QLockFile>(blocco(cartella_));
    if (!prendiBlocco()) {
        blocco_.reset();
        return;
    }
    riprendi();
}

AggiornamentoCartella::~AggiornamentoCartella()
{
    annulla();
}

bool AggiornamentoCartella::rifiuta(const QString& perche)
{
    stato_ = Stato::Rifiutata;
    motivo_ = QStringLiteral("Impossibile aggiornare la cartella ") + cartella_ + QStringLiteral(": ") + perche;
    return false;
}

bool AggiornamentoCartella::prepara(const QString& archivioDefinitivo, const QString& archivio)
{
    if (stato_ != Stato::Pronta || giornale_) return false;
    const QByteArray n = nativo(cartella_);
    struct stat st {};
    if (::lstat(n.constData(), &st) != 0) {
        // A folder an interrupted update set aside, whose journal is gone, holds what the
        // missing folder held: a new one made in its place would leave it there unsaid (so
        // would an update over one that stands, below).
        const bool manca = errno == ENOENT;
        const QString d = manca ? testoMesseDaParte(doveConduce(cartella_)) : QString();
        if (!d.isEmpty())
            return rifiuta(QStringLiteral("non esiste.") + d + QStringLiteral(" Rimetterla al suo posto, poi riprovare."));
        if (!manca || !QDir().mkpath(cartella_) || ::lstat(n.constData(), &st) != 0)
            return rifiuta(QStringLiteral("non è possibile crearla."));
    }
    char reale[PATH_MAX];
    if (S_ISLNK(st.st_mode)) {
        if (!::realpath(n.constData(), reale)) {
            if (errno == ELOOP) return rifiuta(QStringLiteral("è un collegamento circolare."));
            return rifiuta(QStringLiteral("è un collegamento a una cartella che non esiste."));
        }
        if (::stat(n.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return rifiuta(QStringLiteral("non è una cartella."));
    } else if (!S_ISDIR(st.st_mode)) {
        return rifiuta(QStringLiteral("non è una cartella."));
    } else if (!::realpath(n.constData(), reale)) {
        return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    }
    GiornaleAggiornamento g;
    g.nome = QFileInfo(cartella_).fileName();
    g.cartella = QFile::decodeName(reale);
    const QString genitore = QFileInfo(g.cartella).path();
    // The journal's names are relative to the folder it sits in.
    const QString base = percorsoReale(QFileInfo(cartella_).path());
    if (base.isEmpty()) return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    const QString nome = QFileInfo(g.cartella).fileName();
    // One set aside beside the folder that stands: its journal is gone, and so its matrices
    // would be for good once an update has made the new set.
    if (const QString d = testoMesseDaParte(g.cartella); !d.isEmpty())
        return rifiuta(QStringLiteral("il suo aggiornamento è stato interrotto.") + d +
                       QStringLiteral(" Riportare da lì quello che serve, poi eliminarla e riprovare."));
    struct stat sg {}, sc {};
    if (nome.isEmpty() || ::stat(nativo(genitore).constData(), &sg) != 0 || ::lstat(reale, &sc) != 0)
        return rifiuta(QStringLiteral("non è possibile trovarne il percorso."));
    // The folder is renamed and replaced: a mount point cannot be, and the folder that
    // holds it must let this user create and remove entries (and rename the folder).
    if (radiceDiMontaggio(g.cartella, sg.st_dev)) return rifiuta(testoMontaggio(g.cartella));
    int errore = 0;
    if (!modificabile(genitore, errore)) return rifiuta(testoSolaLettura(genitore, errore));
    const uid_t utente = ::geteuid();
    if ((sg.st_mode & S_ISVTX) && utente != 0 && sc.st_uid != utente && sg.st_uid != utente)
        return rifiuta(QStringLiteral("la cartella ") + g.cartella + QStringLiteral(" appartiene a un altro utente."));
    // Every folder in it is emptied once the new one is in place.
    const QString o = ostacolo(g.cartella, sc.st_dev);
    if (!o.isEmpty()) return rifiuta(o);

    const QString percorsoGiornale = giornale(cartella_);
    if (esiste(percorsoGiornale)) return rifiuta(testoEstraneo(percorsoGiornale));
    g.nuova = nomeLibero(genitore, nome + QStringLiteral("-nuova"));
    g.vecchia = nomeLibero(genitore, nome + QStringLiteral("-vecchia"));
    if (archivio.isEmpty()) {
        if (archivioDefinitivo.isEmpty()) return rifiuta(QStringLiteral("manca il nome dell'archivio."));
        g.definitivo = QDir::cleanPath(QDir(archivioDefinitivo).absolutePath());
        const QString cartellaArchivio = QFileInfo(g.definitivo).path();
        if (percorsoReale(cartellaArchivio) != base)
            return rifiuta(QStringLiteral("l'archivio ") + g.definitivo + QStringLiteral(" non si trova nella cartella ") +
                           QFileInfo(cartella_).path() + QStringLiteral("."));
        if (!modificabile(cartellaArchivio, errore)) return rifiuta(testoSolaLettura(cartellaArchivio, errore));
        g.lavoro = nomeLibero(cartellaArchivio, QFileInfo(g.definitivo).fileName());
        g.archivio = g.lavoro + u'/' + QFileInfo(g.definitivo).fileName();
    } else {
        g.archivio = QDir::cleanPath(QDir(archivio).absolutePath());
    }
    if (!scriviGiornale(percorsoGiornale, g.testo(base), errore))
        return rifiuta(QStringLiteral("non è possibile scrivere il file ") + percorsoGiornale + perche(errore) +
                       QStringLiteral("."));
    giornale_ = std::make_unique<GiornaleAggiornamento>(g);
    if (!g.lavoro.isEmpty() && ::mkdir(nativo(g.lavoro).constData(), 0700) != 0) {
        errore = errno;
        annulla();
        return rifiuta(QStringLiteral("non è possibile creare la cartella ") + g.lavoro + perche(errore) +
                       QStringLiteral("."));
    }
    if (!g.lavoro.isEmpty()) sincronizzaCartella(QFileInfo(g.lavoro).path());
    scaricato_ = g.archivio;
    passo("giornale");
    return true;
}

bool AggiornamentoCartella::estrai(const LimitiZip& limiti)
{
    if (!giornale_) return false;
    const GiornaleAggiornamento g = *giornale_;
    const QString genitore = QFileInfo(g.cartella).path();
    passo("scaricato");
    Estratti estratti;
    QString montaggio;  // the refusal when the swap finds a mount point
    // The errno of a write (or of reading back what was written) that failed, 0 if none.
    int errore = 0;
    bool ok = fileRegolare(g.archivio);
    if (ok && ::mkdir(nativo(g.nuova).constData(), 0700) != 0) {
        errore = errno;
        ok = false;
    }
    // What was written is compared with the archive before it replaces anything.
    ok = ok && scompatta(g.archivio, g.nuova, limiti, estratti, errore) && contiene(g.nuova, estratti, errore);
    if (ok) passo("estratta");
    ok = ok && completa(g.cartella, g.nuova, errore);
    if (ok) passo("completa");
    // Each rename is flushed to disk before the next step. A flush that fails (an
    // input/output error: the disk may not hold the rename, and may take nothing more) before
    // the new folder's place is on disk fails the update, with the old folder put back; after
    // it, the update is done and the journal stays, for the next start to finish the work.
    bool tieniGiornale = false;
    if (ok) {
        if (!rinomina(g.cartella, g.vecchia)) {
            if (errno == EBUSY || errno == EXDEV) montaggio = testoMontaggio(g.cartella);
            ok = false;
        } else if (!sincronizzaCartella(genitore)) {
            errore = errno;
            // The old folder back; should even that fail, the journal puts it back.
            rinomina(g.vecchia, g.cartella);
            sincronizzaCartella(genitore);
            ok = false;
        } else {
            passo("vecchia-da-parte");
            if (!rinomina(g.nuova, g.cartella)) {
                // The old folder back; should even that fail, the journal puts it back.
                rinomina(g.vecchia, g.cartella);
                ok = false;
            } else if (!sincronizzaCartella(genitore)) {
                errore = errno;
                // The new folder's place is not known to be on disk: the old folder back where
                // the disk still takes it, else the journal stays and the next start puts back
                // whichever folder the disk holds.
                tieniGiornale = !rinomina(g.cartella, g.nuova) || !rinomina(g.vecchia, g.cartella) ||
                                !sincronizzaCartella(genitore);
                ok = false;
            } else {
                passo("nuova-al-suo-posto");
            }
        }
    }
    if (ok) {
        // The rest is tidying: should a flush fail, the journal finishes it at the next start.
        tieniGiornale = !archivioAlSuoPosto(g);
        passo("archivio-al-suo-posto");
        if (!tieniGiornale) {
            if (aggiungiArrivate(g.vecchia, g.cartella, &estratti)) rimuoviCartella(g.vecchia);
            passo("vecchia-rimossa");
        }
    }
    // What is left of the update goes (should something stay, the journal stays with it
    // and the next update finishes the work).
    if (tieniGiornale) giornale_.reset();
    else annulla();
    if (!ok) {
        if (montaggio.isEmpty()) {
            // A write that failed says why, as the file's other messages do: "(Spazio su
            // disco esaurito)".
            ui::msgBox(QStringLiteral("Impossibile effettuare unzip!") + perche(errore), ui::Pulsanti::Ok,
                       ui::Icona::Critica, QStringLiteral("Quorvantel"));
        } else {
            rifiuta(montaggio);
            ui::msgBox(motivo_, ui::Pulsanti::Ok, ui::Icona::Critica);
        }
    }
    return ok;
}

void AggiornamentoCartella::annulla()
{
    if (!giornale_) return;
    concludi(*giornale_, giornale(cartella_));
    giornale_.reset();
}

QString AggiornamentoCartella::recuperoRifiutato() const
{
    // A journal still there is an interrupted update that could not be finished or undone.
    return stato_ == Stato::Rifiutata && esiste(giornale(cartella_)) ? motivo_ : QString();
}

QString RiprendiEstrazioneZip(const QString& cartella)
{
    return AggiornamentoCartella(cartella).recuperoRifiutato();
}

bool EstraiZip(const QString& archivio, const QString& cartella)
{
    return EstraiZip(archivio, cartella, LimitiZip{});
}

bool EstraiZip(const QString& archivio, const QString& cartella, const LimitiZip& limiti)
{
    AggiornamentoCartella a(cartella);
    if (!a.prepara(QString(), archivio)) {
        ui::msgBox(a.motivo(), ui::Pulsanti::Ok, ui::Icona::Critica);
        return false;
    }
    if (!QFileInfo::exists(archivio)) {
        a.annulla();
        return false;
    }
    return a.estrai(limiti);
}
