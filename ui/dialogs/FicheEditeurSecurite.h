// The console's permissions editor over an object's access list (the HTTP server's URL
// reservations): the accounts the list names and, for the selected one, each general right the
// object offers with "Autoriser" and "Refuser". What the window does not show is kept: an unchecked
// right clears only its own bits of an entry, inherited entries stay as they are, and the owner,
// the group and the list's controls are never touched. GUI thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/DescripteurSecurite.h"
#include "system/windows/EditeurSddl.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBLabel;
class TKBListBox;

// The French name of a well-known account, the login or group name of a local one, else its
// identifier's text.
String NomCompteSecurite(const TypeSid& ASid);
// The account a name gives: a French or SDDL name of a well-known account, an "S-1-…" identifier,
// a local user's or group's name. False when there is none.
bool CompteDeNom(StringView ANom, TypeSid& ASid);

class TFicheEditeurSecurite : public TKBSkinForm {
public:
  explicit TFicheEditeurSecurite(TComponent* AOwner);

  TKBLabel* LabelComptes = nullptr;
  TKBListBox* ListeComptes = nullptr;
  TKBButton* BoutonAjouter = nullptr;
  TKBButton* BoutonSupprimer = nullptr;
  TKBLabel* LabelDroits = nullptr;
  TKBLabel* LabelAutoriser = nullptr;
  TKBLabel* LabelRefuser = nullptr;
  TKBButton* BoutonOK = nullptr;
  TKBButton* BoutonAnnuler = nullptr;
  // One row a general right offered: its name, its two boxes.
  std::vector<TKBLabel*> LibellesDroits;
  std::vector<TKBCheckBox*> CasesAutoriser;
  std::vector<TKBCheckBox*> CasesRefuser;

  // Reads the object's name, rights and descriptor; false (with the object's error) when it cannot.
  int Preparer(ISecurityInformation& AObjet);
  const TypeDescripteurSecurite& Descripteur() const { return FDescripteur; }
  bool Modifie() const { return FModifie; }
  const std::vector<TypeSid>& Comptes() const { return FComptes; }

  void ListeComptesClick();
  void CaseClick(size_t ADroit, bool AAutoriser);
  // Adds the account of that name with the default right allowed; false (and a message) when no
  // account has that name.
  bool AjouterCompte(StringView ANom);
  void BoutonAjouterClick();
  void BoutonSupprimerClick();

private:
  void ListerComptes();
  void AfficherDroits();
  TypeSid* CompteSelectionne();
  // A null list becomes an explicit one that allows everybody every right offered, before a change.
  void RendreListeExplicite();

  std::vector<SI_ACCESS> FDroits;  // the general rights offered
  uint32_t FDroitDefaut = 0;       // the mask of the default right
  TypeDescripteurSecurite FDescripteur;
  std::vector<TypeSid> FComptes;
  bool FModifie = false;
  bool FAffichage = false;
};

// The editor the screens give EditerSddl: the window above, modal; OK hands the edited access list
// to the object when something changed (with the owner and group as read), Annuler hands nothing.
class TEditeurSecuriteConsole : public TObjetInterfacable, public IEditeurSecurite {
  ORV_CLASSE(TEditeurSecuriteConsole, TObjetInterfacable, IEditeurSecurite)
public:
  explicit TEditeurSecuriteConsole(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}
  int EditSecurity(void* AFenetreProprietaire, const Ref<ISecurityInformation>& AObjet) override;
};

}  // namespace orv
