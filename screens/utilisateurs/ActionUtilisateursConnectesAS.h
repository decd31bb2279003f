// What the connected users' list of a data server asks of the server: a session closed by the
// administrator (the list refreshed after it), the listed clients asked for their information. The
// console has no session of its own on the server: its reference session is the null identifier.
// GUI thread only.
#pragma once

#include "screens/utilisateurs/TableAffUtilisateursConnectes.h"

namespace orv {

class TGestionServeurAdministre;

class TActionUtilisateursConnectesAS : public TObjetInterfacable, public IActionAffichageUtilisateurConnecte {
  ORV_CLASSE(TActionUtilisateursConnectesAS, TObjetInterfacable, IActionAffichageUtilisateurConnecte)
public:
  // AEntite outlives the object.
  explicit TActionUtilisateursConnectesAS(TGestionServeurAdministre& AEntite);

  // A failure of the server's call goes to the caller, and the list is then not refreshed.
  void DeconnecterClient(const Guid& AIdSession, TypeModeDeconnexionApplicatif AMode) override;
  void SetObservateur(IActualisable* AObservateur) override { FObservateur = AObservateur; }
  Guid IdSessionReference() override { return Guid(); }
  void DemanderInfosClients(const TypeSessionsClients& AClients) override;

private:
  TGestionServeurAdministre& FEntite;
  IActualisable* FObservateur = nullptr;  // the frame, which forgets itself when it goes
};

// Whether a row may be disconnected: a session other than the reference one, connected.
bool PeutEtreDeconnecte(const TypeAffUtilisateurConnecte& ALigne, const Guid& AIdSessionReference);
// The workstation's name in a workstation text "name :address": the text before the blank that
// precedes the first colon when that colon comes third or later; the whole text otherwise.
String NomPosteSansAdresse(StringView APoste);
// The clients of ALignes to ask for their information, in that order.
TypeSessionsClients SessionsClients(const std::vector<TypeAffUtilisateurConnecte>& ALignes);
// Closes the sessions of ALignes that may be disconnected, the last first; the others are skipped.
void DeconnecterLignes(IActionAffichageUtilisateurConnecte& AAction,
                       const std::vector<TypeAffUtilisateurConnecte>& ALignes);

}  // namespace orv
