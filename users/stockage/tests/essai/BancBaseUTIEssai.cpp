/*
 * Builds a repeatable users base from a seed, loads it into the schema's tables and compares two
 * copies of it. GenererDonneesBancUTIEssai makes clear rows, RemplirBaseBancUTIEssai enciphers the
 * users' private fields and inserts everything, and the two ICoteBancUTIEssai classes show either
 * the tables or the generated rows in one shape for DifferenceBancUTIEssai. Numbering ties the
 * steps together: in the generated rows, vector index + 1 is the Ident, and references between
 * rows use that number. Both sides keep only references, so the tables or rows must outlive them.
 * TGestionAsymBancUTIEssai provides a fixed pair of ciphers without any real certificate.
 */
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Chiffreur.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv::test {

namespace {

constexpr StringView cNomsBancUTI[] = {
    u"Lefèvre",   u"Girard",   u"Bérard",   u"Mercier",  u"Dupré",     u"Gauthier",  u"Rousseau",   u"Fontaine",
    u"Chevalier", u"Lemaître", u"Bouchard", u"Théry",    u"Benoît",    u"Noël",      u"Hébert",     u"Clément",
    u"Lambert",   u"Faure",    u"André",    u"Joubert",  u"Mégret",    u"Perrot",    u"Aubé",       u"Séguin",
    u"Ménard",    u"Lévêque",  u"Boucher",  u"Côté",     u"Gagné",     u"Pâris",     u"Barthélemy", u"Léger",
    u"Brûlé",     u"Thérien",  u"Désiré",   u"Régnier",  u"Chênevert", u"Étienne",   u"Féraud",     u"Guérin",
    u"Hervé",     u"Jégou",    u"Lacôte",   u"Mathé",    u"Nédélec",   u"Pélissier", u"Quéré",      u"Rémy",
    u"Sénéchal",  u"Tessier",  u"Vézina",   u"Bélanger", u"Crépeau",   u"Delépine",  u"Évrard",     u"Frémont",
    u"Gélinas",   u"Hélias",   u"Lévesque", u"Morin"};
constexpr StringView cPrenomsBancUTI[] = {
    u"Élodie",    u"Hélène",    u"Jérôme",  u"Zoé",      u"Noémie",  u"Anaïs",     u"Loïc",    u"Gaëlle",   u"Thérèse",
    u"Benoît",    u"Chloé",     u"Léa",     u"Maëlys",   u"Raphaël", u"Agnès",     u"Cécile",  u"Émile",    u"Inès",
    u"Joël",      u"Clémence",  u"Aurélie", u"Bérénice", u"Céline",  u"Daphné",    u"Estelle", u"Frédéric", u"Gérard",
    u"Héloïse",   u"Irène",     u"Jérémie", u"Laëtitia", u"Mélanie", u"Nathanaël", u"Océane",  u"Pénélope", u"Rémi",
    u"Sébastien", u"Timothée",  u"Valérie", u"Yannick",  u"Adèle",   u"Béatrice",  u"Cédric",  u"Dorothée", u"Éric",
    u"Félix",     u"Geneviève", u"Honoré",  u"Isaïe",    u"Josué",   u"Léonie",    u"Mathéo",  u"Noëlle",   u"Ophélie",
    u"Pierre",    u"Régis",     u"Solène",  u"Théo",     u"Ursule",  u"Victor"};
constexpr StringView cVillesBancUTI[] = {
    u"Besançon", u"Orléans",   u"Nîmes",   u"Périgueux", u"Béziers",  u"Évreux",     u"Angoulême", u"Saint-Étienne",
    u"Sète",     u"Gérardmer", u"Châlons", u"Mâcon",     u"Fréjus",   u"Vénissieux", u"Épinal",    u"Pézenas",
    u"Sélestat", u"Valençay",  u"Nogent",  u"Créteil",   u"Chambéry", u"Annecy",     u"Grenoble",  u"Brest",
    u"Quimper",  u"Lorient",   u"Rennes",  u"Nantes",    u"Poitiers", u"Limoges",    u"Tulle",     u"Guéret",
    u"Rodez",    u"Millau",    u"Albi",    u"Castres",   u"Pau",      u"Bayonne",    u"Dax",       u"Agen"};
constexpr StringView cRegionsBancUTI[] = {
    u"Auvergne-Rhône-Alpes", u"Bourgogne-Franche-Comté", u"Bretagne",  u"Centre-Val de Loire", u"Corse", u"Grand Est",
    u"Hauts-de-France",      u"Île-de-France",           u"Normandie", u"Nouvelle-Aquitaine"};
struct TypePaysBancUTI {
  StringView Code, Nom, Nationalite;
};
constexpr TypePaysBancUTI cPaysBancUTI[] = {{u"FR", u"France", u"Française"},
                                            {u"BE", u"Belgique", u"Belge"},
                                            {u"CH", u"Suisse", u"Helvète"},
                                            {u"LU", u"Luxembourg", u"Luxembourgeoise"},
                                            {u"CA", u"Canada", u"Canadienne"}};
// Bounded by the lists: profile i takes cPrenomsBancUTI[i] and server i takes cVillesBancUTI[i],
// with i running up to and including the count. The profiles must therefore stay below 60 and the
// servers below 40.
constexpr uint32_t cGroupesBancUTI = 20;
constexpr uint32_t cServeursBancUTI = 20;
constexpr uint32_t cFamillesBancUTI = 30;
constexpr size_t cTailleDroitsBancUTI = 32;

// A name of the list, or two joined by a hyphen (three in four).
String NomCompose(std::mt19937_64& AGenerateur, std::span<const StringView> AListe) {
  // Uses two draws for a single name and three for a joined one, so the length of the sequence
  // consumed depends on the values drawn. Both halves come from the same list and may be equal.
  const String premier(AListe[AGenerateur() % AListe.size()]);
  if (AGenerateur() % 4 == 0) return premier;
  return premier + u"-" + String(AListe[AGenerateur() % AListe.size()]);
}

// A braced GUID text of the generator's bytes.
Guid GuidBancUTI(std::mt19937_64& AGenerateur) {
  // Each field keeps the low bits of a draw of its own, and each byte of D4 takes one more. No
  // version or variant bits are set.
  Guid g{};
  g.D1 = static_cast<uint32_t>(AGenerateur());
  g.D2 = static_cast<uint16_t>(AGenerateur());
  g.D3 = static_cast<uint16_t>(AGenerateur());
  for (uint8_t& o : g.D4) o = static_cast<uint8_t>(AGenerateur());
  return g;
}

// Pads to at least two digits: 7 gives "07" and 20 gives "20".
String Numero2(uint32_t AValeur) { return Format(u"%.2d", {static_cast<int32_t>(AValeur)}); }

// The (Nom, Prenom) pairs as the names' index compares them.
struct TypeOrdreNomPrenomBancUTI {
  // The first names count only when the call on the surnames returns false. The result is strictly
  // "less than": two pairs that compare equal give false both ways, as std::set and std::sort
  // require, and the set then treats them as duplicates even if their spelling differs.
  bool operator()(const std::pair<String, String>& AA, const std::pair<String, String>& AB) const {
    int32_t r;
    if (ComparerTextesSansCasse(AA.first, AB.first, r)) return r < 0;
    ComparerTextesSansCasse(AA.second, AB.second, r);
    return r < 0;
  }
};

template <class T>
T* TableBancUTI(const TTablesSchemaUTI& ATables, int32_t ARang) {
  // The dynamic_cast checks that the schema row really holds the expected class. A null slot and a
  // table of another class both end in the exception, so callers can dereference the result
  // directly.
  auto* table = dynamic_cast<T*>(ATables[static_cast<size_t>(ARang)]);
  if (table == nullptr) throw Exception(Format(u"Table %d absente", {ARang}));
  return table;
}

template <class T>
void AjouterBancUTI(TXiClientServeur_& ATable, T AArticle) {
  // The rows bring their own Idents, so the table's last Ident is raised to match before the
  // insertion, and never lowered. A return of 0 from AjouterArticle is a refusal; the raised last
  // Ident is not put back before the exception leaves. The article is a by-value copy because
  // AjouterArticle takes a non-const address while the generated rows are const.
  if (AArticle.Ident > ATable.GetDernierIdent()) ATable.SetDernierIdent(AArticle.Ident);
  if (ATable.AjouterArticle(&AArticle) == 0)
    throw Exception(Format(u"Article %d refusé par %s", {static_cast<int32_t>(AArticle.Ident), ATable.ClassName()}));
}

String ChaineIdentsBancUTI(const std::vector<uint32_t>& AIdents, size_t ADebut, size_t AFin) {
  String texte;
  // The range is half open and cut at the end of the vector: with 10 Idents, a start of 8 and an
  // end of 11, only the elements at 8 and 9 are written.
  for (size_t i = ADebut; i < AFin && i < AIdents.size(); ++i)
    texte += Format(u"%d ", {static_cast<int32_t>(AIdents[i])});
  return texte;
}

}  // namespace

TypeDonneesBancUTIEssai GenererDonneesBancUTIEssai(uint32_t ANombreUtilisateurs, uint64_t AGraine) {
  // One generator feeds every table in turn, so adding, removing or moving a draw changes all the
  // values after it. Nothing drawn before the users depends on their number: with the same seed, a
  // run of 10 users has the same users as the first 10 of a run of 100. Assignments and relations
  // are drawn afterwards and do differ.
  std::mt19937_64 generateur(AGraine);
  TypeDonneesBancUTIEssai d;
  uint32_t ident = 0;
  for (const TypePaysBancUTI& p : cPaysBancUTI)
    d.Pays.push_back({++ident, String(p.Code), String(p.Nom), String(p.Nationalite)});
  // Numbering restarts at 1 for each table, which keeps every Ident equal to the row's index + 1.
  ident = 0;
  for (StringView nom : cRegionsBancUTI) d.Regions.push_back({++ident, String(nom)});
  ident = 0;
  for (StringView nom : cVillesBancUTI) d.Villes.push_back({++ident, String(nom)});
  constexpr TypeGenreAutorisation autorisations[] = {GA_Modif, GA_ModifRestreinte, GA_Consult};
  for (uint32_t i = 1; i <= cGroupesBancUTI; ++i) {
    TypeGroupeUtilisateurs g;
    g.Ident = i;
    g.Nom = u"Profil " + Numero2(i) + u" – équipe " + String(cPrenomsBancUTI[i]);
    // Cycles through the three values from the second one: profile 1 gets GA_ModifRestreinte, 2
    // gets GA_Consult, 3 gets GA_Modif. The server states below follow the same i % 3 pattern, so
    // server 3 is ES_Arrete.
    g.Autorisations = autorisations[i % 3];
    g.ConnexionAutorisee[GCM_Tabrix] = true;
    g.ConnexionAutorisee[GCM_VIESCOLAIRE] = i % 2 == 0;
    for (size_t o = 0; o < cTailleDroitsBancUTI; ++o) g.Droits.push_back(static_cast<uint8_t>(generateur()));
    g.DeconnexionAuto = i % 3 == 0;
    g.DelaiDeconnexion = cDelaiDeconnexionGroupeDefaut;
    d.Groupes.push_back(std::move(g));
  }
  constexpr TypeEtatServeur etats[] = {ES_Arrete, ES_Lance, ES_EnService};
  for (uint32_t i = 1; i <= cServeursBancUTI; ++i) {
    TypeServeurDonnees s;
    s.Ident = i;
    s.GUID = GuidBancUTI(generateur).ToString();
    s.NomSysteme = u"Serveur" + Numero2(i);
    s.NomPublie = u"Établissement " + Numero2(i) + u" de " + String(cVillesBancUTI[i]);
    s.FichierBase = u"base" + Numero2(i) + u".donnees";
    s.Etat = etats[i % 3];
    s.UtilisePar = GuidBancUTI(generateur);
    d.Serveurs.push_back(std::move(s));
  }
  for (uint32_t i = 1; i <= cFamillesBancUTI; ++i) {
    TypeFamilleBU f;
    f.Ident = i;
    f.GUID = GuidBancUTI(generateur);
    // The 10 is the length of cRegionsBancUTI and must follow it. Families 10, 20 and 30 take the
    // first region.
    f.Nom = u"Famille " + Numero2(i) + u" – " + String(cRegionsBancUTI[i % 10]);
    f.GenresFamilles.Inclure(GFBU_Utilisateur);
    d.Familles.push_back(std::move(f));
    // Sub-family i has i both as its own number and as its last member, one per family. The
    // relations further down count on this pairing when they reuse the family number.
    d.SousFamilles.push_back({i, GuidBancUTI(generateur), u"Sous-famille " + Numero2(i), i});
  }

  std::set<std::pair<String, String>, TypeOrdreNomPrenomBancUTI> paires;
  d.Utilisateurs.reserve(ANombreUtilisateurs);
  // Ends only if enough distinct pairs exist. Sixty names give 60 + 60 × 60 = 3660 single or
  // joined forms per list, so about 13.4 million pairs at most, and fewer if the comparison treats
  // some forms as equal. The loop slows down as the request nears that limit, since more draws are
  // rejected.
  while (d.Utilisateurs.size() < ANombreUtilisateurs) {
    // The braces matter: they guarantee that the surname is drawn before the first name. As
    // ordinary function arguments the two calls could run in either order, and the same seed could
    // give other rows with another compiler.
    std::pair<String, String> paire{NomCompose(generateur, cNomsBancUTI), NomCompose(generateur, cPrenomsBancUTI)};
    // A duplicate uses up its draws but no user number, so numbers and logins stay without gaps.
    // The set keeps its own copy of the pair, which is why the strings can be moved out of it just
    // below.
    if (!paires.insert(paire).second) continue;
    const auto numero = static_cast<int32_t>(d.Utilisateurs.size() + 1);
    TypeUtilisateurBancUTI u;
    u.Nom = std::move(paire.first);
    u.Prenom = std::move(paire.second);
    u.Login = Format(u"u%d", {numero});
    u.MotDePasse = Format(u"Mot-de-passe-%d", {static_cast<int32_t>(generateur() % 1000000)});
    u.Alea = GuidBancUTI(generateur).ToString();
    u.Adresse1 = Format(u"%d rue des Écoliers", {static_cast<int32_t>(1 + generateur() % 200)});
    u.Adresse2 = Format(u"Bâtiment %d, escalier B", {static_cast<int32_t>(1 + generateur() % 20)});
    u.Email = Format(u"%s@exemple.fr", {u.Login});
    u.Indicatif = u"+33";
    // The number is spread over the digits in pairs, lowest first: user 12345 gets "01 45 23 01
    // 12" here and "06 45 23 01 34" as Portable. The numbers are distinct for up to a million
    // users.
    u.Fixe = Format(u"01 %.2d %.2d %.2d %.2d", {numero % 100, numero / 100 % 100, numero / 10000 % 100, 12});
    u.Portable = Format(u"06 %.2d %.2d %.2d %.2d", {numero % 100, numero / 100 % 100, numero / 10000 % 100, 34});
    // The remainder is shifted by one because the references are Idents, which start at 1: with 40
    // towns the value lies between 1 and 40.
    u.NumeroVille = static_cast<uint32_t>(1 + generateur() % d.Villes.size());
    u.NumeroRegion = static_cast<uint32_t>(1 + generateur() % d.Regions.size());
    u.NumeroPays = static_cast<uint32_t>(1 + generateur() % d.Pays.size());
    d.Utilisateurs.push_back(std::move(u));
  }
  for (uint32_t i = 1; i <= ANombreUtilisateurs; ++i) {
    TypeAffectationUtilisateur a;
    // Assignment i belongs to user i. TCoteDonneesBancUTIEssai::LireUtilisateur reads the
    // assignment at the user's own index and depends on this.
    a.Ident = i;
    a.NumeroServeurDonnees = static_cast<uint32_t>(1 + generateur() % cServeursBancUTI);
    a.NumeroGroupeUtilisateurs = static_cast<uint32_t>(1 + generateur() % cGroupesBancUTI);
    a.NumeroUtilisateur = i;
    d.Affectations.push_back(a);
  }
  // Half of the users, each in one family (and its sub-family).
  std::vector<uint32_t> membres(ANombreUtilisateurs);
  std::iota(membres.begin(), membres.end(), 1u);
  // Shuffling all the numbers and keeping the first half picks distinct users with no duplicate
  // check; 5 users give 2 members. Sorting afterwards makes the relations follow the users' order.
  // The way std::shuffle uses the generator is left to the standard library, so this choice and
  // the families drawn after it repeat only with the same library.
  std::shuffle(membres.begin(), membres.end(), generateur);
  membres.resize(ANombreUtilisateurs / 2);
  std::sort(membres.begin(), membres.end());
  for (uint32_t membre : membres) {
    TypeRelationFamilleBU r;
    r.Ident = static_cast<uint32_t>(d.Relations.size() + 1);
    r.GenreElement = GFBU_Utilisateur;
    r.NumeroElement = membre;
    r.NumeroFamille = static_cast<uint32_t>(1 + generateur() % cFamillesBancUTI);
    // Valid because the sub-family with this number was created for the family with the same
    // number.
    r.NumeroSousFamille = r.NumeroFamille;
    d.Relations.push_back(r);
  }
  return d;
}

TypeUtilisateur UtilisateurBancUTIEssai(const TypeUtilisateurBancUTI& AUtilisateur, uint32_t AIdent,
                                        IChiffreur& ANormal, IChiffreur& ASensible) {
  TypeUtilisateur u;
  u.Ident = AIdent;
  u.FonctionsUtilisateur.Inclure(FU_UtilisateurBase);
  u.Nom = AUtilisateur.Nom;
  u.Prenom = AUtilisateur.Prenom;
  TypeSecretAuthentification& secret = u.SecretAuthentification;
  secret.AffecterLogin(TypeLoginOffusque::Create(AUtilisateur.Login));
  secret.StatutMDP_ = SMDP_Personnalise;
  secret.Alea_ = TypeMotDePasseOffusque::Create(AUtilisateur.Alea);
  secret.EmpreinteMotDePasse_ =
      CalculerEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(AUtilisateur.MotDePasse), secret.Alea_, true);
  // A constant instead of the clock, so that two fills from the same rows do not differ by their
  // time.
  secret.DateModif_ = 46000.5;
  // The two address lines go through the normal cipher; the e-mail, the dialling codes and the
  // telephone numbers go through the sensitive one. Names and the town, region and country numbers
  // stay in clear. Swapping the two ciphers would leave values that a reader expecting this split
  // cannot decipher.
  u.Adresse1.Chiffrer(AUtilisateur.Adresse1, ANormal);
  u.Adresse2.Chiffrer(AUtilisateur.Adresse2, ANormal);
  u.NumeroVille = AUtilisateur.NumeroVille;
  u.NumeroRegion = AUtilisateur.NumeroRegion;
  u.NumeroPays = AUtilisateur.NumeroPays;
  u.Email.Chiffrer(AUtilisateur.Email, ASensible);
  u.TelephoneFixe.FIndicatif.Chiffrer(AUtilisateur.Indicatif, ASensible);
  u.TelephoneFixe.FNumero.Chiffrer(AUtilisateur.Fixe, ASensible);
  u.TelephonePortable.FIndicatif.Chiffrer(AUtilisateur.Indicatif, ASensible);
  u.TelephonePortable.FNumero.Chiffrer(AUtilisateur.Portable, ASensible);
  return u;
}

