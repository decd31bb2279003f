/*
 * Shows the functional rights of one or several user profiles as a tickable list, one rubric at a
 * time, and writes back the ticks the user changes. Configurer supplies the users base, the rights
 * accessor and the profiles; Choisir then picks a table of rubrics and a position in it, which
 * together name the enumeration of rights on show. RemplirLignes turns that enumeration into rows
 * whose NumeroRef is the position of the right in it, and the text, hint, image and drawing
 * methods go back from NumeroRef to the right. States come from a TModeleDroitsProfil built anew
 * at each use, so CompleterSelection applies the changes through it, then has the list refilled.
 */
#include "screens/utilisateurs/ContenuAutorisationUtilisateur.h"

#include <array>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_ProfilsUtilisateurs.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"

namespace orv {

namespace {

// Choisir and Rubrique address this table by position, so the order of the lines matters. Only
// Admin, Enseignants and Etudiants have a TypeUA_Admin_ enumeration here; GroupeTravail uses the
// one shared by the three tables and the other rubrics take the modification ones.
constexpr std::array<TypeRubriqueDroits, 15> kRubriquesAdministration{{
    {GroupeTravail, RS_RubriqueAccesGroupesTravail, RS_CategorieGroupesTravail, u"TypeUA_GTr"},
    {Admin, RS_RubriqueAdministration, RS_RubriqueAdministration, u"TypeUA_Admin_Adm"},
    {Import, RS_RubriqueImportExport, RS_RubriqueImportExport, u"TypeUA_Modif_Imp"},
    {Matieres, RS_RubriqueMatieres, RS_RubriqueMatieres, u"TypeUA_Modif_Mat"},
    {Enseignants, RS_RubriqueEnseignantsPersonnels, RS_RubriqueEnseignantsPersonnels, u"TypeUA_Admin_Ens"},
    {Promotions, RS_RubriquePromotions, RS_RubriquePromotions, u"TypeUA_Modif_Prm"},
    {Etudiants, RS_RubriqueEtudiantsParents, RS_RubriqueEtudiantsParents, u"TypeUA_Admin_Etu"},
    {Salles, RS_RubriqueSalles, RS_RubriqueSalles, u"TypeUA_Modif_Sal"},
    {Cours, RS_RubriqueCoursSalles, RS_CategorieCoursServices, u"TypeUA_Modif_Crs"},
    {AutresDonnees, RS_RubriqueAutresDonnees, RS_RubriqueAutresDonnees, u"TypeUA_Modif_Don"},
    {Horaire, RS_RubriqueDecomptes, RS_CategorieGestionHoraire, u"TypeUA_Modif_Hor"},
    {Notation, RS_RubriqueNotation, RS_RubriqueNotation, u"TypeUA_Modif_Not"},
    {Competence, RS_RubriqueCompetences, RS_RubriqueCompetences, u"TypeUA_Modif_Cpt"},
    {Absence, RS_RubriqueAssiduite, RS_RubriqueAssiduite, u"TypeUA_Modif_Abs"},
    {Communication, RS_RubriqueCommunication, RS_RubriqueCommunication, u"TypeUA_Modif_Com"},
}};

// Same rubrics in the same order as the administration table, so a position means the same rubric
// in both. Keep the two aligned when adding a line.
constexpr std::array<TypeRubriqueDroits, 15> kRubriquesModification{{
    {GroupeTravail, RS_RubriqueAccesGroupesTravail, RS_CategorieGroupesTravail, u"TypeUA_GTr"},
    {Admin, RS_RubriqueAdministration, RS_RubriqueAdministration, u"TypeUA_Modif_Adm"},
    {Import, RS_RubriqueImportExport, RS_RubriqueImportExport, u"TypeUA_Modif_Imp"},
    {Matieres, RS_RubriqueMatieres, RS_RubriqueMatieres, u"TypeUA_Modif_Mat"},
    {Enseignants, RS_RubriqueEnseignantsPersonnels, RS_RubriqueEnseignantsPersonnels, u"TypeUA_Modif_Ens"},
    {Promotions, RS_RubriquePromotions, RS_RubriquePromotions, u"TypeUA_Modif_Prm"},
    {Etudiants, RS_RubriqueEtudiantsParents, RS_RubriqueEtudiantsParents, u"TypeUA_Modif_Etu"},
    {Salles, RS_RubriqueSalles, RS_RubriqueSalles, u"TypeUA_Modif_Sal"},
    {Cours, RS_RubriqueCoursSalles, RS_CategorieCoursServices, u"TypeUA_Modif_Crs"},
    {AutresDonnees, RS_RubriqueAutresDonnees, RS_RubriqueAutresDonnees, u"TypeUA_Modif_Don"},
    {Horaire, RS_RubriqueDecomptes, RS_CategorieGestionHoraire, u"TypeUA_Modif_Hor"},
    {Notation, RS_RubriqueNotation, RS_RubriqueNotation, u"TypeUA_Modif_Not"},
    {Competence, RS_RubriqueCompetences, RS_RubriqueCompetences, u"TypeUA_Modif_Cpt"},
    {Absence, RS_RubriqueAssiduite, RS_RubriqueAssiduite, u"TypeUA_Modif_Abs"},
    {Communication, RS_RubriqueCommunication, RS_RubriqueCommunication, u"TypeUA_Modif_Com"},
}};

// Shorter than the two others, so positions do not carry over: Import is 1 here and 2 there, and
// position 9 is Communication here but AutresDonnees there.
constexpr std::array<TypeRubriqueDroits, 10> kRubriquesConsultation{{
    {GroupeTravail, RS_RubriqueAccesGroupesTravail, RS_CategorieGroupesTravail, u"TypeUA_GTr"},
    {Import, RS_RubriqueImportExport, RS_RubriqueImportExport, u"TypeUA_Consult_Imp"},
    {Enseignants, RS_RubriqueEnseignants, RS_RubriqueEnseignants, u"TypeUA_Consult_Ens"},
    {Etudiants, RS_RubriqueEtudiantsParents, RS_CategorieEtudiants, u"TypeUA_Consult_Etu"},
    {Salles, RS_RubriqueSalles, RS_RubriqueSalles, u"TypeUA_Consult_Sal"},
    {Cours, RS_RubriqueCoursSalles, RS_CategorieCours, u"TypeUA_Consult_Crs"},
    {Horaire, RS_RubriqueDecomptes, RS_CategorieGestionHoraire, u"TypeUA_Consult_Hor"},
    {Notation, RS_RubriqueNotation, RS_RubriqueNotation, u"TypeUA_Consult_Not"},
    {Competence, RS_RubriqueCompetences, RS_RubriqueCompetences, u"TypeUA_Consult_Cpt"},
    {Communication, RS_RubriqueCommunication, RS_RubriqueCommunication, u"TypeUA_Consult_Com"},
}};

// Grey for the rows that cannot be chosen.
constexpr TColor kCouleurNonSelectionnable = 0x808080;

TypeGenreLigne GenreLigneDe(const TypeLigneDroitProfil& ALigne) {
  switch (ALigne.Genre) {
    case GLD_Entete: return cLigneEnteteDroit;
    case GLD_Droit: return cLigneDroit;
    default: return cLigneSousDroit;
  }
}

}  // namespace

// The span views a constant table of static storage, so it can be kept without any lifetime
// concern. A value other than Administration or Modification gets the consultation table.
std::span<const TypeRubriqueDroits> RubriquesDroits(TypeGenreRubriquesDroits AGenre) {
  switch (AGenre) {
    case TypeGenreRubriquesDroits::Administration: return kRubriquesAdministration;
    case TypeGenreRubriquesDroits::Modification: return kRubriquesModification;
    default: return kRubriquesConsultation;
  }
}

// A kind of authorisation that is neither GA_Admin nor GA_Modif falls back to consultation, the
// shortest table.
TypeGenreRubriquesDroits GenreRubriquesDeProfil(TypeGenreAutorisation AAutorisation) {
  switch (AAutorisation) {
    case GA_Admin: return TypeGenreRubriquesDroits::Administration;
    case GA_Modif: return TypeGenreRubriquesDroits::Modification;
    default: return TypeGenreRubriquesDroits::Consultation;
  }
}

TContenuAutorisationUtilisateur::TContenuAutorisationUtilisateur(Ref<IInformationApplication> AInformation,
                                                                 bool ASuperAdministrateur)
    : FInformation(std::move(AInformation)), FSuperAdministrateur(ASuperAdministrateur) {}

TContenuAutorisationUtilisateur::~TContenuAutorisationUtilisateur() = default;

// Plain pointers are stored, so the images must outlive their use here. Each may be null: the row
// is then shown without that image and its hint zone is not tested.
void TContenuAutorisationUtilisateur::DefinirImages(TGraphic* AInformation, TGraphic* AAttention,
                                                    TGraphic* AEspaceSecretariat) {
  FImageInformation = AInformation;
  FImageAttention = AAttention;
  FImageEspaceSecretariat = AEspaceSecretariat;
}

// The order of AProfils counts: Contexte describes the first profile alone, while Modele receives
// the whole list. The rubric is left as it was and the rows are not marked for rebuilding here;
// Choisir does that.
void TContenuAutorisationUtilisateur::Configurer(Ref<IGestionBaseUtilisateurs> ABase,
                                                 Ref<IGestionDroitsFonctionnelsAdmin> ADroits,
                                                 std::vector<uint32_t> AProfils, bool ASuperAdministrateur) {
  FBase = std::move(ABase);
  FDroits = std::move(ADroits);
  FProfils = std::move(AProfils);
  FSuperAdministrateur = ASuperAdministrateur;
}

void TContenuAutorisationUtilisateur::Choisir(TypeGenreRubriquesDroits AGenre, int32_t ARubrique) {
  FGenre = AGenre;
  const auto rubriques = RubriquesDroits(AGenre);
  // A position outside the table falls back to the first rubric. Position 12, Competence in the
  // modification table, becomes 0 in the consultation table, which has ten lines. The sign is
  // tested before the cast, since a negative value would turn into a huge size_t.
  FRubrique = ARubrique >= 0 && static_cast<size_t>(ARubrique) < rubriques.size() ? ARubrique : 0;
  // The rows already in the table hold positions in the former enumeration; read against the new
  // one they would name other rights.
  FReconstruire = true;
}

// No bounds test here: FRubrique must be valid for FGenre, which Choisir ensures by setting the
// two together.
const TypeRubriqueDroits& TContenuAutorisationUtilisateur::Rubrique() const {
  return RubriquesDroits(FGenre)[static_cast<size_t>(FRubrique)];
}

// The result of the lookup is dereferenced untested, so an enumeration name written in the tables
// above must be one EnumerationDroitsProfil knows.
const TypeEnumerationDroitsProfil& TContenuAutorisationUtilisateur::Enumeration() const {
  return *EnumerationDroitsProfil(Rubrique().Enumeration);
}

TModeleDroitsProfil TContenuAutorisationUtilisateur::Modele() const {
  TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr;
  // Without a base or an accessor nothing is read: every row is cleared and free.
  std::vector<uint32_t> profils = base != nullptr && FDroits ? FProfils : std::vector<uint32_t>{};
  // The predicate tells the model whether a profile still exists in the base. It captures the raw
  // base pointer, so the model must stay a short-lived local and not outlive FBase.
  return TModeleDroitsProfil(
      FDroits,
      [base](uint32_t AProfil) {
        return base != nullptr && base->GetTable<TXiGroupeUtilisateurs>()->ArticleExiste(AProfil);
      },
      Enumeration(), std::move(profils));
}

// Without application information the answer is false, so the single-user restrictions do not
// apply.
bool TContenuAutorisationUtilisateur::Monoposte() const {
  return FInformation && FInformation->GetGenre() == GAI_Monoposte;
}

// Gathers what decides whether a right can be ticked. Without a base, without profiles, or when
// the first profile can no longer be read, it returns early with just the superadministrator and
// single-user flags set, AvecProfil keeping its default.
TypeContexteDroitsProfil TContenuAutorisationUtilisateur::Contexte() const {
  TypeContexteDroitsProfil contexte;
  contexte.SuperAdministrateur = FSuperAdministrateur;
  contexte.Monoposte = Monoposte();
  TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr;
  if (base == nullptr || FProfils.empty()) return contexte;
  TypeGroupeUtilisateurs premier;
  if (!base->GetTable<TXiGroupeUtilisateurs>()->LireGroupe(FProfils.front(), premier)) return contexte;
  contexte.AvecProfil = true;
  contexte.AutorisationPremier = premier.Autorisations;
  // GroupeSansAffectation answers the opposite question, hence the negation: true when the first
  // profile has at least one assignment.
  contexte.PremierAffecte = !base->GetTable<TXiAffectationUtilisateur>()->GroupeSansAffectation(FProfils.front());
  return contexte;
}

// Goes from a row of the list to the right it shows. Null for a negative row, a row that cannot be
// read, a row of kind 0 or a position past the end of the enumeration; callers must test it.
const TypeLigneDroitProfil* TContenuAutorisationUtilisateur::LigneDroit(int32_t ALigne) const {
  TypeContenuLigne contenu;
  if (ALigne < 0 || !LireLigne(ALigne, contenu) || contenu.GenreLigne == 0) return nullptr;
  const auto lignes = Enumeration().Lignes;
  return contenu.NumeroRef < lignes.size() ? &lignes[contenu.NumeroRef] : nullptr;
}

void TContenuAutorisationUtilisateur::RemplirLignes() {
  const TModeleDroitsProfil modele = Modele();
  const TypeContexteDroitsProfil contexte = Contexte();
  const auto lignes = Enumeration().Lignes;
  uint32_t parent = 0;
  for (uint32_t valeur = 0; valeur < lignes.size(); ++valeur) {
    const TypeLigneDroitProfil& ligne = lignes[valeur];
    if (ligne.Genre == GLD_Entete) {
      // Headers do not go through the model: they cannot be selected and are added unticked,
      // directly at the top level.
      GetTable().AjouterLigne(cLigneEnteteDroit, valeur, 0, 0,
                              TypeCliquabiliteLigne{cNonSelectionnable, cCategorie, cDeployee, cCumulableSiCheck},
                              cEtatDecoche);
      continue;
    }
    // The default value stands for a row the user may tick freely; only the imposed and
    // non-selectable answers replace it.
    TypeCliquabiliteLigne cliquabilite{};
    switch (modele.Cliquabilite(ligne, contexte)) {
      case TypeCliquabiliteDroit::Imposee: cliquabilite = TypeCliquabiliteLigne{cSelectionImposee}; break;
      case TypeCliquabiliteDroit::NonSelectionnable: cliquabilite = TypeCliquabiliteLigne{cNonSelectionnable}; break;
      default: break;
    }
    // A sub-right hangs from the last right met, so the enumeration must list each right before
    // its sub-rights. With a header at 0, a right at 1, sub-rights at 2 and 3 and a right at 4,
    // rows 2 and 3 get parent 1, and sub-rights after 4 get parent 4.
    if (ligne.Genre == GLD_Droit) parent = valeur;
    GetTable().AjouterLigne(GenreLigneDe(ligne), valeur, ligne.Genre == GLD_SousDroit ? parent : 0,
                            ligne.Genre == GLD_SousDroit ? 2 : 1, cliquabilite, modele.Etat(ligne));
  }
}

// A position past the end of the current enumeration gives an empty text instead of reading
// outside it.
String TContenuAutorisationUtilisateur::GetTexteChamp(uint32_t, const TypeContenuLigne& ALigne, int32_t) {
  const auto lignes = Enumeration().Lignes;
  return ALigne.NumeroRef < lignes.size() ? String(lignes[ALigne.NumeroRef].Texte) : String();
}

String TContenuAutorisationUtilisateur::GetTitreColonne(TListeSelec&, int32_t, TypeLigneTitre) {
  return LoadResString(Rubrique().Titre);
}

// Starts from the text of the right, then lets each matching test replace the hint, so the last
// match wins and the order of the tests is their priority. APoint and ACellule must be in the same
// coordinates; ALargeurTexte runs from the cell's left edge to the attention image.
String TContenuAutorisationUtilisateur::HintDeLigne(const TypeLigneDroitProfil& ALigne, const TRect& ACellule,
                                                    const TPoint& APoint, int32_t ALargeurTexte) {
  String hint(ALigne.Texte);
  // Any state of the required right other than fully ticked brings this hint.
  if (ALigne.Marque(MLD_DependConsultationEnseignants) && Modele().EtatPosition(ALigne.PositionRequise) != cEtatCoche)
    hint = LoadResString(RS_HintConsultationEnseignantsRequise);
  if (ALigne.Marque(MLD_EspaceSecretariat) && FImageEspaceSecretariat != nullptr &&
      APoint.X >= ACellule.Right - FImageEspaceSecretariat->Width())
    hint = LoadResString(RS_HintEspaceSecretariat);
  // The zone is the image drawn after the text: with Left 10, a text width of 120 and an image 16
  // wide, it covers X from 130 to 145.
  if (ALigne.Marque(MLD_Avertissement) && FImageAttention != nullptr) {
    const int32_t gauche = ACellule.Left + ALargeurTexte;
    if (APoint.X >= gauche && APoint.X < gauche + FImageAttention->Width()) hint = LoadResString(RS_HintCreerCours);
  }
  // The zone is one and a half times the image's width, measured from the right edge: 24 pixels
  // for an image 16 wide.
  if (ALigne.Marque(MLD_Information) && FImageInformation != nullptr &&
      APoint.X >= ACellule.Right - FImageInformation->Width() * 3 / 2)
    hint = LoadResString(RS_HintSallesCours);
  // Tested last, so on a single-user installation this reason hides the other hints, wherever the
  // mouse is.
  if (ALigne.Marque(MLD_SansMonoposte) && Monoposte()) hint = LoadResString(RS_HintSansMonoposte);
  return hint;
}

String TContenuAutorisationUtilisateur::GetHintCelluleAff(TListeSelec& AListe, uint32_t, const TypeContenuLigne&,
                                                          int32_t AColonne, int32_t ALigne, bool& AForcer) {
  const TypeLigneDroitProfil* ligne = LigneDroit(ALigne);
  if (ligne == nullptr) return {};
  // The marks' hints are shown even when the text fits.
  AForcer = true;
  TPoint souris{};
  // ScreenToClient brings the mouse into the grid's coordinates, those of the cell rectangle it is
  // compared with. If the position cannot be read, the point stays at 0,0.
  if (GetCursorPos(souris)) souris = AListe.Grille().ScreenToClient(souris);
  TypeOptionsAffichageCellule options{};
  TypeContenuLigne contenu;
  LireLigne(ALigne, contenu);
  // Called just to obtain the indentation used when the cell is displayed.
  GetInfosCellAff(AListe, 0, contenu, AColonne, ALigne, options);
  // Must stay the same sum as in DessinerCelluleElement, or the hint zone drifts away from the
  // drawn image. A text of 100 pixels with its underscore, indented twice by 12, gives 124.
  const int32_t largeur =
      AListe.GetLargeurTexte(String(ligne->Texte) + u"_") + options.Indentation * AListe.GetLargeurTexte(u"    ");
  return HintDeLigne(*ligne, AListe.GetRectCelluleContenu(ALigne, AColonne), souris, largeur);
}

// Supplies the image at the right edge of the cell, the secretariat one winning when a right bears
// both marks. The attention image is not returned here because it follows the text:
// DessinerCelluleElement draws it.
TGraphic* TContenuAutorisationUtilisateur::GetImageCelluleAff(TListeSelec&, uint32_t, const TypeContenuLigne& AContenu,
                                                              int32_t, int32_t,
                                                              TypeOptionsAffichageImageCellule& AOptions) {
  const auto lignes = Enumeration().Lignes;
  if (AContenu.NumeroRef >= lignes.size() || AContenu.GenreLigne == 0) return nullptr;
  const TypeLigneDroitProfil& ligne = lignes[AContenu.NumeroRef];
  AOptions.HAlign = taRightJustify;
  if (ligne.Marque(MLD_EspaceSecretariat)) return FImageEspaceSecretariat;
  if (ligne.Marque(MLD_Information)) return FImageInformation;
  return nullptr;
}

bool TContenuAutorisationUtilisateur::GetInfosCellAff(TListeSelec&, uint32_t, const TypeContenuLigne& AContenu, int32_t,
                                                      int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (AContenu.GenreLigne == cLigneEnteteDroit) {
    AOptions.FTypeCellule = caa_Cumul;
  } else if (AContenu.GenreLigne == cLigneDroit) {
    AOptions.Indentation = 1;
  } else if (AContenu.GenreLigne == cLigneSousDroit) {
    AOptions.Indentation = 2;
  }
  // Headers are excluded because RemplirLignes adds them as non-selectable too; without this test
  // they would also turn grey.
  if (AContenu.GenreLigne != cLigneEnteteDroit && AContenu.A(cNonSelectionnable)) {
    AOptions.FontColor = kCouleurNonSelectionnable;
    AOptions.FontColorMemeSurSelection = true;
  }
  return true;
}

// Draws the attention image just after the text of a right marked MLD_Avertissement. The
// underscore added to the measured text leaves a small gap before the image.
void TContenuAutorisationUtilisateur::DessinerCelluleElement(TListeSelec& AListe, uint32_t,
                                                             const TypeContenuLigne& AContenu, int32_t, int32_t,
                                                             const TypeOptionsAffichageCellule& AOptions,
                                                             TCanvas& ACanvas, const TRect& ARect) {
  const auto lignes = Enumeration().Lignes;
  if (FImageAttention == nullptr || AContenu.NumeroRef >= lignes.size() || AContenu.GenreLigne == 0) return;
  const TypeLigneDroitProfil& ligne = lignes[AContenu.NumeroRef];
  if (!ligne.Marque(MLD_Avertissement)) return;
  const int32_t gauche = ARect.Left + ACanvas.TextWidth(String(ligne.Texte) + u"_") +
                         AOptions.Indentation * AListe.GetLargeurTexte(u"    ");
  // Centres the image vertically: in a cell 20 high, an image 16 high starts 2 pixels below the
  // top.
  const int32_t haut = ARect.Top + (ARect.Bottom - ARect.Top - FImageAttention->Height()) / 2;
  ACanvas.Draw(gauche, haut, *FImageAttention);
}

// Lets the base class complete the two sets of rows, then writes them to the profiles itself. The
// value returned is the base class's, even when some writes failed.
bool TContenuAutorisationUtilisateur::CompleterSelection(TListeSelec& AListe, TypeLignesSelec& ASelectionnees,
                                                         TypeLignesSelec& ADecochees) {
  const bool resultat = TContenuSelecBalaise::CompleterSelection(AListe, ASelectionnees, ADecochees);
  // With nothing ticked or unticked, there is nothing to write and the list is not rebuilt.
  if (ASelectionnees.empty() && ADecochees.empty()) return resultat;
  int32_t echecs = 0;
  const auto appliquer = [this, &echecs](const TypeLignesSelec& ALignes, bool AValeur) {
    for (const int32_t ligneListe : ALignes) {
      const TypeLigneDroitProfil* ligne = LigneDroit(ligneListe);
      if (ligne == nullptr) continue;
      // Each row reads the states the previous one left.
      TModeleDroitsProfil modele = Modele();
      // Checked again at the time of writing, because a change made for an earlier row can alter
      // what this one allows. A row that is no longer free is skipped and not counted as a
      // failure.
      if (modele.Cliquabilite(*ligne, Contexte()) != TypeCliquabiliteDroit::Libre) continue;
      echecs += modele.Appliquer(*ligne, AValeur);
    }
  };
  // Copied before the caller's sets are emptied: the rows are still needed below, while the caller
  // gets no row back to tick or untick, the states being reread from the model.
  const TypeLignesSelec cochees = ASelectionnees;
  const TypeLignesSelec decochees = ADecochees;
  ASelectionnees.clear();
  ADecochees.clear();
  // Ticks are written before unticks. Both passes find their rights by row number, so the list
  // must not be refreshed until they are done.
  appliquer(cochees, true);
  appliquer(decochees, false);
  // Set before the refresh so that the rows are refilled from the model, including those whose
  // change was skipped or refused.
  FReconstruire = true;
  AListe.Actualiser(false);
  // The rights accessor keeps the server's refusal to itself: the list shows what was kept, and the
  // user is told that some change did not go through.
  if (echecs > 0) AfficherErreur(LoadResString(RS_DroitsNonEnregistres));
  return resultat;
}

}  // namespace orv
