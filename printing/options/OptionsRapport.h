// The page settings of a report (orientation, header, footer, margins, the cutting of a sheet into
// copies, the preview's zoom) and the settings of each printable (title, fonts, gutters between
// blocks, notes), kept in the print options' trees so that a user's settings come back.
#pragma once

#include <array>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "printing/options/Marges.h"
#include "printing/options/PoliceImpression.h"

namespace orv {

class TProprietes;

enum TypeGestionRenvoisImp : uint8_t {
  impRenvoisAucun,
  impRenvoisSousBloc,
  impRenvoisApresPage,
  impRenvoisCumulesALaFin
};

class TOptionsRapport {
public:
  TOptionsRapport();

  bool DebugTrace = false;
  bool DebugRectCanvas = false;
  TPrinterOrientation Orientation = poLandscape;
  String NomDuJob;
  int32_t CategorieImpression = 0;
  bool AvecDate = true;
  bool AvecPage = true;
  bool AvecBase = false;
  bool AvecPhoto = false;
  uint32_t NumeroPhoto = 0;
  bool AvecNomEtab = true;
  String EnteteGauche;
  bool AvecPied = true;
  std::vector<String> Pied;
  TMarges MargesPage;
  TMargesHautEtBas TaillesEnteteEtPied;
  TPoliceImpression PoliceEntete;
  TPoliceImpression PolicePied;
  TMargeVerticale MargePiedPage;
  String NomBase;
  String NomProduit;
  int32_t NbRepetitionsPourMassicotage = 1;
  TGouttieres GouttieresMassicotage;
  bool InterdireSortie = false;  // the preview then offers no output
  bool VersionTemporaireOrigineClientServeur = false;
  bool AvecCopyright = true;
  bool IgnorerKBMessages = false;
  bool GraphicModeAdvanced = false;
  bool GestionRectoVerso = false;

  // The preview's zoom for an orientation (0 to 255).
  uint8_t GetZoomApercu(TPrinterOrientation AOrientation) const { return FZoomApercu[AOrientation]; }
  void SetZoomApercu(TPrinterOrientation AOrientation, uint8_t AZoom) { FZoomApercu[AOrientation] = AZoom; }
  // Whether the page has a header at all.
  bool EnTetePagePresente() const;

  void LireProps(TProprietes& AProprietes);
  void EcrireProps(TProprietes& AProprietes) const;

private:
  std::array<uint8_t, 2> FZoomApercu{100, 100};  // portrait, landscape
};

class TRenduTitre {
public:
  TRenduTitre();

  TPoliceImpression Police{u"Arial", 12, 5};
  TFontStyles StylePolice{fsBold};
  TAlignment Alignement = taCenter;
  TMargeVerticale MargeTitre;
  TMargeVerticale MargeSousTitre;
};

class TOptionsImprimable {
public:
  TOptionsImprimable();

  bool RenvoisSontDelegues = false;
  TRenduTitre RenduTitre;
  String Titre = u"Titre non précisé";
  TGouttieres GouttieresBlocs;
  TMarges MargesTexte;
  TPoliceImpression Police{u"Arial", 8, 3};
  bool EstRenvoisParBloc = false;
  TypeGestionRenvoisImp GestionRenvois = impRenvoisAucun;
  TPoliceImpression PoliceCommentaire{u"Arial", 8, 3};
  TMargeVerticale MargeCommentaire;
  uint32_t IdentModelePied = 0;
  uint32_t IdentModeleEnteteEtab = 0;

  // "Pied.IdentModelePied" is read only when stored as a Cardinal; the header's model identifier
  // whatever its kind (another kind raises the tree's mismatch error).
  void LireProps(TProprietes& AProprietes);
  void EcrireProps(TProprietes& AProprietes) const;
};

}  // namespace orv
