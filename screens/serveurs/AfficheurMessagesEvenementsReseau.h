// The console's windowed display of network events (a disconnection, a log-out, a successful
// connection test): the controller client posts messages of a kind and asks for the oldest of a
// kind to be shown, one at a time, in a skinned box. A message posted while the connection is being
// re-established is held back: only the first one survives, and it is queued only when the
// re-establishment fails. Made when the main window is built and registered under
// IGestionMessagesEvenementsReseau. GUI thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "administration/controleur/MessagesEvenementsReseau.h"
#include "comm/services/InterlocuteursPublies.h"
#include "platform/rtl/DateTime.h"

namespace orv {

// Starts a diagnosis of the network connection (second operation, with false).
class IDiagnostiqueurReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{566D1F6A-408C-49D0-A7E2-3D11BE82E270}");
  virtual void Operation1() = 0;
  virtual void Diagnostiquer(bool AOption) = 0;

protected:
  ~IDiagnostiqueurReseau() = default;
};

// One waiting message.
struct TypeInfosMessageReseau {
  TDateTime Date = 0;  // left at zero here
  String AdresseIpServeur;
  uint16_t PortTCPServeur = 0;
  String StrMessage;
  String StrTitre;
  TypeOptionsMessageReseau Options;
};

// The message held during a re-establishment, owned by the re-establishment's bag.
class TMessageEvenementReseau : public TObject {
  ORV_CLASSE(TMessageEvenementReseau, TObject)
public:
  TMessageEvenementReseau(TypeGenreMessageReseau AGenreMessage, StringView AAdresseServeur, uint16_t APortTCPServeur,
                          StringView AMessage, StringView ATitre, TypeOptionsMessageReseau AOptions)
      : FGenreMessage(AGenreMessage),
        FAdresseServeur(AAdresseServeur),
        FPortTCPServeur(APortTCPServeur),
        FMessage(AMessage),
        FTitre(ATitre),
        FOptions(AOptions) {}

  TypeGenreMessageReseau FGenreMessage;
  String FAdresseServeur;
  uint16_t FPortTCPServeur;
  String FMessage;
  String FTitre;
  TypeOptionsMessageReseau FOptions;
  TypeInfosMessageReseau FInfosMessage;
};

class TAbonneRCAfficheurMessageReseau;

// Built auto-free.
class TAfficheurMessagesEvenementsReseau : public TObjetInterfacable, public IGestionMessagesEvenementsReseau {
  ORV_CLASSE(TAfficheurMessagesEvenementsReseau, TObjetInterfacable, IGestionMessagesEvenementsReseau)
public:
  // AToujoursMinute, or AReference present: every message closes by itself after 10 s. With
  // ANotifieur (the multicast invoker of IAbonneGestionRetablissementConnexion_) the display follows
  // the connection's re-establishments until it goes.
  TAfficheurMessagesEvenementsReseau(bool AToujoursMinute, Ref<IInterface> AReference,
                                     Ref<IDiagnostiqueurReseau> ADiagnostiqueur, Ref<IInvocateurMultiple> ANotifieur);
  ~TAfficheurMessagesEvenementsReseau() override;

  // Shows nothing while a message is on screen (a call from the box's own loop).
  void AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) override;
  void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                      const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) override;
  bool Operation3() override { return false; }

  size_t NombreEnAttente(TypeGenreMessageReseau AGenre) const { return FFilesMessages[AGenre].size(); }

  // From the subscription.
  void SurEntreeRetablissement(const Ref<IInfosRetablissementConnexion>& AInfos) { FInfosRetablissement = AInfos; }
  void SurSortieRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison);

  // The subscription joins the notifier once the display is whole.
  void AfterConstruction() override;

private:
  void AfficherAvecBoutonDiagnostic(const TypeInfosMessageReseau& AMessage);

  bool FEnCours = false;
  std::deque<TypeInfosMessageReseau> FFilesMessages[3];
  bool FToujoursMinute;
  Ref<IInterface> FReference;
  Ref<IDiagnostiqueurReseau> FDiagnostiqueur;
  bool FDiagnosticDemande = false;
  Ref<IInvocateurMultiple> FNotifieur;
  Ref<IAbonneGestionRetablissementConnexion> FAbonnement;
  Ref<IInfosRetablissementConnexion> FInfosRetablissement;
};

// The display's subscription to the re-establishments; it refers to the display, which detaches it
// before it goes.
class TAbonneRCAfficheurMessageReseau : public TAbonneGestionRetablissementConnexion {
  ORV_CLASSE(TAbonneRCAfficheurMessageReseau, TAbonneGestionRetablissementConnexion)
public:
  TAbonneRCAfficheurMessageReseau(TAfficheurMessagesEvenementsReseau* AAfficheur, Ref<IInvocateurMultiple> ANotifieur)
      : TAbonneGestionRetablissementConnexion(true, std::move(ANotifieur)), FAfficheur(AAfficheur) {}

  void SurEntreeModeRetablissementConnexion(const Ref<IInfosRetablissementConnexion>& AInfosRetablissementConnexion,
                                            int32_t ANbMaxSecondes) override;
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const Ref<IInfosRetablissementConnexion>& AInfosRetablissementConnexion) override;
  void Detacher() { FAfficheur = nullptr; }

private:
  TAfficheurMessagesEvenementsReseau* FAfficheur;
};

}  // namespace orv
