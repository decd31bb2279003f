// The product's signalled data-server entity: a signalled server whose console sessions are those
// of the administrators of its users base, read from its users-base extension (made with the
// entity, before its session factories are declared), or of the anonymous administrator on a
// server without users base. The product's data-server entity derives from it, and makes the
// extension itself at its place among its other extensions (CreerGestionASBaseUTI), before the
// session factories are declared at the end of construction.
#pragma once

#include <utility>

#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"

namespace orv {

// Registers in ASessions the administrative identities and fillers over AGestionBase, then the
// anonymous administrator's.
void DeclarerFabriquesSessionsASBaseUTI(IGestionSessionsUtilisateurs& ASessions,
                                        const Ref<IGestionBaseUtilisateurs>& AGestionBase);

class TGestionServeurAdministreSignaleOV : public TGestionServeurAdministreSignale {
  ORV_CLASSE(TGestionServeurAdministreSignaleOV, TGestionServeurAdministreSignale)
public:
  // The signalled entity's arguments (AArguments), then its users-base extension over the global
  // events (AFabriqueInstanciateur and AHorlogeEtat as TGestionASBaseUTI takes them).
  template <class... A>
  TGestionServeurAdministreSignaleOV(IGestionGlobaleEvenements& AEvenements,
                                     TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur,
                                     SourceTickCount AHorlogeEtat, A&&... AArguments)
      : TGestionServeurAdministreSignale(std::forward<A>(AArguments)...) {
    CreerGestionASBaseUTI(AEvenements, std::move(AFabriqueInstanciateur), AHorlogeEtat);
  }

  void DeclarerFabriquesSessions() override;
  TGestionASBaseUTI& GestionASBaseUTI() const { return *FGestionASBaseUTI; }

protected:
  // The users-base extension is made later, by CreerGestionASBaseUTI in the subclass's constructor.
  struct BaseUTIDifferee {};
  template <class... A>
  TGestionServeurAdministreSignaleOV(BaseUTIDifferee, A&&... AArguments)
      : TGestionServeurAdministreSignale(std::forward<A>(AArguments)...) {}
  // Once, from the subclass's constructor.
  void CreerGestionASBaseUTI(IGestionGlobaleEvenements& AEvenements,
                             TFabriqueInstanciateurASBaseUTI AFabriqueInstanciateur, SourceTickCount AHorlogeEtat) {
    FGestionASBaseUTI =
        TGestionASBaseUTI::Creer(*this, Interlocuteur()->Moi(), AEvenements, GestionTraitementDiffere(),
                                 InformationApplicationConsole(), std::move(AFabriqueInstanciateur), AHorlogeEtat);
  }

private:
  TGestionASBaseUTI* FGestionASBaseUTI = nullptr;  // owned by the entity
};

}  // namespace orv
