// The users page's cells edited in place by double click and typing, against the fake network
// controller run as a process of its own: each kind of column (activity, status, password,
// telephones, outside identifiers, address, postal code, town, region, country, families) sends its
// own calls and the row shows the value; an identifier another user holds is refused before
// anything is sent; the supervisor's contact cells take nothing from an administrator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/FauxControleurEssai.h"
#include "screens/tests/SaisiesChampsEssai.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBStdCtrls.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// Martin (the supervisor, "SPR"), Jean Dupont (fixed telephone 33 0145678912) and Paul Durand (CAS
// identifier "paul.cas"); the family "Classe" (sub-families "6A", "6B"), a town, a region and a
// country; the users page over them, every column shown, the base's services the fake controller's.
class EditionColonnesUtilisateur : public test::EcransEssai {
protected:
  // The order counts. The rows go in first, because the fake controller and the page are both
  // built over the base; the user's rights come before the page; the columns are shown last, once
  // the page has its list.
  EditionColonnesUtilisateur() {
    TBaseXiUTI& base = *Gestion->Base;
    TXiUtilisateur& table = *base.GetTable<TXiUtilisateur>();
    IFournisseurChiffreurs& fournisseur = *table.GetFournisseurChiffreurs();
    // Only user 2 gets a telephone. Its code and number are encrypted with the users table's own
    // cipher provider, the one Texte uses later to read them back.
    const auto utilisateur = [&](uint32_t AIdent, StringView ANom, StringView APrenom, StringView ALogin) {
      TypeUtilisateur u = test::UtilisateurEssai(table, AIdent, ANom, APrenom, ALogin);
      if (AIdent == 2) {
        u.TelephoneFixe.SetIndicatif(u"33", fournisseur);
        u.TelephoneFixe.SetNumero(u"0145678912", fournisseur);
      }
      return Inserer(table, u);
    };
    Superviseur = utilisateur(1, u"Martin", u"", u"SPR");
    Dupont = utilisateur(2, u"Dupont", u"Jean", u"Jean.Dupont");
    Durand = utilisateur(3, u"Durand", u"Paul", u"Paul.Durand");
    // Makes Martin the reserved user, whose contact cells the second test tries to edit.
    table.SetUtilisateurReserve(Superviseur);
    TypeIdSourceIdentifiant cas;
    cas.Ident = 40;
    cas.NumeroUtilisateur = Durand;
    cas.SourceIdentifiant = SI_Cas;
    // Stored in lower case; the test types it in capitals for Dupont and expects a refusal, so the
    // comparison has to ignore case.
    cas.Identifiant = TypeLoginOffusque::Create(u"paul.cas");
    Inserer(*base.GetTable<TXiIdSourceIdentifiant>(), cas);

    TypeFamilleBU classe;
    classe.Ident = 10;
    classe.GUID = CreateGUID();
    classe.Nom = u"Classe";
    classe.GenresFamilles = {GFBU_Utilisateur};
    const uint32_t famille = Inserer(*base.GetTable<TXiFamilleBU>(), classe);
    // The third element points to the member that receives the identifier returned by the
    // insertion, so one loop fills both SixA and SixB.
    for (const auto& [ident, nom, numero] : {std::tuple{20u, u"6A", &SixA}, {21u, u"6B", &SixB}}) {
      TypeSousFamilleBU s;
      s.Ident = ident;
      s.GUID = CreateGUID();
      s.Nom = nom;
      s.NumeroFamille = famille;
      *numero = Inserer(*base.GetTable<TXiSousFamilleBU>(), s);
    }
    Ville = Inserer(*base.GetTable<TXiVilleBU>(), TypeVilleBU{50, u"Lyon"});
    Region = Inserer(*base.GetTable<TXiRegionBU>(), TypeRegionBU{60, u"Rhône"});
    Pays = Inserer(*base.GetTable<TXiPaysBU>(), TypePaysBU{70, u"BE", u"Belgique", u"belge"});
    TypePolitiqueSecurite politique;
    politique.Ident = 80;
    politique.GenreIndividuAuthentifiable = GIAU_Administratif;
    // The password typed in the test has 16 characters, well above this minimum of 8.
    politique.TailleMinMotDePasse = 8;
    Inserer(*base.GetTable<TXiPolitiqueSecurite>(), politique);

    Controleur = std::make_unique<test::TFauxControleurEssai>(FDossier.Chemin(), u"\\\\.\\pipe\\Kerbel\\Essai\\ColUti",
                                                              base, std::vector<std::string>{"--utilisateurs", "1"});
    Connecter(true);
    FForme.SetBounds(0, 0, 1000, 400);
    // The form owns the page, and Page is only a way to reach it. The page also refers to
    // Parametres, a plain member, which must therefore outlive the form.
    Page = &Creer<TFicheListeUtilisateurs>(FForme, Ref<IGestionBaseUtilisateurs>(Gestion.get()),
                                           Ref<IGestionParamsAffListeUtilisateurs>(&Parametres), 0, nullptr, nullptr,
                                           nullptr);
    Page->SetParent(&FForme);
    FForme.Show();
    Page->Actualiser();
    TListeSelec& liste = *Page->Liste();
    // The telephones and the address are hidden until the user shows them.
    for (int32_t colonne = 0; colonne <= cDerniereColonneUtilisateur; ++colonne)
      liste.Grille().SetColonneVisible(liste.GetNomColonne(colonne), true);
    // Done once after the loop, then the events are processed, so the tests measure cells only
    // when the columns have settled.
    liste.RelireColonnesGrille(true);
    TraiterEvenements();
  }
  // Undoes what would outlast the fixture: the timer sits in the shared message loop and the
  // rights in a global dictionary, where the next test would find them. Page is only cleared,
  // since the form deletes it.
  ~EditionColonnesUtilisateur() override {
    BoucleEssais().SupprimerMinuterie(FGarde);
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    Page = nullptr;
    FForme.Hide();
  }

