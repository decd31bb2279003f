// The display tables of the base operations, the data servers and the remote servers: their keys
// and references, their orders whatever the sort columns, the selection of plannings by number,
// the registry look-up, and the operation row on the wire.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "administration/serveurs/tests/GestionServeursAdministresEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "lists/affichages/TableAffOperationBase.h"
#include "lists/affichages/TableAffServeurADistance.h"
#include "lists/affichages/TableAffServeurDonnees.h"
#include "lists/essais/BasePlanningsEssai.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// The article numbers of the display rows, in order.
template <class T>
std::vector<uint32_t> OrdreServeurs(TTableAff<T>& ATable, uint16_t AEtatTri, const std::vector<int32_t>& AColonnes) {
  // The direction and the columns are set first, then the visible rows are worked out, and the
  // index is rebuilt last. The loop below reads the index, so any change made after that call
  // would not show in the result.
  ATable.Table().Interfaceur()->SetEtatTri(AEtatTri);
  ATable.SetColonnesTri(AColonnes, false);
  ATable.RecalculerVisibilite();
  ATable.Table().ActualiserIndex();
  std::vector<uint32_t> ordre;
  for (int32_t ligne = 0; ligne < ATable.Table().NombreArticlesIndex(); ++ligne)
    ordre.push_back(ATable.NumeroArticleDeLigne(ligne));
  return ordre;
}

// The state given to SetEtatTri; the two values differ only in their low byte, 01 against FF.
constexpr uint16_t cCroissant = 0x0101;
constexpr uint16_t cDecroissant = 0x01FF;

TEST(TablesAffServeurs, OperationsComeNewestFirstAndAreReferencedByTheirSortValue) {
  TTableAffOperationBase t;
  // An empty table gives an empty order and does not fail; no content is read.
  EXPECT_TRUE(OrdreServeurs(t, cCroissant, {-1, -1}).empty());
  TypeAffOperationBase ligne;
  t.Table().InitialiserContenu(ligne);
  // The sort value starts at 0 and the test never sets it. The table supplies it, which is why the
  // checks below read it from the stored row.
  EXPECT_EQ(ligne.FValeurTri, 0u);
  std::vector<uint32_t> articles;
  // Added as oldest, newest, middle, so that the insertion order matches neither direction: newest
  // first is articles 1, 2, 0 of this vector.
  for (const double date : {45000.25, 45002.5, 45001.0}) {
    ligne.Date = date;
    ligne.StrOperation = u"op";
    articles.push_back(t.Table().AjouterArticle(ligne));
  }
  const std::vector<uint32_t> recentes{articles[1], articles[2], articles[0]};
  EXPECT_EQ(OrdreServeurs(t, cCroissant, {-1, -1}), recentes);
  // For this table the ascending state means newest first, and naming a column changes nothing.
  // Only the direction matters, as the next check shows with the oldest first.
  EXPECT_EQ(OrdreServeurs(t, cCroissant, {2, -1}), recentes);
  EXPECT_EQ(OrdreServeurs(t, cDecroissant, {2, -1}), (std::vector<uint32_t>{articles[0], articles[2], articles[1]}));
  const TypeAffOperationBase& stockee = *t.Table().Contenu(articles[1]);
  EXPECT_EQ(t.GetNumeroRef(stockee), stockee.FValeurTri);
  // The reference is not the whole part of the date: 45002.5 does not give 45002. A caller who
  // holds a date has to go through ArticlesDeDate.
  EXPECT_NE(t.GetNumeroRef(stockee), 45002u);
  EXPECT_EQ(t.ArticlesDeDate(45001.0), (TNumerosArticles{articles[2]}));
}

