/*
 * Implements the change commands of a stored base: how each one writes itself, reads itself back
 * and hands its change to the unit it targets. When written, a command gives its unit by name, and
 * reading looks that name up in the formatter's serialisation context, so the units must be
 * registered there first. An article command moves records through the unit's single working
 * buffer, copying them to or from a buffer of its own. After reading, that command keeps raw bytes
 * and parses them on first use, so a malformed record can surface as late as execution.
 * Notifications run through their own entry point, which filters by recipient before calling a
 * service or a handler.
 */
#include "database/transactions/CommandesModification.h"

#include "comm/services/Chaines_Services.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// Refuses a count or length read before anything is sized by it: more items of AOctetsParElement
// bytes than the stream still holds.
void VerifierRestantCommande(IFormatter& AFormateur, uint64_t ANombre, uint64_t AOctetsParElement) {
  // Zero items need no bytes, so this passes even with no stream or at its end.
  if (ANombre == 0) return;
  TStream* flux = AFormateur.GetFlux();
  // A formatter without a stream counts as having nothing left, so any nonzero count is then
  // refused.
  const int64_t restant = flux != nullptr ? flux->Size() - flux->Position() : 0;
  // Dividing the remainder avoids the overflow that multiplying a huge count could cause. With 10
  // bytes left and 4 per item, 10 / 4 gives 2, so a count of 3 is refused.
  if (restant < 0 || ANombre > static_cast<uint64_t>(restant) / AOctetsParElement)
    throw EReadError(String(RS_ErreurLectureFlux));
}

TBytes LireOctetsCommande(IFormatter& AFormateur) {
  const uint32_t taille = AFormateur.ReadLongWord();
  // The length is checked before the vector is sized, so a corrupt prefix cannot trigger a huge
  // allocation.
  VerifierRestantCommande(AFormateur, taille, 1);
  TBytes octets(taille);
  if (taille != 0) AFormateur.ReadBuffer(octets.data(), taille);
  return octets;
}

// Writes the length prefix and bytes that LireOctetsCommande expects; an empty array is just the
// zero length.
void EcrireOctetsCommande(IFormatter& AFormateur, const TBytes& AOctets) {
  AFormateur.WriteLongWord(static_cast<uint32_t>(AOctets.size()));
  if (!AOctets.empty()) AFormateur.WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
}

// An in-memory article of the table, lent for the scope.
class TArticleTemporaireCommande {
public:
  explicit TArticleTemporaireCommande(TXiClientServeur_* ATable)
      : FTable(ATable), FArticle(ATable->PrendreArticleTemporaire(true)) {}
  // A copy would give the same article back to the table twice, once from each destructor.
  TArticleTemporaireCommande(const TArticleTemporaireCommande&) = delete;
  TArticleTemporaireCommande& operator=(const TArticleTemporaireCommande&) = delete;
  // Runs on exceptions too, so a failed read or conversion still returns the article.
  ~TArticleTemporaireCommande() { FTable->RendreArticleTemporaire(FArticle, true); }
  void* Article() const { return FArticle; }

private:
  TXiClientServeur_* FTable;
  void* FArticle;
};

// The refusal is recognised by its exact message, not by a dedicated exception type. Rewording or
// wrapping that message where it is raised makes this return false, and the caller then rethrows.
bool EstRefusSecuriteCommande(const std::exception& AException) {
  const auto* e = dynamic_cast<const Exception*>(&AException);
  return e != nullptr && e->Message() == RS_AutorisationsAlterees;
}

}  // namespace

void LeverExceptionTraitementCommandeSousTransaction() {
  LeverExceptionNet<EExceptionTraitementCommandeSousTransaction>(
      Ref<IErreur>(Creer<TErreur>(true, RS_CommandeSousTransaction)));
}

// ---- TCommandeModification

void TCommandeModification::Executer(Ref<IErreur>& AErreur) {
  // Clearing first means that a command without a target ends with no error rather than a stale
  // one.
  AErreur = nullptr;
  if (FCible != nullptr) AErreur = FCible->TraiterCommande(*this);
}