  // Takes the record by value because the table is given the address of this local copy. The
  // number returned is what the fixture keeps to designate the row.
  template <class T>
  static uint32_t Inserer(TXiClientServeur_& ATable, T AArticle) {
    // Raises the table's last identifier before adding a record numbered beyond it: family 10 in a
    // table that stands at 0 moves it to 10. A lower number leaves the counter alone, so it never
    // goes back.
    if (AArticle.Ident > ATable.GetDernierIdent()) ATable.SetDernierIdent(AArticle.Ident);
    return ATable.AjouterArticle(&AArticle);
  }
  // Replaces the rights instead of adding to them, so it can be called again on a live page, as
  // the second test does. Dupont is the connected user in both cases; only the superadministrator
  // flag changes.
  void Connecter(bool ASuperAdministrateur) {
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDroitGestionSecuriteUTI::IID},
        Ref<IInterface>(Creer<test::TDroitsSecuriteUTIEssai>(Dupont, ASuperAdministrateur)->CommeIInterface()));
  }
  TListeSelec& Liste() const { return *Page->Liste(); }
  // Goes from the user to its record in the display table, then to the row showing that record.
  // The user must be on the page, as front() has no meaning on an empty result. The row is looked
  // up at each call and not kept.
  int32_t Ligne(uint32_t AUtilisateur) const {
    const uint32_t article = Page->Contenu()->GetTableAff().ArticlesUtilisateur(AUtilisateur).front();
    return Page->Contenu()->LigneDeArticle(article);
  }
  // The cell's text; the telephones and the address read from the row's record with the users
  // table's cipher (this test base gives the base another one).
  String Texte(uint32_t AUtilisateur, int32_t AColonne) const {
    const TypeUtilisateur& u = Rangee(AUtilisateur).Utilisateur;
    IFournisseurChiffreurs& f = *Gestion->Base->GetTable<TXiUtilisateur>()->GetFournisseurChiffreurs();
    // Six columns are decrypted from the record; the others give the text that the list itself
    // would draw.
    switch (AColonne) {
      case cColUtiIndicatifFixe: return u.TelephoneFixe.GetIndicatif(f);
      case cColUtiTelFixe: return u.TelephoneFixe.GetNumero(f);
      case cColUtiIndicatifPortable: return u.TelephonePortable.GetIndicatif(f);
      case cColUtiTelPortable: return u.TelephonePortable.GetNumero(f);
      case cColUtiAdresse1: return u.Adresse1.DechiffrerAvecFournisseur(f);
      case cColUtiCodePostal: return u.CodePostal.DechiffrerAvecFournisseur(f);
      default: return Page->Contenu()->GetTexteCellule(Liste(), AColonne, Ligne(AUtilisateur));
    }
  }
  // The reference points into the page's own table, so a record replaced by an edit must be
  // fetched again through this method.
  const TypeAffUtilisateur& Rangee(uint32_t AUtilisateur) const {
    return *Page->Contenu()->GetTable().Contenu(
        Page->Contenu()->GetTableAff().ArticlesUtilisateur(AUtilisateur).front());
  }
  // A double click on the cell of AUtilisateur's row in AColonne, scrolled into view first.
  void DoubleCliquer(uint32_t AUtilisateur, int32_t AColonne) {
    TKerbelListe& grille = Liste().Grille();
    // Contents and grid number their columns and rows separately, so both are converted before the
    // grid is asked for anything.
    const int32_t colonne = Liste().GetColonneListe(AColonne);
    const int32_t ligne = Liste().GetLigneListe(Ligne(AUtilisateur));
    // An ASSERT leaves only this helper and not the test that called it; the caller then fails
    // again on its count of fields.
    ASSERT_GE(colonne, 0);
    // The first scrolled column may not fall among the fixed ones: with one fixed column, asking
    // for column 0 scrolls to 1.
    grille.SetLeftCol(std::max(grille.FixedCols(), colonne));
    // Scrolling is finished before the rectangle is read, otherwise the click could aim at the
    // cell's former place.
    TraiterEvenements();
    const TRect r = grille.CellRect(colonne, ligne, false);
    const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    SimulerSouris(grille, ActionSouris::DoubleClic, mbLeft, centre);
    TraiterEvenements();
  }
  // The list of messages only grows during a test, so the caller notes its size beforehand and
  // passes it here. Each entry is the title, a bar and the text; a box without a title starts with
  // the bar.
  std::vector<std::string> MessagesDepuis(size_t ADebut) const {
    std::vector<std::string> textes;
    const auto& appels = FMessages->Appels();
    for (size_t i = ADebut; i < appels.size(); ++i)
      textes.push_back(UTF8Encode(appels[i].Titre + u"|" + appels[i].Texte));
    return textes;
  }
  // The choice window's row whose column 1 (0 without it) reads ANom (or row ALigne), clicked, then
  // validated.
  static std::function<void(TCustomForm&)> Choisir(StringView ANom, int32_t ALigne = -1) {
    // The name is copied into the closure, because the handler runs later, when the view passed in
    // may no longer be valid.
    return [nom = String(ANom), ALigne](TCustomForm& AFiche) {
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      TListeSelec& liste = fenetre.Liste();
      // A row given by the caller makes the search loop stop at once. The status case does this
      // with row 1, so its name serves only for reading.
      int32_t trouvee = ALigne;
      for (int32_t ligne = 0; ligne < liste.NombreLignes() && trouvee < 0; ++ligne)
        for (const int32_t colonne : {0, 1})
          if (liste.Contenu()->GetTexteCellule(liste, colonne, ligne) == nom) trouvee = ligne;
      // The window is closed even when the name is missing; otherwise its modal loop would keep
      // the test waiting.
      if (trouvee < 0) {
        ADD_FAILURE() << UTF8Encode(nom);
        fenetre.SetModalResult(mrCancel);
        return;
      }
      const TRect r = liste.Grille().CellRect(0, liste.GetLigneListe(trouvee), false);
      SimulerClic(liste.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      // The selection is processed before the validating click.
      TraiterEvenements();
      SimulerClic(*fenetre.BoutonValider,
                  TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
    };
  }
  // The families window: ANom's box inverted, then validated.
  static std::function<void(TCustomForm&)> Cocher(StringView ANom) {
    // The box is inverted, not set: one already checked would be cleared. A name found nowhere
    // changes nothing and the window is still validated, so the error appears as a missing call in
    // the test.
    return [nom = String(ANom)](TCustomForm& AFiche) {
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      TListeSelec& liste = fenetre.Liste();
      for (int32_t ligne = 0; ligne < liste.NombreLignes(); ++ligne)
        if (liste.Contenu()->GetTexteCellule(liste, 0, ligne) == nom) liste.InverserCoche(ligne, 0);
      SimulerClic(*fenetre.BoutonValider,
                  TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
    };
  }
  static void Fermer(TCustomForm& AFiche) { AFiche.SetModalResult(mrCancel); }
  // The windows that open one after the other, each acted on in turn.
  static void Enchainer(const std::vector<std::function<void(TCustomForm&)>>& AFenetres, size_t AIndice) {
    // The list is captured by value, since the handler runs after this function has returned. The
    // list must not be empty, which the test checks before calling.
    test::QuandModale([AFenetres, AIndice](TCustomForm& AFiche) {
      // The next handler is put in place before the current window is acted on, because validating
      // it may open the following window straight away.
      if (AIndice + 1 < AFenetres.size()) Enchainer(AFenetres, AIndice + 1);
      AFenetres[AIndice](AFiche);
    });
  }

  // The order of the members is the order of their lives, reversed at destruction: the form and
  // its page go first, then the controller, then the parameters and the base, and the folder last.
  test::DossierTemporaire FDossier;
  Ref<test::TGestionBaseUTIEcransEssai> Gestion = Creer<test::TGestionBaseUTIEcransEssai>();
  TParametresListeUtilisateurs Parametres{Ref<IGestionBaseUtilisateurs>(Gestion.get())};
  std::unique_ptr<test::TFauxControleurEssai> Controleur;
  uint32_t Superviseur = 0, Dupont = 0, Durand = 0, SixA = 0, SixB = 0, Ville = 0, Region = 0, Pays = 0;
  TForm FForme{nullptr};
  TFicheListeUtilisateurs* Page = nullptr;  // owned by the form
  // A field left open by a fault fails the test instead of hanging it.
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

// One page and one base serve all the cases in turn, so each starts from what the previous ones
// left. The refused CAS identifier, for example, must leave Dupont's cell empty before the next
// case fills it.
TEST_F(EditionColonnesUtilisateur, EachKindOfCellSendsItsCallsToTheController) {
  ASSERT_TRUE(Controleur->Pret());
  TXiUtilisateur& utilisateurs = *Gestion->Base->GetTable<TXiUtilisateur>();
  // The calls for the address and the postal code are compared by the size of the encrypted value,
  // not by its text. The size is computed with the same table's cipher, so no figure has to be
  // written here.
  const auto longueur = [&](StringView ATexte) {
    return std::to_string(utilisateurs.ChiffrerChaine(ATexte).FValeurChiffree.size());
  };
  const std::string dupont = std::to_string(Dupont), durand = std::to_string(Durand);
  // One double click and all that must follow from it: what is typed into the fields, what is done
  // in the windows, the calls the controller receives, the cells and the messages. An empty list
  // is a check too, except for the cells, where it means nothing is compared.
  struct Cas {
    const char* Nom;
    uint32_t Utilisateur;
    int32_t Colonne;
    std::vector<std::optional<String>> Saisies;  // std::nullopt: Escape
    std::vector<std::function<void(TCustomForm&)>> Fenetres;
    std::vector<std::string> Appels;
    std::vector<std::pair<int32_t, String>> Textes;  // the row's cells afterwards
    std::vector<std::string> Messages;
  };
  // The activity case types nothing and opens no window, so the double click alone must send the
  // call. The status is expected as the first byte of the set of functions. The last case aims at
  // the column just past the fixed ones, which belongs to the family and is not among those the
  // constructor shows.
  const std::vector<Cas> cas{
      {"actif", Durand, cColUtiActif, {}, {}, {"GererDesactivation " + durand + " 1"}, {}, {}},
      {"statut",
       Durand,
       cColUtiStatut,
       {},
       {Choisir(u"Administrateur de planning", 1)},
       {"ModifierFonctions " + durand + " " +
        std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_AdminBasePotentiel}.Octets()[0])},
       {},
       {}},
      {"mot de passe",
       Durand,
       cColUtiMotDePasse,
       {u"Tr3s-Long-Secret"},
       {},
       {"AffecterMotDePasseInitial " + durand + " 16 0"},
       {},
       {}},
      // An emptied number takes its dialling code away, on the server and in the row.
      {"numéro fixe vidé",
       Dupont,
       cColUtiTelFixe,
       {u""},
       {},
       {"ModifierNumeroTelephoneFixe " + dupont + " ", "ModifierIndicatifTelephoneFixe " + dupont + " "},
       {{cColUtiTelFixe, u""}, {cColUtiIndicatifFixe, u""}},
       {}},
      // A mobile number without a code gets the default one, and the user is told.
      {"portable",
       Durand,
       cColUtiTelPortable,
       {u"0612345678"},
       {},
       {"ModifierNumeroTelephonePortable " + durand + " 0612345678",
        "ModifierIndicatifTelephonePortable " + durand + " 33"},
       {{cColUtiTelPortable, u"0612345678"}, {cColUtiIndicatifPortable, u"33"}},
       {"|L'indicatif téléphonique ne peut pas être vide.\r\nL'indicatif par défaut (33) sera utilisé."}},
      {"CAS d'un autre",
       Dupont,
       cColUtiIdentCas,
       {u"PAUL.CAS"},
       {},
       {},
       {{cColUtiIdentCas, u""}},
       {"Modification impossible !|L'identifiant est déjà affecté à un autre utilisateur."}},
      // Identifiers are entered row after row: the next row's field is left by Escape.
      {"CAS",
       Dupont,
       cColUtiIdentCas,
       {u"jean.cas", std::nullopt},
       {},
       {"EffacerIdentifiantCASTableau " + dupont, "ModifierIdentifiantCAS " + dupont + " jean.cas"},
       {{cColUtiIdentCas, u"jean.cas"}},
       {}},
      {"WS-Federation",
       Dupont,
       cColUtiIdentWsFed,
       {u"jd@ws", std::nullopt},
       {},
       {"IdSource.Modifier " + dupont + " " + std::to_string(static_cast<int>(SI_WsFed)) + " jd@ws"},
       {{cColUtiIdentWsFed, u"jd@ws"}},
       {}},
      {"SAML",
       Durand,
       cColUtiIdentSaml,
       {u"paul@saml", std::nullopt},
       {},
       {"IdSource.Modifier " + durand + " " + std::to_string(static_cast<int>(SI_Saml)) + " paul@saml"},
       {{cColUtiIdentSaml, u"paul@saml"}},
       {}},
      {"adresse",
       Dupont,
       cColUtiAdresse1,
       {u"3 rue Haute"},
       {},
       {"ModifierAdresse1 " + dupont + " " + longueur(u"3 rue Haute")},
       {{cColUtiAdresse1, u"3 rue Haute"}},
       {}},
      {"code postal",
       Dupont,
       cColUtiCodePostal,
       {u"69001"},
       {},
       {"ModifierTableauCodePostal " + dupont + " " + longueur(u"69001")},
       {{cColUtiCodePostal, u"69001"}},
       {}},
      {"ville",
       Dupont,
       cColUtiVille,
       {},
       {Choisir(u"Lyon")},
       {"ModifierTableauVille " + dupont + " " + std::to_string(Ville)},
       {{cColUtiVille, u"Lyon"}},
       {}},
      {"région",
       Dupont,
       cColUtiRegion,
       {},
       {Choisir(u"Rhône")},
       {"ModifierTableauRegion " + dupont + " " + std::to_string(Region)},
       {{cColUtiRegion, u"Rhône"}},
       {}},
      {"pays",
       Dupont,
       cColUtiPays,
       {},
       {Choisir(u"Belgique")},
       {"ModifierTableauPays " + dupont + " " + std::to_string(Pays)},
       {{cColUtiPays, u"Belgique"}},
       {}},
      // The families window places the user; the next row's window is then closed.
      {"familles",
       Dupont,
       cColUtiFamille,
       {},
       {Cocher(u"6A"), Fermer},
       {"Relation.Creer 0|" + dupont + "|" + std::to_string(SixA)},
       {},
       {}},
      {"colonne de la famille",
       Dupont,
       cDerniereColonneUtilisateur + 1,
       {},
       {Cocher(u"6B"), Fermer},
       {"Relation.Creer 0|" + dupont + "|" + std::to_string(SixB)},
       {},
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Taken before the click, so that only this case's messages are compared.
    const size_t messages = FMessages->Appels().size();
    // Prepared before the double click, which returns only after the windows it opens have closed.
    if (!c.Fenetres.empty()) Enchainer(c.Fenetres, 0);
    {
      // The planned entries must exist before the click opens a field, and they are dropped at the
      // end of the block, before the results are examined.
      const test::TSaisiesChamps saisies(c.Saisies);
      DoubleCliquer(c.Utilisateur, c.Colonne);
      // Fewer entries than planned means that a field did not open, for instance the next row's
      // one that Escape should leave.
      EXPECT_EQ(saisies.Faites(), c.Saisies.size());
    }
    EXPECT_EQ(test::FicheModale(), nullptr);
    // Compared in full and in order. Only this case's calls are listed, so each reading has to
    // start where the previous one ended.
    EXPECT_EQ(Controleur->Appels("uti"), c.Appels);
    for (const auto& [colonne, texte] : c.Textes)
      EXPECT_EQ(UTF8Encode(Texte(c.Utilisateur, colonne)), UTF8Encode(texte)) << colonne;
    EXPECT_EQ(MessagesDepuis(messages), c.Messages);
    // An edit still open here would receive the next case's click, so the page must be at rest
    // before going on.
    EXPECT_FALSE(Page->Contenu()->EditionEnCours());
  }
}

// An administrator who is not a superadministrator leaves the supervisor's contact details as they
// are, without a word; nothing opens, nothing is sent.
TEST_F(EditionColonnesUtilisateur, TheSupervisorsContactCellsTakeNothingFromAnAdministrator) {
  ASSERT_TRUE(Controleur->Pret());
  // The rights change after the page has been built and loaded, so the refusal depends on their
  // being consulted at the click.
  Connecter(false);
  // One column of each kind: e-mail, telephone, outside identifier and postal code.
  for (const int32_t colonne : {cColUtiEmail, cColUtiTelFixe, cColUtiIdentCas, cColUtiCodePostal}) {
    SCOPED_TRACE(colonne);
    // A text is held ready on purpose: if a field did open it would be typed and counted, and the
    // zero below would fail.
    const test::TSaisiesChamps saisies({u"x"});
    DoubleCliquer(Superviseur, colonne);
    EXPECT_EQ(saisies.Faites(), 0u);
  }
  // Read once after the four clicks, so a call or a message caused by any of them is caught.
  EXPECT_TRUE(Controleur->Appels("uti").empty());
  EXPECT_TRUE(FMessages->Appels().empty());
}

}  // namespace
}  // namespace orv
