// Recording doubles of the display services, for the tests of the code below the windows: a message
// handler that records every call with its arguments and answers from a script, form services with
// scripted answers, and a tab control that records its calls. Each is auto-free.
#pragma once

#include <deque>
#include <vector>

#include "foundation/affichage/ControleAffichage.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/ServicesFiches.h"

namespace orv::test {

// One call of a message handler, its arguments as received.
struct TypeAppelMessageSimple {
  bool AvecDelai = false;  // AfficherAvecDelai rather than Afficher
  bool AvecAffichage = true;
  String Texte;
  String Titre;
  int32_t Delai = 0;
  uint8_t Genre = 0;
  TypeBoutonsMessage Boutons = 0;
  TControl* Controle = nullptr;
  bool AjusterLargeur = false;
  bool Modal = false;
  uint8_t Empilable = 0;
  bool TexteHTML = false;
};

class TGestionMessageSimpleEnregistreur : public TObjetInterfacable, public IGestionMessageSimple {
  ORV_CLASSE(TGestionMessageSimpleEnregistreur, TObjetInterfacable, IGestionMessageSimple)
public:
  // AReponseParDefaut answers once the script is used up.
  explicit TGestionMessageSimpleEnregistreur(TModalResult AReponseParDefaut = mrOk, int32_t ANature = 99);

  TModalResult Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                        TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                        uint8_t AEmpilable, bool ATexteHTML) override;
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                 bool ATexteHTML) override;
  int32_t GetNature() override { return FNature; }

  // The next answers, in order.
  void Repondre(std::initializer_list<TModalResult> AReponses) { FScript.insert(FScript.end(), AReponses); }
  const std::vector<TypeAppelMessageSimple>& Appels() const { return FAppels; }

private:
  TModalResult Reponse();

  std::vector<TypeAppelMessageSimple> FAppels;
  std::deque<TModalResult> FScript;
  TModalResult FReponseParDefaut;
  int32_t FNature;
};

// Form services answering what the test set, counting the calls and keeping the windows passed.
class TServicesFichesScriptes : public TObjetInterfacable, public IServicesFiches {
  ORV_CLASSE(TServicesFichesScriptes, TObjetInterfacable, IServicesFiches)
public:
  TServicesFichesScriptes() : TObjetInterfacable(true) {}

  bool SortirDeSaisieEtFermerFiches(TControl* AFiche) override;
  bool FermerMenusEtFichesAuDessus(TControl* AFiche) override;
  bool MessageEnAttenteAffiche() override { return ++Appels, MessageEnAttente; }
  bool ListeDeroulanteOuverte() override { return ++Appels, ListeOuverte; }
  bool FenetrePrincipaleReduite() override { return ++Appels, Reduite; }

  bool FichesRestees = false;  // SortirDeSaisieEtFermerFiches
  bool FichesFermees = false;  // FermerMenusEtFichesAuDessus
  bool MessageEnAttente = false;
  bool ListeOuverte = false;
  bool Reduite = false;
  int Appels = 0;
  std::vector<TControl*> Fiches;  // the windows passed, in order
};

// One call of a tab control.
struct TypeAppelControleAffichage {
  enum TypeOperation { OA_Selection, OA_Actif, OA_Rafraichir, OA_Adresse } Operation;
  TObjetAffichage* Objet = nullptr;  // Selection
  bool Valeur = false;               // Actif's value, Rafraichir's AGarderOnglets, AfficherAdresse's AForcer
  String Adresse;
};

class TControleAffichageEnregistreur : public TObjetInterfacable, public IControleAffichage {
  ORV_CLASSE(TControleAffichageEnregistreur, TObjetInterfacable, IControleAffichage)
public:
  TControleAffichageEnregistreur() : TObjetInterfacable(true) {}

  void SelectionnerOnglet(TObjetAffichage* AObjet) override;
  void SetActif(bool AActif) override;
  void Rafraichir(bool AGarderOnglets) override;
  // Answers ReponseAdresse.
  TObjetAffichage* AfficherAdresse(StringView AAdresse, bool AForcer) override;

  TObjetAffichage* ReponseAdresse = nullptr;
  std::vector<TypeAppelControleAffichage> Appels;
};

}  // namespace orv::test
