#pragma once
// CRechMainDialog: the main calculation form "RechHauptDialog", the main frame's pane for
// the whole run. The user picks the order, its calculation, the order sections and billing
// period, the cost bearer and the VAT choice, and edits the header values. Every completed
// field goes through one field handler (OnMainFieldChanged), which writes the calculation
// header or the order context, loads another calculation when the order or the number
// changes, re-checks the VAT rate and refreshes the fields and the preview.
//
// The main frame creates the form as its pane and, before every position command and
// every document, leaves the focused field for field 1 at once (its handler runs), calls
// FlushInput, then OnMainFieldChanged for 1 or 3 when their texts no longer name the
// current order or calculation; a non-zero answer stops the command. When a side dialog
// changed the calculation, the frame calls FollowAnsatz.
//
// The form lives as long as the frame: Escape never ends it. With changes it asks
// "Geänderte Daten verwerfen", and yes puts back the fields' values as they were when the
// form was last taken over (a calculation shown, the frame's check before a command, a
// side dialog's change followed), taking each over again: what side dialogs stored stays.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/FeldInhalt.h"
#include "calc/WRechDialog.h"

class CComboBox;
class CUIDBCombo;

class CRechMainDialog : public CWRechDialog {
 public:
  // Controls of the form (window id - 100).
  enum Control : int {
    kAuftrag = 1,
    kObjekt = 2,
    kAnsatzNummer = 3,
    kSchalter4 = 4,
    kKostentraeger = 5,
    kAbschnittVon = 6,
    kAbschnittBis = 7,
    kAbrechnenVon = 8,
    kAbrechnenBis = 9,
    kFahrten = 10,
    kNekoAnzahl = 11,
    kKmKosten = 12,
    kNebenkosten = 13,
    kReisekosten = 14,
    kUE = 15,
    kUN = 16,
    kOeRF = 17,
    kEuro = 18,
    kUstArt = 19,
    kStundenInnen = 20,
    kStundenAussen = 21,
    kStundenBetrag = 22,
    kFestpreis = 23,
    kAnsatzName = 44,
  };
  // The frame's first pane.
  static constexpr int kPaneId = 0xE900;

  // Loads calculation `nummer` of the current order into the run's store (negative: the
  // order's calculation of the running edition, else a new one) and announces it: 0
  // loaded, 1 new, 2 refused. The shell installs its loader at start-up.
  using AnsatzLoader = std::function<int(int32_t nummer)>;
  static void SetAnsatzLoader(AnsatzLoader loader);

  ~CRechMainDialog() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CRechMainDialog::CreateUIObject; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  // A completed change of control 19 or of a section list (6, 7) takes effect without
  // leaving the field, and a click of a flag check box (115-118) at once.
  void OnCmd(CZANCmd& cmd) override;
  int OnReturnField(int control) override { return OnMainFieldChanged(control); }

  // The field handler: 0 lets the focus move on, else the control that keeps it.
  int OnMainFieldChanged(int control);
  // Writes the fields from the calculation; `changed` is the control that changed (0 none).
  void UpdateFields(int changed);
  // Writes the fields from the calculation a side dialog changed; nothing while the field
  // handler runs, which writes them itself.
  void FollowAnsatz();
  // Makes every child take over pending input: 0, or -1 when one refused.
  int FlushInput() { return FlushDirtyItems(); }
  // The form was taken over: its fields' values are what a discard puts back, and nothing
  // counts as changed.
  void KeepFieldValues();
  // Takes over what was typed as leaving the field would: the pending input, then the field
  // handler of the field the clerk is in (the form's current field, also while another
  // window has the focus). 0; the control whose value was refused (reported); or -1 when
  // a refused value belongs to no field of the form.
  int TakeOverInput();

  // The order chooser (control 1), for the frame's firm condition.
  CUIDBCombo* GetAuftragCombo() const { return auftragCombo_; }
  bool IsNewAnsatz() const { return newAnsatz_; }

 private:
  int ChangeAuftrag(bool& refresh);
  int ChangeAnsatz(bool& refresh);
  // Loads calculation `nummer` and what hangs on it; 0, or the control that keeps the
  // focus when the calculation was refused.
  int ShowAnsatz(int32_t nummer);
  // The stored state of the current calculation in place of the edits: the choice after a
  // save that another workstation's save overtook.
  void ReloadAnsatz();
  // Puts back the kept value of every field that differs from it, each taken over through
  // the field handler, in the order of kEditedFields.
  void PutBackFieldValues();
  void ChangeName();
  int ChangeKostentraeger();
  int ChangeAbschnitt(int control);
  int ChangeZeitraum(int control);
  int ChangeFahrten();
  int ChangeKopfBetrag(int control);
  void ChangeFlag(int control);
  int ChangeUstArt();
  int ChangeFestpreis();
  // The order number field 1 shows, typed or chosen: without the blanks around it, at
  // most 40 characters, upper-cased.
  CString ReadAuftragNummer() const;
  // Field 1 shows the number of the order in force, as stored, with its row chosen (by
  // the number alone where the list leaves the order out).
  void ShowAuftragNummer();
  // A refused change of order or calculation keeps both shown: their numbers go back
  // into 1 and 3, and the control keeps the focus.
  int KeepCurrentAnsatz(int control);
  // A read of a number field: false (the error reported) when its text cannot be read.
  bool ReadLong(int control, int32_t& value);
  void RecalcAfterHeaderChange(bool recalc);
  void ShowFestpreis();
  // The single bearer changed: its installation section, hours and default VAT choice.
  void TakeKostentraeger();

  CUIDBCombo* auftragCombo_ = nullptr;
  CComboBox* abschnittVonCombo_ = nullptr;
  CComboBox* abschnittBisCombo_ = nullptr;
  int lastKostentraeger_ = -1;
  bool newAnsatz_ = false;
  // How deep the field handler runs (it calls itself for the VAT check).
  int handlerDepth_ = 0;
  // The fields' values when the form was last taken over (KeepFieldValues).
  std::vector<std::pair<int, CFeldInhalt>> keptValues_;
};

// Travel from the hours of the groups of kind "K" and the target hours "SS": days (whole
// days begun), the kilometre costs of that many trips, the travel costs of the outside
// groups and the trips. The main frame also runs it after the time-billing dialogs.
void RecalcReisekosten();
