// The connected users' list of a data server as the skinned grid shows it: one column object per
// column, the console's own session emphasised, sessions through a relay in italics, the exclusive
// mode's icons and hints, and the commands on the selected sessions (disconnect them after a
// question, ask the clients for their information, group by kind of user). The frame reads the list
// from the server's information service and acts through the action object the tab gives it. GUI
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lists/cells/ChoixColonnes.h"
#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "screens/utilisateurs/TableAffUtilisateursConnectes.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TFrameUtilisateurConnecte;
class TKBPopupMenu;
class TKBSkinListe;
class TRelaisActualisation;

class TInfoColUtilisateurConnecte : public TKBInfoColonneClientGraphique {
public:
  // The column attached to AListe's grid, its title, hint title and width from the column's type.
  static TInfoColUtilisateurConnecte* CreateCol(TKBSkinListe& AListe, TFrameUtilisateurConnecte& AFrame,
                                                const TObjetsColonneClient& AObjets,
                                                TypeColonneUtilisateurConnecte AColonne);

  String NomClasse() const override { return u"TInfoColUtilisateurConnecte"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  bool DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte, const TRect& ARectBande,
                                 TListZiZDrawState AEtat, TypeInfoCumul& AInfo) override;
  TypeColonneUtilisateurConnecte TypeCol() const { return FTypeCol; }

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TFrameUtilisateurConnecte* FFrame = nullptr;  // the frame, which owns the grid
  TypeColonneUtilisateurConnecte FTypeCol = TCUC_Poste;
};

class TFrameUtilisateurConnecte : public TKBSkinFrame {
public:
  // AService may be nil: the list then stays empty. AMaintenant: the time the durations count to
  // (the local time when nil).
  TFrameUtilisateurConnecte(TComponent* AOwner, const Ref<IServiceInfosServeur>& AService,
                            TAffichageListeUtilisateurConnecte::THorloge AMaintenant = nullptr);
  ~TFrameUtilisateurConnecte() override;

  TKBSkinListe* ListeConnections = nullptr;

  // The previous action object forgets the frame; the new one refreshes it after its actions and
  // gives the reference session.
  void SetAction(const Ref<IActionAffichageUtilisateurConnecte>& AAction);
  // With a manager, the application column is shown.
  void SetGestionColonneApplication(const Ref<IGestionColonneApplication>& AGestion);
  bool ServeurModeExclusif() const { return FModele->ServeurModeExclusif(); }
  // Rebuilds the list from the server.
  void Actualiser();

  TAffichageListeUtilisateurConnecte& Modele() const { return *FModele; }
  const Guid& IdSessionReference() const { return FIdSessionReference; }
  TKBPopupMenu* MenuListe() const { return FMenu; }
  IGestionColonneApplication* GestionColonneApplication() const { return FGestionColonneApplication.get(); }
  // The row of grid line ARow; nil outside the rows or for a row that cannot be read.
  const TypeAffUtilisateurConnecte* LigneDeGrille(int32_t ARow) const;
  // The selected rows, in the grid's order.
  std::vector<TypeAffUtilisateurConnecte> LignesSelectionnees() const;

  // The grid's handlers.
  void ListeConnectionsBoutonFamillesClick();
  String ListeConnectionsSurAccederHint(int32_t ALigne, StringView ANomColonne);
  bool ListeConnectionsSurForcerHint(int32_t ALigne, StringView ANomColonne);
  String ListeConnectionsSurAccederInfoFantome();
  void ListeConnectionsSurSuppression();
  void ListeConnectionsSurTrierColonnes();
  void ListeConnectionsSurDemanderInfosClients();
  // The popup menu's items for the selection, made again at each opening.
  void InitialiserMenu();
  // The workstation, base, user and application columns share the width left by the others.
  void KBSkinFramePostResize();

protected:
  void Resize() override;

private:
  void CreerColonnes();
  TInfoColUtilisateurConnecte* Colonne(TypeColonneUtilisateurConnecte AColonne) const;
  TypeColonneUtilisateurConnecte ColonneDuCurseur(int32_t ACurseur) const;

  Ref<IServiceInfosServeur> FService;
  Ref<IActionAffichageUtilisateurConnecte> FAction;
  Ref<IGestionColonneApplication> FGestionColonneApplication;
  Ref<TRelaisActualisation> FRelais;
  std::unique_ptr<TAffichageListeUtilisateurConnecte> FModele;
  Guid FIdSessionReference;
  TKBPopupMenu* FMenu = nullptr;  // a child component
};

}  // namespace orv