void RemplirBaseBancUTIEssai(const TTablesSchemaUTI& ATables, const TypeDonneesBancUTIEssai& ADonnees,
                             IChiffreur& ANormal, IChiffreur& ASensible) {
  // Rows that are referred to go in before those that refer to them: families before sub-families,
  // towns, regions and countries before users, and users, servers and profiles before assignments
  // and relations. The literal ranks must agree with cTablesBancUTIEssai, which the row counts
  // use. A refusal leaves by exception, and nothing here removes the rows already added.
  for (const TypePaysBU& p : ADonnees.Pays) AjouterBancUTI(*TableBancUTI<TXiPaysBU>(ATables, 6), p);
  for (const TypeRegionBU& r : ADonnees.Regions) AjouterBancUTI(*TableBancUTI<TXiRegionBU>(ATables, 8), r);
  for (const TypeVilleBU& v : ADonnees.Villes) AjouterBancUTI(*TableBancUTI<TXiVilleBU>(ATables, 13), v);
  for (const TypeGroupeUtilisateurs& g : ADonnees.Groupes)
    AjouterBancUTI(*TableBancUTI<TXiGroupeUtilisateurs>(ATables, 3), g);
  for (const TypeServeurDonnees& s : ADonnees.Serveurs) AjouterBancUTI(*TableBancUTI<TXiServeurDonnees>(ATables, 9), s);
  for (const TypeFamilleBU& f : ADonnees.Familles) AjouterBancUTI(*TableBancUTI<TXiFamilleBU>(ATables, 2), f);
  for (const TypeSousFamilleBU& s : ADonnees.SousFamilles)
    AjouterBancUTI(*TableBancUTI<TXiSousFamilleBU>(ATables, 11), s);
  auto& utilisateurs = *TableBancUTI<TXiUtilisateur>(ATables, 14);
  // The Ident comes from the position, i + 1, which is the number already written in the
  // assignments and relations.
  for (size_t i = 0; i < ADonnees.Utilisateurs.size(); ++i)
    AjouterBancUTI(utilisateurs,
                   UtilisateurBancUTIEssai(ADonnees.Utilisateurs[i], static_cast<uint32_t>(i + 1), ANormal, ASensible));
  for (const TypeAffectationUtilisateur& a : ADonnees.Affectations)
    AjouterBancUTI(*TableBancUTI<TXiAffectationUtilisateur>(ATables, 15), a);
  for (const TypeRelationFamilleBU& r : ADonnees.Relations)
    AjouterBancUTI(*TableBancUTI<TXiRelationFamilleBU>(ATables, 21), r);
}

