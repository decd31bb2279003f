#include "tests/peers/BaseUtilisateursFaux.h"

#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "database/netbase/NetBaseTrans.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Stream.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

namespace orv {
namespace {

// The base's commands are kept nowhere: each list of them goes to every console at once.
class TPuitsBaseUtilisateursFaux : public TObjetInterfacable,
                                   public IPuitsCommandesModifications,
                                   public INotifieurCommandesEnvoyees {
  ORV_CLASSE(TPuitsBaseUtilisateursFaux, TObjetInterfacable, IPuitsCommandesModifications, INotifieurCommandesEnvoyees)
public:
  explicit TPuitsBaseUtilisateursFaux(Ref<TInterlocuteur> AInterlocuteur)
      : TObjetInterfacable(true), FInterlocuteur(std::move(AInterlocuteur)) {}

  void RecevoirCommandes(const std::vector<TypeCommandeSerialisee>&) override {}
  void SurCommandesEnvoyees(const std::vector<TypeCommandeSerialisee>& ACommandes, const Guid& ASource) override {
    TBytes flux;
    for (const TypeCommandeSerialisee& commande : ACommandes)
      if (commande.Actions.Contient(ACS_DiffusionClient))
        flux.insert(flux.end(), commande.Flux.begin(), commande.Flux.end());
    if (flux.empty()) return;
    const Guid appelant = FInterlocuteur->GetIdAppelant();
    const Ref<IInvocateurMultiple> invocateur =
        FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur(INotifieurCSCommandesModifications::IID);
    Interroger<INotifieurCSCommandesModifications>(invocateur->GetDiffuseur())
        ->SurNotificationCommandes(flux, appelant.IsNull() ? ASource : appelant);
  }

private:
  Ref<TInterlocuteur> FInterlocuteur;
};

}  // namespace

TBaseUtilisateursFaux::TBaseUtilisateursFaux(const TBytes& AFlux, const Ref<TInterlocuteur>& AInterlocuteur) {
  const Ref<test::TInstanciateurBaseUTIEssai> instanciateur = Creer<test::TInstanciateurBaseUTIEssai>();
  FGestion = Creer<TGestionBaseUtilisateurs>(Creer<test::TInformationApplicationUTIEssai>(true, PKB_OV),
                                             Ref<IInstanciateurBase>(instanciateur.get()), nullptr, nullptr, nullptr,
                                             u"", uint8_t{0});
  FGestion->CreerBase();
  TBytesStream source(AFlux);
  FGestion->LireBaseEtEtats(source);
  TGestionnaireInvocateursMultiplesCS& gestionnaire = *AInterlocuteur->GetGestionnaireInvocateursMultiples();
  TDeclProxyNotification(
      gestionnaire, CreerInvocateurNotification(AInterlocuteur->Moi(), kTypeClientTous),
      [](const TypeDeclarationProxy& ADeclarer) {
        ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
            true, InfoServiceInvocable<INotifieurCSCommandesModifications>(), kTypeClientTous, false));
      });
  const Ref<TPuitsBaseUtilisateursFaux> puits = Creer<TPuitsBaseUtilisateursFaux>(AInterlocuteur);
  FPuits = Ref<IInterface>(static_cast<IPuitsCommandesModifications*>(puits.get()));
  TNetBaseUTI& netBase = *FGestion->GetNetBaseUTI();
  netBase.SetLienDistant(FPuits);
  netBase.SetNotifier(true);
}

TBaseUtilisateursFaux::~TBaseUtilisateursFaux() {
  if (TNetBaseUTI* netBase = FGestion->GetNetBaseUTI()) netBase->SetLienDistant(nullptr);
  FGestion->LibererBase();
}

TBaseXiUTI& TBaseUtilisateursFaux::Base() const { return *FGestion->GetBaseXiUTI(); }

}  // namespace orv
