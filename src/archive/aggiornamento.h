// "Aggiorna archivio": brings the draws of colonne up to date, year by year from the
// year of the newest stored draw (or the setting primo_anno_archivio in an empty
// archive) to the current year, taken once; a stored draw dated after the current
// year starts the range at the current year, so it never empties it. The first year comes from the results
// file tmp.txt of the application folder when there is one (then deleted), every
// other year from its results page.
//
// All or nothing, in three stages:
//   1. read tmp.txt and fetch every page, with no transaction open;
//   2. read the pages, check every draw (five distinct numbers 1..55 on a real day
//      that is not after today) and show the per-year messages;
//   3. one transaction: empty colonnetmp, append the new draws (newest listed first,
//      so appended in reverse order; duplicates of a stored draw and draws holding 0
//      skipped) with their derived fields, fill any stored row still lacking them,
//      commit; then delete tmp.txt.
// Any failure leaves colonne, colonnetmp and tmp.txt as they were and shows
// "Aggiornamento NON effettuato!" (with a second line naming a refused draw).
//
//   AggiornaArchivio();                                  // the menu command
//   OpzioniAggiornamento o;  o.fonte = [](int anno) { ... };  o.oggi = QDate(2024, 12, 31);
//   AggiornaArchivio(o);                                 // tests: pages from memory
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The answer for one year's page: an HTTP status with its body, or a failure.
struct RispostaPagina {
    std::optional<QString> errore;  // a transfer failure: the update fails
    int stato = 0;
    QByteArray corpo;
};

// The source of the yearly pages.
using FontePagine = std::function<RispostaPagina(int anno)>;

struct OpzioniAggiornamento {
    // The pages; empty: the results site of the settings, over HTTPS.
    FontePagine fonte;
    // Today, taken once: its year ends the range and no draw may be dated after it.
    // Empty: the system date (QDate::currentDate()).
    std::optional<QDate> oggi;
    // Runs inside the transaction just before the commit (tests make it fail).
    std::function<void()> primaDelCommit;
};

enum class EsitoAggiornamento { Completato, NonNecessario, Fallito };

EsitoAggiornamento AggiornaArchivio(const OpzioniAggiornamento& opzioni = {});

// The messages of the update.
namespace aggiornamento {
inline const QString Completato = QStringLiteral("Aggiornamento completato con successo!");
inline const QString NonNecessario =
    QStringLiteral("L' archivio delle estrazioni non ha bisogno di essere aggiornato!");
inline const QString NonEffettuato = QStringLiteral("Aggiornamento NON effettuato!");
inline const QString NessunaEstrazione = QStringLiteral("Nessuna estrazione trovata nell'HTML");
// Largest results file accepted, in bytes and in lines.
inline constexpr qint64 MassimoByteFile = 4 * 1024 * 1024;
inline constexpr int MassimoRigheFile = 32767;
}  // namespace aggiornamento
