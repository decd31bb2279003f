/*
 * Keeps converters registered by name and runs them once data has been read, gathering the errors
 * of a run under one heading error. The map owns the named converters, while a separate list of
 * names holds the order of the post-read run. Post-table converters stay apart, shared by
 * reference and grouped by table class.
 */
#include "database/base/DictionnaireConvertisseurs.h"

#include <exception>

#include "database/base/Chaines_NetDonnees.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

void TDictionnaireConvertisseurs::AjouterConvertisseur(StringView ANom,
                                                       std::unique_ptr<TObjetInterfacable> AConvertisseur) {
  if (!AConvertisseur) return;
  String nom(ANom);
  // A second converter under a name already taken is neither stored nor listed: listing the name
  // again would run the first converter twice per load.
  if (FDictionnaire.contains(nom)) return;
  // Asked before the move below, which leaves AConvertisseur empty.
  const bool postLecture = Supports<IConvertisseurPostLecture>(AConvertisseur.get());
  FDictionnaire.emplace(nom, std::move(AConvertisseur));
  // The map took its own copy of the name, so this one can be moved. A converter without the
  // post-read interface stays owned by the map but is not run by TraiterPostLecture.
  if (postLecture) FListeConvertisseursPostLecture.push_back(std::move(nom));
}

Ref<IErreur> TDictionnaireConvertisseurs::TraiterPostLecture() {
  Ref<IErreur> erreur;
  for (const String& nom : FListeConvertisseursPostLecture) {
    auto trouve = FDictionnaire.find(nom);
    if (trouve == FDictionnaire.end()) continue;
    Ref<IConvertisseurPostLecture> convertisseur = Interroger<IConvertisseurPostLecture>(trouve->second.get());
    if (!convertisseur) continue;
    // Declared inside the loop so that one converter's error is not added again for the next.
    Ref<IErreur> resultat;
    try {
      resultat = convertisseur->TraiterPostLecture();
    } catch (const Exception& e) {
      resultat = Creer<TErreur>(true, e.Message());
    } catch (const std::exception& e) {
      resultat = Creer<TErreur>(true, UTF8ToString(e.what()));
    }
    AjouterResultatSousErreur(Ref<IResultat>(resultat), erreur, RS_ConvertisseursPostLecture);
  }
  return erreur;
}

Ref<IErreur> TDictionnaireConvertisseurs::TraiterPostTable(const ClassInfo* AClasseTable) {
  Ref<IErreur> erreur;
  // Searched with find, since operator[] would add an empty list for a class that has no
  // converter.
  auto trouve = FConvertisseursPostTable.find(AClasseTable);
  if (trouve == FConvertisseursPostTable.end()) return erreur;
  for (const Ref<IConvertisseurPostTable>& convertisseur : trouve->second)
    AjouterResultatSousErreur(Ref<IResultat>(convertisseur->TraiterPostTable(AClasseTable)), erreur,
                              RS_ErreursConvertisseursPostTable);
  return erreur;
}

void TDictionnaireConvertisseurs::AjouterConvertisseurPostTable(const ClassInfo* AClasseTable,
                                                                const Ref<IConvertisseurPostTable>& AConvertisseur) {
  // The first converter of a class creates its list. Duplicates are not filtered as they are for
  // named converters: one added twice runs twice.
  if (AConvertisseur) FConvertisseursPostTable[AClasseTable].push_back(AConvertisseur);
}

}  // namespace orv
