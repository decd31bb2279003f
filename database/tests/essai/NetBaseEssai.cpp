/*
 * Assembles a complete stored base around tables in memory and moves it to and from bytes.
 * TEnvironnementNetBaseEssai creates the tables, the application and the instanciator, then the
 * stored base that uses all three, and listens to its events. The base creates its units in
 * PreparerNetDonnees; each unit pairs a serialiser for a stored record with two converters between
 * that record and the table's article. ImageEnBloc writes the base through a binary formatter and
 * LireFlux reads one back.
 */
#include "database/tests/essai/NetBaseEssai.h"

#include "foundation/serialisation/ContexteSerialisation.h"
#include "platform/rtl/Format.h"

namespace orv::test {

// ---- TInformationApplicationNetBaseEssai

String TInformationApplicationNetBaseEssai::LibelleVersionDe(const TypeVersion& AVersion, int32_t, uint32_t) {
  // Keeps the first two numbers only: 2025.0.1 becomes "2025.0".
  return Format(u"%d.%d",
                {static_cast<int64_t>(AVersion.GetNumeroOuZero(0)), static_cast<int64_t>(AVersion.GetNumeroOuZero(1))});
}

// ---- TPersonnalisationNetBaseEssai

TPersonnalisationNetBaseEssai::TPersonnalisationNetBaseEssai(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation),
      FFabrique(Creer<TFabriqueSecretEssai>(true)),
      FContexte(Creer<TContexteSerialisation>(nullptr)) {
  FListe = Creer<TListeNetFormatterClassEssai>(true, Ref<IInterface>(FFabrique->CommeIInterface()));
}

Ref<IFichierNetBase> TPersonnalisationNetBaseEssai::CreerFichier(TNetBase& ANetBase) {
  return Ref<IFichierNetBase>(Creer<TFichierNetBase>(true, static_cast<IBaseFichierNetBase*>(&ANetBase), u".essai"));
}

Ref<ISessionDeTravail> TPersonnalisationNetBaseEssai::CreerSessionDeTravail(TNetBase&) {
  return Ref<ISessionDeTravail>(::orv::Creer<TSessionCommandesEssai>());
}

void TPersonnalisationNetBaseEssai::AvantPreparationOuverture(TNetBase&, int32_t AEtape) {
  FJournal.push_back(u"Preparation " + IntToStr(AEtape));
}

// ---- TNetXiVillesNetBaseEssai

Ref<ISerialisateurParametre> TNetXiVillesNetBaseEssai::CreerSerialisateur(const TypeInfosArticle&) {
  return CreerSerialisateurType<TypeVilleStockeeCommandesEssai>();
}

// Fills the article from the stored record; returning null means success. AArticle must point to a
// TypeVilleEssai, as the cast is unchecked.
Ref<IErreur> TNetXiVillesNetBaseEssai::ConvertirLecture(void* ADonnees, void* AArticle, bool) {
  const auto& stockee = *static_cast<TypeVilleStockeeCommandesEssai*>(ADonnees);
  auto& ville = *static_cast<TypeVilleEssai*>(AArticle);
  ville.Ident = stockee.Ident;
  ville.Nom = stockee.Nom;
  return nullptr;
}

Ref<IErreur> TNetXiVillesNetBaseEssai::ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) {
  const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
  auto& stockee = *static_cast<TypeVilleStockeeCommandesEssai*>(ADonnees);
  stockee.Ident = ville.Ident;
  stockee.Nom = ville.Nom;
  return nullptr;
}

// ---- TNetXiPersonnesNetBaseEssai

ORV_ENREGISTREMENT(TypePersonneStockeeEssai, Ident, Nom, Prenom, Actif, Ville, Parent);

// Ties the unit to TypePersonneStockeeEssai; a field added to that structure also has to be added
// to its field list above and to both converters.
Ref<ISerialisateurParametre> TNetXiPersonnesNetBaseEssai::CreerSerialisateur(const TypeInfosArticle&) {
  return CreerSerialisateurType<TypePersonneStockeeEssai>();
}