// ---- The copies

std::vector<int64_t> TCoteXiBancUTIEssai::NombresLignes() {
  std::vector<int64_t> nombres;
  // Follows the order of cTablesBancUTIEssai, because the counts are compared by position alone.
  for (const TypeTableBancUTI& t : cTablesBancUTIEssai)
    nombres.push_back(NombreArticles(FTables[static_cast<size_t>(t.Rang)]));
  return nombres;
}

bool TCoteXiBancUTIEssai::LireUtilisateur(uint32_t AIdent, TypeLectureUtilisateurBancUTI& AUtilisateur) {
  auto& utilisateurs = *TableBancUTI<TXiUtilisateur>(FTables, 14);
  // Goes from Ident to article number, then to the record. An unknown Ident (0) or a failed read
  // returns false before AUtilisateur is touched, which the comparison relies on for absent users.
  const uint32_t numero = utilisateurs.NumeroDIdent(AIdent);
  TypeUtilisateur u;
  if (numero == 0 || !utilisateurs.LireEnregistrement(numero, u)) return false;
  AUtilisateur.Nom = u.Nom;
  AUtilisateur.Prenom = u.Prenom;
  AUtilisateur.NumeroVille = u.NumeroVille;
  auto& affectations = *TableBancUTI<TXiAffectationUtilisateur>(FTables, 15);
  TypeAffectationUtilisateur clef;
  // The assignment is searched by the user's article number, not by AIdent; the two coincide in a
  // base filled from the generated rows. When nothing is found the profile stays 0 and the user
  // still counts as read.
  clef.NumeroUtilisateur = numero;
  const uint32_t affectation = affectations.FIndexUtilisateur->ChercherArticle(&clef, 0);
  AUtilisateur.NumeroGroupe =
      affectation == 0 ? 0 : affectations.GetEnregistrement(affectation).NumeroGroupeUtilisateurs;
  return true;
}

