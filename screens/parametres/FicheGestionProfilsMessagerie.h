// The window where the administrator manages a server's mail profiles: the profiles by name on the
// left (created and renamed in place), the SMTP settings of the selected one on the right. Every
// creation, renaming, change and deletion stays in the window until Valider, which sends them to
// the server's profile service; Annuler drops them. Opened by the configuration menu through
// Executer. GUI thread only (the calls block).
#pragma once

#include <memory>
#include <vector>

#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "screens/parametres/AffichageProfilsMessagerie.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IAttente;
class IInformationApplication;
class ISessionsClientsHttp;
class TFicheGestionProfilsMessagerie;
class TFrameParametresMessagerie;
class TInterfaceurListeLignes;
class TKBButton;
class TKBSkinListe;
class TKBSkinPanel;

// The list's only column, "Nom": the rows' names in name order, named in place.
class TInfoColProfilMessagerie : public TKBInfoColonneClientGraphique {
public:
  static TInfoColProfilMessagerie* CreateCol(TFicheGestionProfilsMessagerie& AFiche, TKBSkinListe& AListe);

  String NomClasse() const override { return u"TInfoColProfilMessagerie"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  bool EditableAvecProcedureEdition() override { return true; }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TFicheGestionProfilsMessagerie* FFiche = nullptr;  // owns the list, hence the column
};

class TFicheGestionProfilsMessagerie : public TKBSkinForm {
public:
  // Reads the profiles, shows the window and, on Valider, sends what changed; failures are shown
  // together at the end. Nothing happens without a service.
  static void Executer(const Ref<IInformationApplication>& AInformationApplication,
                       const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                       const Ref<IServiceProfilsMessagerie>& AService);

  TFicheGestionProfilsMessagerie(TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
                                 const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente);
  ~TFicheGestionProfilsMessagerie() override;

  TKBSkinPanel* PanelListe = nullptr;
  TKBSkinListe* ListeProfils = nullptr;
  TKBSkinPanel* PanelParametres = nullptr;
  TFrameParametresMessagerie* FrameSmtp = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* BtnAnnuler = nullptr;
  TKBButton* BtnValider = nullptr;

  TAffichageProfilMessagerie& Table() { return *FTable; }
  const std::vector<String>& ProfilsSupprimes() const { return FProfilsSupprimes; }

  // Adds a profile as read from the server.
  void AjouterProfilLu(const TypeProfilMessagerie& AProfil);
  // Sends the window's changes: deletions first (stopped by the first failure), then creations and
  // changes in row order (each failure counted, the next row sent). The failures' report, or
  // empty when everything went through.
  String EnvoyerModifications(IServiceProfilsMessagerie& AService);

  // What the list and the buttons do.
  void EnregistrerProfilCourant();
  void SurSelectionChangee();
  bool NommerProfil(int32_t ARow);
  void SurSuppression();
  void ActualiserNombreLignes();
  // The table's row shown at a grid row (0 on the fixed rows and past the end).
  uint32_t NumeroDeLigne(int32_t ARow) const;
  void DessinerCellule(int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerCelluleTitre(const TRect& ARect);

protected:
  void DoShow() override;

private:
  uint32_t NumeroSelectionne() const;
  // The only column takes the list's whole width.
  void ElargirColonne();

  std::unique_ptr<TAffichageProfilMessagerie> FTable;
  Ref<TInterfaceurListeLignes> FModele;
  std::vector<String> FProfilsSupprimes;
};

}  // namespace orv
