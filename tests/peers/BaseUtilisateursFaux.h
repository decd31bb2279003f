// The fake controller's own copy of the users base it hands the consoles: read from the same
// transfer stream (under the tests' formats and cipher), changed by the users-base services the peer
// serves through the three operations below, each of which sends the change to every console as the
// base's modification command ("MA" or "SB"), so that the consoles' copies follow as they follow a
// real controller. Each list of commands sent is written to the standard output as
// "base commandes <bytes>". GUI-loop thread of the peer only.
#pragma once

#include <cstdint>
#include <memory>

#include "comm/interlocutor/Interlocuteur.h"
#include "platform/rtl/String.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TCommandeModification;
class TGestionBaseUtilisateurs;
class TNetXi;
class TXiClientServeur_;

class TBaseUtilisateursFaux {
public:
  // Reads AFlux (raises with the reader's text when it cannot be read); the commands go out through
  // AInterlocuteur's broadcast of the modification commands, which this declares.
  TBaseUtilisateursFaux(const TBytes& AFlux, const Ref<TInterlocuteur>& AInterlocuteur);
  ~TBaseUtilisateursFaux();
  TBaseUtilisateursFaux(const TBaseUtilisateursFaux&) = delete;
  TBaseUtilisateursFaux& operator=(const TBaseUtilisateursFaux&) = delete;

  TBaseXiUTI& Base() const;

  // AArticle (of ATable's record type) gets a new ident and is added; its number.
  uint32_t Creer(TXiClientServeur_& ATable, void* AArticle);
  void Modifier(TXiClientServeur_& ATable, uint32_t ANumero, const void* AArticle);
  void Supprimer(TXiClientServeur_& ATable, const std::vector<uint32_t>& ANumeros);

private:
  TNetXi& Unite(TXiClientServeur_& ATable) const;
  void Diffuser(TCommandeModification& ACommande);

  Ref<TGestionBaseUtilisateurs> FGestion;
  Ref<TInterlocuteur> FInterlocuteur;
};

}  // namespace orv