std::vector<uint32_t> TCoteXiBancUTIEssai::OrdreNomPrenom() {
  auto& utilisateurs = *TableBancUTI<TXiUtilisateur>(FTables, 14);
  TIndexComparaison_& index = *utilisateurs.FIndexNomPrenom;
  std::vector<uint32_t> idents;
  const int32_t nombre = index.Nombre();
  // Index ranks start at 1 and include the last one. The index yields article numbers, turned into
  // Idents here so that both sides can be compared.
  for (int32_t rang = 1; rang <= nombre; ++rang) idents.push_back(utilisateurs.IdentDeNumero(index.NumeroDuRang(rang)));
  return idents;
}

std::vector<int64_t> TCoteDonneesBancUTIEssai::NombresLignes() {
  const TypeDonneesBancUTIEssai& d = FDonnees;
  // Written by hand in the order of cTablesBancUTIEssai. A table added there needs its count here
  // at the same position, since the comparison indexes this vector without checking its length.
  return {static_cast<int64_t>(d.Pays.size()),         static_cast<int64_t>(d.Regions.size()),
          static_cast<int64_t>(d.Villes.size()),       static_cast<int64_t>(d.Groupes.size()),
          static_cast<int64_t>(d.Serveurs.size()),     static_cast<int64_t>(d.Familles.size()),
          static_cast<int64_t>(d.SousFamilles.size()), static_cast<int64_t>(d.Utilisateurs.size()),
          static_cast<int64_t>(d.Affectations.size()), static_cast<int64_t>(d.Relations.size())};
}

