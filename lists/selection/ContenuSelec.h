// The content of a selection list: everything a list asks of the data it shows. How many rows
// there are, which are selected or checked, what each cell, title, total row and hint shows, what
// may be edited, created, deleted, moved, dragged or sorted, and what happens on clicks and keys.
// The list never reads data itself; it calls these operations at fixed moments and keeps only the
// user's own changes. Every content of the console derives from TContenuSelec; the read-only
// contents of the standard dialogs from TContenuSelecSimple. Rows are content rows (0 to count - 1,
// -1 the creation row, titles negative); columns are the content's own numbers, -1 for none (the
// check-box column or the whole row). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/I_InterfaceurListe.h"
#include "lists/selection/TypesListeSelec.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Controls.h"

namespace orv {

class TListeSelec;
class TGraphic;
class THtmlDocument;
class THtmlContent;
class TDragObject;

using TypeLignesSelec = std::vector<int32_t>;

// Where a title picture goes against its title, and whether it shows only when the title does not
// fit beside it.
struct TypePlacementImageTitre {
  TPicTextPosition Position = ptpCenterPicRightTxt;
  bool SeulementSiTitreTronque = false;
};

// What Remplir did, inside the contents (the contract keeps the list's Boolean: False when filled).
enum class TypeRemplissage : uint8_t { Rempli, RienRempli };
inline bool ResultatRemplir(TypeRemplissage AResultat) { return AResultat == TypeRemplissage::RienRempli; }

class TContenuSelec : public TObjetInterfacable {
  ORV_CLASSE(TContenuSelec, TObjetInterfacable)
public:
  explicit TContenuSelec(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // The operations, in the order the list knows them.
  virtual Ref<IInterfaceurListe> GetInterfaceurListe() { return nullptr; }
  virtual void AvantChangementTri(TListeSelec& /*AListe*/) {}
  virtual void ApresChangementTri(TListeSelec& /*AListe*/) {}
  virtual bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees,
                       const TypeLignesSelec& ADecochees) = 0;
  // False when it filled the arrays and the count; True when nothing was filled.
  virtual bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                       int32_t& ANombreLignes, bool AGarderSelection) = 0;
  virtual bool EstLigneCumul(TListeSelec& /*AListe*/, int32_t /*ALigne*/) { return false; }
  virtual void GetGenreSelection(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/, int32_t& AGenre) {
    AGenre = 0;
  }
  virtual int32_t GetNombreLignes(TListeSelec& AListe);
  virtual void Attacher(TListeSelec& /*AListe*/) {}
  virtual void ControlerSelection(TListeSelec& /*AListe*/, int32_t /*ALigne*/, int32_t /*AColonne*/,
                                  bool& /*AAutorise*/) {}
  virtual bool EstSelectionnable(TListeSelec& /*AListe*/, int32_t /*ALigne*/, int32_t /*AColonne*/) { return true; }
  virtual void AppliquerEtatCoche(TListeSelec& AListe, TypeEtatCoche AEtat, const TypeLignesSelec& ALignes);
  virtual bool GetLigneDeCumul(int32_t /*ACumul*/, int32_t& ALigne) {
    ALigne = 0;
    return false;
  }
  virtual bool GetCumulDeLigne(int32_t /*ALigne*/, int32_t& ACumul) {
    ACumul = 0;
    return false;
  }
  virtual bool TraiterChangementSelection(TListeSelec& /*AListe*/, bool /*AAjout*/, bool /*AHorsClicGrille*/,
                                          TypeLignesSelec& /*ASelectionnees*/, TypeLignesSelec& /*ADecochees*/) {
    return false;
  }
  virtual TypeLignesSelec GetLignesAssociees(int32_t ALigne) { return {ALigne}; }
  virtual void ApresConfiguration(TListeSelec& /*AListe*/) {}
  virtual bool CompleterSelection(TListeSelec& /*AListe*/, TypeLignesSelec& /*ASelectionnees*/,
                                  TypeLignesSelec& /*ADecochees*/) {
    return false;
  }
  virtual TypeEtatCoche GetEtatCoche(TListeSelec& /*AListe*/, int32_t /*ALigne*/) { return cEtatDecoche; }
  virtual TypeEtatCoche GetEtatCocheGeneral(TListeSelec& AListe);
  virtual bool AvecCoche(int32_t /*ALigne*/) { return true; }
  virtual bool AvecGrandeCoche(int32_t /*ALigne*/) { return false; }
  virtual bool EstCocheModifiable(int32_t ALigne) { return AvecCoche(ALigne) && !EstCocheLectureSeule(ALigne); }
  virtual bool GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes);
  virtual bool DessinerCoche(TListeSelec& /*AListe*/, int32_t /*ALigne*/, const TRect& /*ARect*/,
                             TypeEtatCoche /*AEtat*/, TCanvas& /*ACanvas*/) {
    return true;
  }
  virtual void SurChangementCoche(TListeSelec& /*AListe*/, int32_t /*ALigne*/) {}
  virtual void SurDeploiement(TListeSelec& AListe, int32_t ALigne, bool ADeploye);
  virtual void SurBoutonDeploiement(TListeSelec& /*AListe*/, bool /*AEnfonce*/) {}
  virtual void SurClicBoutonCumul(TListeSelec& /*AListe*/, int32_t /*ALigne*/, TypeBoutonCumul /*ABouton*/,
                                  const TRect& /*ARect*/) {}
  virtual String GetHintBoutonCumul(TListeSelec& /*AListe*/, int32_t /*ALigne*/, TypeBoutonCumul /*ABouton*/) {
    return {};
  }
  virtual void SurClicTitre(TListeSelec& /*AListe*/, TypeLigneTitre /*ALigneTitre*/, int32_t /*AColonne*/,
                            const TPoint& /*APoint*/) {}
  virtual void AvantSelection(TListeSelec& /*AListe*/) {}
  virtual void SurClicCellule(TListeSelec& /*AListe*/, int32_t /*ALigne*/, int32_t /*AColonne*/, TShiftState /*AShift*/,
                              const TPoint& /*APoint*/) {}
  virtual void SurToucheEnfoncee(TListeSelec& /*AListe*/, uint16_t& /*AKey*/, TShiftState /*AShift*/) {}
  virtual bool EditerCellule(TListeSelec& /*AListe*/, TypeModeEditionSelec /*AMode*/, int32_t /*AColonne*/,
                             int32_t& /*ALigne*/) {
    return false;
  }
  virtual bool ValiderEditionLigne(TListeSelec& /*AListe*/, TypeEtatValidation /*AEtat*/, int32_t& /*ALigne*/) {
    return false;
  }
  virtual bool PeutCreer(TListeSelec& /*AListe*/) { return true; }
  virtual void SurCreation(TListeSelec& /*AListe*/, TypeEtatValidation /*AEtat*/) {}
  // AGenre: a TypeModeEditionSelec, or cEditSelecSuppression. Only the project's exceptions are
  // offered (OffrirExceptionEdition); True swallows the exception.
  virtual bool GererExceptionEdition(int32_t /*AGenre*/, const Exception& /*AException*/) { return false; }
  virtual void SignalerSuppressionImpossible(TListeSelec& AListe, const TypeLignesSelec& ALignes);
  virtual bool EstValidationParDoubleClic(TListeSelec& AListe);
  virtual bool ConfirmerSuppression(TListeSelec& /*AListe*/, const TypeLignesSelec& /*ALignes*/) { return false; }
  virtual void Supprimer(TListeSelec& /*AListe*/, const TypeLignesSelec& /*ALignes*/) {}
  virtual bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage);
  virtual bool PeutCommencerGlisser(TListeSelec& AListe, int32_t AValeurGlisser, const TypeCoordListeSelec& AOrigine);
  virtual void SurInfosGlisser(TListeSelec& /*AListe*/, TDragObject* /*AInfos*/, TDragState /*AEtat*/,
                               const TypeCoordListeSelec& /*AOrigine*/, const TypeCoordListeSelec& /*ADestination*/) {}
  virtual String GetTitreGlisser(TListeSelec& /*AListe*/, const TypeCoordListeSelec& /*ACoord*/) { return {}; }
  virtual void SurDeposer(TListeSelec& /*AListe*/, TDragObject* /*AInfos*/, TDropTargetInfo /*ACible*/,
                          const TypeCoordListeSelec& /*AOrigine*/, const TypeCoordListeSelec& /*ADestination*/) {}
  virtual bool PeutDeplacer(TListeSelec& /*AListe*/, const TypeCoordListeSelec& /*AOrigine*/,
                            const TypeCoordListeSelec& /*ADestination*/, bool /*AParGlisser*/) {
    return true;
  }
  virtual int32_t Deplacer(TListeSelec& /*AListe*/, const TypeCoordListeSelec& /*AOrigine*/,
                           const TypeCoordListeSelec& /*ADestination*/) {
    return -1;
  }
  virtual void GetLignesVoisines(TListeSelec& /*AListe*/, int32_t ALigne, int32_t& APrecedente, int32_t& ASuivante) {
    APrecedente = ALigne - 1;
    ASuivante = ALigne + 1;
  }
  // A row, -1 for none, -2 to let the list search by itself.
  virtual int32_t RechercherTexte(TListeSelec& /*AListe*/, StringView /*ATexte*/) { return -2; }
  virtual String GetTexteRecherche(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
    return GetTexteCellule(AListe, AColonne, ALigne);
  }
  // AListe is nil while the content is being attached and after a saved layout was loaded.
  virtual void Trier(TListeSelec* /*AListe*/, int32_t /*AColonneTri1*/, int32_t /*AColonneTri2*/) {}
  virtual bool PeutTrier(TListeSelec& /*AListe*/, int32_t /*AColonne*/, const TPoint& /*APoint*/) { return true; }
  virtual bool SontCompatibles(TListeSelec& /*AListe*/, int32_t /*ALigne*/, int32_t /*AAutreLigne*/) { return true; }
  // Whether SontCompatibles may refuse a pair: a content that overrides it answers True, so that
  // checking a row looks for the rows it excludes (never, when False).
  virtual bool AvecLignesIncompatibles(TListeSelec& /*AListe*/) { return false; }
  // The number of rows whose own state (GetEtatCoche) is not unchecked, when the content knows it
  // without asking each row; -1 lets the list count them.
  virtual int32_t GetNombreLignesCocheesContenu(TListeSelec& /*AListe*/) { return -1; }
  // A stamp of the rows' own states: a content that gives one changes it whenever any row's
  // GetEtatCoche may answer otherwise (a state changed, rows filled again, moved or expanded). While
  // it holds, the list keeps the difference its user's changes make instead of reading those rows
  // again. 0: no stamp.
  virtual uint64_t GetVersionEtatsCoches(TListeSelec& /*AListe*/) { return 0; }
  virtual String GetTexteCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) { return {}; }
  virtual bool GetOptionsAffichageCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                          TypeOptionsAffichageCellule& /*AOptions*/) {
    return true;
  }
  virtual String GetTexteLigneFixeBas(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                      TypeOptionsAffichageCellule& /*AOptions*/) {
    return {};
  }
  // Pictures and documents stay the content's.
  virtual TGraphic* GetImageCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                    TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetInfoCharCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                          TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return {};
  }
  virtual TGraphic* GetImageLigneFixeBas(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                         TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return nullptr;
  }
  virtual THtmlDocument* GetDocumentHtmlCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) {
    return nullptr;
  }
  virtual void ApresDessinCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                  const TypeOptionsAffichageCellule& /*AOptions*/, TCanvas& /*ACanvas*/,
                                  const TRect& /*ARect*/) {}
  // Whether ApresDessinCellule draws over this cell: the column then draws the cell itself, since a
  // cell the grid draws from its record alone is drawn without that hook.
  virtual bool DessineApresCellule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) { return false; }
  virtual void ApresDessinLigneFixeBas(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                       const TypeOptionsAffichageCellule& /*AOptions*/, TCanvas& /*ACanvas*/,
                                       const TRect& /*ARect*/) {}
  virtual void DessinerCelluleOverlay(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                      const TRect& /*ARect*/, TCanvas& /*ACanvas*/, bool /*ASurLigneCreation*/,
                                      bool& /*AActualiser*/) {}
  virtual String GetTitreColonne(TListeSelec& /*AListe*/, int32_t /*AColonne*/, TypeLigneTitre /*ALigneTitre*/) {
    return {};
  }
  virtual String GetTitreCourtColonne(TListeSelec& /*AListe*/, int32_t /*AColonne*/, TypeLigneTitre /*ALigneTitre*/) {
    return {};
  }
  virtual TGraphic* GetImageTitre(TListeSelec& /*AListe*/, int32_t /*AColonne*/, TypeLigneTitre /*ALigneTitre*/,
                                  TypePlacementImageTitre& /*APlacement*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetInfoCharTitre(TListeSelec& /*AListe*/, int32_t /*AColonne*/, TypeLigneTitre /*ALigneTitre*/) {
    return {};
  }
  virtual bool GetOptionsAffichageTitre(TListeSelec& /*AListe*/, TypeLigneTitre /*ALigneTitre*/, int32_t /*AColonne*/,
                                        TypeOptionsAffichageTitre& /*AOptions*/) {
    return true;
  }
  virtual void ApresDessinTitre(TListeSelec& /*AListe*/, TypeLigneTitre /*ALigneTitre*/, int32_t /*AColonne*/,
                                TCanvas& /*ACanvas*/, const TRect& /*ARect*/) {}
  virtual bool EstLectureSeule(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) { return false; }
  virtual bool EstCocheLectureSeule(int32_t /*ALigne*/) { return false; }
  virtual String GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer);
  virtual String GetHintLigneFixeBas(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) { return {}; }
  virtual String GetHintTitre(TListeSelec& /*AListe*/, int32_t /*AColonne*/, TypeLigneTitre /*ALigneTitre*/) {
    return {};
  }
  virtual void SurDoubleClicLigneFixeBas(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/) {}
  virtual int32_t GetHauteurLigne(TListeSelec& AListe, int32_t ALigne);
  virtual bool PeutAjusterLargeurColonne(int32_t /*AColonne*/) { return true; }
  virtual bool EstValidable(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees,
                            const TypeLignesSelec& ADecochees);
  virtual bool EstLigneRecherchable(TListeSelec& /*AListe*/, int32_t /*ALigne*/) { return true; }
  virtual void SurLigneTrouvee(TListeSelec& /*AListe*/, int32_t /*ALigne*/) {}
  virtual void SurClicNoeudHtml(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                THtmlContent* /*ANoeud*/, TMouseButton /*ABouton*/, TShiftState /*AShift*/,
                                const TPoint& /*APoint*/) {}
  virtual void AvantNavigationHtml(TListeSelec& /*AListe*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                                   THtmlContent* /*ANoeud*/, bool& /*AExecuter*/) {}
  virtual void SurLiberationControles(TListeSelec& /*AListe*/) {}

  // Offers an exception that escaped an edit, a creation or a deletion: only the project's own
  // exceptions are offered; True when the content swallowed it.
  bool OffrirExceptionEdition(int32_t AGenre, const std::exception& AException);

  // Not used by the list; the contents over display tables keep a procedure there.
  std::function<void(std::function<String()>)> FControleLibelleExtraction;
  // When set, the captions of the grid's selection and extraction labels.
  std::function<String()> FLibelleSelection;
  std::function<String()> FLibelleExtraction;
};

// The read-only content of the standard dialogs: the list is given its rows and selection directly.
class TContenuSelecSimple : public TContenuSelec {
  ORV_CLASSE(TContenuSelecSimple, TContenuSelec)
public:
  using TContenuSelec::TContenuSelec;

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t&, bool) override {
    return ResultatRemplir(TypeRemplissage::RienRempli);
  }
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t) override { return true; }
};

}  // namespace orv
