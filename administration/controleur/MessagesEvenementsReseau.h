// The console's display of network events (a disconnection, a log-out, a successful connection
// test) as the controller client sees it: the client posts a message of a kind and asks for the
// oldest waiting message of a kind to be shown; it shows nothing itself. The server screens give
// the windowed display over the simple display of this layer, which a run without windows
// registers. GUI thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "comm/services/InterlocuteursPublies.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeGenreMessageReseau, uint8_t, GM_Deconnexion, GM_Delogin, GM_ReussiteTestConnexion);
// omrAvecBoutonDiagReseau offers a diagnosis of the network; omrFormatHTML: the text is HTML.
ORV_ENUMERATION(TypeOptionMessageReseau, uint8_t, omrAvecBoutonDiagReseau, omrFormatHTML);
using TypeOptionsMessageReseau = KbSet<TypeOptionMessageReseau, omrAvecBoutonDiagReseau, omrFormatHTML>;

class IGestionMessagesEvenementsReseau : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{910CBCC9-ADA6-425A-A00B-62D1128F87E4}");
  // Shows the oldest waiting message of that kind, if any; with AForcerMinute, with a countdown.
  virtual void AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) = 0;
  // Posts a message of that kind about the server at that address and port.
  virtual void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                              const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) = 0;
  // Always false.
  virtual bool Operation3() = 0;

protected:
  ~IGestionMessagesEvenementsReseau() = default;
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

// The display of a console without windows, and the base of the windowed one: one queue per kind,
// shown oldest first, one message at a time; a message posted during a re-establishment is held
// back, only the first one, and queued only when the re-establishment fails. Each message is shown
// through the simple-message service: with a countdown when the display is always timed, holds its
// optional reference or is asked so, else as an error with its title. Built auto-free.
class TAfficheurMessagesEvenementsReseauSimple : public TObjetInterfacable, public IGestionMessagesEvenementsReseau {
  ORV_CLASSE(TAfficheurMessagesEvenementsReseauSimple, TObjetInterfacable, IGestionMessagesEvenementsReseau)
public:
  // With ANotifieur (the multicast invoker of IAbonneGestionRetablissementConnexion_) the display
  // follows the connection's re-establishments until it goes.
  explicit TAfficheurMessagesEvenementsReseauSimple(bool AToujoursMinute = false, Ref<IInterface> AReference = nullptr,
                                                    Ref<IInvocateurMultiple> ANotifieur = nullptr);
  ~TAfficheurMessagesEvenementsReseauSimple() override;
  // The subscription joins the notifier once the display is whole.
  void AfterConstruction() override;

  // Shows nothing while a message is on screen (a call from the message's own loop).
  void AfficherMessage(TypeGenreMessageReseau AGenre, bool AForcerMinute) override;
  void AjouterMessage(TypeGenreMessageReseau AGenre, const String& AAdresseServeur, uint16_t APortTCPServeur,
                      const String& AMessage, const String& ATitre, TypeOptionsMessageReseau AOptions) override;
  bool Operation3() override { return false; }

  size_t NombreEnAttente(TypeGenreMessageReseau AGenre) const { return FFilesMessages[AGenre].size(); }

  // From the subscription.
  void SurEntreeRetablissement(const Ref<IInfosRetablissementConnexion>& AInfos) { FInfosRetablissement = AInfos; }
  void SurSortieRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison);

protected:
  // An untimed message that offers a diagnosis of the network: here, an error with its title.
  virtual void AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage);

private:
  bool FEnCours = false;
  std::deque<TypeInfosMessageReseau> FFilesMessages[3];
  bool FToujoursMinute;
  Ref<IInterface> FReference;
  Ref<IInvocateurMultiple> FNotifieur;
  Ref<IAbonneGestionRetablissementConnexion> FAbonnement;
  Ref<IInfosRetablissementConnexion> FInfosRetablissement;
};

// The display's subscription to the re-establishments; it refers to the display, which detaches it
// before it goes.
class TAbonneRCAfficheurMessageReseau : public TAbonneGestionRetablissementConnexion {
  ORV_CLASSE(TAbonneRCAfficheurMessageReseau, TAbonneGestionRetablissementConnexion)
public:
  TAbonneRCAfficheurMessageReseau(TAfficheurMessagesEvenementsReseauSimple* AAfficheur,
                                  Ref<IInvocateurMultiple> ANotifieur)
      : TAbonneGestionRetablissementConnexion(true, std::move(ANotifieur)), FAfficheur(AAfficheur) {}

  void SurEntreeModeRetablissementConnexion(const Ref<IInfosRetablissementConnexion>& AInfosRetablissementConnexion,
                                            int32_t ANbMaxSecondes) override;
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const Ref<IInfosRetablissementConnexion>& AInfosRetablissementConnexion) override;
  void Detacher() { FAfficheur = nullptr; }

private:
  TAfficheurMessagesEvenementsReseauSimple* FAfficheur;
};

}  // namespace orv
