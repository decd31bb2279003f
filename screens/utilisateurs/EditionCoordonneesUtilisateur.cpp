// The users list's in-place entries of a user's contact details (telephones, postal address, town,
// region and country), of its WS-Federation and SAML identifiers and of its families: the editing
// side of TContenuAffUtilisateur beside EditionAffUtilisateur.cpp.
#include <algorithm>
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/Telephone.h"
#include "foundation/text/TypesUtiles.h"

#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/AffCP_SelecFamillesBU.h"
#include "screens/utilisateurs/Chaines_EditionUtilisateurs.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/FicheCP_SelecReferencesBU.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "system/environnement/InformationApplication.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_VilleBU.h"

namespace orv {

namespace {

// Typing limits handed to the cell editor: 4 characters for a dialling code, 20 for a number.
constexpr int32_t kLongueurIndicatif = 4;
constexpr int32_t kLongueurNumero = 20;
// Serves the postal code too, since it shares the address branch of SaisirCoordonnee.
constexpr int32_t kLongueurAdresse = 60;

// The typed text, trimmed; false when cancelled or unchanged.
bool SaisirTexte(TListeSelec& AListe, int32_t ALongueur, String& ATexte) {
  // The editor works on a copy, so ATexte still holds the old value when the entry is cancelled.
  String saisi = ATexte;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), ALongueur, true, false, ToucheValidationEntreeTabulation, touche, saisi))
    return false;
  // Trimming comes before the comparison: "Lyon " typed over "Lyon" counts as unchanged and
  // nothing is saved. Emptying a filled cell is a real change and returns true.
  saisi = String(Trim(saisi));
  if (saisi == ATexte) return false;
  ATexte = saisi;
  return true;
}

// Answers false for any column that is not a landline one, mobile or otherwise, so callers first
// narrow the column down to the four telephone columns.
bool EstFixe(int32_t AColonne) { return AColonne == cColUtiIndicatifFixe || AColonne == cColUtiTelFixe; }

}  // namespace

// Without application information the country is taken as France, and any country other than Italy
// or England also falls back to 33.
String TContenuAffUtilisateur::IndicatifParDefaut() const {
  const TypePaysDistribution pays = FInformationApplication ? FInformationApplication->GetPaysDistribution() : FRANCE;
  return pays == ITALIE ? u"39" : pays == ANGLETERRE ? u"44" : u"33";
}