void TCommandeModification::EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteString(FCible != nullptr ? FCible->Nom() : String());
}

void TCommandeModification::LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  FCible = LireCible<TCustomNetDonnee>(AFormateur);
}

// The template body lives in this source file, so a command class defined elsewhere cannot
// instantiate it for a new C without moving it to the header.
template <class C>
C* TCommandeModification::LireCible(IFormatter& AFormateur) {
  const String nom = AFormateur.ReadString();
  Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  TObject* objet = nullptr;
  if (!contexte || !contexte->TryGetObjet(nom, objet)) throw EInvalidCast(String(SInvalidCast));
  // The cast is checked here because NetXi() later uses an unchecked static_cast on the stored
  // target. A null object registered under the name also fails this test.
  C* cible = dynamic_cast<C*>(objet);
  if (cible == nullptr) throw EInvalidCast(String(SInvalidCast));
  return cible;
}

Ref<IMetaInfoClasse> TCommandeModification::DeclarerMetaInfoClasseAvecAlias(const ClassInfo* AClasse,
                                                                            const Ref<IMetaInfo>& AAlias) {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> info = TObjetSerialisable::DeclarerMetaInfoClasse(AClasse);
  // The class's own extension marks the work as done: later calls find it and attach nothing more,
  // so both directions are set up together once.
  if (info && AAlias && !Supports<IAvecAliasCommande>(info)) {
    info->AjouterExtension(IAvecAliasCommande::IID, Creer<TDelegueAvecAliasCommande>(true, AAlias));
    AAlias->AjouterExtension(IAliasCommande::IID, Creer<TDelegueAliasCommande>(true, info->GetNom()));
  }
  return info;
}

// ---- TArticleNetXiSerialise

TArticleNetXiSerialise::TArticleNetXiSerialise(bool AAutoLiberation, TNetXi* ANetXi)
    : TObjetSerialisable(AAutoLiberation), FNetXi(ANetXi) {}

TArticleNetXiSerialise::~TArticleNetXiSerialise() {
  // The buffer exists only if Donnees() was called, which needs a unit, so an object built without
  // one never reaches FNetXi here.
  if (FTampon != nullptr) FNetXi->Serialisateur().LibererConteneur(FTampon, true);
}

// Creates the record container on first request and keeps it for later calls. The pointer belongs
// to this object and must not be used after its destruction.
void* TArticleNetXiSerialise::Donnees() {
  if (FTampon == nullptr) FTampon = FNetXi->Serialisateur().CreerConteneur(FNetXi->ClassName());
  return FTampon->AdresseValeur();
}

void TArticleNetXiSerialise::LireDepuisTable(uint32_t ANumero, bool AModification) {
  // Requested before the early return, so that an article without ident still has a record buffer.
  void* donnees = Donnees();
  TXiClientServeur_* table = FNetXi->Table();
  // Ident 0 stands for "no article" and is also the result when the unit has no table.
  FIdent = table != nullptr ? table->IdentDeNumero(ANumero) : 0;
  if (FIdent == 0) return;
  TArticleTemporaireCommande article(table);
  table->LireArticle(ANumero, article.Article());
  Ref<IErreur> erreur;
  FNetXi->ConvertirVersStocke(erreur, article.Article(), AModification, static_cast<int32_t>(ANumero));
  // The conversion leaves its result in the unit's shared buffer, which the next article would
  // overwrite, hence the private copy. It is made whether or not the conversion reported an error.
  FNetXi->Serialisateur().CopierValeur(FNetXi->DonneesTampon(), donnees, true);
}

// Overwrites the unit's working record buffer, so anything the caller still needs from it must be
// saved beforehand.
void TArticleNetXiSerialise::Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The cast keeps the bit pattern: ident 0xFFFFFFFF goes out as -1, and Lire turns it back into
  // 0xFFFFFFFF.
  AFormateur.WriteLongInt(static_cast<int32_t>(FIdent));
  // The unit writes its own record buffer: the stored form goes there first.
  FNetXi->Serialisateur().CopierValeur(Donnees(), FNetXi->DonneesTampon(), true);
  FNetXi->EcrireArticleStocke(AFormateur, AFormat);
}

