/*
 * Builds the execution context of a component and describes the columns of the connected-users
 * list. The context needs an identifier, looked for in the given text, then on the command line,
 * then derived from the program's path. The column functions share one table indexed by the
 * enumeration value, and their fallbacks cover values outside it.
 */
#include "system/environnement/ContexteExecution.h"

#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Casse.h"
#include "platform/win/Systeme.h"
#include "system/crypto/Hachage.h"
#include "system/environnement/Chaines_Application.h"

namespace orv {

namespace {

struct TypeDescriptionColonne {
  StringView Court;
  StringView Long;
  int32_t Largeur;
};

// The row number is the enumeration value, so rows must stay in the order of the enumerators:
// TCUC_Base, the third, reads the third row and gets width 170.
constexpr TypeDescriptionColonne kColonnes[] = {
    {RS_ColonnePoste, RS_ColonnePoste, 130},         {RS_ColonneUtilisateur, RS_ColonneUtilisateur, 150},
    {RS_ColonneBase, RS_ColonneBase, 170},           {RS_ColonneMode, RS_ColonneMode, 70},
    {RS_ColonneEtat, RS_ColonneEtat, 150},           {RS_ColonneDuree, RS_ColonneDuree, 55},
    {RS_ColonneAppliCourt, RS_ColonneAppliLong, 85},
};

const TypeDescriptionColonne* DescriptionColonne(TypeColonneUtilisateurConnecte AColonne) {
  return AColonne < std::size(kColonnes) ? &kColonnes[AColonne] : nullptr;
}

}  // namespace

String IdentifiantContexteParDefaut(StringView AExecutable) {
  const String chemin = AExecutable.empty() ? CheminExecutable() : String(AExecutable);
  // Upper-casing first gives paths that differ only in case the same identifier. An MD5 is 16
  // bytes, exactly the size of a GUID.
  const TBytes empreinte = CalculerMd5Chaine(MajusculesInvariant(chemin));
  return Guid::FromBytes(empreinte.data()).ToString();
}

Ref<IContexteExecution> CreerContexteExecution(StringView ACommutateur, int32_t AGenre, StringView ATexte,
                                               bool AParDefaut, bool AFacultatif) {
  String identifiant(ATexte);
  if (identifiant.empty()) {
    String valeur;
    // A switch present with an empty value counts as absent, so the search goes on to the default
    // identifier.
    if (!ACommutateur.empty() && TLigneDeCommande::ValeurParam(ACommutateur, valeur) && !valeur.empty())
      identifiant = valeur;
    else if (AParDefaut)
      identifiant = IdentifiantContexteParDefaut();
    else if (AFacultatif)
      return nullptr;
    else
      throw Exception(String(RS_LanceeSansParametresExecution));
  }
  return Ref<IContexteExecution>(Creer<TContexteExecution>(true, AGenre, identifiant));
}

TypeColonneUtilisateurConnecte ColonneUtilisateurConnecteDepuisNom(StringView ANom) {
  // The comparison is exact, so a name in another case falls through to TCUC_Poste.
  for (uint8_t c = TCUC_Poste; c <= TCUC_Appli; ++c)
    if (GetEnumName(TypeInfo<TypeColonneUtilisateurConnecte>(), c) == ANom)
      return static_cast<TypeColonneUtilisateurConnecte>(c);
  return TCUC_Poste;
}

String NomColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne) {
  return GetEnumName(TypeInfo<TypeColonneUtilisateurConnecte>(), AColonne);
}

String TitreCourtColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->Court) : String();
}

String TitreLongColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? String(d->Long) : String();
}

int32_t LargeurColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne) {
  const auto* d = DescriptionColonne(AColonne);
  return d ? d->Largeur : 80;
}

}  // namespace orv
