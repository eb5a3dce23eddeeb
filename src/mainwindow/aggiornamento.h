// The check for a new program version, once per start (the main window's Timer1), and
// the update notes file update.txt that the main window's load writes.
//
// ControllaAggiornamenti, in order; any failure ends it silently:
//  1. the Ed25519 public key of the settings (Impostazione::ChiavePubblicaAggiornamenti,
//     base64 of 32 bytes): empty or unusable, the check ends before any request;
//  2. update.txt in the application folder: missing, the check ends; at most three
//     lines are read (a fourth ends the check); line 1 is the address of the program;
//  3. line 1 is downloaded to "Quorvantel.exe.upd" and line 1 + ".sig" to
//     "Quorvantel.exe.upd.sig" (ScaricaFile, redirects to https only: a failure, an
//     answer framed only by the close or one with no body keeps an earlier copy, which
//     still counts);
//  4. both are read into memory (copy at most 256 MiB, signature exactly 64 bytes)
//     and the signature is verified over the copy's bytes;
//  5. only then is the version read from those bytes (VersioneDaDati) and compared,
//     as text, with VersioneApplicazione(): equal, the check ends; any difference (an
//     older version too, or no version at all) counts as a new version;
//  6. the question "nuova versione disponibile di Quorvantel" / "Aggiornare adesso?"
//     (Yes/No, no icon); No ends the check and keeps the copy;
//  7. Yes: the verified bytes held in memory (never the file again) are written over
//     the running executable through QSaveFile, mode 0755. A failure shows "Si è
//     verificato l'errore seguente: " + the description and the program goes on.
//     Success: the exit road of the main window (Esci: save question, print pages,
//     clean-up, end through FineApplicazione), then the new executable is started
//     (no shell, no arguments).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "common/scaricamento.h"

// What the check works on; tests replace it.
struct AmbienteAggiornamento {
    // The executable that an accepted update replaces and then starts.
    std::function<QString()> eseguibile;
    // Starts the new executable; false when it could not be started.
    std::function<bool(const QString&)> avvia;
    // Limits, deadline and trusted certificates of the two downloads (by default,
    // redirects to https only).
    ParametriRichiesta rete;
};
// The environment in use (by default the running executable, QProcess::startDetached
// and the default request parameters).
AmbienteAggiornamento& ambienteAggiornamento();

// The names in the application folder.
inline const QString NomeNoteAggiornamento = QStringLiteral("update.txt");
inline const QString NomeCopiaAggiornamento = QStringLiteral("Quorvantel.exe.upd");
inline const QString NomeFirmaAggiornamento = QStringLiteral("Quorvantel.exe.upd.sig");
// Largest program copy the check reads.
inline constexpr qint64 MassimoCopiaAggiornamento = qint64{256} * 1024 * 1024;

// Rewrites update.txt in the application folder: "https://" + the host setting +
// "/Quorvantel.exe", then "Quorvantel.exe", each line ended by CR LF. An unusable host
// setting (missing, empty, not a host name) or an unwritable folder: nothing written,
// no message.
void ScriviNoteAggiornamento();

// The check (above). Returns nothing.
void ControllaAggiornamenti();

// True when `firma` (64 bytes) is a valid Ed25519 signature of `dati` under the raw
// 32-byte public key `chiave`.
bool FirmaValida(const QByteArray& dati, const QByteArray& firma, const QByteArray& chiave);

// The version record that a build of the program carries: MarcatoreVersione(), then
// "major.minor.revision" in decimal, then a NUL byte.
QByteArray MarcatoreVersione();
// The version text of the first valid record in `dati` ("" when there is none); the
// numbers come back without leading zeros.
QString VersioneDaDati(const QByteArray& dati);
// The same for a file ("" also when it cannot be read).
QString VersioneFile(const QString& percorso);