// Changes the row's copy of the user in memory and returns true when a new value was entered;
// nothing is sent to the service here. EnregistrerCoordonnee does that afterwards, from the same
// AContenu and column. False means cancelled, unchanged, no base loaded or a column this method
// does not handle.
bool TContenuAffUtilisateur::SaisirCoordonnee(TListeSelec& AListe, int32_t AColonne, TypeAffUtilisateur& AContenu) {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  if (base == nullptr) return false;
  TypeUtilisateur& u = AContenu.Utilisateur;
  // The users' records are enciphered by their table's provider.
  TXiUtilisateur& utilisateurs = *base->GetTable<TXiUtilisateur>();
  // Telephones and address fields are held enciphered in the row, so this provider is needed both
  // to show the old text and to store the new one.
  IFournisseurChiffreurs& fournisseur = *utilisateurs.GetFournisseurChiffreurs();
  switch (AColonne) {
    case cColUtiIndicatifFixe:
    case cColUtiIndicatifPortable:
    case cColUtiTelFixe:
    case cColUtiTelPortable: {
      // A reference, so that the setters below write straight into AContenu.
      TypeTelephoneChiffre& telephone = EstFixe(AColonne) ? u.TelephoneFixe : u.TelephonePortable;
      const bool indicatif = AColonne == cColUtiIndicatifFixe || AColonne == cColUtiIndicatifPortable;
      // The dialling code and the number are two cells over one telephone: just the half being
      // edited is deciphered, and just that half is written back.
      String texte = indicatif ? telephone.GetIndicatif(fournisseur) : telephone.GetNumero(fournisseur);
      if (!SaisirTexte(AListe, indicatif ? kLongueurIndicatif : kLongueurNumero, texte)) return false;
      if (indicatif)
        telephone.SetIndicatif(texte, fournisseur);
      else
        telephone.SetNumero(texte, fournisseur);
      return true;
    }
    case cColUtiCodePostal:
    case cColUtiAdresse1:
    case cColUtiAdresse1 + 1:
    case cColUtiAdresse1 + 2:
    case cColUtiAdresse1 + 3: {
      // The array follows the column order: cColUtiAdresse1 + 2 gives index 2, hence Adresse3. The
      // postal code is reached by the same subtraction, so cColUtiCodePostal has to be
      // cColUtiAdresse1 + 4; moving that column without changing this array would index the wrong
      // field or run past the end.
      TypeChaineChiffree* champs[] = {&u.Adresse1, &u.Adresse2, &u.Adresse3, &u.Adresse4, &u.CodePostal};
      TypeChaineChiffree& champ = *champs[AColonne - cColUtiAdresse1];
      const String ancien = champ.DechiffrerAvecFournisseur(fournisseur);
      String texte = ancien;
      if (!SaisirTexte(AListe, kLongueurAdresse, texte) || texte == ancien) return false;
      // Re-enciphered through the users table, so the row holds the same form of value as a record
      // read from it.
      champ = utilisateurs.ChiffrerChaine(texte);
      return true;
    }
    case cColUtiVille:
    case cColUtiRegion:
    case cColUtiPays: {
      uint32_t& champ = AColonne == cColUtiVille    ? u.NumeroVille
                        : AColonne == cColUtiRegion ? u.NumeroRegion
                                                    : u.NumeroPays;
      // The chooser gets a copy of the number: it may write to it, and the row must change only
      // when the window is validated with a different choice.
      uint32_t numero = champ;
      const bool valide = AColonne == cColUtiVille    ? ChoisirVilleBU(*base, numero)
                          : AColonne == cColUtiRegion ? ChoisirRegionBU(*base, numero)
                                                      : ChoisirPaysBU(*base, numero);
      // Choosing the "none" row gives 0, which is a valid change: a user in town 12 who is given
      // none ends with NumeroVille 0, and NomReference then shows an empty cell.
      if (!valide || numero == champ) return false;
      champ = numero;
      return true;
    }
    default: return false;
  }
}

// Turns a stored number into the name to display. Number 0 stands for "none" and gives an empty
// text, as does a number whose record can't be read. Any column other than town or region is read
// as a country, so callers should pass just those three.
String TContenuAffUtilisateur::NomReference(int32_t AColonne, uint32_t ANumero) const {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  if (base == nullptr || ANumero == 0) return {};
  if (AColonne == cColUtiVille) {
    TypeVilleBU ville;
    return base->GetTable<TXiVilleBU>()->LireEnregistrement(ANumero, ville) ? ville.Nom : String();
  }
  if (AColonne == cColUtiRegion) {
    TypeRegionBU region;
    return base->GetTable<TXiRegionBU>()->LireEnregistrement(ANumero, region) ? region.Nom : String();
  }
  TypePaysBU pays;
  return base->GetTable<TXiPaysBU>()->LireEnregistrement(ANumero, pays) ? pays.Nom : String();
}

