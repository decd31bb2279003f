// What the tests of the server bar stand on: a registry of test data servers (title, state, place
// and unit set by the test) with the entity that adds servers, the image cache of known picture
// sizes, the deferred treatments kept for the test to run, and a subscriber that writes every
// change of the active entity. The registry's and the servers' own declarations stay in this
// unit: a test unit that simulates input cannot see them beside the dialogs' declarations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/Interface.h"

namespace orv {

class IAttente;
class IGestionServeursAdministres;
class IGestionTraitementDiffere;
class IInformationApplication;
class TBarreServeursAdministrables;
class TComponent;
class TControl;
class TEntiteAdministrable;

namespace test {

class TBarreServeursEssai {
public:
  TBarreServeursEssai();
  ~TBarreServeursEssai();
  TBarreServeursEssai(const TBarreServeursEssai&) = delete;
  TBarreServeursEssai& operator=(const TBarreServeursEssai&) = delete;

  // A server of the registry (registered last), in service or off, on this machine or remote, its
  // unit installed or not; "IconeServeur" is its picture (48 x 48), its diodes are 12 x 12.
  TEntiteAdministrable& NouveauServeur(const char* AIdentifiant, const char* ATitre, bool AEnService = true,
                                       bool ALocal = true, bool AUniteInstallee = false);
  void DefinirEnService(TEntiteAdministrable& AServeur, bool AEnService);
  void DefinirTitre(TEntiteAdministrable& AServeur, const char* ATitre);
  // The last connection error the server tells.
  void DefinirDerniereErreur(TEntiteAdministrable& AServeur, const char* AErreur);
  TEntiteAdministrable& Instanciateur();

  // The bar's start: colour set 0, yellow for the selected control, the tool bar 40 high.
  void Initialiser(TBarreServeursAdministrables& ABarre, bool AOcculterModificationLibelles = false);

  // What the registry tells its subscribers.
  void Ajout(TEntiteAdministrable& AServeur);
  void Suppression(TEntiteAdministrable& AServeur);
  void Bascule(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle);
  // What a server tells its subscribers.
  void Signalement(TEntiteAdministrable& AServeur);
  void ModificationLibelles(TEntiteAdministrable& AServeur);

  // "previous>new" for each change of the active entity ("-" for none, the identifier, else
  // "instanciateur"), "!" when the change asks to unlock.
  std::vector<std::string>& Changements();
  // Runs the treatments queued in the main-loop queue; how many there were.
  int ExecuterTraitements();
  // What the main window is given.
  Ref<IGestionServeursAdministres> Registre();
  Ref<IGestionTraitementDiffere> Traitements();
  Ref<IAttente> Attente();
  Ref<IInformationApplication> Console();
  // The entity that adds servers goes: the registry has none from here.
  void SansInstanciateur();
  // The tabs of the servers made from here: an identifier (also the caption) and what makes its
  // frame (nullptr: a tab without frame maker), the first tab current; their icon is
  // "OngletTroisEtats" where the tabs' pictures are registered.
  using TypeFabriqueFrame = std::function<TControl*(TComponent* AOwner)>;
  void DefinirOnglets(std::vector<std::pair<std::string, TypeFabriqueFrame>> AOnglets);
  // The class names of the treatments waiting in the main-loop queue (ABouclePrincipale) or the
  // idle queue, in order.
  std::vector<std::string> EnAttente(bool ABouclePrincipale);
  // Runs the ready treatments of that queue; the waiting ones stay, the dropped ones go. How many
  // ran.
  int ExecuterPrets(bool ABouclePrincipale);
  // The removals the registry was asked: "<identifier>" and " confirmé" with confirmation.
  const std::vector<std::string>& Suppressions() const;
  // Whether the registry allows one more server, and the title of its add command.
  void DefinirAjoutServeur(bool APossible, const char* ATitre);
  // The identifiers the registry was asked to launch a new server with.
  const std::vector<std::string>& Lancements() const;
  // How many times the server was asked to log in for its labels form.
  int SaisiesLibelles(TEntiteAdministrable& AServeur);

private:
  struct Etat;
  std::unique_ptr<Etat> F;
};

}  // namespace test
}  // namespace orv
