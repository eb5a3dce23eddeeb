-- The archive database archivio.db: every table the program reads and writes, the
-- one-record tables with their record, and the settings. The build creates the file
-- from this text when the application folder has none; the program never creates,
-- alters or drops a table at run time, and refuses a file whose user_version is not
-- the one set at the end of this text.
--
-- Types: every table is STRICT (SQLite 3.37 or later), so a text that is not a
-- number is refused by an INTEGER or REAL field.
--   currency        INTEGER, ten-thousandths of a euro (10000 = 1,00 euro)
--   date            TEXT "yyyy-mm-dd"; in colonne only real calendar days
--   16/32-bit int   INTEGER, with the ranges the data has
--   double          REAL
--   sized text      TEXT with a length check; a longer value is refused

-- The archive of draws, one row per draw. id 1 is the oldest; ids, not dates, give
-- the time order (two draws of one day share the date).
CREATE TABLE colonne (
    id          INTEGER PRIMARY KEY,
    -- date(x, '+0 days') is NULL for a text that is no day and normalises
    -- 2024-02-30 to 2024-03-01, so IS keeps only real days in ISO form.
    estrazione  TEXT NOT NULL CHECK (estrazione IS date(estrazione, '+0 days')),
    num1        INTEGER NOT NULL CHECK (num1 BETWEEN 1 AND 55),
    num2        INTEGER NOT NULL CHECK (num2 BETWEEN 1 AND 55),
    num3        INTEGER NOT NULL CHECK (num3 BETWEEN 1 AND 55),
    num4        INTEGER NOT NULL CHECK (num4 BETWEEN 1 AND 55),
    num5        INTEGER NOT NULL CHECK (num5 BETWEEN 1 AND 55),
    Pari        INTEGER CHECK (Pari BETWEEN 0 AND 5),
    DisPari     INTEGER CHECK (DisPari BETWEEN 0 AND 5),
    somma       INTEGER CHECK (somma BETWEEN 15 AND 265),
    CHECK (num1 < num2 AND num2 < num3 AND num3 < num4 AND num4 < num5)
) STRICT;

-- The archive update's duplicate test looks draws up by day.
CREATE INDEX colonne_estrazione ON colonne (estrazione);

-- Staging area of the archive update: the same fields, unchecked; the update
-- filters the rows before they reach colonne.
CREATE TABLE colonnetmp (
    id          INTEGER PRIMARY KEY,
    estrazione  TEXT,
    num1        INTEGER,
    num2        INTEGER,
    num3        INTEGER,
    num4        INTEGER,
    num5        INTEGER,
    Pari        INTEGER,
    DisPari     INTEGER,
    somma       INTEGER
) STRICT;

-- Per-number table of the statistical forecast, rewritten whole by every run.
CREATE TABLE Pronostico (
    Numeri                       INTEGER,
    posizioni_ritardo            INTEGER,
    frequenze_posizioni_ritardo  INTEGER,
    frequenze                    INTEGER
) STRICT;

-- One record: the running win totals (amounts in ten-thousandths of a euro).
CREATE TABLE Vincite (
    cinque      INTEGER NOT NULL,
    quattro     INTEGER NOT NULL,
    tre         INTEGER NOT NULL,
    due         INTEGER NOT NULL,
    sommavinta  INTEGER NOT NULL,
    sommaspesa  INTEGER NOT NULL
) STRICT;

-- One record: the price of one column (ten-thousandths of a euro).
CREATE TABLE costo (
    costocol    INTEGER NOT NULL
) STRICT;

-- One record: calibration of printing on betting slips, millimetres.
CREATE TABLE Stampante (
    marginesuperiore  REAL NOT NULL,
    marginesinistro   REAL NOT NULL,
    passoorizzontale  REAL NOT NULL,
    passoverticale    REAL NOT NULL
) STRICT;

-- The shares of the system in memory, one row per participant. NOCASE makes the
-- list by name ignore case.
CREATE TABLE quotesistema (
    quotesistema  TEXT,
    nominativo    TEXT COLLATE NOCASE CHECK (length(nominativo) <= 25),
    telefono      TEXT CHECK (length(telefono) <= 15),
    numeroquote   TEXT CHECK (length(numeroquote) <= 2),
    percentuale   TEXT
) STRICT;

-- One record: the credits text that the about box scrolls.
CREATE TABLE commenti (
    commento3   TEXT
) STRICT;

-- The program's settings, one row per key.
CREATE TABLE impostazioni (
    chiave  TEXT PRIMARY KEY,
    valore  TEXT NOT NULL
) STRICT;

-- Initial records.
INSERT INTO costo (costocol) VALUES (10000);
INSERT INTO Vincite (cinque, quattro, tre, due, sommavinta, sommaspesa) VALUES (0, 0, 0, 0, 0, 0);
INSERT INTO Stampante (marginesuperiore, marginesinistro, passoorizzontale, passoverticale)
    VALUES (30.62, 11.1, 5.94, 3.81);
INSERT INTO commenti (commento3) VALUES (
    'Grazie a tutti coloro che hanno provato il programma, segnalato errori e suggerito miglioramenti. Buon divertimento e buona fortuna!');

-- One row per number, all counters 0.
WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 55)
INSERT INTO Pronostico (Numeri, posizioni_ritardo, frequenze_posizioni_ritardo, frequenze)
    SELECT x, 0, 0, 0 FROM n;

-- Settings. The addresses below are placeholders under the reserved domain
-- ".example", which never resolves: an installation enters its own.
--   sito_risultati                 base address of the public results site; the yearly
--                                  page is it plus "/quorvan-tel/risultati/archivio-quorvantel-"
--                                  and the four-digit year
--   indirizzo_matrici              address of the zip archive of reduction matrices
--   host_aggiornamenti             host name of the server of program updates
--   chiave_pubblica_aggiornamenti  Ed25519 public key of the updates, base64 of the 32
--                                  raw bytes; empty means no download is trusted, so no
--                                  update is ever started
--   primo_anno_archivio            the year the archive update starts from when colonne
--                                  is empty
INSERT INTO impostazioni (chiave, valore) VALUES
    ('sito_risultati', 'https://risultati.quorvantel.example'),
    ('indirizzo_matrici', 'https://download.quorvantel.example/quorvantel_matrici.zip'),
    ('host_aggiornamenti', 'download.quorvantel.example'),
    ('chiave_pubblica_aggiornamenti', ''),
    ('primo_anno_archivio', '2020');

PRAGMA user_version = 1;