TEST(TablesAffServeurs, AnOperationRowCrossesTheWireUnchanged) {
  // The date 45123.375 is exact in binary, so a plain equality is valid after the round trip. The
  // two booleans differ, which would reveal a swap, and the texts hold characters outside ASCII.
  const TypeAffOperationBase ligne{7, 45123.375, u"Sauvegarde réussie", true, false, u"Détails\u00A0: rien"};
  const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<TypeAffOperationBase>());
  TBytesStream flux;
  {
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    // The container is a raw pointer with a fixed life: created by the serialiser, filled by
    // CopierValeur, written, then released by the same serialiser. The value's address must not be
    // used after the release.
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->CopierValeur(&ligne, conteneur->AdresseValeur(), false);
    serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
    serialisateur->LibererConteneur(conteneur, false);
  }
  // Writing left the position at the end of the stream; without this the reader would find nothing
  // to read.
  flux.SetPosition(0);
  TypeAffOperationBase lue;
  {
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe(), false);
    // The value is copied out before its container is released on the next line.
    serialisateur->CopierValeur(conteneur->AdresseValeur(), &lue, false);
    serialisateur->LibererConteneur(conteneur, false);
  }
  // The reader has consumed exactly what the writer produced. A field handled on one side only
  // would leave bytes over or run short.
  EXPECT_EQ(flux.Position(), flux.Size());
  EXPECT_EQ(lue.FValeurTri, ligne.FValeurTri);
  EXPECT_EQ(lue.Date, ligne.Date);
  EXPECT_EQ(lue.StrOperation, ligne.StrOperation);
  EXPECT_EQ(lue.OperationManuelle, ligne.OperationManuelle);
  EXPECT_EQ(lue.OperationReussie, ligne.OperationReussie);
  EXPECT_EQ(lue.StrHint, ligne.StrHint);
}

// Three group rows (key 0) and five plannings.
struct ServeursDonneesEssai {
  ServeursDonneesEssai() : Possedee(std::make_unique<TTableAffServeurDonnees>()), T(*Possedee) {
    // The group rows come first because each planning stores the article number of its group as
    // its parent.
    for (const TypeEtatLocalisationServeurDonnes etat : {SurAutresPostes, SurCePoste, SurAucunPoste}) {
      TypeAffServeurDonnees g;
      g.FNiveau = LigneCumul;
      g.EtatLocalisation = etat;
      g.Nom = u"groupe";
      // The location itself is the index into an array of three, so its values must stay within 0
      // to 2. Groupes is therefore ordered by location, not by insertion.
      Groupes[etat] = T.Table().AjouterArticle(g);
    }
    const struct {
      uint32_t Numero;
      const char16_t* Nom;
      TypeEtatLocalisationServeurDonnes Etat;
    } plannings[] = {{11, u"zeta", SurCePoste},
                     {12, u"Alpha", SurCePoste},
                     {13, u"beta", SurAutresPostes},
                     {14, u"gamma", SurAucunPoste},
                     {15, u"Delta", SurAutresPostes}};
    for (const auto& p : plannings) {
      TypeAffServeurDonnees l;
      l.FNiveau = LigneServeur;
      l.NumeroServeurDonnees = p.Numero;
      l.Nom = p.Nom;
      l.EtatLocalisation = p.Etat;
      l.FParente = Groupes[p.Etat];
      Plannings.push_back(T.Table().AjouterArticle(l));
    }
  }
  std::unique_ptr<TTableAffServeurDonnees> Possedee;  // until a content takes it
  // Bound to the table object, so it remains valid once a content has taken ownership from
  // Possedee.
  TTableAffServeurDonnees& T;
  uint32_t Groupes[3] = {};
  std::vector<uint32_t> Plannings;  // 11 to 15
};

