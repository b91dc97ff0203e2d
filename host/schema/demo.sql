-- The demo office: run by "quovel setup --demo" after office.sql. The setup adds the
-- settings that depend on the data folder (DATENPFAD) with bound values.
--
-- Account plan of the demo (QVErlösart, section "global"); the demo template books on
-- these accounts only:
--    1 ERL   fees                          -1 UST   VAT at the full rate
--    2 ERL   articles and material          -8 UST   VAT at the reduced rate
--    3 ERL   incidental costs with VAT      -7 AUSF  disbursements free of VAT
--   -2 VNAN  deducted prepayments, net      -3 VUST  VAT of deducted prepayments
--
-- Office employee groups (short names for the "MG_" lines of the demo installation
-- file): DIPL (id 1), TECH, MESS, HELF.
--
-- The setup runs it in the schema's transaction, so a failure leaves no half office.

-- Settings

INSERT INTO QVParameter (ID, Name, Wert) VALUES
  (1, 'Datenversion', '143'),
  (2, 'Umsatzsteuer', '1900'),
  (3, 'UmsatzsteuerNiedrig', '700'),
  (4, 'UmsatzsteuerAlt', '1600'),
  (5, 'UmsatzsteuerAltNiedrig', '500');

INSERT INTO QVInstallation (Kapitel, iniVar, Wert) VALUES
  ('GLOBAL', 'RECHPATH', '$P/demo/rechnung'),
  ('GLOBAL', 'VORLAGENPFAD', '$P/demo/vorlagen'),
  ('GLOBAL', 'LP_ZUSAMMEN', 'J'),
  ('GLOBAL', 'DEBUG', 'N');

INSERT INTO "QVErlösart" (ID, Kapitel, orbKonto, Buchungstyp) VALUES
  (1, 'global', '1', 'ERL'),
  (2, 'global', '2', 'ERL'),
  (3, 'global', '3', 'ERL'),
  (4, 'global', '-7', 'AUSF'),
  (5, 'global', '-1', 'UST'),
  (6, 'global', '-8', 'UST'),
  (7, 'global', '-2', 'VNAN'),
  (8, 'global', '-3', 'VUST');

-- Firms, order kinds and districts

INSERT INTO QVFirma (ID, Kurzname) VALUES
  (1, 'VBN'),
  (2, 'GEO');

INSERT INTO QVAuftragsart (ID, "#Firma") VALUES
  (1, 1),
  (2, 2);

INSERT INTO QVGemarkung (ID, entfernung) VALUES
  (1, 12),
  (2, 27),
  (3, 8);

-- Orders. Order 1001 (firm 1) has three rows: the order itself (section 0) and the
-- sections 1 and 2, which name it as their main order. Order 1002 belongs to firm 2.
-- Bodenwert is the land's value per square metre, which prices the parcel division's rows.

INSERT INTO QVAuftrag (ID, Nummer, Objekt, Lage, "Gebäudewert", Bodenwert, gesperrt_seit, Abschnitt,
                       Abschnittname, Festpreis, "#Auftragsart", "#Firma", "#Auftrag#Hauptauftrag") VALUES
  (1, '1001', 'Neubau Wohnhaus Am Deich 12', 'Bremen-Findorff, Flur 3, Flurstück 118/4', 420000.00, 190.00,
      NULL, 0, 'Gesamtauftrag', 2500.00, 1, 1, NULL),
  (2, '1001', 'Neubau Wohnhaus Am Deich 12', 'Bremen-Findorff, Flur 3, Flurstück 118/4', 0, 0,
      NULL, 1, 'Lageplan', 0, 1, 1, 1),
  (3, '1001', 'Neubau Wohnhaus Am Deich 12', 'Bremen-Findorff, Flur 3, Flurstück 118/4', 0, 0,
      NULL, 2, 'Gebäudeeinmessung', 0, 1, 1, 1),
  (4, '1002', 'Grenzfeststellung Parzelle 7', 'Bremen-Vegesack, Flur 12, Flurstück 7', 0, 145.00,
      NULL, 0, 'Gesamtauftrag', 0, 2, 2, NULL);

INSERT INTO QVAuftragGemarkung ("#Auftrag", "#Gemarkung") VALUES
  (1, 1),
  (1, 2),
  (4, 3);

-- Cost bearers (new address layout). Bearer 1 has an open partial invoice on order 1001;
-- bearer 2 has a credit limit of 5000.00 of which a finished invoice on order 1002 uses
-- 4760.00; bearer 3 has no limit.

INSERT INTO QVAdresse (ID, Kurzname, Strasse, PLZ, Ort, Vorname, Nachname, Vorname2, Nachname2, Abteilung, Hausnr,
                       Firma, Kreditrahmen) VALUES
  (1, 'MEYER', 'Am Deich', '28215', 'Bremen', 'Hannelore', 'Meyer', 'Jürgen', 'Meyer', NULL, '12', NULL, NULL),
  (2, 'WESERBAU', 'Überseering', '28217', 'Bremen', NULL, NULL, NULL, NULL, 'Bauleitung', '3',
      'Weserbau GmbH & Co. KG', 5000.00),
  (3, 'STADT', 'Ansgaritorstraße', '28195', 'Bremen', NULL, NULL, NULL, NULL, 'Bauamt', '2',
      'Freie Hansestadt Bremen', 0);

INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES
  (1, 1, 4),
  (1, 2, 4),
  (1, 3, 4),
  (4, 2, 4);

-- Procedures: "Auftrag angelegt" for each order, the open partial invoice of bearer 1
-- and the finished final invoice of bearer 2.

INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Frist, Korrespondenznr, "#Adresse", "#Dokument",
                       _Erzeugt, Bemerkung) VALUES
  (1, 1, 1, '2024-02-01', NULL, NULL, 0, 1, NULL, '2024-02-01 09:15:00', 'Auftrag angelegt'),
  (2, 4, 1, '2024-02-20', NULL, NULL, 0, 2, NULL, '2024-02-20 14:40:00', 'Auftrag angelegt'),
  (3, 1, 3, '2024-04-15', NULL, NULL, 2024001, 1, NULL, '2024-04-15 10:00:00', 'Abschlagsrechnung'),
  (4, 4, 2, '2024-03-28', '2024-03-28', NULL, 2024002, 2, NULL, '2024-03-28 11:30:00', 'Schlußrechnung');

INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag", Rechnungsansatz, "#Rechnung#angerechnet_in") VALUES
  (1, 2024001, 3, 1, 1, NULL),
  (2, 2024002, 4, 4, 1, NULL);

INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag, buchen) VALUES
  (1, 1, 2000.00, 1),
  (1, 3, 380.00, 1),
  (2, 1, 4000.00, 1),
  (2, 3, 760.00, 1);

-- Time billing

INSERT INTO QVMitarbeitergruppe (ID, Kurzname, Name) VALUES
  (1, 'DIPL', 'Dipl.-Ingenieure'),
  (2, 'TECH', 'Techniker'),
  (3, 'MESS', 'Messgehilfen'),
  (4, 'HELF', 'Hilfskräfte');

INSERT INTO QVMitarbeiter (ID, "#Mitarbeitergruppe") VALUES
  (1, 1),
  (2, 2),
  (3, 3),
  (4, 4);

INSERT INTO "QVTätigkeitsart" (ID, Kurzname, Name, auftragsbezogen, aussen, SperreIgnorieren, besonders) VALUES
  (1, 'AUSS', 'Außendienst', 1, 1, 0, 0),
  (2, 'INNE', 'Innendienst', 1, 0, 0, 0),
  (3, 'BESO', 'Besondere Leistung', 1, 0, 0, 1),
  (4, 'FORT', 'Fortbildung', 0, 0, 1, 0);

-- Unbilled day-sheet lines of order 1001 (one billed line, which the module skips).
-- Line 4 is billed as a technician although its employee is a survey assistant.
INSERT INTO QVTagezeile ("#Auftrag", Datum, abgerechnet, "#Mitarbeiter", "Soll#Dauer", "#Tätigkeitsart",
                         "#Mitarbeitergruppe#abrechnen_als") VALUES
  (1, '2024-03-04', 0, 1, 3.50, 1, NULL),
  (1, '2024-03-04', 0, 3, 3.50, 1, NULL),
  (2, '2024-03-05', 0, 2, 2.00, 2, NULL),
  (2, '2024-03-06', 0, 3, 1.25, 2, 2),
  (3, '2024-03-12', 0, 1, 0.75, 3, NULL),
  (1, '2024-01-10', 1, 1, 1.00, 2, NULL);

-- Incidental costs

INSERT INTO QVNebenkostengruppe (ID, Name, Positionsnr_Rechnung, "#Abrechnungsart") VALUES
  (1, 'Katasterunterlagen', '5.1', 0);

INSERT INTO QVNebenkostenart (ID, "#Abrechnungsart", "#Nebenkostengruppe", Name, Positionsnr_Rechnung) VALUES
  (1, 1, NULL, 'Kopien', '5.3'),
  (2, 0, 1, 'Flurkartenauszug', '5.1.1'),
  (3, 0, 1, 'Grundbuchauszug', '5.1.2'),
  (4, 1, NULL, 'Fahrtkosten', '5.4');

INSERT INTO QVNebenkosten ("#Auftrag", Datum, abgerechnet, "#Nebenkostenart", "#Abrechnungsart", Anzahl, Betrag, Text)
  VALUES
  (1, '2024-03-04', 0, 1, 1, 24.00, 12.00, NULL),
  (1, '2024-03-04', 0, 2, 0, 2.00, 36.00, NULL),
  (2, '2024-03-05', 0, 3, 0, 1.00, 20.00, NULL),
  (1, '2024-03-06', 0, 256, 1, 1.00, 18.50, 'Lichtpausen A0'),
  (3, '2024-03-12', 0, 256, 1, 2.00, 9.00, 'Lichtpause A3'),
  (3, '2024-03-12', 0, 256, 4, 1.00, 45.00, 'Katasteramt Gebühr'),
  (4, '2024-03-01', 0, 4, 1, 1.00, 30.00, NULL);

-- Article catalogue

INSERT INTO QVLeistungsverzeichnisse (lvID, lvName, bEuro) VALUES
  (1, 'Vermarkungsmaterial', 1);

INSERT INTO QVArtikel (artikelID, lvID, Artikelnummer, Bezeichnung, Beschreibung, Einzelpreis, Einkaufspreis, Konto)
  VALUES
  (1, 1, 'GS-01', 'Grenzstein Granit', 'Grenzstein aus Granit, 12 x 12 x 60 cm', 18.50, 9.20, 2),
  (2, 1, 'GR-01', 'Grenzrohr', 'Eisenrohr mit Kunststoffkappe, 60 cm', 4.20, 1.80, 2),
  (3, 1, 'PF-01', 'Holzpflock', 'Holzpflock, 5 x 5 x 40 cm', 0.90, 0.35, 2);