// Sends to the service the one field that belongs to AColonne, reading it from the row that
// SaisirCoordonnee has already changed. AContenu is not const because the telephone branches may
// correct the dialling code in the row while saving. An unknown column is ignored.
void TContenuAffUtilisateur::EnregistrerCoordonnee(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu,
                                                   int32_t AColonne) {
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  const TypeUtilisateur& u = AContenu.Utilisateur;
  // The postal code, town, region and country are saved through calls that take a list of users;
  // here the list holds this one user.
  const uint32_t numeros[] = {utilisateur};
  switch (AColonne) {
    case cColUtiIndicatifFixe:
    case cColUtiIndicatifPortable: EnregistrerIndicatifTelephone(AService, AContenu, EstFixe(AColonne)); break;
    case cColUtiTelFixe:
    case cColUtiTelPortable: EnregistrerNumeroTelephone(AService, AContenu, EstFixe(AColonne)); break;
    case cColUtiAdresse1: AService.ModifierAdresse1(utilisateur, u.Adresse1); break;
    case cColUtiAdresse1 + 1: AService.ModifierAdresse2(utilisateur, u.Adresse2); break;
    case cColUtiAdresse1 + 2: AService.ModifierAdresse3(utilisateur, u.Adresse3); break;
    case cColUtiAdresse1 + 3: AService.ModifierAdresse4(utilisateur, u.Adresse4); break;
    case cColUtiCodePostal: AService.ModifierTableauCodePostal(numeros, u.CodePostal, OOT_ContinuerSiErreur); break;
    case cColUtiVille: AService.ModifierTableauVille(numeros, u.NumeroVille, OOT_ContinuerSiErreur); break;
    case cColUtiRegion: AService.ModifierTableauRegion(numeros, u.NumeroRegion, OOT_ContinuerSiErreur); break;
    case cColUtiPays: AService.ModifierTableauPays(numeros, u.NumeroPays, OOT_ContinuerSiErreur); break;
    default: break;
  }
}

// The telephone's dialling code completed with the default one (mobile numbers); the normaliser's
// message, when it changed something, is shown.
String TContenuAffUtilisateur::NormaliserIndicatif(const TypeTelephone& ATelephone) const {
  TypeTelephone normalise;
  String message;
  // Works on a separate telephone, so ATelephone keeps the code as typed and the callers can
  // compare the two. The message only informs: saving goes on with the returned code.
  CompleterIndicatif(normalise, ATelephone, IndicatifParDefaut(), message);
  if (!message.empty()) AfficherErreur(message);
  return normalise.Indicatif();
}

// Saves the number, then brings the dialling code in line with it. The rule kept by this method
// and EnregistrerIndicatifTelephone is that a telephone without number has no dialling code, and
// that a mobile with a number has a normalised one. A landline's code is left as it is when its
// number is filled.
void TContenuAffUtilisateur::EnregistrerNumeroTelephone(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu,
                                                        bool AFixe) {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  // A missing base is an error here, whereas SaisirCoordonnee quietly returns false: by now the
  // user has typed a value that would otherwise be lost without a word.
  if (base == nullptr) throw Exception(LoadResString(RS_UtilisateurNonModifie));
  IFournisseurChiffreurs& fournisseur = *base->GetTable<TXiUtilisateur>()->GetFournisseurChiffreurs();
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  TypeTelephoneChiffre& chiffre = AFixe ? AContenu.Utilisateur.TelephoneFixe : AContenu.Utilisateur.TelephonePortable;
  // A clear copy taken before any change; the tests below use it, while corrections go to the
  // enciphered telephone of the row.
  const TypeTelephone telephone = chiffre.EnTypeTelephone(fournisseur);
  try {
    if (AFixe)
      AService.ModifierNumeroTelephoneFixe(utilisateur, telephone.Numero());
    else
      AService.ModifierNumeroTelephonePortable(utilisateur, telephone.Numero());
    // Erasing the number erases its code: with 33 and a number in the row, clearing the number
    // sends an empty number, then an empty code, and blanks the code cell too. When the code was
    // already empty the second call is spared.
    if (telephone.Numero().empty()) {
      if (!telephone.Indicatif().empty()) {
        if (AFixe)
          AService.ModifierIndicatifTelephoneFixe(utilisateur, u"");
        else
          AService.ModifierIndicatifTelephonePortable(utilisateur, u"");
        chiffre.SetIndicatif(u"", fournisseur);
      }
    } else if (!AFixe) {
      const String indicatif = NormaliserIndicatif(telephone);
      // The second call is made just when normalising changed something, for example when an empty
      // code came back as 33; the row is then updated so that the grid shows what was stored.
      if (indicatif != telephone.Indicatif()) {
        AService.ModifierIndicatifTelephonePortable(utilisateur, indicatif);
        chiffre.SetIndicatif(indicatif, fournisseur);
      }
    }
  } catch (const Exception&) {
    // Whatever the service's reason, the caller gets the one "user not modified" message.
    throw Exception(LoadResString(RS_UtilisateurNonModifie));
  }
}