TEST(TablesAffServeurs, DataServersGroupByLocationWithPlanningsByName) {
  ServeursDonneesEssai e;
  const uint32_t* g = e.Groupes;
  const std::vector<uint32_t>& p = e.Plannings;
  // The groups follow a fixed order: this workstation, none, then the others. Inside a group the
  // names ignore case: beta comes before Delta, although D (0x44) is below b (0x62) by character
  // codes.
  const std::vector<uint32_t> croissant{g[SurCePoste],      p[1], p[0], g[SurAucunPoste], p[3],
                                        g[SurAutresPostes], p[2], p[4]};
  EXPECT_EQ(OrdreServeurs(e.T, cCroissant, {-1, -1}), croissant);
  // Sorting on any of these columns gives the same order as sorting on none.
  for (const int32_t colonne : {1, 3, 5}) {
    SCOPED_TRACE(colonne);
    EXPECT_EQ(OrdreServeurs(e.T, cCroissant, {colonne, -1}), croissant);
  }
  // Descending reverses the groups and the plannings inside them.
  const std::vector<uint32_t> attendu{g[SurAutresPostes], p[4], p[2], g[SurAucunPoste], p[3],
                                      g[SurCePoste],      p[0], p[1]};
  // This is not the ascending list read backwards, which would put each group under its plannings.
  // The groups are reversed, then the plannings within each, for instance Delta before beta under
  // the first group.
  EXPECT_EQ(OrdreServeurs(e.T, cDecroissant, {5, -1}), attendu);
  EXPECT_EQ(OrdreServeurs(e.T, cDecroissant, {1, -1}), attendu);
  EXPECT_EQ(e.T.GetNumeroRef(*e.T.Table().Contenu(p[2])), 13u);
  // The three group rows share the reference 0, so it does not identify any of them.
  EXPECT_EQ(e.T.GetNumeroRef(*e.T.Table().Contenu(g[SurCePoste])), 0u);
}

TEST(TablesAffServeurs, PlanningsAreSelectedByNumberWithoutCheckBoxesOnly) {
  ServeursDonneesEssai e;
  // Unknown numbers are skipped, and so is 0, although it is the reference of the group rows. The
  // result follows the order of the request: 13, then 11.
  EXPECT_EQ(e.T.ArticlesDeNumeros({0, 13, 99, 11}), (std::vector<uint32_t>{e.Plannings[2], e.Plannings[0]}));
  // Taken before the move below, which leaves e.Possedee null.
  TTableAffServeurDonnees& t = e.T;
  TContenuSelecAff<TypeAffServeurDonnees> contenu(false, std::move(e.Possedee));
  auto forme = std::make_unique<TForm>(nullptr);
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetColonnes({1}, {100}, {}, {});
  ASSERT_TRUE(liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  // With check boxes the call has no effect, even for a number that exists.
  t.SelectionnerNumeros(contenu, *liste, {13});
  EXPECT_EQ(contenu.ArticlesSelectionnes().Count(), 0);
  // The same content is given again with other options, which switches the list to multiple
  // selection.
  ASSERT_TRUE(liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecMultiSelection}));
  t.SelectionnerNumeros(contenu, *liste, {99});
  EXPECT_EQ(contenu.ArticlesSelectionnes().Count(), 0);
  t.SelectionnerNumeros(contenu, *liste, {13, 11});
  EXPECT_EQ(contenu.ArticlesSelectionnes(), (TypeEnsemble<uint32_t>{e.Plannings[0], e.Plannings[2]}));
  EXPECT_EQ(liste->LignesSelectionnees(),
            (TypeEnsemble<int32_t>{t.LigneDeNumeroArticle(e.Plannings[0]), t.LigneDeNumeroArticle(e.Plannings[2])}));
  // The numbers come back in ascending order, not in the order of the request, 13 then 11.
  EXPECT_EQ(contenu.NumerosSelection(), (std::vector<uint32_t>{11, 13}));
}

TEST(TablesAffServeurs, TheRegistryOfAdministeredServersComesFromTheDictionary) {
  // With nothing registered the look-up gives a null reference, so callers have to test it.
  EXPECT_FALSE(TTableAffServeurDonnees::GetServeursAdministres());
  const Ref<test::TGestionServeursAdministresEssai> registre = Creer<test::TGestionServeursAdministresEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionServeursAdministres::IID}, registre);
  // The cast to the interface matters: within an object that has several bases, the interface's
  // address may differ from the object's own.
  EXPECT_EQ(TTableAffServeurDonnees::GetServeursAdministres().get(),
            static_cast<IGestionServeursAdministres*>(registre.get()));
  // The dictionary is shared by the whole program. Left registered, this object would be found by
  // the tests that run after this one.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionServeursAdministres::IID);
  EXPECT_FALSE(TTableAffServeurDonnees::GetServeursAdministres());
}