bool TCoteDonneesBancUTIEssai::LireUtilisateur(uint32_t AIdent, TypeLectureUtilisateurBancUTI& AUtilisateur) {
  // Ident 0 is refused first, as AIdent - 1 would otherwise wrap around to a huge index.
  // Affectations must hold at least one entry per user, in the same order.
  if (AIdent == 0 || AIdent > FDonnees.Utilisateurs.size()) return false;
  const TypeUtilisateurBancUTI& u = FDonnees.Utilisateurs[AIdent - 1];
  AUtilisateur = {u.Nom, u.Prenom, u.NumeroVille, FDonnees.Affectations[AIdent - 1].NumeroGroupeUtilisateurs};
  return true;
}

std::vector<uint32_t> TCoteDonneesBancUTIEssai::OrdreNomPrenom() {
  std::vector<uint32_t> idents(FDonnees.Utilisateurs.size());
  std::iota(idents.begin(), idents.end(), 1u);
  const TypeOrdreNomPrenomBancUTI avant;
  // Sorts the Idents rather than the users. As the generator accepts no two pairs that compare
  // equal, only one order is possible, and it does not matter that std::sort is not stable.
  std::sort(idents.begin(), idents.end(), [&](uint32_t AA, uint32_t AB) {
    const TypeUtilisateurBancUTI& a = FDonnees.Utilisateurs[AA - 1];
    const TypeUtilisateurBancUTI& b = FDonnees.Utilisateurs[AB - 1];
    return avant({a.Nom, a.Prenom}, {b.Nom, b.Prenom});
  });
  return idents;
}