// The counterpart of EnregistrerNumeroTelephone, for an edited dialling code. What is stored
// depends on the number: with one, a landline's code goes out as typed and a mobile's goes out
// normalised; without one, no code is kept.
void TContenuAffUtilisateur::EnregistrerIndicatifTelephone(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu,
                                                           bool AFixe) {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  if (base == nullptr) throw Exception(LoadResString(RS_UtilisateurNonModifie));
  IFournisseurChiffreurs& fournisseur = *base->GetTable<TXiUtilisateur>()->GetFournisseurChiffreurs();
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  TypeTelephoneChiffre& chiffre = AFixe ? AContenu.Utilisateur.TelephoneFixe : AContenu.Utilisateur.TelephonePortable;
  const TypeTelephone telephone = chiffre.EnTypeTelephone(fournisseur);
  try {
    if (!telephone.Numero().empty()) {
      if (AFixe) {
        AService.ModifierIndicatifTelephoneFixe(utilisateur, telephone.Indicatif());
      } else {
        const String indicatif = NormaliserIndicatif(telephone);
        AService.ModifierIndicatifTelephonePortable(utilisateur, indicatif);
        // Puts the normalised code back in the row, which still holds the typed one.
        chiffre.SetIndicatif(indicatif, fournisseur);
      }
    } else if (!telephone.Indicatif().empty()) {
      // A code typed for a telephone that has no number is not kept: entering 44 there sends an
      // empty code and clears the cell again.
      if (AFixe)
        AService.ModifierIndicatifTelephoneFixe(utilisateur, u"");
      else
        AService.ModifierIndicatifTelephonePortable(utilisateur, u"");
      chiffre.SetIndicatif(u"", fournisseur);
    }
  } catch (const Exception&) {
    throw Exception(LoadResString(RS_UtilisateurNonModifie));
  }
}

// Replaces the user's identifier for one source, WS-Federation or SAML, with the one typed in the
// row. The checks come before the first write, so a refused identifier leaves the stored one in
// place.
void TContenuAffUtilisateur::EnregistrerIdentifiantSource(const TypeAffUtilisateur& AContenu, int32_t AColonne) {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  if (base == nullptr) throw Exception(LoadResString(RS_UtilisateurNonModifie));
  const TypeSrcIdentifiant source = AColonne == cColUtiIdentWsFed ? SI_WsFed : SI_Saml;
  const String& identifiant = AColonne == cColUtiIdentWsFed ? AContenu.IdentifiantWsFed : AContenu.IdentifiantSaml;
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  TXiIdSourceIdentifiant& table = *base->GetTable<TXiIdSourceIdentifiant>();
  // Finds who holds this identifier for the source; 0 means nobody. If user 8 types one held by
  // user 5 it is refused as assigned to another; if user 8 holds it already, the exception says
  // that nothing was modified.
  const uint32_t titulaire = table.UtilisateurDIdentifiant(source, TypeLoginOffusque::Create(identifiant));
  if (titulaire != 0 && titulaire != utilisateur) throw Exception(LoadResString(RS_IdentifiantAffecteAutre));
  if (titulaire == utilisateur) throw Exception(LoadResString(RS_UtilisateurNonModifie));
  const Ref<IServiceIdSourceIdentifiant> service = ServiceBaseUTI<IServiceIdSourceIdentifiant>(base);
  try {
    // The old entry is removed before the new one is written. An empty identifier that passed the
    // checks stops after this step, which is how an identifier is taken away.
    if (const uint32_t ancien = table.NumeroIdSourceDUtilisateur(utilisateur, source); ancien != 0)
      service->Supprimer(ancien);
    if (!identifiant.empty()) service->Modifier(utilisateur, source, identifiant);
  } catch (const Exception& e) {
    // Passes on the message alone: callers see a plain Exception, whatever type the service threw.
    throw Exception(e.Message());
  }
}

