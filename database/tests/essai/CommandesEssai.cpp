/*
 * Executes modification commands on a small base and keeps their effects as text. Each unit's
 * TraiterCommande casts the command to the kind it handles: the towns' unit applies article
 * commands to its table, the parameters' unit adds a line to FRecues, and the notifications' unit
 * runs the command in the environment, whose handler adds to FAppels. A command of another kind is
 * passed over with a null error. TBaseCommandesEssai builds the infos and the base before the
 * units that point to them, registers the units by name in the context, then creates the reader
 * over it.
 */
#include "database/tests/essai/CommandesEssai.h"

#include "platform/rtl/Format.h"

namespace orv::test {

ORV_ENREGISTREMENT(TypeVilleStockeeCommandesEssai, Ident, Nom);

// ---- TNetXiVillesCommandesEssai

TNetXiVillesCommandesEssai::TNetXiVillesCommandesEssai(TInfosNetBaseEssai* ANetBase, TBaseXiEssai* ABase)
    : TNetXi(ANetBase, ABase, ABase->FVilles, cUniteVillesEssai,
             Ref<ISessionDeTravail>(::orv::Creer<TSessionCommandesEssai>()), TypeVersion({1}), 20, false, nullptr,
             false, SD_Normale) {}

// The serialiser works on the stored record, so ADonnees in both conversions points to that type;
// their unchecked casts depend on this choice.
Ref<ISerialisateurParametre> TNetXiVillesCommandesEssai::CreerSerialisateur(const TypeInfosArticle&) {
  return CreerSerialisateurType<TypeVilleStockeeCommandesEssai>();
}

Ref<IErreur> TNetXiVillesCommandesEssai::ConvertirLecture(void* ADonnees, void* AArticle, bool) {
  const auto& stockee = *static_cast<TypeVilleStockeeCommandesEssai*>(ADonnees);
  auto& ville = *static_cast<TypeVilleEssai*>(AArticle);
  ville.Ident = stockee.Ident;
  ville.Nom = stockee.Nom;
  return nullptr;
}

Ref<IErreur> TNetXiVillesCommandesEssai::ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) {
  const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
  auto& stockee = *static_cast<TypeVilleStockeeCommandesEssai*>(ADonnees);
  stockee.Ident = ville.Ident;
  stockee.Nom = ville.Nom;
  return nullptr;
}

Ref<IErreur> TNetXiVillesCommandesEssai::TraiterCommande(TCommandeModification& ACommande) {
  // The hook runs before the kind is tested, so it sees every command this unit receives, and an
  // exception from it leaves the table untouched.
  if (FAvantCommande) FAvantCommande(ACommande);
  Ref<IErreur> erreur;
  if (auto* article = dynamic_cast<TCommandeModificationArticle*>(&ACommande)) article->ExecuterSurNetXi(erreur, *this);
  return erreur;
}

// ---- TNetDonneeParametresCommandesEssai

Ref<IErreur> TNetDonneeParametresCommandesEssai::TraiterCommande(TCommandeModification& ACommande) {
  auto* commande = dynamic_cast<TCommandeModificationParametreBase*>(&ACommande);
  if (commande == nullptr) return nullptr;
  // A command on "Taux" of genre 2 with one integer parameter p1 equal to 5 is noted as "Taux 2
  // p1=5".
  String texte = commande->NomParametre() + u" " + IntToStr(commande->GenreValeur());
  if (commande->Parametres() != nullptr) {
    for (const auto& [nom, parametre] : commande->Parametres()->Elements()) {
      texte += u" " + nom + u"=";
      // Integer is tried first, then string; a parameter that offers neither interface leaves its
      // name and "=" with nothing after it.
      if (Ref<IParametreInteger> entier = Interroger<IParametreInteger>(parametre))
        texte += IntToStr(entier->GetValeur());
      else if (Ref<IParametreString> chaine = Interroger<IParametreString>(parametre))
        texte += chaine->GetValeur();
    }
  }
  FRecues.push_back(texte);
  return nullptr;
}

// ---- TEnvironnementNotificationEssai

TEnvironnementNotificationEssai::TEnvironnementNotificationEssai()
    : TObjetInterfacable(true),
      FGuidLocal(Guid::Litteral("{6C0B1C4E-7A55-4F0E-9E4C-0A4B7E2D9F11}")),
      FInvocateurs(CreerPossede<TGestionnaireInvocateursMultiplesCS>(false)),
      FContexte(Creer<TContexteSerialisation>(nullptr)) {}

