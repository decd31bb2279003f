// The modal window "Rechercher un serveur sur le réseau": the servers of the product that answer the
// presence request on the local network, one row each, with the UDP port of the search and its
// settings; the administrator chooses a server whose version can be used. The address-and-port frame
// and the direct-connection window open it; the search itself (socket, 5-second step, expiry of the
// rows) is TRechercheServeursUDP's. What a server says of itself is shown as plain text and never
// acted upon without the administrator. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/discovery/RechercheServeursUDP.h"
#include "lists/grid/InfoColonne.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IInformationApplication;
class TKBButton;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBSkinListe;
class TKBSkinPanel;
class TFicheRechercheServeurParUDP;
class TInterfaceurListeLignes;

enum TypeColListeServeursUDP : uint8_t { colNomPoste, colNomBase, colVersion };

// A column of the servers' list: its cells are drawn by the window.
class TInfoColonneListeServeursUDP : public TInfoColonne {
public:
  TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP& AFiche, TypeColListeServeursUDP AColonne);
  String NomClasse() const override { return u"TInfoColonneListeServeursUDP"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  // Enter or a double click: the window validates the row; no cell is ever edited.
  bool EditableAvecProcedureEdition() override { return true; }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;
  TypeColListeServeursUDP Colonne() const { return FColonne; }

private:
  TFicheRechercheServeurParUDP& FFiche;
  TypeColListeServeursUDP FColonne;
};

// The orange of a version that needs an update, the red of an incompatible one.
inline constexpr TColor kCouleurVersionMiseAJourObligatoire = 0x0080FF;
inline constexpr TColor kCouleurVersionIncompatible = 0x0000FF;

class TFicheRechercheServeurParUDP : public TKBSkinForm {
public:
  // AHorloge: the tick count of the rows' expiry (nullptr: the console's clock).
  explicit TFicheRechercheServeurParUDP(TComponent* AOwner, SourceTickCount AHorloge = nullptr);
  ~TFicheRechercheServeurParUDP() override;

  TKBLabel* LabelConsigne = nullptr;
  TKBEdit* EditPortUDP = nullptr;
  TKBFlatBoutonImage* BoutonParametrage = nullptr;
  TKBSkinListe* ListeServeursUDP = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* BoutonCreer = nullptr;
  TKBButton* BoutonFermer = nullptr;

  // Prepares and starts the search: the request, the running application and the comparison
  // criteria, the parameters and the defaults, the base-name column, the choice button's caption,
  // the title and the instruction (empty: the window's own). Raises when the socket cannot be made
  // or the first send fails.
  void Initialiser(TBytes ADemande, const TypeIdentiteApplication& ALocale, const TypeCriteresCompatibilite& ACriteres,
                   const TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts,
                   bool AAvecNomBase, StringView ACaptionChoix, StringView ATitre = u"", StringView AConsigne = u"");
  void EnvoyerDemande(TypeCibleRechercheUDP ACible);
  // The selected row when exactly one is selected.
  bool ServeurSelectionne(TypeAffichageServeurUDP& ALigne) const;
  const TypeParametresRechercheUDP& Parametres() const { return FRecherche.Parametres(); }
  TRechercheServeursUDP& Recherche() { return FRecherche; }
  // The rows shown, in the list's order.
  const std::vector<TypeAffichageServeurUDP>& Lignes() const { return FLignes; }

  // The list's rows again from the search, the selected server kept selected.
  void ActualiserListe();
  // The choice button follows the selection.
  void MettreAJourBoutonCreer();
  // Enter or a double click on a row: closes with OK when the choice button is enabled.
  void ValiderLigne();
  void EditPortUDPExit();
  void BoutonParametrageClick();

  // The cells, for the columns.
  void DessinerCellule(TypeColListeServeursUDP AColonne, int32_t ACol, int32_t ARow, const TRect& ARect,
                       TListZiZDrawState AEtat);
  void DessinerCelluleTitre(TypeColListeServeursUDP AColonne, const TRect& ARect, TListZiZDrawState AEtat);

protected:
  void Resize() override;

private:
  void AjusterColonnePoste();
  void PlacerChampPort();
  // Data row ARow (1-based) of the list; nullptr outside.
  const TypeAffichageServeurUDP* LigneDeRang(int32_t ARow) const;

  TRechercheServeursUDP FRecherche;
  Ref<TInterfaceurListeLignes> FModele;
  std::vector<TypeAffichageServeurUDP> FLignes;
  bool FAvecNomBase = false;
};

// Runs the window modally over the application's identity: true when a server was chosen
// (AServeur). AParametres receive the parameters as the window left them, in every case. An
// initialisation failure is shown and closes the window with cancel.
bool RechercherServeurParUDP(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts,
                             IInformationApplication& AInformation, bool AAvecNomBase, int32_t ANombreNumeros,
                             uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, StringView ACaptionChoix,
                             TypeAffichageServeurUDP& AServeur, StringView ATitre = u"", StringView AConsigne = u"");

}  // namespace orv
