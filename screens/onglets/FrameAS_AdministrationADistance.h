// The tab "Administration à distance" of a data server running on this machine: whether remote
// consoles may connect to the server, on which TCP port, and from which blocks of IP addresses.
// Every change is sent to the server at once; what the frame shows always comes back from the
// server through the entity's remote-administration client, so a refused change leaves the
// server's state on screen. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/MoteurAffichageAS.h"
#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "screens/parametres/EditionBlocsIp.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TFrameAdministrationADistance;
class TGestionASAdministrationADistance;
class TGestionServeurAdministre;
class TInterfaceurListeLignes;
class TKBButton;
class TKBCheckBox;
class TKBLabel;
class TKBPanelEdit;
class TKBPanelTitre;
class TKBSkinListe;
class TKBSkinPanel;
class TRelaisActualisation;

// The list's single column "BlocIp": the frame draws and edits its cells.
class TInfoColonneKBSkinListe1 : public TKBInfoColonneClientGraphique {
public:
  static TInfoColonneKBSkinListe1* CreateCol(TFrameAdministrationADistance& AFiche, TKBSkinListe& AListe,
                                             int32_t ALargeur, StringView ADefaultHintCelluleTitre);

  String NomClasse() const override { return u"TInfoColonneKBSkinListe1"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  bool EditableAvecProcedureEdition() override { return true; }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TFrameAdministrationADistance* FFiche = nullptr;  // owns the list, hence the column
};

class TFrameAdministrationADistance : public TKBSkinFrame {
public:
  // The list's fixed rows: the titles and the creation row.
  static constexpr int32_t kLignesFixes = 2;

  // AEntite outlives the frame and holds its remote-administration client.
  TFrameAdministrationADistance(TComponent* AOwner, TGestionServeurAdministre& AEntite);
  ~TFrameAdministrationADistance() override;

  TKBPanelTitre* KBPanelTitre = nullptr;
  TKBCheckBox* chkAutoriser = nullptr;
  TKBSkinPanel* PanelPrincipal = nullptr;
  TKBLabel* lblPort = nullptr;
  TKBPanelEdit* KBPanelEditPort = nullptr;
  TKBButton* btnDefaut = nullptr;
  TKBLabel* lblPolitique = nullptr;
  TKBLabel* lblInfoSecurite = nullptr;
  TKBSkinListe* KBSkinListe1 = nullptr;
  TKBLabel* LabelAucuneAdresseDefinie = nullptr;
  TKBLabel* LabelErreurActivation = nullptr;
  TKBLabel* LabelExplication = nullptr;

  // Shows the client's copy of the server's settings and blocks again.
  void Actualiser();

  // What the controls do.
  void chkActiverClick();
  void KBPanelEditPortClick();
  // A port accepted by the entry: sent with the current listening state.
  void AppliquerPort(uint16_t APort);
  void btnDefautClick();
  void ListesSurSuppression();

  // The block a grid row shows (the titles and the creation row first), -1 for none; the hint and
  // the ghost text both go through it.
  static int32_t IndiceBlocDeLigne(int32_t ALigneGrille) { return ALigneGrille - kLignesFixes; }
  // The hint of a data row the list numbers from 1, the ghost text of a grid row.
  String HintLigne(int32_t ALigneDonnees) const;
  String InfoFantome(int32_t ALigneGrille) const;

  const TypeEditionBlocsIp& Blocs() const { return FBlocs; }

private:
  friend class TInfoColonneKBSkinListe1;
  void CreerControles();
  void CreerListe();
  // Sends the settings; a refusal shows its message under the title of what was asked. The
  // server's state is read back in every case.
  void AppliquerParametres(bool AActiver, uint16_t APort);
  // The client reads the server again, then the frame shows it.
  void RelireServeur();
  void EnvoyerBlocs();
  void ActualiserNombreLignes();
  bool EditerBloc(int32_t ARow);
  void DessinerCellule(int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerCelluleTitre(const TRect& ARect);

  TGestionServeurAdministre& FEntite;
  TGestionASAdministrationADistance* FGestion;
  Ref<TRelaisActualisation> FRelais;
  Ref<TInterfaceurListeLignes> FModele;
  TypeEditionBlocsIp FBlocs;
  String FAdresseEcoute;
  uint16_t FPortTCP = 0;
  bool FActiver = false;
};

// Makes the tab's frame.
class TInstanciateurFrameAdministrationADistance : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameAdministrationADistance, TInstanciateurFrameAS)
public:
  explicit TInstanciateurFrameAdministrationADistance(TGestionServeurAdministre& AEntite);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
};

}  // namespace orv
