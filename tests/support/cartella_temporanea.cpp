/*
 * Redirects the application folder through an environment variable before the archive is created
 * or opened, and undoes it all in reverse at destruction.
 */
#include "support/cartella_temporanea.h"

#include "common/archivio.h"
#include "common/forms.h"

CartellaTemporanea::CartellaTemporanea(Archivio archivio)
{
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    // qgetenv alone cannot tell an unset variable from an empty one.
    cera_ = qEnvironmentVariableIsSet("QUORVANTEL_HOME");
    precedente_ = qgetenv("QUORVANTEL_HOME");
    qputenv("QUORVANTEL_HOME", dir_.path().toLocal8Bit());
    if (archivio != Archivio::Nessuno) creaArchivio(this->archivio());
    if (archivio == Archivio::Aperto) {
        apriArchivio();
        // A throw-away archive needs no flush to disk after every write.
        esegui("PRAGMA synchronous = OFF");
    }
}

CartellaTemporanea::~CartellaTemporanea()
{
    Forms::unloadAll();
    // Closed here because dir_ removes the folder once this body ends.
    chiudiArchivio();
    if (cera_)
        qputenv("QUORVANTEL_HOME", precedente_);
    else
        qunsetenv("QUORVANTEL_HOME");
}

QString CartellaTemporanea::archivio() const { return file(NomeFileArchivio); }
