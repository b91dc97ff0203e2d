-- The office database: every table and column the fee module reads or writes.
-- Run by the stand-in host's setup and by test fixtures on a new SQLite file.
--
-- Keys the database assigns on insert are INTEGER PRIMARY KEY AUTOINCREMENT, so an
-- id is never issued twice: stored calculations refer to them. Flags are NOT NULL
-- DEFAULT 0 because a NULL flag reads as true. Money and decimals are NUMERIC,
-- dates DATE or DATETIME holding ISO text. Names with "#" or umlauts are quoted.

-- Settings

CREATE TABLE QVInstallation (
  ID INTEGER PRIMARY KEY,
  Kapitel TEXT,
  iniVar TEXT,
  Wert TEXT
);

CREATE TABLE QVParameter (
  ID INTEGER PRIMARY KEY,
  Name TEXT,
  Wert TEXT
);

-- Orders: one row per section; the rows of an order share Nummer.

CREATE TABLE QVAuftrag (
  ID INTEGER PRIMARY KEY,
  Nummer TEXT,
  Objekt TEXT,
  Lage TEXT,
  "Gebäudewert" NUMERIC,
  Bodenwert NUMERIC,
  gesperrt_seit DATE,
  Abschnitt INTEGER,
  Abschnittname TEXT,
  Festpreis NUMERIC,
  "#Auftragsart" INTEGER,
  "#Firma" INTEGER,
  "#Auftrag#Hauptauftrag" INTEGER
);

CREATE TABLE QVAuftragsart (
  ID INTEGER PRIMARY KEY,
  "#Firma" INTEGER
);

CREATE TABLE QVFirma (
  ID INTEGER PRIMARY KEY,
  Kurzname TEXT
);

CREATE TABLE QVAuftragGemarkung (
  ID INTEGER PRIMARY KEY,
  "#Auftrag" INTEGER,
  "#Gemarkung" INTEGER
);

CREATE TABLE QVGemarkung (
  ID INTEGER PRIMARY KEY,
  entfernung INTEGER
);

CREATE TABLE QVVorgang (
  ID INTEGER PRIMARY KEY,
  "#Auftrag" INTEGER,
  "#Vorgangsart" INTEGER,
  Datum DATE,
  Ende DATE,
  Frist DATE,
  Korrespondenznr INTEGER,
  "#Adresse" INTEGER,
  "#Dokument" INTEGER,
  _Erzeugt DATETIME,
  Bemerkung TEXT
);

-- Addresses (the new layout; HasColumn('QVAdresse', 'Vorname') tells it from the old
-- one with Name1 to Name5).

CREATE TABLE QVAdresse (
  ID INTEGER PRIMARY KEY,
  Kurzname TEXT,
  Strasse TEXT,
  PLZ TEXT,
  Ort TEXT,
  Vorname TEXT,
  Nachname TEXT,
  Vorname2 TEXT,
  Nachname2 TEXT,
  Abteilung TEXT,
  Hausnr TEXT,
  Firma TEXT,
  Kreditrahmen NUMERIC
);

CREATE TABLE QVAuftragAdresse (
  ID INTEGER PRIMARY KEY,
  "#Auftrag" INTEGER,
  "#Adresse" INTEGER,
  "#Adresstyp" INTEGER
);

CREATE TABLE AdressListenVerweise (
  ID INTEGER PRIMARY KEY,
  AdressNummer INTEGER
);

-- Calculations and invoice texts, written by the module.

-- Version is the number of the save that wrote the row: a save checks the header row's
-- number against the one it loaded, so that it never overwrites another workstation's.
CREATE TABLE QVRechnungsansatz (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  typ INTEGER,
  Ansatznr INTEGER,
  lfdNummer INTEGER,
  "#Auftrag" INTEGER,
  Ansatzname TEXT,
  Daten TEXT,
  Version INTEGER NOT NULL DEFAULT 1
);

-- A block is stored once: two saves that both create a calculation cannot both land.
CREATE UNIQUE INDEX QVRechnungsansatz_Block ON QVRechnungsansatz ("#Auftrag", Ansatznr, typ, lfdNummer);

CREATE TABLE QVRechnungstext (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  "#Auftrag" INTEGER,
  Text TEXT
);

-- Time billing. Datum, "#Mitarbeiter", "#Tätigkeitsart", abgerechnet, aussen and
-- besonders are named without a table in a join of these three tables, so each
-- exists in one of them only.