// A registry of administered servers that knows one planning's entity and its state.
class TRegistrePlanningsEssai : public test::TGestionServeursAdministresEssai {
public:
  bool ExisteServeur(StringView AIdentifiant) override { return AIdentifiant == Identifiant; }
  // Ignores the identifier and answers the same state for all, so the restriction to one planning
  // rests on ExisteServeur alone.
  TypeEtatServeurAdministre GetEtatServeur(StringView) override { return Etat; }
  String Identifiant;
  TypeEtatServeurAdministre Etat = ESA_EnService;
};

// The table over the fixture base, the services read from a map of states (none: not installed).
struct PlanningsEssai {
  // The function given to T captures this and looks into Services at each call. Tests may
  // therefore fill the map after construction, but the object must not be moved or copied, as the
  // captured address would then be that of another object.
  PlanningsEssai()
      : Instanciateur(Creer<TInstanciateurParametresServiceNTServeurOV>(
            true, nullptr, nullptr, Ref<IGestionBaseUtilisateurs>(B.Gestion.get()), u"/opt/kerbel/serveur")),
        T(
            Ref<IGestionBaseUtilisateurs>(B.Gestion.get()), Ref<IInstanciateurParametresServiceNT>(Instanciateur.get()),
            [this](const String& AIdentifiant) {
              const auto etat = Services.find(AIdentifiant);
              // An identifier absent from the map gives 0, the value for a service that is not
              // installed.
              return etat == Services.end() ? 0u : etat->second;
            },
            test::kPosteEssaiPlannings) {}
  String Identifiant(uint32_t APlanning) {
    TypeServeurDonnees planning;
    // Reads the planning from the base and not from the table's rows, so it works before Remplir
    // has been called.
    B.Plannings()->LireServeurDonnees(APlanning, planning);
    return T.IdentifiantServiceDeGUID(planning.GUID);
  }
  // Each row as "<group or name>|<five texts>|<state>".
  std::vector<std::string> Lignes(uint16_t AEtatTri) {
    std::vector<std::string> lignes;
    for (const uint32_t article : OrdreServeurs(T, AEtatTri, {2, -1})) {
      const TypeAffServeurDonnees& l = *T.Table().Contenu(article);
      std::string texte = l.FNiveau == LigneCumul ? "# " : "  ";
      // A group row contributes its title only, a planning its columns 1 to 5. The state is then
      // added as a number, for plannings alone.
      for (int32_t colonne = 1; colonne <= (l.FNiveau == LigneCumul ? 1 : 5); ++colonne)
        texte += UTF8Encode(T.GetTexteColonne(article, l, colonne)) + "|";
      if (l.FNiveau == LigneServeur) texte += std::to_string(static_cast<int>(l.Etat));
      lignes.push_back(texte);
    }
    return lignes;
  }
  // The members are initialised in this order, not in that of the constructor's list:
  // Instanciateur needs B, and T needs both, so they have to stay in this sequence.
  test::TBasePlanningsEssai B;
  Ref<TInstanciateurParametresServiceNTServeurOV> Instanciateur;
  std::map<String, uint32_t> Services;
  TTableAffServeurDonnees T;
};