void TArticleNetXiSerialise::Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // An object made with the one-argument constructor has no unit, hence no serialiser to interpret
  // the record.
  if (FNetXi == nullptr) throw EInvalidCast(String(SInvalidCast));
  FIdent = static_cast<uint32_t>(AFormateur.ReadLongInt());
  FNetXi->LireArticleStocke(AFormateur, AFormat);
  // LireArticleStocke fills the unit's shared buffer; the copy makes the record independent of
  // later reads through the same unit.
  FNetXi->Serialisateur().CopierValeur(FNetXi->DonneesTampon(), Donnees(), true);
}

// ---- TCommandeModificationArticleElementaire

TCommandeModificationArticleElementaire::TCommandeModificationArticleElementaire(bool AAutoLiberation, TNetXi* ANetXi,
                                                                                 uint8_t AGenre, uint32_t ANumero,
                                                                                 TypeActionsCommandeSerialisee AActions)
    : TCommandeModificationArticle(AAutoLiberation, ANetXi, AActions),
      FGenre(AGenre),
      FArticle(Creer<TArticleNetXiSerialise>(true, ANetXi)) {
  // The record is captured at construction, so later changes to the table do not alter what this
  // command writes or executes.
  FArticle->LireDepuisTable(ANumero, AGenre != cCreation);
}

// The working formatter is declared after the stream it points to, so it is destroyed first. Keep
// that member order.
TCommandeModificationArticleElementaire::~TCommandeModificationArticleElementaire() = default;

// Returns the article, parsing the pending bytes if needed. It can therefore throw, and so can
// Ident(), Donnees(), execution and writing, which all go through it.
TArticleNetXiSerialise& TCommandeModificationArticleElementaire::Article() {
  if (!FArticle) {
    if (NetXi() == nullptr || !FFormateurTravail) throw EInvalidCast(String(SInvalidCast));
    Ref<TArticleNetXiSerialise> article = Creer<TArticleNetXiSerialise>(true, NetXi());
    // Rewinding lets a new call start over from the first byte after an earlier parse has thrown.
    FFluxTravail->SetPosition(0);
    IFormatter& travail = static_cast<IBinaryFormatter&>(*FFormateurTravail);
    article->Lire(travail, FFormatTravail);
    // Bytes left over mean that the record was not the unit's.
    if (FFluxTravail->Position() != FFluxTravail->Size()) throw EReadError(String(RS_ErreurLectureFlux));
    // Stored only once parsing and the length check have succeeded; after a failure the bytes
    // remain pending.
    FArticle = article;
    // The formatter holds a pointer to the stream, so it is released first.
    FFormateurTravail.reset();
    FFluxTravail.reset();
  }
  return *FArticle;
}

uint32_t TCommandeModificationArticleElementaire::Ident() { return Article().Ident(); }
void* TCommandeModificationArticleElementaire::Donnees() { return Article().Donnees(); }

void TCommandeModificationArticleElementaire::ExecuterSurNetXi(Ref<IErreur>& AErreur, TNetXi& ANetXi) {
  // For a command read from a stream, parsing errors are thrown from here and do not come back
  // through AErreur.
  TArticleNetXiSerialise& article = Article();
  ANetXi.TraiterCommandeArticle(AErreur, article.Donnees(), FGenre != cCreation, article.Ident());
}

void TCommandeModificationArticleElementaire::EcrireFichierCommandes(IFormatter& AFormateur,
                                                                     TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::EcrireFichierCommandes(AFormateur, AFormat);
  AFormateur.WriteLongWord(FGenre);
  // The length must precede the record but is known only once it is serialised, so the article
  // goes to a temporary stream first. A 4-byte ident with a 10-byte body gives a length of 14.
  TMemoryStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(AFormateur.GetEncodage(), &flux, false);
  AFormat->Serialiser(static_cast<IFSFichierCommandes*>(&Article()), static_cast<IBinaryFormatter&>(*formateur));
  AFormateur.WriteLongWord(static_cast<uint32_t>(flux.Size()));
  if (flux.Size() != 0) AFormateur.WriteBuffer(flux.Memory(), flux.Size());
}