CREATE TABLE QVTagezeile (
  ID INTEGER PRIMARY KEY,
  "#Auftrag" INTEGER,
  Datum DATE,
  abgerechnet INTEGER NOT NULL DEFAULT 0,
  "#Mitarbeiter" INTEGER,
  "Soll#Dauer" NUMERIC,
  "#Tätigkeitsart" INTEGER,
  "#Mitarbeitergruppe#abrechnen_als" INTEGER
);

CREATE TABLE QVMitarbeiter (
  ID INTEGER PRIMARY KEY,
  "#Mitarbeitergruppe" INTEGER
);

CREATE TABLE QVMitarbeitergruppe (
  ID INTEGER PRIMARY KEY,
  Kurzname TEXT,
  Name TEXT
);

CREATE TABLE "QVTätigkeitsart" (
  ID INTEGER PRIMARY KEY,
  Kurzname TEXT,
  Name TEXT,
  auftragsbezogen INTEGER NOT NULL DEFAULT 0,
  aussen INTEGER NOT NULL DEFAULT 0,
  SperreIgnorieren INTEGER NOT NULL DEFAULT 0,
  besonders INTEGER NOT NULL DEFAULT 0
);

-- Incidental costs

CREATE TABLE QVNebenkosten (
  ID INTEGER PRIMARY KEY,
  "#Auftrag" INTEGER,
  Datum DATE,
  abgerechnet INTEGER NOT NULL DEFAULT 0,
  "#Nebenkostenart" INTEGER,
  "#Abrechnungsart" INTEGER,
  Anzahl NUMERIC,
  Betrag NUMERIC,
  Text TEXT
);

CREATE TABLE QVNebenkostenart (
  ID INTEGER PRIMARY KEY,
  "#Abrechnungsart" INTEGER,
  "#Nebenkostengruppe" INTEGER,
  Name TEXT,
  Positionsnr_Rechnung TEXT
);

CREATE TABLE QVNebenkostengruppe (
  ID INTEGER PRIMARY KEY,
  Name TEXT,
  Positionsnr_Rechnung TEXT,
  "#Abrechnungsart" INTEGER
);

-- Free-text items carry kind 256; the items are read through an inner join with
-- their kind, so without this row they would vanish.
INSERT INTO QVNebenkostenart (ID, Name) VALUES (256, 'Freitext');

-- Invoices and bookkeeping

CREATE TABLE QVRechnung (
  ID INTEGER PRIMARY KEY,
  Nummer INTEGER,
  "#Vorgang" INTEGER,
  "#Auftrag" INTEGER,
  Rechnungsansatz INTEGER,
  "#Rechnung#angerechnet_in" INTEGER  -- NULL when not credited, never 0
);

CREATE TABLE QVBuchung (
  ID INTEGER PRIMARY KEY,
  "#Rechnung" INTEGER,
  "#Buchungsart" INTEGER,
  Betrag NUMERIC,
  buchen INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "QVErlösart" (
  ID INTEGER PRIMARY KEY,
  Kapitel TEXT,
  orbKonto TEXT,
  Buchungstyp TEXT
);

-- The documents the host has booked, by the id their booking file carries: a program
-- whose host ended while it waited asks here whether its document was booked. Archiv is
-- the name of the folder its archive was written to aside, the one the host files for it.
CREATE TABLE QVUebergabe (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Kennung TEXT NOT NULL UNIQUE,
  Archiv TEXT
);

-- Catalogues and purchased articles, written by the module. Only the article a
-- purchased article names is enforced: a used article cannot be deleted. A deleted
-- catalogue leaves its articles.

CREATE TABLE QVLeistungsverzeichnisse (
  lvID INTEGER PRIMARY KEY AUTOINCREMENT,
  lvName TEXT,
  bEuro INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE QVArtikel (
  artikelID INTEGER PRIMARY KEY AUTOINCREMENT,
  lvID INTEGER,
  Artikelnummer TEXT,
  Bezeichnung TEXT,
  Beschreibung TEXT,
  Einzelpreis NUMERIC,
  Einkaufspreis NUMERIC,
  Konto INTEGER
);

CREATE TABLE QVKaufArtikel (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ArtikelID INTEGER REFERENCES QVArtikel (artikelID),
  RechPosition TEXT,
  Anzahl NUMERIC,
  Rabatt NUMERIC,
  Gesamtpreis NUMERIC,
  Materialanteil NUMERIC,
  postenTyp INTEGER,
  RechnungsText TEXT,
  Auftrag INTEGER,
  RechnungsAnsatz INTEGER
);
