// Who and what runs: the execution context of a server-side component (its working folder is
// chosen from it), the identity on whose behalf a component acts (the administrator identity
// when the console itself acts), what the user sessions manager records about the application
// behind a session, and the columns of the connected-users list.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/I_ContexteExecution.h"
#include "foundation/properties/InformationsSessionApplication.h"
#include "foundation/serialisation/Version.h"
#include "system/crypto/Qui.h"

namespace orv {

class TContexteExecution : public TObjetInterfacable, public IContexteExecution {
  ORV_CLASSE(TContexteExecution, TObjetInterfacable, IContexteExecution)
public:
  TContexteExecution(bool AAutoLiberation, int32_t AGenre, StringView AIdentifiant)
      : TObjetInterfacable(AAutoLiberation), FGenre(AGenre), FIdentifiant(AIdentifiant) {}

  String GetIdentifiant() override { return FIdentifiant; }
  String GetComplement() override { return FComplement; }
  void SetComplement(StringView ATexte) override { FComplement = ATexte; }
  int32_t GetGenre() override { return FGenre; }

private:
  int32_t FGenre;
  String FIdentifiant;
  String FComplement;
};

// The identifier of the context a program gets without one: the MD5 of its upper-cased full
// path (AExecutable; the running program's when empty) written as a braced GUID.
String IdentifiantContexteParDefaut(StringView AExecutable = {});

// The identifier is ATexte, else the value of the switch ACommutateur, else with AParDefaut the
// default identifier; else nil with AFacultatif, else raises RS_LanceeSansParametresExecution.
Ref<IContexteExecution> CreerContexteExecution(StringView ACommutateur, int32_t AGenre, StringView ATexte,
                                               bool AParDefaut, bool AFacultatif);

ORV_ENUMERATION(TypeColonneUtilisateurConnecte, uint8_t, TCUC_Poste, TCUC_NomUtil, TCUC_Base, TCUC_Mode, TCUC_EtatCnx,
                TCUC_DureeCnx, TCUC_Appli);

// TCUC_Poste when the name is no enumerator.
TypeColonneUtilisateurConnecte ColonneUtilisateurConnecteDepuisNom(StringView ANom);
String NomColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne);
// Empty captions and width 80 outside the enumeration.
String TitreCourtColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne);
String TitreLongColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne);
int32_t LargeurColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne);

}  // namespace orv
