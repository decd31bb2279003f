// Each user's sender settings: which sender account the user's mails go out with, the reply-to
// address, blind copy and sending by the server. The user is a user of the users base or of a data
// server, as the settings' kind says; the settings of one account, user, kind and data server are
// unique.
#pragma once

#include <cstdint>

#include "system/crypto/ChaineChiffree.h"
#include "users/schema/XiCSType.h"

namespace orv {

// Which table a user number designates: the users of the users base, or those of a data server.
ORV_ENUMERATION(TypeGenreUtilisateur, uint8_t, GU_BaseUti, GU_ServeurDonnees);

struct TypeInformationsExpediteur {
  uint32_t Ident = 0;
  // The article number of the user, in the table GenreUtilisateur chooses.
  uint32_t NumeroUtilisateur = 0;
  TypeChaineChiffree AdresseReponse{};
  uint32_t NumeroCompteExpediteur = 0;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t NumeroServeurDonnees = 0;
  TypeGenreUtilisateur GenreUtilisateur = GU_BaseUti;
};
ORV_ENREGISTREMENT(TypeInformationsExpediteur, Ident, NumeroUtilisateur, AdresseReponse, NumeroCompteExpediteur,
                   TousEnCopieCachee, EnvoyerSurLeServeur, Utilise, AUneQuestionSecrete, NumeroServeurDonnees,
                   GenreUtilisateur);

class TXiInformationsExpediteur_Base : public TXiClientServeur<TypeInformationsExpediteur> {
  ORV_CLASSE(TXiInformationsExpediteur_Base, TXiClientServeur<TypeInformationsExpediteur>)
public:
  // The base's sender accounts, data servers, users and users of data servers (the user's
  // destination comes from the base's associations of TypeGenreUtilisateur).
  TXiInformationsExpediteur_Base(TXiClientServeur_* AComptesExpediteurs, TXiClientServeur_* AServeursDonnees,
                                 TXiClientServeur_* AUtilisateurs, TXiClientServeur_* AUtilisateursServeursDonnees);

  // NumeroCompteExpediteur to the accounts and NumeroServeurDonnees to the data servers, 0 not
  // allowed; NumeroUtilisateur by GenreUtilisateur, 0 allowed.
  void DeclarerReferencements() override;
  // Both kinds of user are allowed.
  void ReinitialiserReferencements() override;
  // Blind copy and sending by the server on, the rest zero.
  void InitialiserArticle(TypeInformationsExpediteur& AArticle) override;

  // Account, user, kind, data server.
  TIndexComparaison<TypeInformationsExpediteur>* FIndexCompteUtilisateurServeur;
  // Account, user, kind.
  TIndexComparaison<TypeInformationsExpediteur>* FIndexCompteUtilisateur;
  // User, kind.
  TIndexComparaison<TypeInformationsExpediteur>* FIndexUtilisateur;
  TIndexComparaison<TypeInformationsExpediteur>* FIndexServeurDonnees;

protected:
  // The base's.
  TXiClientServeur_* FComptesExpediteurs;
  TXiClientServeur_* FServeursDonnees;
  TXiClientServeur_* FUtilisateurs;
  TXiClientServeur_* FUtilisateursServeursDonnees;
};

class TXiInformationsExpediteur : public TXiInformationsExpediteur_Base {
  ORV_CLASSE(TXiInformationsExpediteur, TXiInformationsExpediteur_Base)
public:
  using TXiInformationsExpediteur_Base::TXiInformationsExpediteur_Base;
};

}  // namespace orv
