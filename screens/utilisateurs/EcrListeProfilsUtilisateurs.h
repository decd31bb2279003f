// The page "Profils d'utilisation" of the users frame: on the left the usage profiles of the users
// base with their kind, on the right the rights of the selected profiles section by section and
// their automatic disconnection. The administrator creates, renames, duplicates, transforms and
// deletes profiles here; every change goes to the server through the profiles service, and the page
// shows the users base as the server's modification commands update it (the frame refreshes it).
// The console's checks (a name taken, the last administration profile, profiles with assigned
// users) only spare a call: the server stays the authority and its refusals are shown. GUI thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "lists/selection/ContenuSelecAff.h"
#include "screens/utilisateurs/ContenuAutorisationUtilisateur.h"
#include "ui/forms/KBSkinFrame.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TFicheProfilsUtilisateurs;
class TKBCheckBox;
class TKBGroupBox;
class TKBLabel;
class TKBPanelEdit;
class TKBPanelTitre;
class TKBSkinPanel;
class TListeSelec;
class TPopupMenu;
class TSplitter;

// A row of the profiles list: the profile and its place in the name order.
struct TypeAffProfilUtilisateur {
  uint32_t FValeurTri = 0;
  uint32_t NumeroGroupe = 0;
  uint32_t Rang = 0;
  String Nom;
  TypeGenreAutorisation Autorisations = GA_Modif;
};
ORV_ENREGISTREMENT(TypeAffProfilUtilisateur, FValeurTri, NumeroGroupe, Rang, Nom, Autorisations);

// The kind's name ("Administrateur", "Modifiant", "Consultant": a restricted modification profile
// is a consultant).
String NomGenreProfil(TypeGenreAutorisation AAutorisation);
// The kind-choice window "Transformer en ...": true and the kind when one was chosen.
bool ChoisirGenreAutorisation(TypeGenreAutorisation& AGenre);

// Columns of the profiles list: the name, then one tick column per kind.
inline constexpr int32_t cColProfilNom = 0;
inline constexpr int32_t cColProfilAdm = 1;
inline constexpr int32_t cColProfilMod = 2;
inline constexpr int32_t cColProfilCons = 3;

class TTableAffProfilsUtilisateurs : public TTableAff<TypeAffProfilUtilisateur> {
public:
  explicit TTableAffProfilsUtilisateurs(const Ref<IGestionBaseUtilisateurs>& ABase);
  // One row per profile of the base, in the order of its name index.
  void Remplir();
  int32_t ComparerContenus(const TypeAffProfilUtilisateur& AA, const TypeAffProfilUtilisateur& AB) override;
  String GetTexteColonne(uint32_t, const TypeAffProfilUtilisateur& AContenu, int32_t ACol) override;

private:
  Ref<IGestionBaseUtilisateurs> FBase;
};

// The profiles list's content: the rows, the ticks of the kind columns, and the user's acts handed
// to the page (the page holds the rules).
class TContenuProfilsUtilisateurs : public TContenuSelecAff<TypeAffProfilUtilisateur> {
public:
  TContenuProfilsUtilisateurs(TFicheProfilsUtilisateurs& AFiche, std::unique_ptr<TTableAffProfilsUtilisateurs> ATable);

  TTableAffProfilsUtilisateurs& GetTable() const { return static_cast<TTableAffProfilsUtilisateurs&>(Table()); }
  // The profile of a row; 0 outside the rows.
  uint32_t ProfilDeLigne(int32_t ALigne) const;
  int32_t LigneDeProfil(uint32_t AProfil) const;

  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetHintTitre(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  TGraphic* GetImageCelluleAff(TListeSelec& AListe, uint32_t ANumero, const TypeAffProfilUtilisateur& AContenu,
                               int32_t AColonne, int32_t ALigne, TypeOptionsAffichageImageCellule& AOptions) override;
  String GetTitreGlisser(TListeSelec& AListe, const TypeCoordListeSelec& ACoord) override;
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t&) override {
    return AEtat != cValidationAbort;
  }
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  void SurClicCellule(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, TShiftState AShift,
                      const TPoint& APoint) override;
  bool PeutSupprimer(TListeSelec&, const TypeLignesSelec&, String& AMessage) override {
    AMessage.clear();
    return true;
  }
  // The page asks and deletes itself: the list has nothing left to do.
  bool ConfirmerSuppression(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

private:
  TFicheProfilsUtilisateurs& FFiche;
  String FNouveau;
  bool FNouveauEnCours = false;
};

class TFicheProfilsUtilisateurs : public TKBSkinFrame {
public:
  // AInformation may be nil (the application's own is then asked).
  TFicheProfilsUtilisateurs(TComponent* AOwner, Ref<IGestionBaseUtilisateurs> ABase,
                            Ref<IGestionDroitsFonctionnelsAdmin> ADroits, Ref<IInformationApplication> AInformation);
  ~TFicheProfilsUtilisateurs() override;