std::vector<uint32_t> EchantillonsBancUTIEssai(uint32_t ANombreUtilisateurs, uint32_t ANombre, uint64_t AGraine) {
  std::mt19937_64 generateur(AGraine);
  std::vector<uint32_t> idents;
  // ANombreUtilisateurs must not be 0 when samples are asked for, because it is the divisor. The
  // same user may be drawn twice. The result has ANombre + 1 entries: for 1000 users the last is
  // 1001, which makes both copies prove that they report an absent user.
  for (uint32_t i = 0; i < ANombre; ++i)
    idents.push_back(static_cast<uint32_t>(1 + generateur() % ANombreUtilisateurs));
  idents.push_back(ANombreUtilisateurs + 1);
  return idents;
}

String DifferenceBancUTIEssai(ICoteBancUTIEssai& AA, ICoteBancUTIEssai& AB,
                              const std::vector<uint32_t>& AEchantillons) {
  const std::vector<int64_t> nombresA = AA.NombresLignes();
  const std::vector<int64_t> nombresB = AB.NombresLignes();
  for (size_t i = 0; i < cTablesBancUTIEssai.size(); ++i) {
    if (nombresA[i] != nombresB[i])
      return Format(u"%s : %d lignes contre %d", {String(cTablesBancUTIEssai[i].Nom), static_cast<int32_t>(nombresA[i]),
                                                  static_cast<int32_t>(nombresB[i])});
  }
  for (uint32_t ident : AEchantillons) {
    // Fresh values for each sample: when both sides return false without writing, two default
    // values compare equal and no difference is reported. If only one side finds the user, the
    // message shows empty names and zeros for the other.
    TypeLectureUtilisateurBancUTI a, b;
    const bool trouveA = AA.LireUtilisateur(ident, a);
    const bool trouveB = AB.LireUtilisateur(ident, b);
    if (trouveA != trouveB || a != b)
      return Format(u"utilisateur %d : %s %s ville %d profil %d contre %s %s ville %d profil %d",
                    {static_cast<int32_t>(ident), a.Nom, a.Prenom, static_cast<int32_t>(a.NumeroVille),
                     static_cast<int32_t>(a.NumeroGroupe), b.Nom, b.Prenom, static_cast<int32_t>(b.NumeroVille),
                     static_cast<int32_t>(b.NumeroGroupe)});
  }
  const std::vector<uint32_t> ordreA = AA.OrdreNomPrenom();
  const std::vector<uint32_t> ordreB = AB.OrdreNomPrenom();
  // Checked before the walk, which uses a single length to index both vectors.
  if (ordreA.size() != ordreB.size())
    return Format(u"ordre (Nom, Prenom) : %d utilisateurs contre %d",
                  {static_cast<int32_t>(ordreA.size()), static_cast<int32_t>(ordreB.size())});
  const size_t n = ordreA.size();
  const size_t bout = std::min(n, cBoutsOrdreBancUTI);
  // Walks the first and last cBoutsOrdreBancUTI ranks and jumps over the middle. With 5000 users,
  // i goes from 0 to 999, then from 4000 to 4999; with 2000 or fewer there is no jump and every
  // rank is compared. A difference confined to the skipped ranks is not reported. An empty order
  // skips the loop altogether.
  for (size_t i = 0; i < n; i = (i + 1 == bout && n > 2 * bout) ? n - bout : i + 1) {
    // The message gives the rank counted from 1 and up to three Idents from each side, enough to
    // tell two swapped neighbours from a shifted sequence.
    if (ordreA[i] != ordreB[i])
      return Format(
          u"ordre (Nom, Prenom), rang %d : %s contre %s",
          {static_cast<int32_t>(i + 1), ChaineIdentsBancUTI(ordreA, i, i + 3), ChaineIdentsBancUTI(ordreB, i, i + 3)});
  }
  return {};
}

