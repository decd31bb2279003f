/*
 * Turns each request to the remote file-system service into a blocking call that returns a plain
 * value or raises. A method that expects data creates an answer object, hands it to the service
 * with the status callback made by Appeler, and reads the matching field once Appeler has
 * returned. Methods that change something on the server pass the status callback alone. FCible is
 * read again at each call, so DefinirCible redirects the calls that follow it.
 */
#include "screens/serveurs/AppelsSystemeFichiersADistance.h"

#include <utility>

#include "ui/wait/ProgressionCurseurVcl.h"

namespace orv {

namespace {

// The closure of every answer: it keeps what the server sends.
class TReponsesSystemeFichiers : public TObjetInterfacable,
                                 public ICallbackInfoServeur,
                                 public ICallbackPartageMemorises,
                                 public ICallbackAccesChemin,
                                 public ICallbackListeRepertoire,
                                 public ICallbackListeRepertoiresEtFichiers,
                                 public ICallbackContenuFichier {
  ORV_CLASSE(TReponsesSystemeFichiers, TObjetInterfacable, ICallbackInfoServeur, ICallbackPartageMemorises,
             ICallbackAccesChemin, ICallbackListeRepertoire, ICallbackListeRepertoiresEtFichiers,
             ICallbackContenuFichier)
public:
  TReponsesSystemeFichiers() : TObjetInterfacable(true) {}
  // The parameter type selects the overload, and each overload implements the Invoke of one
  // interface. A further kind of answer needs a parameter type of its own: two interfaces whose
  // Invoke takes the same type would share one override and one field. A repeated answer replaces
  // the earlier one, since the field is assigned.
  void Invoke(const TypeInfosServeur& AInfos) override { FInfos = AInfos; }
  void Invoke(const TDisqueOuPartageDynArray& APartages) override { FPartages = APartages; }
  void Invoke(bool AEstAccessible) override { FAccessible = AEstAccessible; }
  void Invoke(const std::vector<String>& ARepertoires) override { FRepertoires = ARepertoires; }
  void Invoke(const TFichierOuRepertoireDynArray& AListe) override { FListe = AListe; }
  void Invoke(const TBytes& AContenu) override { FContenu = AContenu; }

  TypeInfosServeur FInfos;
  TDisqueOuPartageDynArray FPartages;
  // A plain bool has no initial value of its own. Starting at false makes a missing answer read as
  // "not accessible".
  bool FAccessible = false;
  std::vector<String> FRepertoires;
  TFichierOuRepertoireDynArray FListe;
  TBytes FContenu;
};

// Gives the service the view of the answer object it expects, for the one interface named by the
// caller. The conversion goes from the class to one of its bases, so asking for an interface the
// class doesn't implement fails to compile.
template <class I>
Ref<I> Comme(const Ref<TReponsesSystemeFichiers>& AReponses) {
  // The cast also moves the pointer to the right base part of the object, which is why it is a
  // static_cast and not a reinterpretation of the address.
  return Ref<I>(static_cast<I*>(AReponses.get()));
}

}  // namespace

TAppelsSystemeFichiersADistance::TAppelsSystemeFichiersADistance(Ref<IServiceSystemeFichiersADistance> AService,
                                                                 String ACible, Ref<IAttente> AAttente)
    : FService(std::move(AService)), FCible(std::move(ACible)), FAttente(std::move(AAttente)) {}

// The template is defined here and not in the header, which works because its callers are the
// methods below. AAppel runs before Appeler returns, so the callers' lambdas can capture their
// parameters and the answer object by reference.
template <class F>
void TAppelsSystemeFichiersADistance::Appeler(F&& AAppel, bool AAvecCurseur) {
  // A new status for each call keeps the outcome of one request from being taken for that of
  // another.
  const Ref<ICallbackStatutOperationResult> statut = CreerCallbackAvecAttente();
  // The request must go out before the wait starts. If AAppel raises, the wait is skipped and the
  // exception reaches the caller.
  AAppel(Ref<ICallbackStatutOperation>(statut));
  // A null progression is how the wait is told to show no cursor; the delay and the interruption
  // apply either way.
  statut->Attendre(FAttente, AAvecCurseur ? CreerProgressionCurseur() : nullptr, cDelaiSystemeFichiersADistanceMs);
}

TypeInfosServeur TAppelsSystemeFichiersADistance::InfosServeur() {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->GetInfosServeur(FCible, Comme<ICallbackInfoServeur>(reponses), AStatut);
  });
  // Reached only when Appeler returned normally; a failure raised there skips this read.
  return reponses->FInfos;
}