void TCommandeModificationArticleElementaire::LireFichierCommandes(IFormatter& AFormateur,
                                                                   TypeClasseFormatSerialisation AFormat) {
  // Reads the name itself instead of calling the base method, which would accept a unit that is
  // not a TNetXi.
  FCible = LireCible<TNetXi>(AFormateur);
  const uint32_t genre = AFormateur.ReadLongWord();
  // Tested before narrowing to 8 bits, since 256 would otherwise become 0 and pass for a creation.
  if (genre > cModification) throw ERangeError(String(SRangeError));
  FGenre = static_cast<uint8_t>(genre);
  const uint32_t taille = AFormateur.ReadLongWord();
  VerifierRestantCommande(AFormateur, taille, 1);
  // Drops any article already held, so that Article() parses the new bytes instead of returning
  // the old record.
  FArticle = nullptr;
  FFluxTravail = std::make_unique<TMemoryStream>();
  if (taille != 0) {
    FFluxTravail->SetSize(taille);
    AFormateur.ReadBuffer(FFluxTravail->Memory(), taille);
  }
  // Keeps the source's encoding, because the record is decoded later, when AFormateur may be gone.
  FFormateurTravail = CreerPossede<TBinaryFormatter>(AFormateur.GetEncodage(), FFluxTravail.get(), false);
  FFormatTravail = AFormat;
}

// ---- TCommandeSuppressionArticles

TCommandeSuppressionArticles::TCommandeSuppressionArticles(bool AAutoLiberation, TNetXi* ANetXi,
                                                           TNumerosArticles ANumeros,
                                                           TypeActionsCommandeSerialisee AActions)
    : TCommandeModificationArticle(AAutoLiberation, ANetXi, AActions), FNumeros(std::move(ANumeros)) {}

void TCommandeSuppressionArticles::ExecuterSurNetXi(Ref<IErreur>& AErreur, TNetXi& ANetXi) {
  ANetXi.TraiterCommandeSuppression(AErreur, FNumeros);
}

void TCommandeSuppressionArticles::EcrireFichierCommandes(IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::EcrireFichierCommandes(AFormateur, AFormat);
  TXiClientServeur_* table = NetXi()->Table();
  std::vector<uint32_t> idents;
  idents.reserve(FNumeros.size());
  // Resolves every number before writing the count, so an unknown one raises before a partial list
  // goes out. The articles must still be in the table, so write the command before they are
  // deleted.
  for (uint32_t numero : FNumeros) idents.push_back(table->IdentDeNumeroOuErreur(numero));
  AFormateur.WriteLongWord(static_cast<uint32_t>(idents.size()));
  for (uint32_t ident : idents) AFormateur.WriteLongInt(static_cast<int32_t>(ident));
}

void TCommandeSuppressionArticles::LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  FCible = LireCible<TNetXi>(AFormateur);
  const uint32_t nombre = AFormateur.ReadLongWord();
  // Each ident takes 4 bytes: with 12 bytes left, at most 3 are accepted.
  VerifierRestantCommande(AFormateur, nombre, 4);
  TXiClientServeur_* table = NetXi()->Table();
  FNumeros.clear();
  FNumeros.reserve(nombre);
  for (uint32_t i = 0; i < nombre; ++i) {
    const auto ident = static_cast<uint32_t>(AFormateur.ReadLongInt());
    // Idents are translated into this copy's own numbers, 0 meaning not found. If one of three
    // idents is unknown, FNumeros ends with two entries; without a table it ends empty.
    const uint32_t numero = table != nullptr ? table->NumeroDIdent(ident) : 0;
    if (numero != 0) FNumeros.push_back(numero);
  }
}

// ---- TDictionnaireParametres

void TDictionnaireParametres::Ajouter(const String& ANom, Ref<ICustomParametre> AParametre) {
  // Checked by a linear search through the entries, with exact name comparison; on a duplicate the
  // dictionary is left unchanged.
  if (Chercher(ANom)) throw EListError(String(SGenericDuplicateItem));
  FElements.emplace_back(ANom, std::move(AParametre));
}

