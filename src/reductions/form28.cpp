#include "reductions/form28.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <optional>

#include "common/archivio.h"
#include "common/cartella.h"
#include "common/descrizione_errore.h"
#include "common/estrai_zip.h"
#include "common/forms.h"
#include "common/principale.h"
#include "common/scaricamento.h"
#include "common/servizi.h"
#include "common/tastiera.h"
#include "common/ui.h"
#include "conditions/form3.h"
#include "core/formato.h"
#include "engine/sistema.h"
#include "reductions/esito_riduzione.h"
#include "reductions/matrice.h"
#include "reductions/pulsante_piatto.h"

QString CartellaMatrici()
{
    return fileApplicazione(QStringLiteral("matrici"));
}

QString ArchivioMatrici()
{
    return fileApplicazione(QStringLiteral("quorvantel_matrici.zip"));
}

QString RiprendiAggiornamentoMatrici()
{
    return RiprendiEstrazioneZip(CartellaMatrici());
}

QString CreaCartellaMatrici()
{
    const AggiornamentoCartella aggiornamento(CartellaMatrici());
    if (aggiornamento.stato() == AggiornamentoCartella::Stato::Pronta) QDir().mkpath(CartellaMatrici());
    return aggiornamento.recuperoRifiutato();
}

ParametriRichiesta& ParametriScaricamentoMatrici()
{
    static ParametriRichiesta p = [] {
        ParametriRichiesta q;
        q.redirectSoloHttps = true;
        return q;
    }();
    return p;
}

