// The tab "Voir les connexions" of a server's security settings: the addresses that connected to
// the server over TCP during the period its security level keeps, with the time of their last
// event, the machine behind each, whether the address is suspended and how often it was. It reads
// the server's security cache and asks its owner, through two callbacks, to refresh that cache or
// to clear the server's black list; it never calls the server itself. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "lists/grid/InfoColonne.h"
#include "platform/rtl/DateTime.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TFrameCP_PanneauControleSecuriteClientServeur;
class TGestionCacheParametresSecurite;
class TInterfaceurListeLignes;
class TKBButton;
class TKBLabel;
class TKBSkinListe;
class TKBSkinPanel;
class TXiIPPosteConnecte;

enum TypeColListIPPosteConnecte : uint8_t {
  colPosteconnecteHeure,
  colPosteconnecteIP,
  colPosteconnecteEtat,
  colPosteconnecteNbSusp
};

// A cell as the panel draws it.
struct TypeCellulePosteConnecte {
  String Texte;
  TFontStyles Style;
  TColor Couleur = clBlack;
  TColor Fond = clWhite;
};

class TInfoColonneZiZSortedStringListIPPosteConnecte : public TInfoColonne {
public:
  TInfoColonneZiZSortedStringListIPPosteConnecte(TFrameCP_PanneauControleSecuriteClientServeur& AFiche,
                                                 TypeColListIPPosteConnecte AColonne);
  String NomClasse() const override { return u"TInfoColonneZiZSortedStringListIPPosteConnecte"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

private:
  TFrameCP_PanneauControleSecuriteClientServeur& FFiche;
  TypeColListIPPosteConnecte FColonne;
};

class TFrameCP_PanneauControleSecuriteClientServeur : public TKBSkinFrame {
public:
  using TRappel = std::function<void(TComponent& ASender)>;
  // The local date and time of a tick count of the server (the console's own clock by default).
  using TConversionTickCount = std::function<TDateTime(int64_t ATickCount)>;

  explicit TFrameCP_PanneauControleSecuriteClientServeur(TComponent* AOwner,
                                                         TConversionTickCount AConversion = nullptr);
  ~TFrameCP_PanneauControleSecuriteClientServeur() override;

  TKBSkinPanel* PanelDerniereConnexion = nullptr;
  TKBSkinPanel* Panel1 = nullptr;
  TKBLabel* LabelDerniereConnexion = nullptr;
  TKBButton* ZiZSpeedButtonRafraichir = nullptr;
  TKBSkinPanel* ZiZPanelIPPosteConnecte = nullptr;
  TKBLabel* LabelIPPosteConnecte = nullptr;
  TKBSkinListe* ZiZSortedStringListIPPosteConnecte = nullptr;
  TKBSkinPanel* KBSkinPanel1 = nullptr;
  TKBButton* KBbsSkinButtonViderListeIPSuspendues1 = nullptr;

  // The owner's callbacks: refresh the cache then call Charger; clear the black list.
  TRappel SurRafraichir;
  TRappel SurDebloquer;

  // The level and the workstations the cache holds, then the list rebuilt.
  void Charger(TGestionCacheParametresSecurite& ACache);
  void ChargerPostes(int32_t ANiveauSecurite, const TArrayIPsPosteConnecte& APostes);

  // The records of the table that have the address of ARecord.
  int32_t NombreEnregistremenIPDansListeIPPosteConnecte(const TypeIPPosteConnecte& ARecord);
  // The cell of data row ARang (from 1) in the order of the current sort; empty past the rows.
  TypeCellulePosteConnecte Cellule(TypeColListIPPosteConnecte AColonne, int32_t ARang);
  int32_t EtatTri() const { return FEtatTri; }
  int32_t NombrePostes() const;
  // The period the level keeps, as the panel's heading reads.
  static String TexteDerniereConnexion(int32_t ANiveauSecurite);

  void ZiZSpeedButtonRafraichirClick();
  void KBbsSkinButtonViderListeIPSuspendues1Click();
  void ZiZSortedStringListIPPosteConnecteResize();

  void DessinerCellule(TypeColListIPPosteConnecte AColonne, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerCelluleTitre(TypeColListIPPosteConnecte AColonne, const TRect& ARect);

private:
  void ConstruireListe();
  const TypeIPPosteConnecte* PosteAuRang(int32_t ARang);

  TConversionTickCount FConversion;
  std::unique_ptr<TXiIPPosteConnecte> FTable;
  Ref<TInterfaceurListeLignes> FModele;
  int32_t FNiveauSecurite = 2;
  int32_t FEtatTri = 1;
};

}  // namespace orv