Ref<ICustomParametre> TDictionnaireParametres::Chercher(StringView ANom) const {
  for (const auto& [nom, parametre] : FElements)
    if (nom == ANom) return parametre;
  return nullptr;
}

// ---- TCommandeModificationParametreBase

TCommandeModificationParametreBase::TCommandeModificationParametreBase(
    bool AAutoLiberation, TCustomNetDonnee* AUnite, String ANom, int32_t AGenreValeur,
    const std::vector<Ref<ICustomParametre>>& AValeurs, TypeActionsCommandeSerialisee AActions)
    : TCommandeModification(AAutoLiberation, AUnite, AActions),
      FNomParametre(std::move(ANom)),
      FGenreValeur(AGenreValeur),
      FParametres(std::make_unique<TDictionnaireParametres>()) {
  // Two values with the same name make the constructor raise EListError.
  for (const Ref<ICustomParametre>& valeur : AValeurs) FParametres->Ajouter(valeur->GetNom(), valeur);
}

void TCommandeModificationParametreBase::EcrireFichierCommandes(IFormatter& AFormateur,
                                                                TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireFichierCommandes(AFormateur, AFormat);
  AFormateur.WriteString(FNomParametre);
  AFormateur.WriteLongWord(static_cast<uint32_t>(FGenreValeur));
  // A command without a dictionary is written as one with zero parameters, so the reader sees the
  // same layout.
  const size_t nombre = FParametres ? FParametres->Count() : 0;
  AFormateur.WriteLongWord(static_cast<uint32_t>(nombre));
  if (nombre == 0) return;
  for (const auto& [nom, parametre] : FParametres->Elements()) {
    AFormateur.WriteString(nom);
    AFormateur.EcrireInterface(parametre.get(), TFSElements::Classe());
  }
}

void TCommandeModificationParametreBase::LireFichierCommandes(IFormatter& AFormateur,
                                                              TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireFichierCommandes(AFormateur, AFormat);
  FNomParametre = AFormateur.ReadString();
  FGenreValeur = static_cast<int32_t>(AFormateur.ReadLongWord());
  const uint32_t nombre = AFormateur.ReadLongWord();
  // Each entry takes two strings at least.
  VerifierRestantCommande(AFormateur, nombre, 8);
  // A command built for reading has no dictionary yet; it gets one here even when the count is
  // zero.
  if (!FParametres) FParametres = std::make_unique<TDictionnaireParametres>();
  for (uint32_t i = 0; i < nombre; ++i) {
    const String nom = AFormateur.ReadString();
    Ref<ICustomParametre> parametre =
        ConvertirInterface<ICustomParametre>(AFormateur.LireInterface(TFSElements::Classe()).get());
    // The entry's name replaces whatever name the parameter was read with, so the dictionary key
    // and GetNom() agree.
    parametre->SetNom(nom);
    FParametres->Ajouter(nom, parametre);
  }
}

// ---- TCommandeNotification