// Copies the stored fields only, so the article's Note keeps whatever it held before. Ville and
// Parent are copied as plain numbers, without checking that those articles exist.
Ref<IErreur> TNetXiPersonnesNetBaseEssai::ConvertirLecture(void* ADonnees, void* AArticle, bool) {
  const auto& stockee = *static_cast<TypePersonneStockeeEssai*>(ADonnees);
  auto& personne = *static_cast<TypePersonneEssai*>(AArticle);
  personne.Ident = stockee.Ident;
  personne.Nom = stockee.Nom;
  personne.Prenom = stockee.Prenom;
  personne.Actif = stockee.Actif;
  personne.Ville = stockee.Ville;
  personne.Parent = stockee.Parent;
  return nullptr;
}

// Assigns all six fields of the stored record, so nothing remains of its earlier content.
Ref<IErreur> TNetXiPersonnesNetBaseEssai::ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) {
  const auto& personne = *static_cast<const TypePersonneEssai*>(AArticle);
  auto& stockee = *static_cast<TypePersonneStockeeEssai*>(ADonnees);
  stockee.Ident = personne.Ident;
  stockee.Nom = personne.Nom;
  stockee.Prenom = personne.Prenom;
  stockee.Actif = personne.Actif;
  stockee.Ville = personne.Ville;
  stockee.Parent = personne.Parent;
  return nullptr;
}

// ---- TNetBaseEssai

void TNetBaseEssai::PreparerNetDonnees() {
  // Counts calls, not creations: a second call raises it although the units already exist.
  ++FPreparations;
  // Guards against creating the units twice when the base is prepared again. It also means that
  // changing FUnitePersonnes afterwards has no effect.
  if (NetTables().empty()) {
    CreerNetXi(TNetXiVillesNetBaseEssai::StaticClassType(), TXiVillesEssai::StaticClassType(), cUniteVillesEssai, 20,
               TypeVersion({1}));
    if (FUnitePersonnes)
      CreerNetXi(TNetXiPersonnesNetBaseEssai::StaticClassType(), TXiPersonnesEssai::StaticClassType(),
                 cUnitePersonnesEssai, 40, TypeVersion({1}));
  }
  TNetBase::PreparerNetDonnees();
}

std::unique_ptr<TNetBase> TNetBaseEssai::CreerJumelle() {
  auto jumelle = CreerPossede<TNetBaseEssai>(false, GetGenreDistant(), BaseXi(), GetOptions(), Instanciateur(),
                                             GetInformationApplication());
  // Copied so that the twin creates the same units as this base. The other test settings, such as
  // FAccepterFichiers and the parameter functions, start at their defaults in the twin.
  jumelle->FUnitePersonnes = FUnitePersonnes;
  return jumelle;
}

void TNetBaseEssai::EcrireParametresUtilisateurs(Ref<IErreur>& AResultat, IFormatter& AFormateur) {
  TNetBase::EcrireParametresUtilisateurs(AResultat, AFormateur);
  // Runs after the base class whatever AResultat holds, so the function is called even when an
  // error is already recorded.
  if (FEcrireParametres) FEcrireParametres(AFormateur);
}

int32_t TNetBaseEssai::ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde,
                                               TypeClasseNetFormatter AClasse, const TypeVersion& AVersion,
                                               TypeProduitKerbel AProduit, String& AErreur) {
  const int32_t code = TNetBase::ControlerVersionFichier(AListe, ACodeSonde, AClasse, AVersion, AProduit, AErreur);
  // Only a refusal (0) for probe code 1 is turned into acceptance. Probe code 2 with result 0
  // stays 0, and a nonzero result passes through unchanged.
  if (code == 0 && ACodeSonde == 1 && FAccepterFichiers) return 1;
  return code;
}

// ---- TEnvironnementNetBaseEssai