// ---- The certificate side of fixed keys

namespace {

// A cipher that gives back its input.
class TChiffreurPassageBancUTI : public TChiffreur {
  ORV_CLASSE(TChiffreurPassageBancUTI, TChiffreur)
public:
  explicit TChiffreurPassageBancUTI(bool AAutoLiberation) : TChiffreur(AAutoLiberation) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    const auto* octets = static_cast<const uint8_t*>(AData);
    return TBytes(octets, octets + ATaille);
  }
  bool SaitDechiffrer() override { return true; }
  // Succeeds for any input, so with this cipher a damaged value comes back as it is instead of
  // being reported as undecipherable.
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    const auto* octets = static_cast<const uint8_t*>(AData);
    AClair.assign(octets, octets + ATaille);
    return true;
  }
};

TBytes CleFixeBancUTI(size_t ATaille, uint8_t ADepart) {
  TBytes cle(ATaille);
  // Consecutive byte values from ADepart: a size of 4 from 0x10 gives 10 11 12 13 in hexadecimal.
  // Past 0xFF the value wraps to 0.
  std::iota(cle.begin(), cle.end(), ADepart);
  return cle;
}

}  // namespace

TGestionAsymBancUTIEssai::TGestionAsymBancUTIEssai(bool AAutoLiberation, bool APassage)
    : TObjetInterfacable(AAutoLiberation) {
  // The normal cipher comes first and the sensitive one second, in both branches. The AES pair
  // shares one initialisation vector but has two different keys. Nothing is random, so another
  // instance can read what this one enciphered, provided that it was built with the same APassage.
  if (APassage) {
    FChiffreurs = {Ref<IChiffreur>(Creer<TChiffreurPassageBancUTI>(true).get()),
                   Ref<IChiffreur>(Creer<TChiffreurPassageBancUTI>(true).get())};
  } else {
    const TBytes iv = CleFixeBancUTI(static_cast<size_t>(kTailleIVSecret), 0x40);
    FChiffreurs = {CreerChiffreurAes(CleFixeBancUTI(static_cast<size_t>(kTaillesClesSecret[SD_Normale]), 0x10), iv),
                   CreerChiffreurAes(CleFixeBancUTI(static_cast<size_t>(kTaillesClesSecret[SD_Sensible]), 0x20), iv)};
  }
}