  // Reads the profiles again (nothing while the users base is not loaded).
  void ActualiserProfils();

  // The handlers of the page.
  void ListeProfilsUtilisateursSurSelection();
  void ListeCategorieSurSelection();
  // ANom: the name typed; AProfil 0 for the creation row. False when refused here.
  bool EditerNomProfil(uint32_t AProfil, const String& ANom);
  void ChangerGenreProfil(uint32_t AProfil, int32_t AColonne);
  // Whether the user may change (or delete) that profile; says why not.
  bool ListeProfilsUtilisateursSurRequeteModification(uint32_t AProfil);
  void ListeProfilsUtilisateursSurSuppression(const std::vector<uint32_t>& AProfils);
  void SurMenuPopupProfils(TPopupMenu& AMenu);
  void DupliquerSelection();
  void TransformerSelection();
  void CBDeconnexionAutomatiqueClick();
  void LabelFinDeconnexionAutomatiqueClick();
  void EditDelaiDeconnexionEdit();
  // The delay typed in the edit, in minutes (what the in-place entry validates).
  void AppliquerDelaiDeconnexion(int32_t AMinutes);

  const std::vector<uint32_t>& ProfilsSelectionnes() const { return FProfilsSelectionnes; }
  TypeCategorie CategorieCourante() const { return FCategorieCourante; }
  TContenuAutorisationUtilisateur& ContenuDroits() const { return *FContenuDroits; }
  TContenuProfilsUtilisateurs& ContenuProfils() const { return *FContenuProfils; }
  bool SuperAdministrateur() const;
  bool Creation() const { return FCreation; }

  TKBSkinPanel* PanelPrincipal = nullptr;
  TKBSkinPanel* PanelGauche = nullptr;
  TKBPanelTitre* TitreListeProfils = nullptr;
  TListeSelec* ListeProfilsUtilisateurs = nullptr;
  TSplitter* Splitter = nullptr;
  TKBSkinPanel* PanelDroit = nullptr;
  TKBPanelTitre* PanelTitreAutorisations = nullptr;
  TKBSkinPanel* PanelDetailsAutorisations = nullptr;
  TListeSelec* ListeCategorie = nullptr;
  TKBSkinPanel* PanelAutorisation = nullptr;
  TListeSelec* ListeDroits = nullptr;
  TKBGroupBox* GBDeconnexionAutomatique = nullptr;
  TKBCheckBox* CBDeconnexionAutomatique = nullptr;
  TKBPanelEdit* EditDelaiDeconnexion = nullptr;
  TKBLabel* LabelFinDeconnexionAutomatique = nullptr;

private:
  class THote;
  class TContenuCategories;
  friend class TContenuProfilsUtilisateurs;

  TBaseXiUTI* Base() const;
  TypeGroupeUtilisateurs Groupe(uint32_t AProfil) const;
  bool EstDernierProfilAdministration(uint32_t AProfil) const;
  TypeGenreAutorisation GenrePremier() const;
  std::span<const TypeRubriqueDroits> Rubriques() const;
  void AfficherDeconnexionAutomatique();
  // The controller guard of a client console; true elsewhere.
  bool ControleurPret() const;
  // The profiles of the grid's selected rows, in the grid's order.
  std::vector<uint32_t> ProfilsDesLignesSelectionnees() const;
  void SelectionnerProfils(const std::vector<uint32_t>& AProfils);
  void SelectionnerRubrique(int32_t ARang);
  void PremiereRubrique();

  Ref<IGestionBaseUtilisateurs> FBase;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInformationApplication> FInformation;
  TypeCategorie FCategorieCourante = GroupeTravail;
  std::unique_ptr<THote> FHote;
  std::unique_ptr<TContenuProfilsUtilisateurs> FContenuProfils;
  std::unique_ptr<TContenuCategories> FContenuCategories;
  std::unique_ptr<TContenuAutorisationUtilisateur> FContenuDroits;
  std::vector<uint32_t> FProfilsSelectionnes;
  bool FMiseAJour = false;
  bool FCreation = false;
  bool FDansSelection = false;
};

}  // namespace orv