TEnvironnementNotificationEssai::~TEnvironnementNotificationEssai() = default;

void TEnvironnementNotificationEssai::SurNotification(uint32_t ANumero) {
  // Widening to 64 bits keeps large unsigned numbers positive: 4294967295 is noted as such, not as
  // -1.
  FAppels.push_back(u"numero " + IntToStr(static_cast<int64_t>(ANumero)));
}

void TEnvironnementNotificationEssai::SurNotificationMethode(uint32_t ANumero, uint32_t AIndiceMethode,
                                                             const Ref<IContexteSerialisation>&,
                                                             const TBytes& AParametres, uint32_t AFlags) {
  // Only the size of the parameters is noted, not their bytes: number 3, method 1, eight bytes and
  // flags 0x10 give "methode 3 1 8 00000010".
  FAppels.push_back(u"methode " + IntToStr(static_cast<int64_t>(ANumero)) + u" " +
                    IntToStr(static_cast<int64_t>(AIndiceMethode)) + u" " +
                    IntToStr(static_cast<int64_t>(AParametres.size())) + u" " + IntToHex(AFlags, 8));
}

Ref<IErreur> TNetDonneeNotificationsCommandesEssai::TraiterCommande(TCommandeModification& ACommande) {
  if (auto* notification = dynamic_cast<TCommandeNotification*>(&ACommande))
    notification->ExecuterNotification(FEnvironnement);
  return nullptr;
}

// ---- TBaseCommandesEssai

TBaseCommandesEssai::TBaseCommandesEssai()
    : FInfos(std::make_unique<TInfosNetBaseEssai>()),
      FBase(CreerPossede<TBaseXiEssai>()),
      FVilles(std::make_unique<TNetXiVillesCommandesEssai>(FInfos.get(), FBase.get())),
      FParametres(std::make_unique<TNetDonneeParametresCommandesEssai>(FInfos.get())),
      FEnvironnement(Creer<TEnvironnementNotificationEssai>()),
      FNotifications(std::make_unique<TNetDonneeNotificationsCommandesEssai>(
          FInfos.get(), static_cast<IEnvironnementCommandeNotification&>(*FEnvironnement))),
      FContexte(Creer<TContexteSerialisation>(nullptr)) {
  // Units are registered under their own Nom(), so the key in the context cannot drift from the
  // name the unit carries.
  for (TCustomNetDonnee* unite :
       std::initializer_list<TCustomNetDonnee*>{FVilles.get(), FParametres.get(), FNotifications.get()})
    FContexte->SetObjet(unite->Nom(), unite);
  FLecteur = CreerPossede<TLectureEcritureCommandesModifications>(
      Ref<IListeNetFormatterClass>(Creer<TListeNetFormatterClassEssai>(true, nullptr)), FContexte);
}

TBaseCommandesEssai::~TBaseCommandesEssai() {
  // The reader goes first, then the units in reverse order of construction, while the environment,
  // base and infos they were built on still exist. Default member destruction would release
  // FContexte, which was given pointers to the units, before the units themselves.
  FLecteur.reset();
  FNotifications.reset();
  FParametres.reset();
  FVilles.reset();
}

uint32_t TBaseCommandesEssai::AjouterVille(uint32_t AIdent, StringView ANom) {
  TypeVilleEssai ville{AIdent, String(ANom)};
  // The caller's ident is stored as given, unlike Ajouter, which draws a new one.
  const uint32_t numero = FBase->FVilles->AjouterArticle(&ville);
  // The last ident is only ever raised: with 5 as the last, adding ident 9 moves it to 9, while
  // adding ident 3 leaves it at 5.
  if (AIdent > FBase->FVilles->GetDernierIdent()) FBase->FVilles->SetDernierIdent(AIdent);
  return numero;
}

std::vector<String> TBaseCommandesEssai::Villes() {
  std::vector<String> villes;
  for (uint32_t numero : FBase->FVilles->GetNumeros()) {
    const TypeVilleEssai v = FBase->FVilles->Lire(numero);
    // A town with ident 7 named Lyon gives "7:Lyon"; the article number sets the order but does
    // not appear in the text.
    villes.push_back(IntToStr(static_cast<int64_t>(v.Ident)) + u":" + v.Nom);
  }
  return villes;
}

}  // namespace orv::test