void TCommandeNotification::ExecuterNotification(IEnvironnementCommandeNotification& AEnvironnement) {
  // cEtatLectureBase is a bit position in the state, hence the shift. Without a target or its base
  // information there is no state to consult, and the notification goes on.
  if (FCible != nullptr && FCible->InfosNetBase() &&
      (FCible->InfosNetBase()->GetEtat() & (1u << TNetXi::cEtatLectureBase)) != 0)
    return;
  const Guid local = AEnvironnement.GetGuidLocal();
  bool destinataire = false;
  // An empty recipient list matches nobody; it does not mean a broadcast.
  for (const Guid& g : FDestinataires) destinataire = destinataire || g == local;
  if (!destinataire) return;

  // The service flag takes precedence: with both flags set (0x100010), the service branch returns
  // and the handler is not called. With neither, nothing happens.
  if ((FFlags & cFlagInvoquerService) != 0) {
    TGestionnaireInvocateursMultiplesCS* invocateurs = AEnvironnement.GetInvocateursCS();
    if (invocateurs == nullptr) return;
    try {
      invocateurs->InvoquerService(FGuidService, static_cast<int32_t>(FIndiceMethode), FParametres, FDonneesAnnexes,
                                   AEnvironnement.GetGestionDonneesAnnexes(), AEnvironnement.GetContexteSerialisation(),
                                   FFlags);
    } catch (const EProxyNonRecense_GraveNePasIgnorer&) {
      // No local proxy for that service: nobody here listens to it.
    } catch (const std::exception& e) {
      // Only the security refusal is swallowed; other failures are rethrown unchanged to the
      // caller.
      if (!EstRefusSecuriteCommande(e)) throw;
      OutputDebugString(u"Notification " + IntToStr(static_cast<int64_t>(FNumeroNotification)) +
                        u" ignorée : options de sécurité refusées (" + FGuidService.ToString() + u")");
    }
    return;
  }
  if ((FFlags & cFlagGestionnaire) != 0) {
    Ref<IGestionnaireNotificationsCommandes> gestionnaire = AEnvironnement.GetGestionnaireNotifications();
    if (!gestionnaire) return;
    // In the number-only form the handler receives neither the parameters nor the flags, even if
    // the command carries some.
    if (FIndiceMethode == cMethodeNumeroSeul)
      gestionnaire->SurNotification(FNumeroNotification);
    else
      gestionnaire->SurNotificationMethode(FNumeroNotification, FIndiceMethode,
                                           AEnvironnement.GetContexteSerialisation(), FParametres, FFlags);
  }
}

// LireFichierCommandes reads these fields in exactly this order with no tags between them, so any
// change here must be mirrored there.
void TCommandeNotification::EcrireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireFichierCommandes(AFormateur, AFormat);
  AFormateur.WriteGUID(FGuidService);
  AFormateur.WriteLongWord(FIndiceMethode);
  EcrireOctetsCommande(AFormateur, FParametres);
  EcrireOctetsCommande(AFormateur, FDonneesAnnexes);
  AFormateur.WriteLongWord(FFlags);
  AFormateur.WriteLongWord(static_cast<uint32_t>(FDestinataires.size()));
  for (const Guid& g : FDestinataires) AFormateur.WriteGUID(g);
  AFormateur.WriteLongWord(FNumeroNotification);
}

void TCommandeNotification::LireFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireFichierCommandes(AFormateur, AFormat);
  FGuidService = AFormateur.ReadGUID();
  FIndiceMethode = AFormateur.ReadLongWord();
  FParametres = LireOctetsCommande(AFormateur);
  FDonneesAnnexes = LireOctetsCommande(AFormateur);
  FFlags = AFormateur.ReadLongWord();
  const uint32_t nombre = AFormateur.ReadLongWord();
  // A GUID takes 16 bytes: with 40 bytes left, 40 / 16 allows 2 recipients and refuses 3.
  VerifierRestantCommande(AFormateur, nombre, 16);
  // The previous list is replaced, so reading into a used command does not keep old recipients.
  FDestinataires.clear();
  FDestinataires.reserve(nombre);
  for (uint32_t i = 0; i < nombre; ++i) FDestinataires.push_back(AFormateur.ReadGUID());
  FNumeroNotification = AFormateur.ReadLongWord();
}

// ---- Declarations

void DeclarerClassesCommandesModification() {
  TSingletonMetaInfo::GetMetaInfo(IAvecAliasCommande::IID, u"IAvecAliasCommande");
  TSingletonMetaInfo::GetMetaInfo(IAliasCommande::IID, u"IAliasCommande");
  DeclarerClasseSerialisable<TArticleNetXiSerialise>();
  // Unlike TArticleNetXiSerialise above, this class and the three below carry ORV_ALIAS_COMMANDE,
  // which attaches the two-letter alias when their meta-information is declared.
  DeclarerClasseSerialisable<TCommandeModificationArticleElementaire>();
  DeclarerClasseSerialisable<TCommandeSuppressionArticles>();
  DeclarerClasseSerialisable<TCommandeModificationParametreBase>();
  DeclarerClasseSerialisable<TCommandeNotification>();
}

}  // namespace orv