TEST(TablesAffServeurs, TheSuperAdministratorSeesEveryPlanningGroupedByWorkstation) {
  PlanningsEssai e;
  e.B.Connecter(e.B.Super);
  // Nord's service is installed; the registry knows Brevet's entity, which runs.
  e.Services[e.Identifiant(e.B.Nord)] = 1;
  e.Services[e.Identifiant(e.B.College)] = 1;
  const Ref<TRegistrePlanningsEssai> registre = Creer<TRegistrePlanningsEssai>();
  // The registry is keyed by the same service identifier as the Services map, so both must be
  // computed from the planning's GUID in the same way.
  registre->Identifiant = e.Identifiant(e.B.Casse);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionServeursAdministres::IID}, registre);
  // Built while the registry is registered, whereas e was built before. The extension is removed
  // right afterwards, yet the states below still come from the registry: the table takes it at
  // construction and keeps it.
  PlanningsEssai avecRegistre;
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionServeursAdministres::IID);
  avecRegistre.B.Connecter(avecRegistre.B.Super);
  // The identifiers were computed from e's base and are used with the other one. This relies on
  // both fixtures giving a planning the same GUID.
  avecRegistre.Services = e.Services;
  avecRegistre.T.Remplir();
  // The state mapping: launched gives stopped (2), off with a service 1, off without 0, in
  // service 3; the registry's state first. A workstation named apart only by case is another one.
  const std::vector<std::string> croissant{
      "# Plannings associés à ce poste|",
      "  alpha|pub-alpha|Alpha.orv|poste.lycee.fr||2",
      "  Lycée Nord|pub-Lycée Nord|Nord.orv|poste.lycee.fr|claire, paul.martin|1",
      "# Plannings associés à aucun poste|",
      "  collège|pub-collège|College.orv|||1",
      "# Plannings associés à d'autres postes|",
      "  Annexe|pub-Annexe|Annexe.orv|autre.lycee.fr|paul.martin|3",
      "  Brevet|pub-Brevet|Brevet.orv|POSTE.lycee.fr||3",
  };
  EXPECT_EQ(avecRegistre.Lignes(cCroissant), croissant);
  // Descending: both orders reversed, each group still above its plannings.
  EXPECT_EQ(avecRegistre.Lignes(cDecroissant),
            (std::vector<std::string>{croissant[5], croissant[7], croissant[6], croissant[3], croissant[4],
                                      croissant[0], croissant[2], croissant[1]}));
  e.T.Remplir();
  // Without the registry Brevet's state falls back to its service, which is not in the map: 0 in
  // place of 3. The rest of the row is the same.
  EXPECT_EQ(e.Lignes(cCroissant)[7], "  Brevet|pub-Brevet|Brevet.orv|POSTE.lycee.fr||0");
  const TypeAffServeurDonnees& college = *e.T.Table().Contenu(e.T.ArticlesDeNumeros({e.B.College}).front());
  // The row keeps the full path, while the column shows the file name alone, College.orv.
  EXPECT_EQ(college.FichierBaseComplet, u"C:\\Bases\\College.orv");
  EXPECT_TRUE(college.ServiceNTInstalle);
  EXPECT_EQ(college.IdentifiantServiceWindows, e.Identifiant(e.B.College));
}

TEST(TablesAffServeurs, OthersSeeThePlanningsTheyAdministerOrNothing) {
  PlanningsEssai e;
  e.B.Connecter(e.B.Admin);
  e.T.Remplir();
  // Only the groups that have at least one visible planning get a row: none of the plannings shown
  // is without a workstation, so that group is absent. Nord's state is 0 because the map is still
  // empty.
  EXPECT_EQ(e.Lignes(cCroissant), (std::vector<std::string>{
                                      "# Plannings associés à ce poste|",
                                      "  Lycée Nord|pub-Lycée Nord|Nord.orv|poste.lycee.fr|claire, paul.martin|0",
                                      "# Plannings associés à d'autres postes|",
                                      "  Annexe|pub-Annexe|Annexe.orv|autre.lycee.fr|paul.martin|3",
                                  }));
  // A row rewritten in place keeps its article; an unknown planning changes nothing.
  uint32_t article = e.T.ArticlesDeNumeros({e.B.Nord}).front();
  const uint32_t avant = article;
  // Changing the map does not alter the stored row; the new state shows only after the row is
  // updated on the next line.
  e.Services[e.Identifiant(e.B.Nord)] = 4;
  e.T.MettreAJourLigne(e.B.Nord, article);
  EXPECT_EQ(article, avant);
  EXPECT_EQ(e.T.Table().Contenu(article)->Etat, ESA_EteintAvecService);
  // Starts at 0, no article. It must still be 0 afterwards, as an unknown planning must not create
  // a row.
  uint32_t inconnu = 0;
  e.T.MettreAJourLigne(777, inconnu);
  EXPECT_EQ(inconnu, 0u);
  // A plain user, nobody connected: no row, not even a group.
  for (const uint32_t utilisateur : {e.B.Simple, 0u}) {
    e.B.Connecter(utilisateur);
    // On the first pass the table still holds the administrator's rows, so the empty result also
    // shows that Remplir clears what was there before.
    e.T.Remplir();
    EXPECT_TRUE(e.Lignes(cCroissant).empty()) << utilisateur;
  }
  // Goes further than the user number 0 tried above: there is no session object at all, and
  // filling must still end with an empty table.
  e.B.Session->Session = nullptr;
  e.T.Remplir();
  EXPECT_TRUE(e.Lignes(cCroissant).empty());
}

