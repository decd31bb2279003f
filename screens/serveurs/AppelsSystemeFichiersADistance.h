// The calls the remote explorer and the remote choosers make on a server's file-system service,
// each one waited on: the answer closure and the status callback go with the call, then the
// console waits on the status (through the screen's wait service, at most 45 s, a wait cursor
// after 2 s unless the caller asks for none). A failure the server reports, the time-out
// ("Délai d'attente dépassé") and the user's interruption ("Interrompu par l'utilisateur") raise
// an Exception with that text. An answer is read only once the server reported its success; a
// server that reports success without answering gives the empty answer. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/entites/ServicesServeurAdministre.h"
#include "foundation/object/Attente.h"

namespace orv {

class IProgression;

inline constexpr int32_t cDelaiSystemeFichiersADistanceMs = 45000;

class TAppelsSystemeFichiersADistance {
public:
  TAppelsSystemeFichiersADistance(Ref<IServiceSystemeFichiersADistance> AService, String ACible,
                                  Ref<IAttente> AAttente);

  const Ref<IServiceSystemeFichiersADistance>& Service() const { return FService; }
  const String& Cible() const { return FCible; }
  void DefinirCible(StringView ACible) { FCible = String(ACible); }
  const Ref<IAttente>& Attente() const { return FAttente; }

  TypeInfosServeur InfosServeur();
  TDisqueOuPartageDynArray PartagesMemorises();
  // AAvecCurseur false: no wait cursor.
  bool TestAccesChemin(StringView AChemin, bool AEstUnFichier, bool AVerifierDroitEcrire, bool AAvecCurseur = true);
  // Full paths of the folder's sub-folders.
  std::vector<String> RepertoiresFils(StringView ARepertoire, bool AFichiersCaches);
  TFichierOuRepertoireDynArray RepertoiresEtFichiers(StringView ARepertoire, const std::vector<String>& AFiltres,
                                                     bool AFichiersCaches);
  void CreerDossier(StringView ADossierPere, StringView ANom);
  void RenommerDossier(StringView ADossierPere, StringView AAncienNom, StringView ANouveauNom);
  void EditerPartage(StringView APartage, bool ADeclarer);
  TBytes ContenuFichier(StringView AChemin);
  void EnregistrerContenuFichier(StringView AChemin, const TBytes& AContenu);

private:
  // Waits on the status of the call AAppel made.
  template <class F>
  void Appeler(F&& AAppel, bool AAvecCurseur = true);

  Ref<IServiceSystemeFichiersADistance> FService;
  String FCible;
  Ref<IAttente> FAttente;
};

}  // namespace orv
