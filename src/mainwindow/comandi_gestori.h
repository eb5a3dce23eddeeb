// The handlers of the command table (comandi.h). Each takes its row of the table, whose
// argument carries the flag, guarantee or preset it works with.
#pragma once

#include <QString>

#include "mainwindow/comandi.h"

namespace gestori {

// Texts of the guards (critical icon, title "Attenzione").
inline const QString PronosticoSenzaPunto = QStringLiteral("Impostare un pronostico");
inline const QString PronosticoConPunto = QStringLiteral("Impostare un pronostico.");
inline const QString NessunaCondizionata = QStringLiteral("Nessuna colonna condizionata in memoria.");
inline const QString PrimaSviluppare = QStringLiteral("Bisogna prima sviluppare un sistema.");
inline const QString PrimaRidurre = QStringLiteral("Bisogna prima ridurre il sistema condizionato.");
inline const QString GaranziaMinima =
    QStringLiteral("Il sistema non ha colonne ridotte, pertanto la garanzia minima sarà di 1/5.");
// The user guide of the toolbar's "help", in the application folder, and the message
// when it is not there (followed by its path).
inline const QString NomeFileGuida = QStringLiteral("guida.pdf");
inline const QString GuidaMancante = QStringLiteral("La guida del programma non è stata trovata:\n");
inline const QString DomandaSviluppoRidotto =
    QStringLiteral("Ci sono delle condizioni attive, per effettuare lo sviluppo ridotto verranno disattive.\r"
                   "Proseguire?");

// Opens the row's target, without a guard.
void apri(const VoceComando& v);

// menu File
// Guard A without the full stop, then the row's target: "Stampa su &Tabulato", "Stampa
// su Sc&hedine" and STAMPA.
void StampaConPronostico_Click(const VoceComando& v);
void Esci_Click(const VoceComando& v);
// menu Calcola
void Sviluppo_Click(const VoceComando& v);
void Accorpa_Click(const VoceComando& v);
void Disaccorpa_Click(const VoceComando& v);
void PercentualiVincita_Click(const VoceComando& v);
void DividiQuote_Click(const VoceComando& v);
// menu Condizioni
void ApriCondizioni_Click(const VoceComando& v);
void MenuCondizione_Click(const VoceComando& v);  // argument: the flag 1..12, 14
void MnuPuntiSuSestine_Click(const VoceComando& v);
// menu Riduzione
void Preset_Click(const VoceComando& v);        // argument: the preset row 0..8
void Garantisci_Click(const VoceComando& v);    // argument: the guarantee 4, 3, 2
void RiduzioneOrtogonale_Click(const VoceComando& v);
void SviluppoRidotto_Click(const VoceComando& v);
// menu Visualizza
void Informazioni_Click(const VoceComando& v);
// menu Archivio
void StatisticheCondizioni_Click(const VoceComando& v);
// menu ?
void InformazioniProgramma_Click(const VoceComando& v);
// buttons
void RIDUZIONE_Click(const VoceComando& v);
// toolbar
void RiduciDiretto_Click(const VoceComando& v);  // argument: the guarantee 4, 3, 2
// The user guide guida.pdf of the application folder, opened by the desktop's viewer
// (ui::apriDocumento); a missing guide is reported instead.
void Help_Click(const VoceComando& v);

}  // namespace gestori
