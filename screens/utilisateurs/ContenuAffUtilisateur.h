// What the users list of the network controller shows of each row: the titles of its columns (the
// fixed ones and one per family of users), the texts, pictograms and hints of its cells, which
// cells are read-only, the buttons of the titles (the family the family column shows), and the
// search by typing on the sort column. It reads the client copy of the users base through the
// display table it owns; the users page creates it over that table and frees it before its list.
// The deferred refresh it queues holds a token of the content's life: queued after the content is
// gone, it does nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "lists/affichages/TableAffOV_Utilisateurs.h"
#include "lists/selection/ContenuSelecAff.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class IInformationApplication;
class IServiceUtilisateur;
class TKBPopupMenu;
class TypeTelephone;

// The deferred refresh of the users list: runs the list's refresh while the content that queued
// it lives.
class TTraitementDiffereActualiserListe : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereActualiserListe, TTraitementDiffere)
public:
  TTraitementDiffereActualiserListe(std::function<void()> AActualiser, std::weak_ptr<bool> AJetonVie);
  // Refreshes when the content still lives; always done.
  bool Executer() override;

private:
  std::function<void()> FActualiser;
  std::weak_ptr<bool> FJetonVie;
};

class TContenuAffUtilisateur : public TContenuSelecAff<TypeAffUtilisateur> {
public:
  // Owns ATable. AActualiser rebuilds the hosting list (the users page's refresh).
  TContenuAffUtilisateur(std::unique_ptr<TTableAffUtilisateur> ATable,
                         const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                         const Ref<IInformationApplication>& AInformationApplication, uint32_t ANumeroPlanning,
                         std::function<void()> AActualiser);
  ~TContenuAffUtilisateur() override;

  TTableAffUtilisateur& GetTableAff() const { return static_cast<TTableAffUtilisateur&>(Table()); }

  // --- Titles
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetTitreCourtColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetHintTitre(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  // Column 0's title is the pastille.
  TypeInfoChar GetInfoCharTitre(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  // The password column's button to the password rules (when a window is registered for them),
  // the family column's popup of the families of users, and the families window's button on the
  // family columns.
  bool GetOptionsAffichageTitre(TListeSelec& AListe, TypeLigneTitre ALigneTitre, int32_t AColonne,
                                TypeOptionsAffichageTitre& AOptions) override;

  // --- Cells
  bool EstLectureSeule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  String GetHintCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffUtilisateur& AContenu, int32_t AColonne,
                           int32_t ALigne, bool& AForcer) override;
  TGraphic* GetImageCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffUtilisateur& AContenu,
                               int32_t AColonne, int32_t ALigne, TypeOptionsAffichageImageCellule& AOptions) override;
  TypeInfoChar GetInfoCharCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffUtilisateur& AContenu,
                                     int32_t AColonne, int32_t ALigne,
                                     TypeOptionsAffichageImageCellule& AOptions) override;
  bool GetInfosCellAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffUtilisateur& AContenu, int32_t AColonne,
                       int32_t ALigne, TypeOptionsAffichageCellule& AOptions) override;
  // --- In-place entries of every editable column and the creation of a user from the "new" row;
  // every change goes to the server, the row is written once it went through.
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  // The typed cell sent at once; false when nothing changed or the entry was refused.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t&) override {
    return AEtat != cValidationAbort;
  }
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  // The server's refusal, explained; the row keeps its former value.
  bool GererExceptionEdition(int32_t AGenre, const Exception& AException) override;
  // The entry of AColonne in AContenu: true when it changed (AContenu then holds it).
  bool SaisirCelluleUtilisateur(TListeSelec& AListe, bool ANouveau, int32_t AColonne, TypeAffUtilisateur& AContenu);
  // Creates the user of the "new" row on the server, then its row: the row's article (0 without a
  // number from the server).
  uint32_t CreerLigne(const TypeAffUtilisateur& AContenu);
  // Sends AColonne of AContenu for the user of AArticle, then writes the user's rows; raises the
  // refusal.
  void ValiderModification(uint32_t AArticle, const TypeAffUtilisateur& AContenu, int32_t AColonne) override;
  const TypeAffUtilisateur& Nouveau() const { return FNouveau; }

  // The row the typed text stands for on the sort column (a user row).
  TypeAffUtilisateur GetContenuRecherche(TListeSelec& AListe, StringView ATexte, int32_t AColonneTri) override;
  TypeAffUtilisateur ArticleDepuisTexte(StringView ATexte, int32_t AColonneTri);

  // Whether the connected user may manage the security of AUtilisateur (false without the right).
  bool PeutGererSecurite(uint32_t AUtilisateur) const;
  // Opens, written back, every closed group row above a selected row (grouped lists without check
  // boxes); refreshes the list when one was opened.
  void DeployerRubriquesSelection(TListeSelec& AListe);
  // The families of users in a popup at APoint (screen), after "Nouveau" (the families window):
  // choosing one shows it in column 16.
  void ChoisirDansPopUpFamille(const TPoint& APoint);
  // The families window, then the deferred refresh.
  void EditerFamilles();
  // Queues the deferred refresh (made on first need); run at once without a treatments manager.
  void ProgrammerActualisation();
  // The deferred refresh, made on first need.
  const Ref<TTraitementDiffereActualiserListe>& TraitementActualisation();
  TKBPopupMenu* MenuFamilles() const { return FMenuFamilles; }
  bool EditionEnCours() const { return FEditionEnCours; }
  const Ref<IGestionBaseUtilisateurs>& GestionBase() const { return FGestionBase; }
  const Ref<IInformationApplication>& InformationApplication() const { return FInformationApplication; }
  uint32_t NumeroPlanning() const { return FNumeroPlanning; }
  // "39" in Italy, "44" in England, "33" elsewhere.
  String IndicatifParDefaut() const;

  // --- Deletion by the list (the Delete key): the users of the rows, after their refusals.
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& ALibelle) override;
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

