#include "foundation/logging/JournalHttpPeriodiqueSimple.h"

#include <cstdlib>

#include "foundation/text/KBPath.h"
#include "platform/rtl/DateTimeFormat.h"

namespace orv {

String DateHeureIso8601Locale(TDateTime ADate) {
  int annee, mois, jour, heure, minute, seconde, ms;
  DecodeDateTime(ADate, annee, mois, jour, heure, minute, seconde, ms);
  String texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d",
                        {annee, mois, jour, heure, minute, seconde, ms});
  // The same wall-clock time read as UTC is ahead of its real instant by the offset.
  const int64_t decalage = DateTimeToUnix(ADate, true) - DateTimeToUnix(ADate, false);
  if (decalage == 0) return texte + u"Z";
  const int64_t minutes = std::llabs(decalage) / 60;
  return Format(u"%s%s%.2d:%.2d",
                {texte, decalage > 0 ? u"+" : u"-", static_cast<int>(minutes / 60),
                 static_cast<int>(minutes % 60)});
}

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
  const bool change = AActif != EstActif();
  TCustomJournal::ModifierActif(AActif);
  if (FTracesControle && change)
    EcrireBrut(String(AActif ? RS_JournalTraceActivee : RS_JournalTraceDesactivee) + FSuffixeControle);
}

String TJournalHttpPeriodiqueSimple::NomFichierCourant() {
  return CheminFichier(FormatDateTime(FFichierParJour ? u"yyyy-mm-dd" : u"yyyy-mm", Maintenant()));
}

void TJournalHttpPeriodiqueSimple::EcrireBrut(StringView ATexte) {
  try {
    const String marge(static_cast<size_t>(std::max(Indentation(), 0)), u' ');
    String ligne;
    switch (FModeDate) {
      case kDateAucune: ligne = marge + String(ATexte); break;
      case kDateLocale:
        ligne = Format(u"%s : %s%s", {FormatDateTime(u"dd/mm/yyyy hh:nn:ss:zzz", Maintenant()), marge, ATexte});
        break;
      default: ligne = Format(u"%s : %s%s", {DateHeureIso8601Locale(Maintenant()), marge, ATexte}); break;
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