TEST(TablesAffServeurs, RemoteServerRowsAreReadByArticle) {
  // Built on a null list of servers: filling then gives no rows instead of failing.
  TTableAffServeurADistance t{Ref<IListeServeursAdministresADistance>()};
  t.Remplir();
  EXPECT_EQ(t.Nombre(), 0);
  TypeAffServeurADistance l;
  l.Nom = u"b";
  l.IdentifiantUnique = u"id-b";
  const uint32_t b = t.Table().AjouterArticle(l);
  l.Nom = u"A";
  l.IdentifiantUnique = u"id-a";
  const uint32_t a = t.Table().AjouterArticle(l);
  // The descending state does not reverse this table, unlike that of the data servers: A stays
  // before b.
  EXPECT_EQ(OrdreServeurs(t, cDecroissant, {2, -1}), (std::vector<uint32_t>{a, b}));  // names whatever the columns
  // Ligne takes a display row, not an article number, and relies on the index just rebuilt. Here b
  // was added first but is row 1.
  EXPECT_EQ(t.Ligne(0).IdentifiantUnique, u"id-a");
  // Two rows are numbered 0 and 1, so 2 is the first value out of range.
  EXPECT_THROW(t.Ligne(2), ERangeError);
  TypeAffServeurADistance lu;
  lu.Nom = u"x";
  EXPECT_FALSE(t.Table().EssayerLireArticle(99, lu));
  // A failed read empties the row passed in, it does not leave the previous "x".
  EXPECT_EQ(lu.Nom, u"");
  EXPECT_THROW(t.Table().LireArticle(99), EExceptionArticleInexistant);
  EXPECT_EQ(t.GetNumeroRef(*t.Table().Contenu(b)), t.Table().Contenu(b)->FValeurTri);
}

// A remote-servers content that writes down the editor's calls to it (the slots' numbers).
class TContenuServeursADistanceEssai : public TContenuSelecAff<TypeAffServeurADistance> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  bool GetArticleDeLigne(int32_t ALigne, uint32_t& ANumero) override {
    Appels.push_back(2);
    // Unlike the other overrides this one still calls the base, because the editor needs the real
    // article number of the row.
    return TContenuSelecAff::GetArticleDeLigne(ALigne, ANumero);
  }
  void InitialiserNouveau(TypeAffServeurADistance&) override { Appels.push_back(3); }
  void CreerArticle(const TypeAffServeurADistance& AContenu, uint32_t& ANumero) override {
    // The call is noted before the exception can be raised, so a refused creation is recorded as
    // well. The number received is kept before being replaced by that of the new article.
    Appels.push_back(4);
    NumeroRecu = ANumero;
    if (Lever) throw Exception(u"refusé");
    ANumero = GetTable().AjouterArticle(AContenu);
  }
  void ValiderModification(uint32_t ANumero, const TypeAffServeurADistance& AContenu, int32_t AColonne) override {
    Appels.push_back(6);
    // Only notes what it receives and leaves the table unchanged. The column is converted so that
    // both numbers fit in one pair.
    Modification = {ANumero, static_cast<uint32_t>(AColonne)};
    NomModifie = AContenu.Nom;
  }
  bool SaisieCustom(TListeSelec&, int32_t, TypeAffServeurADistance& AContenu) override {
    Appels.push_back(9);
    // The name is written even when the entry is then refused, so the editor must go by the
    // returned value and not by the record.
    AContenu.Nom = u"saisi";
    return Accepter;
  }
  std::vector<int32_t> Appels;
  // Starts at 99 to tell a number 0 really received from a call that never came.
  uint32_t NumeroRecu = 99;
  std::pair<uint32_t, uint32_t> Modification{};
  String NomModifie;
  bool Lever = false;
  bool Accepter = true;
};