private:
  void RemplirMenuFamilles();
  // The status chosen in its window (superadministrators only); the password typed and checked
  // against the users base's policy; the contact details, town, region and country.
  bool SaisirStatut(TypeAffUtilisateur& AContenu);
  bool SaisirMotDePasse(TListeSelec& AListe, TypeAffUtilisateur& AContenu);
  bool SaisirCoordonnee(TListeSelec& AListe, int32_t AColonne, TypeAffUtilisateur& AContenu);
  // The families window for one user (column 16 or a family column); true when the cell counts as
  // changed (the window itself wrote the relations).
  bool EditerFamillesUtilisateur(TListeSelec& AListe, int32_t AColonne, int32_t& ALigne,
                                 const TypeAffUtilisateur& AContenu);
  // The CAS identifier of AContenu sent, unless another user (or this one) already holds it; the
  // WS-Federation or SAML one of AColonne the same way.
  void EnregistrerIdentifiantCAS(IServiceUtilisateur& AService, const TypeAffUtilisateur& AContenu);
  void EnregistrerIdentifiantSource(const TypeAffUtilisateur& AContenu, int32_t AColonne);
  // The typed password sent (the user's own as chosen, another's as initial), then forgotten.
  void EnregistrerMotDePasse(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu);
  void EnregistrerCoordonnee(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu, int32_t AColonne);
  // A telephone's number or dialling code sent; an emptied number also erases the code, a mobile's
  // code is completed with the default one. Raise the default failure.
  void EnregistrerNumeroTelephone(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu, bool AFixe);
  void EnregistrerIndicatifTelephone(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu, bool AFixe);
  String NormaliserIndicatif(const TypeTelephone& ATelephone) const;
  // The name of town, region or country ANumero (AColonne says which); empty for none.
  String NomReference(int32_t AColonne, uint32_t ANumero) const;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IInformationApplication> FInformationApplication;
  uint32_t FNumeroPlanning;
  bool FEditionEnCours = false;
  TKBPopupMenu* FMenuFamilles = nullptr;  // owned
  std::function<void()> FActualiser;
  Ref<TTraitementDiffereActualiserListe> FActualisationDifferee;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
  TypeAffUtilisateur FNouveau{};
  bool FNouveauEnCours = false;
};

}  // namespace orv