// Opens the families window for the user, then brings the grid up to date with what that window
// wrote. The result tells the list whether the cell counts as changed; ALigne moves down by one in
// that case.
bool TContenuAffUtilisateur::EditerFamillesUtilisateur(TListeSelec& AListe, int32_t AColonne, int32_t& ALigne,
                                                       const TypeAffUtilisateur& AContenu) {
  TTableAffUtilisateur& table = GetTableAff();
  TBaseXiUTI* base = table.BaseChargee();
  if (base == nullptr) return false;
  // Taken before the window opens, because families themselves may be created or deleted from it;
  // comparing with the list read afterwards reveals it.
  const TNumerosArticles avant = base->GetTable<TXiFamilleBU>()->NumerosFamillesDeGenre(GFBU_Utilisateur);
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  if (!ChoisirFamillesBU(FGestionBase, {utilisateur}, GFBU_Utilisateur, table.FamilleDeColonne(AColonne), true))
    return false;
  // The window wrote the user's relations: the cell counts as changed when nothing else moved.
  const TNumerosArticles apres = base->GetTable<TXiFamilleBU>()->NumerosFamillesDeGenre(GFBU_Utilisateur);
  const bool change = apres == avant && !table.Regroupement();
  if (change) ++ALigne;
  // Grouping makes sense with at least one family, and the window may have added the first or
  // removed the last.
  AListe.ListeChoix().GetBoutonInterne(bCumulEnListe).SetEnabled(!apres.empty());
  // The sub-families kept in the user's rows are out of date now. They are emptied in each row of
  // the user, who can have several when the list is grouped by family.
  for (const uint32_t article : table.ArticlesUtilisateur(utilisateur))
    if (const TypeAffUtilisateur* ligne = GetTable().Contenu(article);
        ligne != nullptr && ligne->Rubriques.Count() > 0) {
      // Contenu gives a read-only row, so a copy is emptied and put back through ModifierArticle.
      TypeAffUtilisateur vide = *ligne;
      vide.Rubriques = {};
      GetTable().ModifierArticle(article, vide);
    }
  // In a grouped list the user may have moved to another group. The group to show is the one the
  // row was in if the user still belongs to it, else the first by name, else 0 when no sub-family
  // is left. A user moved from 7 to 4 "Siège" and 9 "Atelier" is shown under 9.
  if (table.Regroupement()) {
    const TNumerosArticles rubriques = table.SousFamillesUtilisateur(table.FamilleTri(), utilisateur);
    uint32_t rubrique = 0;
    if (std::find(rubriques.begin(), rubriques.end(), AContenu.NumeroRubrique) != rubriques.end()) {
      rubrique = AContenu.NumeroRubrique;
    } else if (!rubriques.empty()) {
      // The first of them by name.
      rubrique = *std::min_element(rubriques.begin(), rubriques.end(), [&](uint32_t AUne, uint32_t AAutre) {
        return CleTriSansCasse(table.NomSousFamille(AUne)) < CleTriSansCasse(table.NomSousFamille(AAutre));
      });
    }
    // The group is marked as unfolded before the refresh, so that the refresh can show the user's
    // row in it.
    table.RubriquesDeployees().Ajouter(rubrique);
    if (FActualiser) FActualiser();
    // Looked up after the refresh, since rows may have moved. The selection is left alone when the
    // user has no row in that group or the row isn't displayed.
    if (const uint32_t article = table.ArticleUtilisateur(utilisateur, rubrique); article != 0)
      if (const int32_t ligne = LigneDeArticle(article); ligne >= 0) AListe.SetLignesSelectionnees({ligne});
  } else if (FActualiser) {
    FActualiser();
  }
  return change;
}

}  // namespace orv
