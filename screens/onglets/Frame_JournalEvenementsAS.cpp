/*
 * Reads a server's event journal as XML text and feeds it to the inherited viewer as a DOM
 * document, through a small adapter that asks the entity for its journal service at each request.
 * The instantiator decides the category filter when the frame is created and passes it down
 * through the constructor to the base frame. The frame and the entity are linked by a counted
 * relay: the constructor subscribes it, a refresh calls back into Rafraichir, and the destructor
 * withdraws it. The check box follows its own path, read from the server's administration service
 * on opening and on refresh, and written back on a click.
 */
#include "screens/onglets/Frame_JournalEvenementsAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "administration/extensions/ServiceFournisseurJournalEvenements.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Ressources.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/onglets/Chaines_OngletsServeur.h"
#include "ui/controls/KBRadioCheck.h"

namespace orv {

namespace {

// The server's journal through its journal service: nil when the server offers none or has no such
// page (an empty text); a text that is no XML document raises.
class TSourceJournalServeurAS : public TObjetInterfacable, public ISourceJournalEvenements {
  ORV_CLASSE(TSourceJournalServeurAS, TObjetInterfacable, ISourceJournalEvenements)
public:
  // AEntite outlives the frame that holds the source.
  explicit TSourceJournalServeurAS(TGestionServeurAdministre& AEntite) : TObjetInterfacable(true), FEntite(AEntite) {}

  // The service is looked up at each call and not kept, so the answer follows what the entity
  // offers at that moment.
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) override {
    Ref<IServiceFournisseurJournalEvenements> service;
    if (!FEntite.TryGetServiceType(service)) return nullptr;
    return Document(service->GetJournal(ACategories, AIndiceJournal));
  }
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>& ADescripteur) override {
    Ref<IServiceFournisseurJournalEvenements> service;
    if (!FEntite.TryGetServiceType(service)) return nullptr;
    return Document(service->GetExtractionJournal(ADescripteur));
  }

private:
  // Separates two cases the viewer must tell apart: an empty text gives a null document, which
  // means there is nothing to show, while a text that does not parse raises.
  static Ref<IDOMDocument> Document(const String& ATexte) {
    if (ATexte.empty()) return nullptr;
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    // loadxml reports a parse failure by its return value, so without this test a malformed
    // journal would pass for an empty document.
    if (!document->loadxml(ATexte))
      throw Exception(u"Erreur interne : le journal reçu du serveur n'est pas un document XML.");
    return document;
  }

  TGestionServeurAdministre& FEntite;
};

}  // namespace

// The box is built before Initialiser and the subscription, so a refresh that arrives through the
// relay finds it in place.
TFrameJournalDesEvenementsAS::TFrameJournalDesEvenementsAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                                           TypeGenreApplicationKerbel AGenre,
                                                           TypeCategories ACategories,
                                                           TTableAffEvenement::THorloge AMaintenant)
    : TFrameJournalDesEvenements(AOwner, std::move(AMaintenant)),
      FEntite(AEntite),
      FGenre(AGenre),
      FRelais(Creer<TRelaisActualisation>([this] { Rafraichir(); })) {
  // At the top of the frame, above the base frame's own controls.
  cbRapportErreur = &Creer<TKBCheckBox>(*this);
  cbRapportErreur->SetParent(this);
  cbRapportErreur->SetAlign(alTop);
  cbRapportErreur->SetAlignWithMargins(true);
  cbRapportErreur->Margins().SetBounds(4, 4, 4, 8);
  cbRapportErreur->SetHeight(17);
  cbRapportErreur->SetCaption(LoadResString(RS_EnvoyerRapportsErreurService));
  // Dropped above the top line of the base frame, which the alignment keeps in place order.
  cbRapportErreur->SetTop(-1);
  // The handler captures the frame, which is also the owner given to the box.
  cbRapportErreur->OnClick = [this](TComponent&) { cbRapportErreurClick(); };
  SetAlign(alClient);
  // The source is handed over as a counted interface and the frame keeps no pointer to it. The
  // categories are moved, so ACategories must not be read after this line.
  Initialiser(Ref<ISourceJournalEvenements>(Creer<TSourceJournalServeurAS>(FEntite).get()), std::move(ACategories), {},
              &FEntite);
  // Subscribed once the base frame has its source, since a refresh runs the base reload first.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  Ref<IServiceAdministrationApplicatifServeur> service;
  // Set without the click event: otherwise showing the server's value could run OnClick and send
  // the same value straight back.
  if (FEntite.TryGetServiceType(service)) cbRapportErreur->SetCheckedSansEvenement(service->GetConfigRapportErreur());
}

// Undoes the subscription with the same relay and the same flag as the constructor. The relay is
// counted, so another holder may keep it after the frame is gone, while its closure still holds
// the frame's address; hence the cut after the withdrawal.
TFrameJournalDesEvenementsAS::~TFrameJournalDesEvenementsAS() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

void TFrameJournalDesEvenementsAS::Rafraichir() {
  TFrameJournalDesEvenements::Rafraichir();
  Ref<IServiceAdministrationApplicatifServeur> service;
  // The pointer is null until the constructor body creates the box. A server without the
  // administration service leaves the box as it stands.
  if (cbRapportErreur && FEntite.TryGetServiceType(service))
    cbRapportErreur->SetCheckedSansEvenement(service->GetConfigRapportErreur());
}

// Runs for the user's clicks, as the refreshes set the box without its event. A failure of the
// lookup or of the call ends in the message, so no standard exception leaves the handler.
void TFrameJournalDesEvenementsAS::cbRapportErreurClick() {
  try {
    FEntite.GetService<IServiceAdministrationApplicatifServeur>()->SetConfigRapportErreur(cbRapportErreur->Checked());
  } catch (const std::exception&) {
    AfficherInformation(LoadResString(RS_ConnexionInterrompueJournal), u"");
  }
}

// An empty function is replaced by the keyboard reader here, so CreerFrame can call FModificateurs
// without a test.
TInstanciateurJournalDesEvenements::TInstanciateurJournalDesEvenements(TGestionServeurAdministre& AEntite,
                                                                       TypeGenreApplicationKerbel AGenre,
                                                                       TModificateurs AModificateurs)
    : TInstanciateurFrameAS(&AEntite),
      FServeur(AEntite),
      FGenre(AGenre),
      FModificateurs(AModificateurs ? std::move(AModificateurs) : TModificateurs(&ModificateursEnfonces)) {}

// Virtual, so that a derived instantiator can open its tab on other categories while keeping the
// Shift and Ctrl rule of CreerFrame.
TypeCategories TInstanciateurJournalDesEvenements::CategoriesParDefaut() { return {u"HIST"}; }

TControl* TInstanciateurJournalDesEvenements::CreerFrame(TComponent* AOwner) {
  // The keys are read when the frame is made, not when the instantiator is built. The sets are
  // compared for equality: Shift+Ctrl gives the empty list, which stands for no filter, while
  // Shift+Ctrl+Alt or Shift alone gives the default categories.
  const bool toutes = FModificateurs() == TShiftState{ssShift, ssCtrl};
  return &Creer<TFrameJournalDesEvenementsAS>(*AOwner, FServeur, FGenre,
                                              toutes ? TypeCategories{} : CategoriesParDefaut());
}

}  // namespace orv
