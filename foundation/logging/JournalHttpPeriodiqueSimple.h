// Periodic journal files: one file per day ("yyyy-mm-dd") or per month
// ("yyyy-mm") in the family's folder, each line dated. The users' sessions
// journal is one: "SessionsUtilisateurs", daily "*.log" files in
// Journaux/SessionsUtilisateurs of the program's data, ISO 8601 dates, control
// lines on, 10 MB in all.
#pragma once

#include "foundation/logging/CustomJournal.h"

namespace orv {

// Date modes of the lines.
constexpr uint8_t kDateAucune = 0;
constexpr uint8_t kDateLocale = 1;     // "dd/mm/yyyy hh:nn:ss:zzz"
constexpr uint8_t kDateIso8601 = 2;    // "2026-03-14T09:30:00.000+01:00"

inline constexpr char16_t RS_JournalTraceActivee[] = u"Trace activée";
inline constexpr char16_t RS_JournalTraceDesactivee[] = u"Trace désactivée";

class TJournalHttpPeriodiqueSimple : public TCustomJournal {
  ORV_CLASSE(TJournalHttpPeriodiqueSimple, TCustomJournal)
public:
  // Starts inactive, files listed by name, no margin.
  TJournalHttpPeriodiqueSimple(StringView ANom, StringView AFichier, uint8_t AModeLiberation,
                               bool AFichierParJour, uint8_t AModeDate, bool ATracesControle,
                               int ATailleMaxMo, bool AIndicateur, StringView ASuffixeControle);

  // Writes "Trace activée" or "Trace désactivée" (and the suffix) when the
  // state changes and control lines are on; the second although the journal
  // is then inactive.
  void ModifierActif(bool AActif) override;
  String GetTypeContenu() override { return u"text/plain"; }
  // The file of today, or of this month.
  String NomFichierCourant() override;

protected:
  // The margin and the date before the text; a line that cannot be written is lost.
  void EcrireBrut(StringView ATexte) override;
  // The clock of the file names and the dates.
  virtual TDateTime Maintenant() { return Now(); }

private:
  uint8_t FModeDate;
  bool FTracesControle;
  bool FFichierParJour;
  String FSuffixeControle;
};

// The users' sessions journal of the program whose data folder is given.
Ref<IAdministrationJournal> CreerJournalSessionsUtilisateurs(StringView ADossierDonnees);

}  // namespace orv