TEST(TablesAffServeurs, TheRowEditorCallsTheRemoteServersContentInItsOrder) {
  auto table = std::make_unique<TTableAffServeurADistance>(Ref<IListeServeursAdministresADistance>());
  // Kept because the table is moved into the content on the next line.
  TTableAffServeurADistance& t = *table;
  TContenuServeursADistanceEssai c(false, std::move(table));
  auto forme = std::make_unique<TForm>(nullptr);
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetColonnes({1, 2}, {100, 100}, {}, {});
  ASSERT_TRUE(liste->SetContenu(&c, TypeOptionsListeSelec{cSelecAvecLigneNouveau}));
  TEditeurSelecXi<TypeAffServeurADistance>& editeur = c.Editeur();
  // Entering the creation row: the marker, a fresh record, slot 3; the entry shows on that row.
  c.SurCreation(*liste, cValidationDebut);
  // This marker stands for a creation in progress; it is distinct from 0, which means that nothing
  // is being edited.
  EXPECT_EQ(editeur.NumeroArticleEnEdition(), 0xFFFFFFFFu);
  EXPECT_EQ(c.Appels, (std::vector<int32_t>{3}));
  // -1 designates the creation row, both here and when its text is read back.
  int32_t ligne = -1;
  c.EditerCellule(*liste, cEditSelecNouveau, 1, ligne);
  EXPECT_EQ(c.GetTexteCellule(*liste, 1, -1), u"saisi");
  // Validated: slot 4 with a number 0, the article made, back to idle.
  c.SurCreation(*liste, cValidationOk);
  // Slot 2 is not called, since the creation row has no article to look up, nor slot 6: the entry
  // stays in the pending record until the creation is validated.
  EXPECT_EQ(c.Appels, (std::vector<int32_t>{3, 9, 4}));
  EXPECT_EQ(c.NumeroRecu, 0u);
  EXPECT_EQ(editeur.NumeroArticleEnEdition(), 0u);
  ASSERT_EQ(t.Nombre(), 1);
  EXPECT_EQ(t.Ligne(0).Nom, u"saisi");
  // A creation that raises, and one cancelled, leave the editor idle and nothing made.
  c.SurCreation(*liste, cValidationDebut);
  // Set after the creation has begun, so that only the validation fails. The exception must reach
  // the caller, and the editor must be idle again all the same.
  c.Lever = true;
  EXPECT_THROW(c.SurCreation(*liste, cValidationOk), Exception);
  EXPECT_EQ(editeur.NumeroArticleEnEdition(), 0u);
  c.SurCreation(*liste, cValidationDebut);
  // Lever is still true here: had cancelling called CreerArticle, it would have raised.
  c.SurCreation(*liste, cValidationAbort);
  EXPECT_EQ(editeur.NumeroArticleEnEdition(), 0u);
  EXPECT_EQ(t.Nombre(), 1);
  // A cell of a row: slot 2, then 9, then 6 only when the entry is accepted.
  const struct {
    bool Accepter;
    std::vector<int32_t> Appels;
  } cas[] = {{false, {2, 9}}, {true, {2, 9, 6}}};
  for (const auto& k : cas) {
    c.Appels.clear();
    c.Accepter = k.Accepter;
    // Set again for each case, because EditerCellule receives the variable itself and not a
    // constant.
    ligne = 0;
    EXPECT_EQ(c.EditerCellule(*liste, cEditSelecCellule, 2, ligne), k.Accepter);
    EXPECT_EQ(c.Appels, k.Appels);
  }
  // Only the accepted entry has filled this pair: the article of row 0 and the edited column, 2.
  EXPECT_EQ(c.Modification, (std::pair<uint32_t, uint32_t>{c.ArticleDeLigne(0), 2u}));
  EXPECT_EQ(c.NomModifie, u"saisi");
}

}  // namespace
}  // namespace orv
