/*
 * Writes text lines to a file named after the current day or month, so a new period changes the
 * file name without any rotation step here. EcrireBrut lays out each line, control lines included,
 * and passes it to the base class for writing. File names and line dates share one overridable
 * clock, Maintenant.
 */
#include "foundation/logging/JournalHttpPeriodiqueSimple.h"

#include "foundation/text/KBPath.h"
#include "platform/rtl/DateTimeFormat.h"

namespace orv {

TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple(
    StringView ANom, StringView AFichier, uint8_t AModeLiberation, bool AFichierParJour,
    uint8_t AModeDate, bool ATracesControle, int ATailleMaxMo, bool AIndicateur,
    StringView ASuffixeControle)
    : TCustomJournal(ANom, AFichier, kTriFichiersParNom, AModeLiberation, false, ATailleMaxMo,
                     AIndicateur),
      FModeDate(AModeDate),
      FTracesControle(ATracesControle),
      FFichierParJour(AFichierParJour),
      FSuffixeControle(ASuffixeControle) {}

void TJournalHttpPeriodiqueSimple::ModifierActif(bool AActif) {
  // Compared before the base call changes the state; setting the same state twice therefore writes
  // no second control line.
  const bool change = AActif != EstActif();
  TCustomJournal::ModifierActif(AActif);
  if (FTracesControle && change)
    EcrireBrut(String(AActif ? RS_JournalTraceActivee : RS_JournalTraceDesactivee) + FSuffixeControle);
}

String TJournalHttpPeriodiqueSimple::NomFichierCourant() {
  // On 14 March 2026 the text is "2026-03-14" for daily files and "2026-03" for monthly ones.
  return CheminFichier(FormatDateTime(FFichierParJour ? u"yyyy-mm-dd" : u"yyyy-mm", Maintenant()));
}

void TJournalHttpPeriodiqueSimple::EcrireBrut(StringView ATexte) {
  try {
    // Clamped at 0 because a negative indentation cast to size_t would ask for an enormous margin.
    const String marge(static_cast<size_t>(std::max(Indentation(), 0)), u' ');
    String ligne;
    switch (FModeDate) {
      case kDateAucune: ligne = marge + String(ATexte); break;
      case kDateLocale:
        ligne = Format(u"%s : %s%s", {FormatDateTime(u"dd/mm/yyyy hh:nn:ss:zzz", Maintenant()), marge, ATexte});
        break;
      default: ligne = Format(u"%s : %s%s", {DateHeureIso8601(Maintenant(), true), marge, ATexte}); break;
    }
    EcrireLigneFichierCourant(ligne);
  } catch (const std::exception&) {
    // Folder or file out of reach, disk full: the line is lost.
  }
}

Ref<IAdministrationJournal> CreerJournalSessionsUtilisateurs(StringView ADossierDonnees) {
  return Creer<TJournalHttpPeriodiqueSimple>(
      u"SessionsUtilisateurs",
      TPath::Combine({ADossierDonnees, u"Journaux", u"SessionsUtilisateurs", u"*.log"}), 1, true,
      kDateIso8601, true, 10, false, u"");
}

}  // namespace orv