TEnvironnementNetBaseEssai::TEnvironnementNetBaseEssai(int32_t AOptions, Ref<IInterface> ASourceSecrets)
    : FBaseXi(CreerPossede<TBaseXiEssai>()),
      FInformation(Creer<TInformationApplicationNetBaseEssai>(true)),
      FInstanciateur(Creer<TPersonnalisationNetBaseEssai>(true)) {
  // Replaces the list before the stored base is constructed. FFabrique still exists but is not the
  // source of this list, so its records no longer reflect what that list asks for.
  if (ASourceSecrets) FInstanciateur->FListe = Creer<TListeNetFormatterClassEssai>(true, std::move(ASourceSecrets));
  FNetBase = CreerPossede<TNetBaseEssai>(false, uint8_t{0}, FBaseXi.get(), AOptions,
                                         Ref<IPersonnalisationNetBase>(FInstanciateur),
                                         Ref<IInformationApplication>(FInformation));
  // Subscribed once the base exists, so events raised during its construction are not in
  // FEvenements.
  FNetBase->Evenements().Ajouter(PtrMethodeDe<&TEnvironnementNetBaseEssai::SurEvenement>(this), false);
}

TEnvironnementNetBaseEssai::~TEnvironnementNetBaseEssai() {
  // FEvenements is declared after FNetBase and would be destroyed before it. Dropping the handlers
  // and then the base here keeps a late event from reaching a dead vector.
  if (FNetBase) FNetBase->Evenements().Vider();
  FNetBase.reset();
}

void TEnvironnementNetBaseEssai::SurEvenement(TNetBase&, TypeEvenementNetBase AEvenement) {
  FEvenements.push_back(AEvenement);
}

void TEnvironnementNetBaseEssai::Preparer() {
  TypeVersion programme;
  FNetBase->GetVersionProgramme(programme);
  FNetBase->SetVersionFichier(programme, false);
  // The manager's EcrireBloc returns these 1024 bytes unchanged, whatever its arguments.
  FNetBase->SetGestionSecret(Creer<TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
  FNetBase->SetNom(u"{0F3C2A10-0000-4000-8000-000000000071}");
}

uint32_t TEnvironnementNetBaseEssai::AjouterVille(uint32_t AIdent, StringView ANom) {
  TypeVilleEssai ville{AIdent, String(ANom)};
  const uint32_t numero = FBaseXi->FVilles->AjouterArticle(&ville);
  // Only ever raises the last identifier: adding 5 and then 2 leaves it at 5.
  if (AIdent > FBaseXi->FVilles->GetDernierIdent()) FBaseXi->FVilles->SetDernierIdent(AIdent);
  return numero;
}

// Names come in the order of GetNumeros, which need not be alphabetical.
std::vector<String> TEnvironnementNetBaseEssai::Villes() const {
  std::vector<String> villes;
  for (uint32_t numero : FBaseXi->FVilles->GetNumeros()) villes.push_back(FBaseXi->FVilles->Lire(numero).Nom);
  return villes;
}

TBytes TEnvironnementNetBaseEssai::ImageEnBloc() {
  TBytesStream flux;
  {
    // The inner block destroys the formatter before the stream's bytes are taken.
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    Ref<IResultat> resultat =
        FNetBase->Fichier()->Ecrire(&static_cast<IBinaryFormatter&>(cible), 0, 0, true, false, false, nullptr, false);
    // An error becomes an exception, so the caller never receives a partial image; a null result
    // counts as success.
    if (resultat && resultat->EstErreur()) throw Exception(resultat->GetMessage());
  }
  return flux.Bytes();
}

void TEnvironnementNetBaseEssai::LireFlux(const TBytes& AOctets, uint32_t AFlags) {
  TBytesStream flux(AOctets);
  // Uses UTF-8 like ImageEnBloc, so strings are decoded as they were encoded. Declared after the
  // stream it points to, the formatter is destroyed first.
  TBinaryFormatter source(&TEncoding::UTF8(), &flux, false);
  FNetBase->LireBaseDepuisStream(static_cast<IBinaryFormatter&>(source), nullptr, nullptr, AFlags, nullptr, nullptr);
}

}  // namespace orv::test
