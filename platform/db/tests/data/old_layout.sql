-- The older office database: the firm hangs on the order type only, and addresses
-- carry Name1 to Name5 in place of first and last names.
ALTER TABLE QVAuftrag DROP COLUMN "#Firma";
ALTER TABLE QVAdresse DROP COLUMN Vorname;
ALTER TABLE QVAdresse DROP COLUMN Nachname;
ALTER TABLE QVAdresse DROP COLUMN Vorname2;
ALTER TABLE QVAdresse DROP COLUMN Nachname2;
ALTER TABLE QVAdresse DROP COLUMN Abteilung;
ALTER TABLE QVAdresse DROP COLUMN Hausnr;
ALTER TABLE QVAdresse DROP COLUMN Firma;
ALTER TABLE QVAdresse ADD COLUMN Name1 TEXT;
ALTER TABLE QVAdresse ADD COLUMN Name2 TEXT;
ALTER TABLE QVAdresse ADD COLUMN Name3 TEXT;
ALTER TABLE QVAdresse ADD COLUMN Name4 TEXT;
ALTER TABLE QVAdresse ADD COLUMN Name5 TEXT;
