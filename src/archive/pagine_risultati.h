// The yearly results pages of the public results site, fetched over HTTPS.
//
//   FontePagine f = fonteSitoRisultati();          // base address from the settings
//   RispostaPagina r = f(2024);                     // <base>/quorvan-tel/risultati/archivio-quorvantel-2024
//
// Only https addresses are fetched: any other scheme, for the base or for one of at
// most five redirects, is refused before connecting. Certificate errors are never
// ignored; a body above 8 MiB (announced or received), a body sent encoded
// (compressed) and a page that takes more than 30 s in all are failures.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include "archive/aggiornamento.h"

struct ParametriPagine {
    qint64 limiteByte = 8 * 1024 * 1024;
    int scadenzaMs = 30'000;
    int massimoRedirect = 5;
    // Certificates trusted besides the system's (tests trust their local server's).
    QList<QSslCertificate> certificatiFidati;
};

// The address of one year's page under `base`.
QUrl indirizzoPagina(const QString& base, int anno);

// The page source over `base` (empty: the setting sito_risultati, read at each call).
FontePagine fonteSitoRisultati(const QString& base = QString(), const ParametriPagine& parametri = {});
