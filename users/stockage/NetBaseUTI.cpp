/*
 * Builds the stored side of the users base over an attached Xi base. PreparerNetDonnees walks one
 * ordered table list, makes a unit for each listed table the Xi base has, then adds the
 * notifications unit. The units are also kept by row, and the run-state methods and the passing on
 * of the reading handler find them there. The reading handler and the initial-article managers
 * must be installed before the preparation that is to use them, and DefinirVersionEtProduit must
 * follow construction, which clears the product mask.
 */
#include "users/stockage/NetBaseUTI.h"

#include "comm/interlocutor/Interlocuteur.h"
#include "users/schema/SchemaUTI.h"
#include "users/stockage/Chaines_Stockage.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/InstanciateursUTI.h"

namespace orv {

namespace {

// The position here is the row number minus one, and the cRangBaseUTI constants,
// InstanciateursUTI() and FNetTables all count by it, so moving a line means changing them
// together. Fixed references point to earlier rows: TXiServeurSecondaire (10) refers to
// TXiServeurDonnees (9), and TXiUtilisateur (14) to towns (13), regions (8) and countries (6).
const std::array<TypeTableStockeeUTI, cNombreTablesStockeesUTI> cTablesStockeesUTI{{
    {u"TXiCompteExpediteur", u"TNetCompteExpediteur", 96},
    {u"TXiFamilleBU", u"TNetFamilleBU", 29},
    {u"TXiGroupeUtilisateurs", u"TNetGroupeUtilisateurs", 50},
    {u"TXiModeleServeurDonnees", u"TNetModeleServeurDonnees", 50},
    {u"TXiNotificationApplicative", u"TNetNotificationApplicativeUTI", 274},
    {u"TXiPaysBU", u"TNetPaysBU", 37},
    {u"TXiPolitiqueSecurite", u"TNetPolitiqueSecurite", 16},
    {u"TXiRegionBU", u"TNetRegionBU", 15},
    {u"TXiServeurDonnees", u"TNetServeurDonnees", 260},
    {u"TXiServeurSecondaire", u"TNetServeurSecondaire", 120},
    {u"TXiSousFamilleBU", u"TNetSousFamilleBU", 33},
    {u"TXiUtilisateurServeurDonnees", u"TNetUtilisateurServeurDonnees", 148},
    {u"TXiVilleBU", u"TNetVilleBU", 31},
    {u"TXiUtilisateur", u"TNetUtilisateur", 148},
    {u"TXiAffectationUtilisateur", u"TNetAffectationUtilisateur", 16},
    {u"TXiCibleNotificationApplicative", u"TNetCibleNotificationApplicative", 110},
    {u"TXiContexteNotificationApplicative", u"TNetContexteNotificationApplicative", 110},
    {u"TXiIdSourceIdentifiant", u"TNetIdSourceIdentifiant", 128},
    {u"TXiInformationsExpediteur", u"TNetInformationsExpediteur", 96},
    {u"TXiModeleAffectationUtilisateur", u"TNetModeleAffectationUtilisateur", 16},
    {u"TXiRelationFamilleBU", u"TNetRelationFamilleBU", 17},
    {u"TXiSourceConnexionConnue", u"TNetSourceConnexionConnue", 20},
}};

// Rows of the stored tables.
constexpr int32_t cRangBaseUTIGroupes = 3;
constexpr int32_t cRangBaseUTIPolitiques = 7;
constexpr int32_t cRangBaseUTIServeursDonnees = 9;
constexpr int32_t cRangBaseUTIServeursSecondaires = 10;
constexpr int32_t cRangBaseUTIUtilisateurs = 14;
constexpr int32_t cRangBaseUTIAffectations = 15;

// The rows of the tables of the initial-article managers, in the order of TypeGestionnaireInitialUTI.
constexpr std::array<int32_t, cNombreGestionnairesInitiauxUTI> cRangsGestionnairesBaseUTI{
    cRangBaseUTIServeursDonnees, cRangBaseUTIServeursSecondaires, cRangBaseUTIUtilisateurs,
    cRangBaseUTIGroupes,         cRangBaseUTIAffectations,        cRangBaseUTIPolitiques};

// The interlocutor the users base makes for itself.
constexpr uint32_t cRolesInterlocuteurBaseUTI = 8192;

// The Xi table of the class named ANom in ABase, nil when the base has none.
TXiClientServeur_* TableXiBaseUTI(TBaseXi* ABase, StringView ANom) {
  if (ABase == nullptr) return nullptr;
  // The class name must be equal, so a table whose class has another name is not found through its
  // ancestor. The first match wins.
  for (int32_t i = 0; i < ABase->NombreTables(); ++i) {
    TXiClientServeur_* table = ABase->GetTableParIndice(i);
    if (table != nullptr && table->ClassType()->Nom() == ANom) return table;
  }
  return nullptr;
}

}  // namespace

const std::array<TypeTableStockeeUTI, cNombreTablesStockeesUTI>& TablesStockeesUTI() { return cTablesStockeesUTI; }

TNetBaseUTI::TNetBaseUTI(bool AAutoLiberation, uint8_t AGenreDistant, TBaseXi* ABaseXi, int32_t AOptions,
                         Ref<IPersonnalisationNetBase> AInstanciateur, Ref<IInformationApplication> AInformation)
    : TNetBaseTrans(AAutoLiberation, AGenreDistant, ABaseXi, AOptions, std::move(AInstanciateur),
                    std::move(AInformation)) {}

void TNetBaseUTI::AfterConstruction() {
  TNetBaseTrans::AfterConstruction();
  FOptionsOuvertureFichier = cOuvertureLectureEcriture;
  // With an empty mask only FProduitAccepte itself passes EstProduitAccepte, until
  // DefinirVersionEtProduit gives the real mask.
  FProduitsAcceptes = 0;
  FInterlocuteurPropre =
      Ref<IInterlocuteur>(Creer<TInterlocuteur>(true, cRolesInterlocuteurBaseUTI, nullptr, nullptr, false));
  SetInterlocuteur(FInterlocuteurPropre);
}

TNetBaseUTI::~TNetBaseUTI() {
  // FNetTables and the base's list hold plain pointers, so both are emptied before FNotifications
  // frees its unit; otherwise the base would keep a pointer to a destroyed object.
  FNetTables.fill(nullptr);
  OublierNetDonnees();
  FNotifications.reset();
  if (FInterlocuteurPropre) FInterlocuteurPropre->Fermer();
}

void TNetBaseUTI::DefinirVersionEtProduit(TypeProduitKerbel AProduit, uint32_t AProduitsAcceptes) {
  FVersionCourante = TypeVersion{13};
  FProduitAccepte = AProduit;
  FProduitsAcceptes = AProduitsAcceptes;
}

bool TNetBaseUTI::EstProduitAccepte(uint8_t AProduit) const {
  if (AProduit == static_cast<uint8_t>(FProduitAccepte)) return true;
  // The test below 32 comes first because shifting a 32-bit value by 32 or more is undefined. With
  // the mask 0x24, products 2 and 5 are accepted; product 40 can pass only by being
  // FProduitAccepte.
  return AProduit < 32 && (FProduitsAcceptes & (1u << AProduit)) != 0;
}

void TNetBaseUTI::SetGestionnaireInitial(TypeGestionnaireInitialUTI AGenre,
                                         Ref<IGestionnaireArticlesInitiaux> AGestionnaire) {
  // at() raises std::out_of_range for a kind of 6 or more instead of writing past the array.
  FGestionnairesInitiaux.at(AGenre) = std::move(AGestionnaire);
}

TNetXiBaseUtilisateurs* TNetBaseUTI::NetTableUTI(int32_t ARang) const {
  // Rows count from 1: row 14 reads index 13, while 0 and 23 give nil.
  if (ARang < 1 || ARang > cNombreTablesStockeesUTI) return nullptr;
  return FNetTables[static_cast<size_t>(ARang - 1)];
}

void TNetBaseUTI::EcrireEtatsServeurs(IFormatter& AFormateur) {
  // LireEtatsServeurs must use this same order, as the states follow one another on the formatter
  // without the row being written here.
  for (int32_t rang : {cRangBaseUTIServeursDonnees, cRangBaseUTIServeursSecondaires})
    if (TNetXiBaseUtilisateurs* unite = NetTableUTI(rang)) unite->EcrireEtatsVolatils(AFormateur);
}

void TNetBaseUTI::LireEtatsServeurs(IFormatter& AFormateur) {
  for (int32_t rang : {cRangBaseUTIServeursDonnees, cRangBaseUTIServeursSecondaires})
    if (TNetXiBaseUtilisateurs* unite = NetTableUTI(rang)) unite->LireEtatsVolatils(AFormateur);
}

void TNetBaseUTI::AttacherBaseXi(TBaseXi* ABaseXi) {
  auto* baseXiUTI = dynamic_cast<TBaseXiUTI*>(ABaseXi);
  // The check precedes the inherited call, so a refused base leaves both the inherited attachment
  // and FBaseXiUTI as they were.
  if (ABaseXi != nullptr && baseXiUTI == nullptr) throw EInvalidCast(String(SInvalidCast));
  TNetBaseTrans::AttacherBaseXi(ABaseXi);
  FBaseXiUTI = baseXiUTI;
}

void TNetBaseUTI::TraiterFinLecture(Ref<IErreur>& AResultat, IProgression* AProgression) {
  TNetBaseTrans::TraiterFinLecture(AResultat, AProgression);
  if (FGestionnaireLectureVersion) FGestionnaireLectureVersion->TraiterVersionFichier(GetVersionFichier());
}

void TNetBaseUTI::PreparerNetDonnees() {
  // 1.
  TNetBaseTrans::PreparerNetDonnees();
  // 2.
  if (VersionBase() < TypeVersion{6}) throw Exception(String(RS_BaseUtilisateursTropAncienne));
  // 3. The units of an earlier preparation go first: the set depends on the version.
  FNetTables.fill(nullptr);
  // Frees the earlier units; FNetTables was emptied just before so that no row points to one of
  // them.
  OublierNetDonnees();
  FNotifications.reset();
  Ref<ISessionDeTravail> session = Instanciateur() ? Instanciateur()->CreerSessionDeTravail(*this) : nullptr;
  const std::span<const TypeInstanciateurUTI> instanciateurs = InstanciateursUTI();
  for (int32_t rang = 1; rang <= cNombreTablesStockeesUTI; ++rang) {
    const TypeTableStockeeUTI& ligne = cTablesStockeesUTI[static_cast<size_t>(rang - 1)];
    TXiClientServeur_* table = TableXiBaseUTI(FBaseXiUTI, ligne.ClasseXi);
    // A listed table that the Xi base lacks is passed over and its row stays nil, which is why
    // users of NetTableUTI test the result.
    if (table == nullptr) continue;
    // The records stored enciphered go through the cipher of their table, as its enciphered
    // strings do.
    Ref<IChiffreurBase> chiffreur;
    if (table->GetFournisseurChiffreurs()) chiffreur = Interroger<IChiffreurBase>(table->GetFournisseurChiffreurs());
    std::unique_ptr<TNetXi> unite =
        InstancierNetXiUTI(instanciateurs[static_cast<size_t>(rang - 1)], this, FBaseXiUTI, table, session,
                           VersionBase(), ligne.TailleMoyenne, false, chiffreur, Convertisseurs());
    // The stored base takes ownership and the row keeps only a pointer. A unit that is not a
    // TNetXiBaseUtilisateurs is still adopted, but its row stays nil.
    FNetTables[static_cast<size_t>(rang - 1)] = dynamic_cast<TNetXiBaseUtilisateurs*>(AdopterNetXi(std::move(unite)));
  }
  // 4.
  FNotifications = std::make_unique<TNetDonneeNotification>(this);
  // Registered after the tables, so the notifications unit follows them in the base. An already
  // open file must be told separately.
  EnregistrerNetDonnee(FNotifications.get());
  if (Fichier() != nullptr) Fichier()->AjouterNetDonnee(FNotifications.get());
  // 5.
  for (int32_t rang :
       {cRangBaseUTIServeursDonnees, cRangBaseUTIUtilisateurs, cRangBaseUTIGroupes, cRangBaseUTIAffectations})
    if (TNetXiBaseUtilisateurs* unite = NetTableUTI(rang))
      unite->SetGestionnaireLectureVersion(FGestionnaireLectureVersion);
  // 6.
  if (FBaseXiUTI == nullptr) return;
  // Index i is the manager's kind, and cRangsGestionnairesBaseUTI turns it into a row: kind 3
  // (GIU_Groupes) gives row 3, and kind 2 (GIU_Utilisateurs) gives row 14.
  for (size_t i = 0; i < FGestionnairesInitiaux.size(); ++i) {
    if (!FGestionnairesInitiaux[i]) continue;
    const TypeTableStockeeUTI& ligne = cTablesStockeesUTI[static_cast<size_t>(cRangsGestionnairesBaseUTI[i] - 1)];
    if (TXiClientServeur_* table = TableXiBaseUTI(FBaseXiUTI, ligne.ClasseXi))
      FBaseXiUTI->AjouterGestionnaireArticlesInitiaux(table->ClassType(), FGestionnairesInitiaux[i]);
  }
}

std::unique_ptr<TNetBase> TNetBaseUTI::CreerJumelle() {
  auto jumelle = CreerPossede<TNetBaseUTI>(false, GetGenreDistant(), BaseXi(), GetOptions(), Instanciateur(),
                                           GetInformationApplication());
  // Set once the twin exists, because AfterConstruction resets the mask to 0. The reading handler,
  // the initial-article managers and the opening options are not copied here.
  jumelle->FVersionCourante = FVersionCourante;
  jumelle->FProduitAccepte = FProduitAccepte;
  jumelle->FProduitsAcceptes = FProduitsAcceptes;
  return jumelle;
}

void TNetBaseUTI::ReprendreIdentite(TNetBase& AAutre) {
  TNetBaseTrans::ReprendreIdentite(AAutre);
  if (auto* autre = dynamic_cast<TNetBaseUTI*>(&AAutre)) FVersionCourante = autre->FVersionCourante;
}

int32_t TNetBaseUTI::ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde,
                                             TypeClasseNetFormatter AClasse, const TypeVersion& AVersion,
                                             TypeProduitKerbel AProduit, String& AErreur) {
  const int32_t code = TNetBaseTrans::ControlerVersionFichier(AListe, ACodeSonde, AClasse, AVersion, AProduit, AErreur);
  // Only 0 is changed; 1 and -1 leave as they came, and AErreur is whatever the inherited check
  // put there.
  return code == 0 ? 1 : code;
}

}  // namespace orv