void TGestionAsymBancUTIEssai::ParametresRenouvellement(bool& ARenouvellementActif, int64_t& APeriodeSecondes) {
  ARenouvellementActif = false;
  APeriodeSecondes = 0;
}

TBytes TGestionAsymBancUTIEssai::GenererSecretChiffrementSymetrique(const TypeTableauTailleCles&, int32_t,
                                                                    TypeStrategieCertificatChiffrement,
                                                                    TBytes& AEmpreinteSha1CertificatUtilise,
                                                                    TypeTableauChiffreurs& AChiffreursSymetrique,
                                                                    TBytes& ABlocClient, TBytes& ABlocSAV) {
  // The same 20 bytes, the length of a SHA-1 digest, are given by every method that reports a
  // certificate fingerprint, so the values agree between making and reading a secret. The client
  // block is only a marker and carries no key; the requested key sizes are ignored.
  AEmpreinteSha1CertificatUtilise = TBytes(20, 0x5A);
  AChiffreursSymetrique = FChiffreurs;
  ABlocClient = TBytes{'b', 'a', 'n', 'c'};
  ABlocSAV.clear();
  return {};
}

void TGestionAsymBancUTIEssai::DechiffrerBlocClient(int32_t, const TBytes&, const TBytes&, const TypeTableauTailleCles&,
                                                    int32_t, TBytes& AEmpreinteSha1CertificatLu,
                                                    TDateTime& ADateGenerationClesSym,
                                                    TypeTableauChiffreurs& AChiffreursSymetrique) {
  // The block and its fingerprint are not looked at: any content gives the same two ciphers and
  // the same fixed date, and the call has no failure path.
  AEmpreinteSha1CertificatLu = TBytes(20, 0x5A);
  ADateGenerationClesSym = 46000;
  AChiffreursSymetrique = FChiffreurs;
}

void TGestionAsymBancUTIEssai::DechiffrerBlocSAV(int32_t, const TBytes&, const TypeTableauTailleCles&, int32_t,
                                                 TypeTableauChiffreurs& AChiffreursSymetrique) {
  AChiffreursSymetrique = FChiffreurs;
}

TBytes TGestionAsymBancUTIEssai::ChiffrerBlocSAVDureeLimitee(const TBytes&, const TypeTableauTailleCles&, int32_t,
                                                             TDateTime) {
  return {};
}

TBytes TGestionAsymBancUTIEssai::ChiffrerBlocClient(TypeStrategieCertificatChiffrement,
                                                    const TBytes& AContenuChiffreClient, const TBytes&,
                                                    const TypeTableauTailleCles&, int32_t,
                                                    TBytes& AEmpreinteSha1CertificatUtilise) {
  AEmpreinteSha1CertificatUtilise = TBytes(20, 0x5A);
  // The content comes back unchanged, in keeping with DechiffrerBlocClient, which does not read
  // it.
  return AContenuChiffreClient;
}

bool TGestionAsymBancUTIEssai::StrategieNecessiteRechiffrement(const TBytes&, TypeStrategieCertificatChiffrement) {
  return false;
}

}  // namespace orv::test
