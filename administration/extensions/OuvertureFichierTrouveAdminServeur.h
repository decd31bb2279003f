// Putting in service a base file that the base search window found on a data server: the search
// window hands the chosen file to the action, which queues the opening in the idle queue of the
// deferred treatments; the opening runs once the administrator has left any input and every window
// but the main one is closed, so that the base does not change under an open window. An archive (a
// compressed or encrypted one, told by its extension whatever its case) is recovered, any other
// file is opened. Made with automatic freeing; the entity is borrowed. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "shell/traitements/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

namespace orv {

class TControl;
class TGestionServeurAdministre;

// What the search window does with the file the administrator picks.
class IActionFichierTrouve : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B3F62D18-7C49-4E05-9A1B-D5E48C07A3F9}");
  // True when the file was taken in hand.
  virtual bool SurFichierTrouve(const String& AFichier) = 0;

protected:
  ~IActionFichierTrouve() = default;
};

class TGestionOuvertureFichierTrouveAdminServeur : public TObjetInterfacable, public IActionFichierTrouve {
  ORV_CLASSE(TGestionOuvertureFichierTrouveAdminServeur, TObjetInterfacable, IActionFichierTrouve)
public:
  // AFichePrincipale: the application's main form, the one window the opening leaves open.
  TGestionOuvertureFichierTrouveAdminServeur(TGestionServeurAdministre& AGestionServeurAdministre,
                                             TControl* AFichePrincipale);

  // Queues the opening in the idle queue; true.
  bool SurFichierTrouve(const String& AFichier) override;

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  TControl* FFichePrincipale;
};

class TTraitementOuvertureBase : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  ORV_CLASSE(TTraitementOuvertureBase, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  TTraitementOuvertureBase(TControl* AFichePrincipale, TGestionServeurAdministre& AGestionServeurAdministre,
                           StringView AFichier);

  // Nothing when the entity has no base-file client.
  bool Executer() override;

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  String FFichier;
};

}  // namespace orv
