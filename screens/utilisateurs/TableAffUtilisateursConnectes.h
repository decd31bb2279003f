// The list of the sessions connected to a data server, as its tab "Utilisateurs connectés" shows
// it: the server's sessions of installed clients read from its information service, the text of
// each column, relays heading the clients they carry (and, when asked, the kinds of users heading
// their sessions), in the order of the grid's two sort columns. The action object carries out what
// the list's commands ask of the server. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "administration/extensions/ServiceInfosServeur.h"
#include "lists/tables/XiTableAffListe.h"

namespace orv {

class IActualisable;

// What the connected users' commands ask of the server.
class IActionAffichageUtilisateurConnecte : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B3E1C8D2-5F47-4A09-9C16-7D2E8A4B6F31}");
  virtual void DeconnecterClient(const Guid& AIdSession, TypeModeDeconnexionApplicatif AMode) = 0;
  // The list refreshed after each disconnection; nil forgets it.
  virtual void SetObservateur(IActualisable* AObservateur) = 0;
  // The session that is the console's own: never disconnected, emphasised.
  virtual Guid IdSessionReference() = 0;
  virtual void DemanderInfosClients(const TypeSessionsClients& AClients) = 0;

protected:
  ~IActionAffichageUtilisateurConnecte() = default;
};

class TAffichageListeUtilisateurConnecte : public TXiTableAffListe<TypeAffUtilisateurConnecte> {
  ORV_CLASSE(TAffichageListeUtilisateurConnecte, TXiTableAffListe<TypeAffUtilisateurConnecte>)
public:
  using THorloge = std::function<TDateTime()>;
  // AMaintenant: the time the durations count to (the local time by default).
  explicit TAffichageListeUtilisateurConnecte(THorloge AMaintenant = nullptr);

  // Rebuilds the whole list from the server (nothing without a service). A failed call leaves the
  // list as far as it was built, without a message.
  void Actualiser(IServiceInfosServeur* AService);
  // The columns of sort levels 1 and 2, then the order again.
  void SetColonnesTri(std::vector<TypeColonneUtilisateurConnecte> AColonnes);
  const std::vector<TypeColonneUtilisateurConnecte>& ColonnesTri() const { return FColonnesTri; }
  bool ServeurModeExclusif() const { return FServeurModeExclusif; }
  // Grouped by kind of user; read at the next rebuild.
  bool FGroupeParMode = false;

  // The row's texts, as the list computes them from the server's fields.
  void CalculerTextes(TypeAffUtilisateurConnecte& ALigne, int32_t ANombreConnexionsRelais) const;
  static String TexteMode(uint8_t AGenreUtilisateur);

  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  int32_t ComparerContenus(const TypeAffUtilisateurConnecte& AA, const TypeAffUtilisateurConnecte& AB) override;
  String NomClasseTable() const override { return u"TAffichageListeUtilisateurConnecte"; }

private:
  void AjouterLigne(const TypeAffUtilisateurConnecte& ASession, int32_t ANombreConnexionsRelais);
  uint32_t LigneMode(uint8_t AGenreUtilisateur);
  uint32_t LigneRelais(const TypeAffUtilisateurConnecte& ALigne);
  int32_t ComparerColonne(TypeColonneUtilisateurConnecte AColonne, const TypeAffUtilisateurConnecte& AA,
                          const TypeAffUtilisateurConnecte& AB) const;

  THorloge FMaintenant;
  bool FServeurModeExclusif = false;
  std::vector<TypeColonneUtilisateurConnecte> FColonnesTri{TCUC_Poste, TCUC_NomUtil};
  // The group rows of this build: by kind of user, and by relay then kind of user.
  std::map<uint8_t, uint32_t> FLignesMode;
  std::multimap<std::pair<Guid, uint8_t>, uint32_t> FLignesRelais;
  // The last relay met that carries clients, not added itself.
  std::optional<TypeAffUtilisateurConnecte> FRelaisEnAttente;
};

}  // namespace orv