Form28::Form28()
    : DialogoScaricabile(principale().finestra(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("Sistema ridotto con matrice di riduzione"));
    setSizeGripEnabled(true);

    Label1 = new QLabel(QStringLiteral("Matrici di riduzione disponibili"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(48);
    axButton1 = PulsantePiatto(this, "axButton1", QStringLiteral("Applica Matrice"));
    axButton3 = PulsantePiatto(this, "axButton3", QStringLiteral("AGGIORNA MATRICI"));
    axButton2 = PulsantePiatto(this, "axButton2", QStringLiteral("Annulla"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Combo1);
    v->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(axButton1);
    pulsanti->addWidget(axButton3);
    pulsanti->addWidget(axButton2);
    v->addLayout(pulsanti);
    resize(sizeHint().expandedTo(QSize(520, 150)));
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    pulsantePredefinito(this, axButton1);
    connect(axButton1, &QPushButton::clicked, this, &Form28::ApplicaMatrice);
    connect(axButton3, &QPushButton::clicked, this, &Form28::AggiornaMatrici);
    connect(axButton2, &QPushButton::clicked, this, [] { Forms::unload<Form28>(); });

    // Window load: an update interrupted earlier is finished or undone first; one that cannot
    // be is said here (naming, where it set the previous matrices aside, that folder).
    const QString rifiuto = RiprendiAggiornamentoMatrici();
    if (!rifiuto.isEmpty()) ui::msgBox(rifiuto, ui::Pulsanti::Ok, ui::Icona::Critica);
    CaricaListaMatrici();
}

void Form28::CaricaListaMatrici()
{
    // 1.
    Combo1->clear();
    FileMatrici.clear();
    // 2. Regular files only (a FIFO or a device is never opened), by name; the extension
    // in any case ("OTTO.QVM" is a matrix too, as the file dialogs list it).
    const QDir cartella(CartellaMatrici());
    const QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : nomi) {
        if (!nome.endsWith(QStringLiteral(".qvm"), Qt::CaseInsensitive)) continue;
        QString errore;
        const std::optional<std::array<QString, 3>> righe = IntestazioneMatrice(cartella.filePath(nome), &errore);
        if (!righe) {
            ui::msgBox(QStringLiteral("Si è verificato l'errore seguente: ") + errore);
            break;
        }
        Combo1->addItem(QStringLiteral("Sistema ") + (*righe)[0] + QStringLiteral(" numeri, ") + (*righe)[1] +
                        QStringLiteral(" colonne, garanzia ") + (*righe)[2] + QStringLiteral(" punti"));
        FileMatrici << nome;
    }
    Combo1->setCurrentIndex(-1);
}

void Form28::ApplicaMatrice()
{
    Sistema& s = sistema;
    // 1.
    const int indice = Combo1->currentIndex();
    if (indice < 0 || indice >= FileMatrici.size()) {
        ui::msgBox(QStringLiteral("Devi selezionare una matrice dalla lista!"), ui::Pulsanti::Ok,
                   ui::Icona::Informazione);
        return;
    }
    // 3. The whole file is read and checked before anything changes.
    const QString percorso = QDir(CartellaMatrici()).filePath(FileMatrici[indice]);
    QString errore;
    const std::optional<Matrice> matrice = LeggiMatrice(percorso, &errore);
    if (!matrice) {
        MostraErroreIO(errore);
        return;
    }
    // 2.
    bool attive = false;
    for (int k = 1; k <= 14; ++k) attive = attive || s.CondizioneAttiva[static_cast<size_t>(k)];
    if (attive) {
        if (ui::msgBox(QStringLiteral("Ci sono delle condizioni attive, per applicare questo sistema verranno "
                                      "disattive.\rProseguire?"),
                       ui::Pulsanti::SiNo, ui::Icona::Domanda, QStringLiteral("Attenzione")) != ui::Risposta::Si)
            return;
        Forms::unload<Form3>();
        ImpostaCondizioniPronostico();
        s.CondizioneAttiva.fill(false);
        servizi::chiama(servizi::AggiornaMenuCondizioni);
    }
    // 4. The matrix is for a forecast of its own size, compared as the label shows it.
    if (matrice->riga1 != principale().testoNumeri()) {
        ui::msgBox(QStringLiteral("E' necessario impostare un pronostico di ") + QLatin1Char(' ') +
                       QString::number(matrice->numeri) + QStringLiteral(" numeri per utilizzare questo sistema!"),
                   ui::Pulsanti::Ok, ui::Icona::Critica);
        Forms::unload<Form28>();
        return;
    }
    // 5. From here the window is gone.
    Forms::unload<Form28>();
    s.SistemaSalvato = false;
    servizi::chiama(servizi::ScaricaForm9);
    s.PercentualiCalcolate = false;
    principale().cursoreAttesa(true);
    // 6.
    const Risultato r = CaricaMatrice(*matrice, s);
    if (!r.ok()) {
        if (r.esito == Esito::MemoriaEsaurita) MostraMemoriaEsaurita();
        else MostraErroreIO(QString::fromStdString(r.descrizione));
        principale().svuotaListaColonne();
        PercorsoInterruzione(s, false);
        return;
    }
    // 7.
    s.TipoRiduzione = " Sistema con riduzione a matrice con garanzia " + matrice->riga3.toStdString();
    // 8.
    principale().cursoreAttesa(false);
    principale().svuotaListaColonne();
    ScriviPannelloCondizionate(s);
    const int64_t ridotte = s.ColonneRidotte.colonne();
    principale().scriviPannello(3, QStringLiteral("Ridotte:  ") + QString::fromStdString(formatta(ridotte, "##,##0")));
    ScriviCostoSistema(s, CostoNullo::Importo);
    // 9.
    ui::msgBox(QStringLiteral("Sistema applicato correttamente!"), ui::Pulsanti::Ok, ui::Icona::Informazione);
}

void Form28::AggiornaMatrici()
{
    // 1.
    ui::puntatoreClessidra(*this);
    // 2.-3. One copy of the program at a time updates the folder: this one holds the lock
    // from here to the end, after finishing or undoing an update that was interrupted. The
    // set-up is checked and the update's journal written before anything changes. The
    // download never uses a cache; it goes to the update's working folder, and the archive
    // replaces the earlier one as the folder is swapped for its new content (see
    // AggiornamentoCartella): a failed download or unpacking leaves the earlier archive and
    // the matrix folder as they were, an interrupted one is finished or undone next time.
    AggiornamentoCartella aggiornamento(CartellaMatrici());
    if (aggiornamento.stato() == AggiornamentoCartella::Stato::Occupata) {
        ui::puntatoreNormale(*this);
        QString testo = QStringLiteral("Le matrici sono in corso di aggiornamento da parte di un'altra copia del "
                                       "programma: riprovare al termine.");
        if (!aggiornamento.notaBlocco().isEmpty()) testo += u' ' + aggiornamento.notaBlocco();
        ui::msgBox(testo, ui::Pulsanti::Ok, ui::Icona::Informazione);
        return;
    }
    if (!aggiornamento.prepara(ArchivioMatrici())) {
        ui::puntatoreNormale(*this);
        ui::msgBox(aggiornamento.motivo(), ui::Pulsanti::Ok, ui::Icona::Critica);
        return;
    }
    bool ok = false;
    // Why the archive could not be kept, when its file could not be written (a full disk).
    QString perche;
    try {
        RispostaRichiesta r;
        ok = ScaricaFile(leggiImpostazione(Impostazione::IndirizzoMatrici), aggiornamento.archivio(),
                         ParametriScaricamentoMatrici(), &r);
        if (r.esito == EsitoRichiesta::ErroreFile && r.codiceFile != 0)
            perche = QStringLiteral(" (") + descrizioneErrore(QFileDevice::WriteError, r.codiceFile) + u')';
    } catch (const std::exception&) {
        ok = false;
    }
    // 4.
    if (!ok) {
        aggiornamento.annulla();
        ui::puntatoreNormale(*this);
        ui::msgBox(QStringLiteral("Impossibile aggiornare le matrici") + perche + u'.', ui::Pulsanti::Ok,
                   ui::Icona::Critica);
        return;
    }
    const bool estratto = aggiornamento.estrai(LimitiZip{});
    CaricaListaMatrici();
    // 5.
    ui::puntatoreNormale(*this);
    if (estratto)
        ui::msgBox(QStringLiteral("Aggiornamento completato"), ui::Pulsanti::Ok, ui::Icona::Informazione);
}

int MostraForm28()
{
    return ui::mostraModale(Forms::get<Form28>());
}