TDisqueOuPartageDynArray TAppelsSystemeFichiersADistance::PartagesMemorises() {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->GetPartageMemorises(FCible, Comme<ICallbackPartageMemorises>(reponses), AStatut);
  });
  return reponses->FPartages;
}

bool TAppelsSystemeFichiersADistance::TestAccesChemin(StringView AChemin, bool AEstUnFichier, bool AVerifierDroitEcrire,
                                                      bool AAvecCurseur) {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  // The one call that forwards the choice of the cursor; the other methods keep Appeler's default
  // of true.
  Appeler(
      [&](const Ref<ICallbackStatutOperation>& AStatut) {
        FService->TestAccesChemin(FCible, String(AChemin), AEstUnFichier, AVerifierDroitEcrire,
                                  Comme<ICallbackAccesChemin>(reponses), AStatut);
      },
      AAvecCurseur);
  return reponses->FAccessible;
}

std::vector<String> TAppelsSystemeFichiersADistance::RepertoiresFils(StringView ARepertoire, bool AFichiersCaches) {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->GetRepertoiresFils(FCible, String(ARepertoire), AFichiersCaches,
                                 Comme<ICallbackListeRepertoire>(reponses), AStatut);
  });
  return reponses->FRepertoires;
}

TFichierOuRepertoireDynArray TAppelsSystemeFichiersADistance::RepertoiresEtFichiers(StringView ARepertoire,
                                                                                    const std::vector<String>& AFiltres,
                                                                                    bool AFichiersCaches) {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->GetRepertoiresEtFichiers(FCible, String(ARepertoire), AFiltres, AFichiersCaches,
                                       Comme<ICallbackListeRepertoiresEtFichiers>(reponses), AStatut);
  });
  return reponses->FListe;
}

void TAppelsSystemeFichiersADistance::CreerDossier(StringView ADossierPere, StringView ANom) {
  // No answer object here: a normal return is the sign of success, and a refusal arrives as an
  // exception.
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->CreerDossier(FCible, String(ADossierPere), String(ANom), AStatut);
  });
}

void TAppelsSystemeFichiersADistance::RenommerDossier(StringView ADossierPere, StringView AAncienNom,
                                                      StringView ANouveauNom) {
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->RenommerDossier(FCible, String(ADossierPere), String(AAncienNom), String(ANouveauNom), AStatut);
  });
}

void TAppelsSystemeFichiersADistance::EditerPartage(StringView APartage, bool ADeclarer) {
  // ADeclarer goes through unchanged, so one service call covers both directions of the edit.
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->EditerPartage(FCible, String(APartage), ADeclarer, AStatut);
  });
}

TBytes TAppelsSystemeFichiersADistance::ContenuFichier(StringView AChemin) {
  const Ref<TReponsesSystemeFichiers> reponses = Creer<TReponsesSystemeFichiers>();
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->RecupererContenuFichier(FCible, String(AChemin), Comme<ICallbackContenuFichier>(reponses), AStatut);
  });
  return reponses->FContenu;
}

void TAppelsSystemeFichiersADistance::EnregistrerContenuFichier(StringView AChemin, const TBytes& AContenu) {
  Appeler([&](const Ref<ICallbackStatutOperation>& AStatut) {
    FService->EnregistrerContenuFichier(FCible, String(AChemin), AContenu, AStatut);
  });
}

}  // namespace orv
