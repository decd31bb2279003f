/*
 * Keeps a database in memory as a set of tables and moves it to and from a file or a stream.
 * Reading runs from LireBaseDepuisFichiers or LireBaseDepuisStream through LireBase and
 * LireBaseInterne, where FFichier loads the data, and closes with TerminerLecture; writing runs
 * through EcrireBase, or through a twin object when a copy is saved. These paths share the bit set
 * FEtat, whose changes are passed on to the tables, and the versions FVersionBase, FVersionFichier
 * and FVersionSauvegarde. A version has to be set before data is read, because SetVersionFichier
 * is what calls PreparerNetDonnees. Failures gather in an error passed by reference, and
 * Declencher announces the stages to subscribers.
 */
#include "database/netbase/NetBase.h"

#include <algorithm>
#include <filesystem>

#include "database/netbase/Chaines_NetBase.h"
#include "database/tables/VerificationsFinLecture.h"
#include "database/transactions/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "system/windows/Fichiers.h"

namespace orv {

namespace {

// -1, 0 or 1 as the first two numbers of AGauche are below, equal to or above those of ADroite.
int32_t ComparerDeuxNumerosNetBase(const TypeVersion& AGauche, const TypeVersion& ADroite) {
  // The first differing number decides: {5, 2} against {5, 3} passes i = 0 as equal and gives -1
  // at i = 1. A third number is not looked at, so {5, 2, 1} and {5, 2, 9} count as equal.
  for (int32_t i = 0; i < 2; ++i) {
    const uint32_t g = AGauche.GetNumeroOuZero(i);
    const uint32_t d = ADroite.GetNumeroOuZero(i);
    if (g != d) return g < d ? -1 : 1;
  }
  return 0;
}

// The short form of a version: its first number, then its second shifted right by 8 bits.
bool VersionCourteAnterieureNetBase(const TypeVersion& AVersion, const TypeVersion& AAutre) {
  const uint32_t a0 = AVersion.GetNumeroOuZero(0), b0 = AAutre.GetNumeroOuZero(0);
  if (a0 != b0) return a0 < b0;
  // With equal first numbers, 0x0305 and 0x0310 both shift to 3, so neither is earlier; 0x02FF
  // shifts to 2 and is earlier than 0x0300. A change in the low 8 bits alone is therefore no
  // change of short version.
  return (AVersion.GetNumeroOuZero(1) >> 8) < (AAutre.GetNumeroOuZero(1) >> 8);
}

// Turns a plain text into a result, so that it can be collected or thrown in the same way as the
// results returned by the file object.
Ref<IResultat> ErreurTexteNetBase(StringView AMessage) {
  return Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, AMessage)));
}

// Collects AResultat under AErreur (a heading AMessage made on first need).
void CollecterNetBase(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur, StringView AMessage) {
  AjouterResultatSousErreur(AResultat, AErreur, AMessage);
}

// An abandon of reading with cause ErreurInconnue carrying AResultat, its message built.
[[noreturn]] void AbandonnerLectureNetBase(const Ref<IErreur>& AResultat) {
  EExceptionAbandonLecture abandon(Ref<IResultat>(AResultat), ErreurInconnue);
  abandon.DeterminerMessageEtTitreSelonCause();
  throw abandon;
}

}  // namespace

// ---- TFiltreCiblesCommandesModification

void TFiltreCiblesCommandesModification::SurSuppressionIdentifiantImage(const Guid& AIdentifiant) {
  // A deleted object leaves the list of command targets at once, so no later notification is
  // allowed for its identifier.
  if (FNetBase != nullptr) FNetBase->RetirerCible(AIdentifiant);
}

// Can refuse a notification but not grant one: a notification already refused stays refused, and
// one without cFlagCibleCommandes keeps the answer it came with. For the rest, the target has to
// be in the list kept by AjouterCible and RetirerCible.
void TFiltreCiblesCommandesModification::SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid& AIdCible,
                                                              uint32_t AAutorisations, bool& AAutoriserEnvoi) {
  if (FNetBase == nullptr || !AAutoriserEnvoi || (AAutorisations & cFlagCibleCommandes) == 0) return;
  AAutoriserEnvoi = FNetBase->ContientCible(AIdCible);
}

// ---- TNetBase: construction

TNetBase::TNetBase(bool AAutoLiberation, uint8_t AGenreDistant, TBaseXi* ABaseXi, int32_t AOptions,
                   Ref<IPersonnalisationNetBase> AInstanciateur, Ref<IInformationApplication> AInformation)
    : TObjetInterfacable(AAutoLiberation),
      FInvocateurEvenements(std::make_unique<TInvocateurEvenementNetBase>(geiPoursuivre)),
      FInformation(std::move(AInformation)),
      FOptions(AOptions),
      FBaseXi(ABaseXi),
      FGenreDistant(AGenreDistant) {
  // With this option set, FInstanciateur stays null although one was passed. The other methods
  // test it for null and skip its hooks, and AfterConstruction then creates no file object.
  if ((AOptions & (1 << cOptionSansInstanciateur)) == 0) FInstanciateur = std::move(AInstanciateur);
  FDetenteurSecret = Creer<TDetenteurSecretNetBase>(true);
}

// Second half of the construction, run on the complete object because the filter, the
// serialisation context and the factory all receive this base itself.
void TNetBase::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FFiltreCibles = Creer<TFiltreCiblesCommandesModification>(true, this);
  if (FInstanciateur) {
    FListeNetFormatterClass = FInstanciateur->GetListeNetFormatterClass();
    FContexteSerialisation = FInstanciateur->CreerContexteSerialisation(*this);
    if (FListeNetFormatterClass)
      FLectureEcriture =
          std::make_unique<TLectureEcritureCommandesModifications>(FListeNetFormatterClass, FContexteSerialisation);
    // The factory interface is optional. Without it FFichier and FControleBase stay null, which is
    // why the methods that read or write test FFichier first.
    if (Ref<IFabriqueObjetsNetBase> fabrique = Interroger<IFabriqueObjetsNetBase>(FInstanciateur)) {
      FFichier = fabrique->CreerFichier(*this);
      if (FFichier) {
        FFichier->SetChemin(FNom, false);
        FFichier->SetAbonneEcriture(fabrique->GetAbonneEcriture(*this));
      }
      FControleBase = fabrique->CreerControleBase(*this, *FInvocateurEvenements);
    }
  }
  // Comes last because it pushes the secret and the notification target into the base of tables,
  // and both depend on members set up before this point.
  AttacherBaseXi(FBaseXi);
}

// Takes the base apart in dependency order: the instantiator disconnects it while it is still
// whole, the filter is cut off, then the reader of commands, the file and the units go.
// FInvocateurEvenements has to outlive all of this for the last event.
TNetBase::~TNetBase() {
  if (FInstanciateur) {
    // An exception leaving a destructor would end the program, so a failing disconnection is
    // swallowed and the rest of the clean-up still runs.
    try {
      FInstanciateur->DeconnecterBase(*this);
    } catch (const std::exception&) {
    }
  }
  // The interlocutor's subscriber list may still hold a reference to the filter, so the filter is
  // detached from this base before it is withdrawn from that list.
  if (FFiltreCibles) FFiltreCibles->Detacher();
  if (FInterlocuteur) {
    if (Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes())
      abonnes->Retirer(Ref<IInterface>(FFiltreCibles->CommeIInterface()));
  }
  FLectureEcriture.reset();
  FFichier = nullptr;
  FNetXiPossedes.clear();
  FNetTables.clear();
  FNetDonneesParNom.clear();
  FOrdreNetDonnees.clear();
  FTraitementPostLecture = nullptr;
  FConvertisseurs.reset();
  // Sent after the units and tables are released: a subscriber may use the base as an identity
  // here but finds no data unit in it.
  Declencher(evt_DestructionBase);
}

void TNetBase::Declencher(TypeEvenementNetBase AEvenement) { FInvocateurEvenements->Diffuser(*this, AEvenement); }

// ---- Identity

String TNetBase::GetNom() { return EtatPositionne(cEtatCopieClient) ? String() : FNom; }

void TNetBase::SetNom(StringView ANom) {
  FNom = String(ANom);
  // The base of tables keeps the name too, so a change made straight to FNom would leave the two
  // apart.
  if (FBaseXi != nullptr) TSetupBaseXi::SetNom(FBaseXi, ANom);
}

// The new name is a fresh GUID in upper case. ADeclencher is false where the caller announces the
// base in its own way, as Nouvelle does.
void TNetBase::NouvelIdentifiant(bool ADeclencher) {
  SetNom(MajusculesInvariant(CreateGUID().ToString()));
  if (ADeclencher) Declencher(evt_ChangementIdentifiantBase);
}

// ---- State

void TNetBase::PositionnerEtat(int32_t ANumero) {
  // FEtat has 32 bits, so a number outside 0 to 31 is ignored; shifting by it would be undefined.
  // For example, number 3 sets the mask 8.
  if (ANumero < 0 || ANumero > 31) return;
  FEtat |= 1u << ANumero;
  // The tables are told even when the bit was already set, so their handlers must bear a repeated
  // call.
  for (TCustomNetTable* table : FNetTables) table->SurEtatBasePositionne(ANumero);
  // Partial sending is a mode of the file object as well, and it has to follow the state bit in
  // both directions; RetirerEtat switches it off again.
  if (ANumero == cEtatEnvoiPartiel && FFichier) {
    if (Ref<INetEnvoiPartiel> envoi = Interroger<INetEnvoiPartiel>(FFichier)) envoi->SetActif(true);
  }
}

void TNetBase::RetirerEtat(int32_t ANumero) {
  if (ANumero < 0 || ANumero > 31) return;
  // Clearing a bit that is not set changes nothing in FEtat, yet the tables are still notified.
  // The guards that clear states on the way out rely on being able to repeat this call.
  FEtat &= ~(1u << ANumero);
  for (TCustomNetTable* table : FNetTables) table->SurEtatBaseRetire(ANumero);
  if (ANumero == cEtatEnvoiPartiel && FFichier) {
    if (Ref<INetEnvoiPartiel> envoi = Interroger<INetEnvoiPartiel>(FFichier)) envoi->SetActif(false);
  }
}

// State 17 alone is enough. Without it, cEtatChargementReel counts unless state 16 or 18 is set:
// during a repair the first read, under 17, answers true, and the second, under 18, answers false.
bool TNetBase::EstChargementReel() {
  return EtatPositionne(cEtatReparation17) ||
         (EtatPositionne(cEtatChargementReel) && !EtatPositionne(cEtatReparation16) &&
          !EtatPositionne(cEtatReparation18));
}

void TNetBase::SetNotifier(bool AValeur) {
  FNotifier = AValeur;
  // Switching notification on informs the listener at once rather than waiting for the next write
  // to file in EcrireBase.
  if (AValeur && FEcouteurNotification) FEcouteurNotification->SurNotification(*this);
}

bool TNetBase::EstPrete() { return EtatPositionne(cEtatPrete); }

bool TNetBase::RetenirEvenements() { return FGenreDistant != 0 && !EtatPositionne(cEtatSousClasse); }

// Gives true to the first caller and false to the following ones until Vider clears the mark, so a
// single caller takes charge of a pending flush.
bool TNetBase::DebuterVidage() {
  if (FVidageMarque) return false;
  FVidageMarque = true;
  return true;
}

void TNetBase::EcrireParametresUtilisateurs(Ref<IErreur>&, IFormatter&) {
  Declencher(evt_DebutEnregistrerParametresUtilisateur);
}

void TNetBase::GetVersionProgramme(TypeVersion& AVersion) {
  AVersion = FInformation ? FInformation->GetVersion() : TypeVersion();
}

// The secret holder is shared, not duplicated: after this call, a secret set through either base
// is seen by both. The base of tables has to be told again because its cipher provider was given
// the former holder's secret.
void TNetBase::ReprendreIdentite(TNetBase& AAutre) {
  FProduit = AAutre.FProduit;
  FDetenteurSecret = AAutre.FDetenteurSecret;
  TransmettreSecretBaseXi();
  if (FFichier && AAutre.FFichier && FFichier->GetExtension() != AAutre.FFichier->GetExtension())
    FFichier->SetExtension(AAutre.FFichier->GetExtension());
}

// ---- Interlocutor

void TNetBase::AttacherBaseXi(TBaseXi* ABaseXi) {
  FBaseXi = ABaseXi;
  // Both settings live in the base of tables, so they have to be installed again whenever FBaseXi
  // changes. Each of the two calls does nothing when ABaseXi is null.
  InstallerCibleNotification();
  TransmettreSecretBaseXi();
}

void TNetBase::SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) {
  // The holder is updated first, since TransmettreSecretBaseXi takes the secret back from
  // GetGestionSecret.
  if (FDetenteurSecret) FDetenteurSecret->SetGestionSecret(AGestion);
  TransmettreSecretBaseXi();
}

// The base of tables' cipher provider (a TChiffreurBase unless the base gave another) enciphers with
// the secret the holder keeps: the units and the tables' enciphered strings use it.
void TNetBase::TransmettreSecretBaseXi() {
  if (FBaseXi == nullptr) return;
  // A provider that does not offer IChiffreurBase is left with its own settings.
  if (Ref<IChiffreurBase> chiffreur = Interroger<IChiffreurBase>(FBaseXi->GetFournisseurChiffreurs()))
    chiffreur->SetGestionSecret(GetGestionSecret());
}

void TNetBase::InstallerCibleNotification() {
  if (FBaseXi == nullptr || (FOptions & (1 << cOptionSansInstanciateur)) != 0) return;
  // The forced target is used while FCompteurForcage is 0; from 1 upwards the ordinary
  // interlocutor takes its place. Whatever changes one of these three members must call this
  // method again, since the choice is stored in the base of tables.
  const Ref<IInterlocuteur>& cible = FCibleForcee && FCompteurForcage == 0 ? FCibleForcee : FInterlocuteur;
  // The event invokers are those of the connection that serves the base: the command lists notify
  // their subscribers through them.
  TSetupBaseXi::SetFournisseurServices(FBaseXi, cible, cible ? cible->GetGestionnaireInvocateursMultiples() : nullptr);
}

void TNetBase::SetInterlocuteur(const Ref<IInterlocuteur>& AInterlocuteur) {
  // Stopping here for the same interlocutor avoids pointless removal and renewed subscription of
  // the filter.
  if (FInterlocuteur == AInterlocuteur) return;
  const Ref<IInterface> filtre(FFiltreCibles->CommeIInterface());
  if (FInterlocuteur) {
    // The filter leaves the old interlocutor before the member is replaced; afterwards there would
    // be no reference left to withdraw it through, and the old connection would go on consulting
    // this base.
    if (Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes()) abonnes->Retirer(filtre);
  }
  FInterlocuteur = AInterlocuteur;
  if (FInterlocuteur) {
    if (Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes()) abonnes->Ajouter(filtre, false);
  }
  InstallerCibleNotification();
}

void TNetBase::SetCibleNotificationForcee(const Ref<IInterlocuteur>& ACible) {
  if (FCibleForcee == ACible) return;
  FCibleForcee = ACible;
  InstallerCibleNotification();
}

void TNetBase::AugmenterCompteurForcage() {
  // Calls may nest: after two increases, the forced target comes back after the second decrease.
  ++FCompteurForcage;
  InstallerCibleNotification();
}

void TNetBase::DiminuerCompteurForcage() {
  // Stays at zero on a surplus decrease. A negative count would differ from 0 and keep the forced
  // target out of use.
  if (FCompteurForcage > 0) --FCompteurForcage;
  InstallerCibleNotification();
}

// ---- Command targets

bool TNetBase::ContientCible(const Guid& AGuid) const {
  // The binary search needs FCibles sorted and free of duplicates, which AjouterCible and
  // RetirerCible maintain. Appending to the vector directly would make targets impossible to find.
  return std::binary_search(FCibles.begin(), FCibles.end(), AGuid);
}

void TNetBase::AjouterCible(const Guid& AGuid) {
  auto i = std::lower_bound(FCibles.begin(), FCibles.end(), AGuid);
  // lower_bound gives the place that keeps the order, and an identifier already there is not
  // inserted twice, so one RetirerCible is enough to remove it.
  if (i == FCibles.end() || *i != AGuid) FCibles.insert(i, AGuid);
}

void TNetBase::RetirerCible(const Guid& AGuid) {
  auto i = std::lower_bound(FCibles.begin(), FCibles.end(), AGuid);
  if (i != FCibles.end() && *i == AGuid) FCibles.erase(i);
}

// ---- Commands

void TNetBase::VerrouillerCommandesModifications() {
  if (FLectureEcriture) FLectureEcriture->VerrouillerMAJ();
  if (FInstanciateur) FInstanciateur->SurVerrouillageCommandes(*this, true);
}

void TNetBase::DeverrouillerCommandesModifications() {
  // Unlocks only if the lock is held, so a call without a matching lock skips this part. The
  // instantiator is told in either case.
  if (FLectureEcriture && FLectureEcriture->MajVerrouillee())
    FLectureEcriture->DeverrouillerMAJ(FBaseXi != nullptr ? FBaseXi->GetGestionnaireInvocateursMultiples() : nullptr);
  if (FInstanciateur) FInstanciateur->SurVerrouillageCommandes(*this, false);
}

void TNetBase::RejouerCommandes(const Ref<IInterface>& AListe) {
  auto* commande = dynamic_cast<TCommandeModification*>(AListe.get());
  // An object that is not a command is passed over without an error.
  if (commande == nullptr) return;
  Ref<IErreur> erreur;
  commande->Executer(erreur);
  // Counted with the failures of the server's lists: a base whose file replays with failures may
  // differ from what was saved.
  if (erreur && FLectureEcriture) FLectureEcriture->SignalerErreurCommande(*commande, erreur);
}

// ---- Data units

TCustomNetDonnee* TNetBase::TrouverNetDonnee(StringView ANom) {
  String nom(ANom);
  // A file of an older version may use other names, so the name is translated for FVersionFichier
  // before the search. The upper-case key then makes the search ignore case, as
  // EnregistrerNetDonnee stores it the same way.
  if (FTraducteur) nom = FTraducteur->TraduireNomNetDonnee(ANom, FVersionFichier);
  auto i = FNetDonneesParNom.find(MajusculesInvariant(nom));
  return i == FNetDonneesParNom.end() ? nullptr : i->second;
}

void TNetBase::EnregistrerNetDonnee(TCustomNetDonnee* ANetDonnee) {
  if (ANetDonnee == nullptr) return;
  // A second unit of the same name replaces the first in the map, while FOrdreNetDonnees keeps
  // both in order of registration. The pointers stored here do not own the unit.
  FNetDonneesParNom[MajusculesInvariant(ANetDonnee->Nom())] = ANetDonnee;
  FOrdreNetDonnees.push_back(ANetDonnee);
  if (auto* table = dynamic_cast<TCustomNetTable*>(ANetDonnee)) {
    FNetTables.push_back(table);
    // Units that are not tables are found by name and order but are not handed to the file object.
    if (FFichier) FFichier->AjouterNetDonnee(ANetDonnee);
  }
}

TNetXi* TNetBase::AdopterNetXi(std::unique_ptr<TNetXi> AUnite) {
  if (!AUnite) return nullptr;
  AUnite->SetDictionnaireConvertisseurs(FConvertisseurs.get());
  // The raw pointer is taken before the move, because AUnite is empty afterwards. FNetXiPossedes
  // owns the unit and the registers refer to it.
  TNetXi* resultat = AUnite.get();
  FNetXiPossedes.push_back(std::move(AUnite));
  EnregistrerNetDonnee(resultat);
  return resultat;
}

void TNetBase::OublierNetDonnees() {
  // The lists of plain pointers are emptied before FNetXiPossedes destroys the units, so none of
  // them points to a destroyed unit even for a moment.
  FNetTables.clear();
  FNetDonneesParNom.clear();
  FOrdreNetDonnees.clear();
  FNetXiPossedes.clear();
}

std::vector<TCustomNetDonnee*> TNetBase::NetDonneesEcriture() {
  // A TFichierNetBase keeps its own list, which has priority for writing; any other file object,
  // or none, falls back on the order of registration.
  if (auto* fichier = dynamic_cast<TFichierNetBase*>(FFichier.get())) return fichier->NetDonnees();
  return FOrdreNetDonnees;
}

TNetXi* TNetBase::CreerNetXi(const ClassInfo* AClasseNetXi, const ClassInfo* AClasseTable, StringView ANom,
                             int32_t ATailleMoyenne, const TypeVersion& AVersionMin) {
  // Binds a table of the base to a persistence unit. A null answer means that no unit was made:
  // the table does not exist, no unit class was given, or the base's version is below AVersionMin.
  TXiClientServeur_* table = FBaseXi != nullptr ? FBaseXi->GetTable(AClasseTable) : nullptr;
  if (table == nullptr) return nullptr;
  if (AClasseNetXi == nullptr || TypeVersion::Comparer(FVersionBase, AVersionMin) < 0) {
    table->SetDelegueModifications(Ref<IPersistanceXi>(Creer<TPersistanceBidonPourIdentsAuto>(true, table)));
    return nullptr;
  }
  Ref<ISessionDeTravail> session = FInstanciateur ? FInstanciateur->CreerSessionDeTravail(*this) : nullptr;
  std::unique_ptr<TNetXi> unite = ::orv::CreerNetXi(AClasseNetXi, this, FBaseXi, table, ANom, session, FVersionBase,
                                                    ATailleMoyenne, false, nullptr, false, SD_Normale);
  // Units are usually made from within SetVersionFichier, after the converters were created there,
  // so the dictionary can be passed on now. It may be null, and LireBaseInterne hands it out again
  // before reading.
  unite->SetDictionnaireConvertisseurs(FConvertisseurs.get());
  TNetXi* resultat = unite.get();
  FNetXiPossedes.push_back(std::move(unite));
  EnregistrerNetDonnee(resultat);
  return resultat;
}

// ---- Versions

int32_t TNetBase::ControlerVersionFichier(IListeNetFormatterClass&, int32_t ACodeSonde, TypeClasseNetFormatter,
                                          const TypeVersion& AVersion, TypeProduitKerbel, String& AErreur) {
  TypeVersion programme;
  GetVersionProgramme(programme);
  // Compares the first two numbers alone and just for probe code 1. If the programme is {5, 2}, a
  // file at {5, 3} is refused with -1 and a message, while {5, 2, 7} is not.
  if (ACodeSonde == 1 && ComparerDeuxNumerosNetBase(AVersion, programme) > 0) {
    AErreur = String(RS_VersionSuperieure);
    return -1;
  }
  return 0;
}

void TNetBase::SetVersionFichier(const TypeVersion& AVersion, bool ADepuisFichier) {
  const bool chargementFlux =
      EtatPositionne(cEtatChargementReel) && EtatPositionne(cEtatChargementFluxSansNotification);
  // Converters are made when the file's version differs from the current one. They have to exist
  // before PreparerNetDonnees runs below, as the units receive the pointer when they are created.
  // A stream loaded without notification does without them.
  if (ADepuisFichier && !chargementFlux && !AVersion.Numeros.empty() && AVersion != FVersionBase && !FConvertisseurs)
    FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
  if (ComparerDeuxNumerosNetBase(AVersion, FVersionBase) != 0) {
    // A move to a later short version gives the base a new identifier, unless the option keeps it.
    // With 0x0200 as the old second number, 0x0300 triggers this but 0x0210 does not. A base
    // without a version yet keeps its name.
    if (!FVersionBase.Numeros.empty() && VersionCourteAnterieureNetBase(FVersionBase, AVersion) &&
        (FOptions & (1 << cOptionGarderIdentifiant)) == 0)
      NouvelIdentifiant(true);
    FVersionBase = AVersion;
    if (ADepuisFichier) {
      FVersionFichier = AVersion;
      FVersionSauvegarde = AVersion;
    }
    // PreparerNetDonnees is called after the new version is stored, since CreerNetXi compares
    // FVersionBase with the minimum of each unit. A version starting with 0, 0 stands for no file,
    // so the file versions are cleared instead.
    if (FVersionBase.GetNumeroOuZero(0) != 0 || FVersionBase.GetNumeroOuZero(1) != 0) {
      PreparerNetDonnees();
    } else {
      FVersionFichier = TypeVersion();
      FVersionSauvegarde = TypeVersion();
    }
    return;
  }
  // The first two numbers are the same, so the units stay as they are and just the full version is
  // recorded, including the numbers after the second.
  FVersionBase = AVersion;
  if (ADepuisFichier) {
    FVersionFichier = AVersion;
    FVersionSauvegarde = AVersion;
  }
}

// ---- Opening

void TNetBase::PreparerOuverture() {
  // The old content goes first; the hooks with steps 0, 1 and 2 and the proxy event then work on
  // an empty base. Steps 1 and 2 and the event are left out under cEtatSansCrochets, which the
  // second read of a repair sets.
  if (FBaseXi != nullptr) FBaseXi->Vider();
  if (FInstanciateur) FInstanciateur->AvantPreparationOuverture(*this, 0);
  if (FBaseXi != nullptr) {
    FBaseXi->Publisher().InhiberEvenementsBase();
    try {
      FBaseXi->ReinitialiserReferencements();
    } catch (...) {
      // Inhibiting and restoring must balance, so the exception path restores the events before
      // passing the error on.
      FBaseXi->Publisher().DesinhiberEvenementsBase();
      throw;
    }
    FBaseXi->Publisher().DesinhiberEvenementsBase();
  }
  if (!EtatPositionne(cEtatSansCrochets)) {
    if (FInstanciateur) {
      FInstanciateur->AvantPreparationOuverture(*this, 1);
      FInstanciateur->AvantPreparationOuverture(*this, 2);
    }
    Declencher(evt_GestionProxiesSurOuvertureBase);
  }
}

void TNetBase::OuvrirFichier(const std::vector<TypeModeOuvertureFichier>& AModes,
                             IObservateurOuvertureNetBase* AObservateur, IGestionBackupNetBase* ABackup) {
  // An observer passed in the call takes precedence over the one the base keeps. FFichier is used
  // without a test, so callers check it beforehand.
  IObservateurOuvertureNetBase* observateur = AObservateur != nullptr ? AObservateur : FObservateurOuverture.get();
  // Tries the modes in the order given and stops at the first success. With two modes where the
  // first fails, the observer hears of the failure and of the second mode as next attempt. An
  // empty list goes straight to the final exception.
  for (size_t i = 0; i < AModes.size(); ++i) {
    const TypeModeOuvertureFichier mode = AModes[i];
    // Closes what a previous attempt or an earlier opening left, so each mode starts from a closed
    // file.
    FFichier->Fermer();
    bool reussi = false;
    try {
      Ref<IResultat> resultat;
      // An absent file is created just in a creating or writing state; for a plain read its
      // absence becomes an error result, which makes this attempt fail.
      const bool creation = EtatPositionne(cEtatCreationFichier) || EtatPositionne(cEtatCreationFichierBis);
      if (FFichier->Existe())
        resultat = FFichier->Ouvrir(mode, false);
      else if (creation || EtatPositionne(cEtatEcritureFichier))
        resultat = FFichier->Creer(mode);
      else
        resultat = ErreurTexteNetBase(RS_FichierNExistePas);
      reussi = !(resultat && resultat->EstErreur());
    } catch (const std::exception&) {
      // An exception counts like an error result: this mode is given up and the next one is tried.
      reussi = false;
    }
    if (reussi) {
      FModeOuverture = mode;
      if (FGestionResultatVerrouillage) FGestionResultatVerrouillage->TraiterResultatVerrouillage(*FFichier, true);
      if (observateur != nullptr) observateur->SurOuverture(mode);
      // Recovery from a backup is offered only when the file was opened in a mode other than the
      // two read-only ones. Accepting it with a file name leaves by exception, with the file still
      // open; the caller's handler does the closing.
      if (ABackup != nullptr && mode != GOF_LectureSeule && mode != GOF_LectureSeuleExclusive) {
        String nomBackup;
        if (ABackup->UtiliserBackup(FFichier->GetChemin(), nomBackup) && !nomBackup.empty())
          throw EExceptionAbandonPourRecuperationBackup(nullptr, nomBackup);
      }
      return;
    }
    FFichier->Fermer();
    if (observateur != nullptr) observateur->SurEchecOuverture(mode, i + 1 < AModes.size() ? AModes[i + 1] : GOF_Aucun);
  }
  // Reached when no mode worked. The individual causes are not kept, and the caller gets the one
  // message for a base in use.
  if (FGestionResultatVerrouillage) FGestionResultatVerrouillage->TraiterResultatVerrouillage(*FFichier, false);
  throw EExceptionNet(ErreurTexteNetBase(RS_BaseEnCoursUtilisation));
}

// Closes the base while another exception is being handled, so its own failures are dropped in
// order not to replace the original error. If one step throws, the remaining ones are skipped.
void TNetBase::FermerApresEchec() {
  try {
    Declencher(evt_AvantFermetureBase);
    Fermeture();
    Declencher(evt_ApresFermetureBase);
    ApresFermeture();
  } catch (const std::exception&) {
  }
}

void TNetBase::Fermeture() {
  // The instantiator is called while the file is open and the base still marked ready. FChemin is
  // emptied last, so subscribers to evt_ChargementBaseChange can still read it.
  if (FInstanciateur) FInstanciateur->AvantDeconnexion(*this);
  if (FFichier) FFichier->Fermer();
  FModeOuverture = GOF_Aucun;
  RetirerEtat(cEtatPrete);
  if (FBaseXi != nullptr) FBaseXi->ReinitialiserReferencements();
  Declencher(evt_ChargementBaseChange);
  FChemin.clear();
}

void TNetBase::Fermer() {
  Declencher(evt_AvantFermetureBase);
  Fermeture();
  Declencher(evt_ApresFermetureBase);
  // The tables are emptied after the closing event, so its subscribers still see the data.
  if (FBaseXi != nullptr) FBaseXi->Vider();
}

void TNetBase::Vider() {
  // The mark is cleared before the early return, so that DebuterVidage can accept a new request
  // even when there was nothing to flush.
  FVidageMarque = false;
  if (!FFichier || !FFichier->AEcrituresNonVidees()) return;
  try {
    FFichier->Vider();
  } catch (const EExceptionEcritureFichierPhysique&) {
    // After a physical write failure the file can no longer be relied upon: the base is closed,
    // and the exception asks for the server to stop instead of letting work continue.
    FermerApresEchec();
    throw EExceptionArretServeurNecessaire(ErreurTexteNetBase(RS_ErreurEcritureFichierFlush));
  }
}

void TNetBase::Enregistrer(Ref<IErreur>& AResultat, IProgression* AProgression, uint8_t AModeSecret,
                           uint8_t ANotification) {
  Declencher(evt_DebutEnregistrer);
  if (AProgression != nullptr) AProgression->SetTexte(String(RS_EnregistrementBaseEnCours));
  // The destructor sends the end event on the normal path and on an exception alike, so each
  // evt_DebutEnregistrer is matched.
  struct TFinEnregistrementNetBase {
    TNetBase* Base;
    ~TFinEnregistrementNetBase() { Base->Declencher(evt_FinEnregistrer); }
  } fin{this};
  // 1 asks for a notification before the write, 2 for one after it, and any other value for none.
  const uint32_t flags = ANotification == 1 ? cEcritureNotifierAvant : ANotification == 2 ? cEcritureNotifierApres : 0;
  EcrireBase(AResultat, nullptr, flags, AModeSecret, 0, AProgression);
}

void TNetBase::Enregistrer(Ref<IErreur>& AResultat, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                           uint8_t AGenreClient, IProgression* AProgression, uint8_t AModeSecret,
                           uint8_t AModeParametres, uint8_t ANotification) {
  Declencher(evt_DebutEnregistrer);
  if (AProgression != nullptr) AProgression->SetTexte(String(RS_EnregistrementBaseEnCours));
  struct TFinEnregistrementParametresNetBase {
    TNetBase* Base;
    ~TFinEnregistrementParametresNetBase() { Base->Declencher(evt_FinEnregistrer); }
  } fin{this};
  const uint32_t flags = ANotification == 1 ? cEcritureNotifierAvant : ANotification == 2 ? cEcritureNotifierApres : 0;
  EcrireBase(AResultat, nullptr, flags, AModeSecret, 0, AProgression);
  try {
    // Mode 2 saves the user settings unconditionally, mode 1 when the base manages them, and other
    // modes not at all. The base is written by then, so a failure here is dropped; a failure of
    // EcrireBase leaves earlier and the settings are not saved.
    if (AModeParametres == 2 || (AModeParametres == 1 && GererParametresUtilisateurs(false)))
      EnregistrerParametresUtilisateurs(AGenreUtilisateur, AIdentUtilisateur, AGenreClient, AProgression);
  } catch (const std::exception&) {
  }
}

void TNetBase::ChargerParametresUtilisateurs(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                             uint8_t AGenreClient, IProgression* AProgression) {
  TBytes octets;
  try {
    // A failed fetch is treated like an absence of settings, which leads to the defaults below.
    octets = TGestionnaireFluxPersonnalisationsUtilisateur().RecupererFlux(FChemin, AGenreUtilisateur,
                                                                           AIdentUtilisateur, AGenreClient);
  } catch (const std::exception&) {
    octets.clear();
  }
  Ref<IErreur> resultat;
  AvantLectureParametresUtilisateurs(resultat, AProgression);
  bool lus = false;
  if (!octets.empty()) {
    if (AProgression != nullptr) AProgression->SetTexte(String(RS_ChargementParametresUtilisateur));
    try {
      TBytesStream flux(octets);
      TBinaryFormatter source(&TEncoding::UTF8(), &flux, false);
      LireParametresUtilisateurs(static_cast<IBinaryFormatter&>(source), AProgression);
      lus = true;
    } catch (const std::exception&) {
      lus = false;
    }
  }
  // Defaults are set when there was nothing to read or when reading broke off, so settings read
  // halfway do not remain by themselves. Both closing steps run in either case.
  if (!lus) InitialiserInfosUtilisateur(resultat);
  Declencher(evt_FinLectureParametresUtilisateurs);
  ApresLectureParametresUtilisateurs(resultat);
}

void TNetBase::EnregistrerParametresUtilisateurs(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                 uint8_t AGenreClient, IProgression* AProgression) {
  if (AProgression != nullptr) AProgression->SetTexte(String(RS_EnregistrementParametresUtilisateurs));
  TBytesStream flux;
  Ref<IErreur> resultat;
  {
    // The formatter lives in an inner block so that it is destroyed, and done with the stream,
    // before the bytes are taken from it.
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    EcrireParametresUtilisateurs(resultat, static_cast<IBinaryFormatter&>(cible));
  }
  TGestionnaireFluxPersonnalisationsUtilisateur().SauverFlux(flux.Bytes(), FChemin, AGenreUtilisateur,
                                                             AIdentUtilisateur, AGenreClient);
}

void TNetBase::Fermer(bool ASauverParametres, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                      uint8_t AGenreClient, IProgression* AProgression) {
  // The settings are saved before the closing because Fermeture clears FChemin, which serves to
  // locate them. A failed save does not prevent the closing.
  if (ASauverParametres && GererParametresUtilisateurs(false)) {
    try {
      EnregistrerParametresUtilisateurs(AGenreUtilisateur, AIdentUtilisateur, AGenreClient, AProgression);
    } catch (const std::exception&) {
    }
  }
  Fermer();
}

// Common path for writing to the base's own file, when ACible is null, or into a given formatter.
// The inner try adds an exception's cause to AResultat, and the outer one puts the states back and
// announces the failure.
void TNetBase::EcrireBase(Ref<IErreur>& AResultat, IFormatter* ACible, uint32_t AFlags, uint8_t AModeSecret,
                          TDateTime ADate, IProgression* AProgression) {
  const bool copieClient = (AFlags & cEcritureCopieClient) != 0;
  // Set before anything is written, because GetNom answers an empty string in this state; the copy
  // then does not carry the name of its source.
  if (copieClient) PositionnerEtat(cEtatCopieClient);
  bool reussi = false;
  try {
    try {
      // The checks come before cEtatEcriture is set. A refusal still passes through the handlers
      // below, where clearing a state that was not set does no harm.
      ControlerAvantEcriture();
      AvantEcritureBase(ACible != nullptr);
      PositionnerEtat(cEtatEcriture);
      if (ACible == nullptr) {
        // Concerns the base's own file alone: a write to a formatter leaves the commands state and
        // FVersionSauvegarde untouched.
        RetirerEtat(cEtatCommandesLues);
        PositionnerEtat(cEtatEcritureFichier);
        FVersionSauvegarde = FVersionBase;
      }
      // One unit of progress per table and one for the end: 12 tables give a maximum of 13, and
      // the last step is the Avancer(1) after the write.
      if (AProgression != nullptr) AProgression->SetMax(static_cast<int32_t>(FNetTables.size()) + 1);
      Declencher(evt_AvantEcritureBase);
      if ((AFlags & cEcritureSansControleEtape) == 0) {
        Ref<IErreur> etape;
        // An error found by this check is collected but does not stop the write; only an exception
        // does.
        ControlerEtape(etape, 12);
        CollecterNetBase(Ref<IResultat>(etape), AResultat, RS_ErreurEcritureBase);
      }
      if (!FFichier) throw EExceptionEcritureFichier(ErreurTexteNetBase(RS_FichierInvalide));
      CollecterNetBase(FFichier->Ecrire(ACible, AModeSecret, ADate, (AFlags & cEcritureEnBloc) != 0,
                                        (AFlags & cEcritureNotifierAvant) != 0, (AFlags & cEcritureNotifierApres) != 0,
                                        AProgression, true),
                       AResultat, RS_ErreurEcritureBase);
      if (AProgression != nullptr) AProgression->Avancer(1);
      if ((AFlags & cEcritureSansCrochetControle) == 0)
        if (Ref<ICrochetEcritureControleBase> crochet = Interroger<ICrochetEcritureControleBase>(FControleBase))
          crochet->ApresEcritureBase(*this, ACible != nullptr);
      if (ACible == nullptr && FNotifier && FEcouteurNotification) FEcouteurNotification->SurNotification(*this);
      reussi = true;
    } catch (const EExceptionEcritureFichierPhysique& e) {
      // This handler stands before the one for EExceptionEcritureFichier and rethrows the original
      // object, so callers can still recognise a physical failure. The other handlers replace the
      // exception with an EExceptionEcritureFichier that carries the whole collected result.
      CollecterNetBase(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), AResultat, RS_ErreurEcritureBase);
      throw;
    } catch (const EExceptionEcritureFichier& e) {
      CollecterNetBase(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), AResultat, RS_ErreurEcritureBase);
      throw EExceptionEcritureFichier(Ref<IResultat>(AResultat));
    } catch (const EExceptionNet& e) {
      CollecterNetBase(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), AResultat, RS_ErreurEcritureBase);
      throw EExceptionEcritureFichier(Ref<IResultat>(AResultat));
    } catch (const std::exception& e) {
      CollecterNetBase(ErreurTexteNetBase(MessageDe(e)), AResultat, RS_ErreurEcritureBase);
      throw EExceptionEcritureFichier(Ref<IResultat>(AResultat));
    }
  } catch (...) {
    // The writing states go before the listener and the event are called, so these no longer see a
    // write in progress. The copy state goes last, so that GetNom still answers for a copy while
    // they run.
    if (ACible == nullptr) RetirerEtat(cEtatEcritureFichier);
    RetirerEtat(cEtatEcriture);
    // A listener that throws must not take the place of the write error rethrown below.
    try {
      if (FEcouteurResultat) FEcouteurResultat->SurResultat(*this, Ref<IResultat>(AResultat));
    } catch (const std::exception&) {
    }
    Declencher(evt_EchecEcritureBase);
    if (copieClient) RetirerEtat(cEtatCopieClient);
    throw;
  }
  if (ACible == nullptr) RetirerEtat(cEtatEcritureFichier);
  RetirerEtat(cEtatEcriture);
  if (FEcouteurResultat) FEcouteurResultat->SurResultat(*this, Ref<IResultat>(AResultat));
  // Success means here that no exception came out of the write; AResultat may still hold errors
  // that were collected on the way.
  Declencher(reussi ? evt_ReussiteEcritureBase : evt_EchecEcritureBase);
  if (copieClient) RetirerEtat(cEtatCopieClient);
}

// ---- New bases and paths

bool TNetBase::SetChemin(StringView AChemin, bool AEnMemoireSeulement) {
  String complet;
  // The path is made absolute and freed of "." and ".." so that it does not depend on the current
  // folder. If the system cannot resolve it, the text is kept as given; an empty path stays empty.
  if (!AChemin.empty()) {
    std::error_code ec;
    const std::filesystem::path absolu = std::filesystem::absolute(std::filesystem::path(UTF8Encode(AChemin)), ec);
    complet = ec ? String(AChemin) : UTF8ToString(absolu.lexically_normal().string());
  }
  const String avant = FChemin;
  bool accepte = true;
  if (AEnMemoireSeulement || !FFichier) {
    FChemin = complet;
  } else {
    const String precedent = FFichier->GetChemin();
    Ref<IResultat> resultat = FFichier->SetChemin(complet, true);
    if (resultat && resultat->EstErreur()) {
      // The file object goes back to its former path and FChemin is not touched, so a refused path
      // leaves both as they were.
      FFichier->SetChemin(precedent, false);
      accepte = false;
    } else {
      // Read back from the file object, which may have adjusted the path it accepted.
      FChemin = FFichier->GetChemin();
    }
  }
  // Subscribers hear of the change only if the stored path differs, so setting the same path again
  // stays silent.
  if (FChemin != avant) Declencher(evt_NomBaseChange);
  return accepte;
}

void TNetBase::Nouvelle(Ref<IErreur>& AResultat, const std::function<void(TNetBase&)>& ACreateur, bool AMettrePrete,
                        bool ADrapeauEntete1) {
  try {
    // 1.
    SetDrapeauEntete1(ADrapeauEntete1);
    if (FListeNetFormatterClass) {
      // A new base has a secret of its own, never an empty block.
      SetGestionSecret(
          FabriqueGestionSecretNetBase(FListeNetFormatterClass->GetSource().get())->GestionSecretNouveau());
      if (TypeClasseNetFormatter classe = FListeNetFormatterClass->GetClasseEcriture()) FProduit = classe->Produit();
    }
    TypeVersion programme;
    GetVersionProgramme(programme);
    // Sets up the units for the programme's own version, which has to happen before ACreateur
    // fills the tables.
    SetVersionFichier(programme, true);
    // 2.
    if (FBaseXi != nullptr) FBaseXi->Publisher().InhiberEvenementsBase();
    try {
      PreparerOuverture();
      if (ACreateur) ACreateur(*this);
      // ACreateur runs first and the identifier is given afterwards, so a name set by the creator
      // is replaced. It is done without the event, as the base has not been announced yet.
      NouvelIdentifiant(false);
      ControlerEtape(AResultat, 5);
      ApresCreationBase();
      InitialiserInfosUtilisateur(AResultat);
    } catch (...) {
      // Restores the events before the outer handler closes the base, since that closing sends
      // notifications of its own.
      if (FBaseXi != nullptr) FBaseXi->Publisher().DesinhiberEvenementsBase();
      throw;
    }
    if (FBaseXi != nullptr) FBaseXi->Publisher().DesinhiberEvenementsBase();
    // 3.
    if (AMettrePrete) {
      // The ready state comes before the events, whose subscribers may ask EstPrete. The events
      // stand in for those a read would send, so subscribers need not tell a new base from a
      // loaded one. Without AMettrePrete none of this happens.
      PositionnerEtat(cEtatPrete);
      if (FInstanciateur) FTraitementPostLecture = FInstanciateur->CreerObjetComplementaire(*this);
      Declencher(evt_ChargementBaseChange);
      ApresChargement();
      Declencher(evt_FinLectureDonnees);
      Declencher(evt_FinLectureBase);
      Declencher(evt_FinLectureParametresUtilisateurs);
    }
  } catch (...) {
    // 4.
    FermerApresEchec();
    throw;
  }
}

void TNetBase::CreerFichier(Ref<IErreur>& AResultat, StringView AChemin,
                            const std::vector<TypeModeOuvertureFichier>& AModes, IProgression* AProgression,
                            uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AGenreClient) {
  // Clears the creating state when the try block is left, before the handler below closes the
  // base; otherwise a later opening could create an absent file.
  struct TFinCreationFichierNetBase {
    TNetBase* Base;
    ~TFinCreationFichierNetBase() { Base->RetirerEtat(cEtatCreationFichier); }
  };
  try {
    // 1.
    if (!FFichier) throw EExceptionNet(ErreurTexteNetBase(RS_FichierInvalide));
    // Here a refused path ends the creation, before any file is opened.
    if (!SetChemin(AChemin, false)) throw EExceptionNet(ErreurTexteNetBase(RS_FichierInvalide));
    PositionnerEtat(cEtatCreationFichier);
    TFinCreationFichierNetBase fin{this};
    std::vector<TypeModeOuvertureFichier> modes = AModes;
    // An empty list means the default modes of the instantiator. Without an instantiator it stays
    // empty, and OuvrirFichier throws.
    if (modes.empty() && FInstanciateur) modes = FInstanciateur->GetModesOuvertureParDefaut();
    OuvrirFichier(modes, nullptr, nullptr);
    // 2.
    if (AProgression != nullptr) AProgression->SetTexte(Format(RS_CreationBase_S, {FChemin}));
    // 3.
    Enregistrer(AResultat, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, AProgression, 2, 1, 0);
    // 4.
    PreparerOuverture();
    // The base just written is read back from its file, so that memory and units are in the state
    // a normal opening gives. PreparerOuverture has emptied the tables for that.
    AvantLectureFichier(0);
    {
      PositionnerEtat(cEtatLectureCopieVerrouillee);
      struct TFinRelectureNetBase {
        TNetBase* Base;
        ~TFinRelectureNetBase() { Base->RetirerEtat(cEtatLectureCopieVerrouillee); }
      } finRelecture{this};
      Ref<TFournisseurFluxLectureFichiersVerrouilles> fournisseur =
          Creer<TFournisseurFluxLectureFichiersVerrouilles>(true);
      CollecterNetBase(Ref<IResultat>(LireBase(0, *fournisseur, AProgression)), AResultat,
                       RS_ErreursLireBaseDepuisFichiers);
    }
    // After the read the data in memory has the programme's form, so FVersionBase takes its
    // version, while FVersionFichier goes on describing what was read.
    GetVersionProgramme(FVersionBase);
    if (GererParametresUtilisateurs(true))
      ChargerParametresUtilisateurs(AGenreUtilisateur, AIdentUtilisateur, AGenreClient, AProgression);
    // 5.
    ApresLectureFichier(FVersionFichier);
    TerminerLecture(AResultat);
    Declencher(evt_FinLectureParametresUtilisateurs);
    // The second save keeps what the end-of-read steps changed, such as corrections and post-read
    // processing.
    Enregistrer(AResultat, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, AProgression, 2, 1, 0);
  } catch (...) {
    // 6.
    try {
      // Closes the file and empties the tables; a failure in doing so is dropped, so that the
      // caller receives the original error.
      Fermer();
      ApresFermeture();
    } catch (const std::exception&) {
    }
    throw;
  }
}

void TNetBase::NouvelleBaseFichier(Ref<IErreur>& AResultat, StringView AChemin,
                                   const std::function<void(TNetBase&)>& ACreateur, bool AMettrePrete,
                                   bool ADrapeauEntete1, const std::vector<TypeModeOuvertureFichier>& AModes,
                                   IProgression* AProgression, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                   uint8_t AGenreClient) {
  // The path is stored in memory alone, so that ACreateur can already read it while no file is
  // touched. CreerFichier gives it to the file object later.
  SetChemin(AChemin, true);
  Nouvelle(AResultat, ACreateur, AMettrePrete, ADrapeauEntete1);
  CreerFichier(AResultat, AChemin, AModes, AProgression, AGenreUtilisateur, AIdentUtilisateur, AGenreClient);
}

void TNetBase::EcrireFichierDans(IFormatter& ACible) {
  bool valide = false;
  if (FFichier) {
    try {
      // Reopens and checks the file first, so nothing goes into ACible unless the file has proved
      // valid.
      FFichier->Reouvrir(true);
      valide = FFichier->EstValide();
    } catch (const std::exception&) {
      valide = false;
    }
  }
  if (!valide) throw EExceptionEcritureFichier(ErreurTexteNetBase(RS_EchecVerifierValiditeFichiersOuverts));
  FFichier->EcrireDans(ACible, true);
}

// ---- Copies

namespace {

std::filesystem::path CheminSystemeCopieNetBase(StringView AChemin) {
  return std::filesystem::path(UTF8Encode(AChemin));
}

// Whether AChemin names the base's own file: the same text without regard to case, or the same file
// reached another way (a link, "..", a relative path).
bool MemeFichierCopieNetBase(StringView AChemin, StringView ACheminBase) {
  // A base without a path has no file of its own that a copy could overwrite.
  if (ACheminBase.empty()) return false;
  if (MajusculesInvariant(AChemin) == MajusculesInvariant(ACheminBase)) return true;
  std::error_code ec;
  // Asks the file system, which recognises one file under two paths. When it cannot compare them,
  // for example because the copy does not exist yet, the answer is false.
  return std::filesystem::equivalent(CheminSystemeCopieNetBase(AChemin), CheminSystemeCopieNetBase(ACheminBase), ec) &&
         !ec;
}

// The nearest existing folder holding APath (the path itself when it exists).
String DossierExistantCopieNetBase(StringView AChemin) {
  std::error_code ec;
  std::filesystem::path courant = std::filesystem::absolute(CheminSystemeCopieNetBase(AChemin), ec);
  // Climbs one level at a time: for D:\a\b\c.x with just D:\a present, it passes b and stops at
  // D:\a. The disk can thus be checked before the target folders are made.
  while (!courant.empty() && !std::filesystem::exists(courant, ec)) {
    // A root is its own parent, so without this exit an absent drive would make the loop run
    // without end.
    if (courant == courant.parent_path()) break;
    courant = courant.parent_path();
  }
  return UTF8ToString(courant.string());
}

// AErreur becomes AResultat's error, or gets it as one more sub-result.
void ErreurCopieNetBase(const Ref<IResultat>& AResultat, Ref<IErreur>& AErreur) {
  // The first error is taken over as it is, without a heading above it; later ones go under it.
  if (!AErreur) {
    if (Ref<IErreur> erreur = Interroger<IErreur>(AResultat)) {
      AErreur = erreur;
      return;
    }
  }
  AjouterResultatSousErreur(AResultat, AErreur, RS_ErreurEcritureBase);
}

}  // namespace

void TNetBase::ControlerAvantEcriture() {
  // A controller refuses the write by throwing. EcrireBase turns that into a write failure, and
  // EnregistrerCopie into a result.
  if (Ref<IFabriqueControleursPreEcriture> fabrique = Interroger<IFabriqueControleursPreEcriture>(FInstanciateur))
    for (const Ref<IControleurPreEcriture>& controleur : fabrique->ControleursPreEcriture())
      if (controleur) controleur->Controler(*this);
}

std::unique_ptr<TNetBase> TNetBase::CreerJumelle() {
  // The twin works on the same base of tables with units and a file object of its own, so no row
  // is duplicated in memory to write a copy. EnregistrerCopie must hand the tables back
  // afterwards.
  return CreerPossede<TNetBase>(false, FGenreDistant, FBaseXi, FOptions, FInstanciateur, FInformation);
}

bool TNetBase::SupprimerFichiersMemeNom() {
  // Nothing to delete counts as success.
  if (!FFichier || !FFichier->Existe()) return true;
  try {
    // Held by another program, the lock cannot be taken and the file stays.
    TFichierReseau verrou(FFichier->GetChemin(), GOF_LectureEcriture, false, false, false);
    if (!FFichier->Supprimer()) return false;
  } catch (const std::exception&) {
    return false;
  }
  std::error_code ec;
  const std::filesystem::path dossier =
      TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(FFichier->GetChemin());
  // The user files beside the old file go as well, so they do not attach themselves to the new
  // one. Errors here are ignored: an absent folder gives an empty loop, and the answer stays true.
  for (const auto& entree : std::filesystem::directory_iterator(dossier, ec))
    if (entree.is_regular_file(ec)) std::filesystem::remove(entree.path(), ec);
  return true;
}

// Saves the base under another name through a twin and reports failures in AResultat instead of
// throwing them. FFichier and FChemin of this base do not change.
void TNetBase::EnregistrerCopie(Ref<IErreur>& AResultat, StringView AChemin, uint8_t AModeSecret,
                                bool ACopierFichiersUtilisateurs, bool ASupprimerMemeNom, TDateTime ADate) {
  try {
    // 1.
    if (MemeFichierCopieNetBase(AChemin, FChemin)) {
      // Writing over the open file of the base would destroy the source of the copy, so it is
      // refused before a twin exists.
      ErreurCopieNetBase(ErreurTexteNetBase(Format(RS_CopieSousNomOrigine_S, {String(AChemin)})), AResultat);
      return;
    }
    // 2.
    String message;
    // The nearest existing folder is tested, because the target itself need not exist yet.
    if (!TDisqueInfos::LeDisqueEstPret(DossierExistantCopieNetBase(AChemin), &message, false)) {
      ErreurCopieNetBase(ErreurTexteNetBase(message), AResultat);
      return;
    }
    // 3.
    try {
      ControlerAvantEcriture();
    } catch (const EExceptionControlePreEcriture& e) {
      ErreurCopieNetBase(ErreurTexteNetBase(e.Message()), AResultat);
      return;
    }
    // 4.
    std::unique_ptr<TNetBase> jumelle = CreerJumelle();
    struct TFinJumelleNetBase {
      TNetBase* Source;
      std::unique_ptr<TNetBase>& Jumelle;
      ~TFinJumelleNetBase() {
        // The guard is declared after jumelle and so runs before it is destroyed; it destroys the
        // twin itself. Had the twin gone after the loop below, its units would have been removed
        // with the tables already handed back.
        Jumelle.reset();
        // The twin's units took the tables over: they go back to the source's units.
        for (TCustomNetTable* table : Source->FNetTables) {
          if (auto* netXi = dynamic_cast<TNetXi*>(table); netXi != nullptr && netXi->Table() != nullptr &&
                                                          (Source->FOptions & (1 << cOptionSansInstanciateur)) == 0)
            netXi->Table()->SetDelegueModifications(Ref<IPersistanceXi>(static_cast<IPersistanceXi*>(netXi)));
        }
        // Building the twin installed its own notification target, a null one, in the shared base
        // of tables; this puts the source's target back.
        Source->InstallerCibleNotification();
      }
    } fin{this, jumelle};
    jumelle->SetNom(FNom);
    jumelle->FFlagsEntete = FFlagsEntete;
    jumelle->FObservateurOuverture = FObservateurOuverture;
    // Building the twin also passed the secret of its new holder to the shared base of tables.
    // Taking over the source's holder sends the right secret again, before the units are created.
    jumelle->ReprendreIdentite(*this);
    // Creates the twin's units at the source's version. The name and the flags are set beforehand,
    // so they are in place by then.
    jumelle->SetVersionFichier(FVersionBase, true);
    // In this state GetNom of the twin answers an empty string, as it does for the source.
    if (EtatPositionne(cEtatCopieClient)) jumelle->PositionnerEtat(cEtatCopieClient);
    if (!jumelle->SetChemin(AChemin, false) || !jumelle->FFichier)
      throw EExceptionNet(ErreurTexteNetBase(RS_FichierInvalide));
    // 5.
    if (ASupprimerMemeNom && !jumelle->SupprimerFichiersMemeNom())
      throw EExceptionNet(ErreurTexteNetBase(RS_SuppressionMemeNomImpossible));
    // 6.
    Ref<IResultat> creation = jumelle->FFichier->Creer(GOF_LectureEcriture);
    if (creation && creation->EstErreur()) throw EExceptionNet(creation);
    bool ecrit = false;
    try {
      jumelle->AvantEcritureBase(false);
      jumelle->ControlerEtape(AResultat, 12);
      CollecterNetBase(jumelle->FFichier->Ecrire(nullptr, AModeSecret, ADate, false, false, false, nullptr, true),
                       AResultat, RS_ErreurEcritureBase);
      // The verdict rests on the whole of AResultat, so an error from the step check counts as
      // much as one from the write.
      ecrit = !(AResultat && AResultat->EstErreur());
    } catch (...) {
      // A file broken off in the middle is closed and deleted, so no partial copy remains under
      // the target name.
      jumelle->FFichier->Fermer();
      jumelle->FFichier->Supprimer();
      throw;
    }
    jumelle->FFichier->Fermer();
    // The write can also fail through its result, without an exception; that copy is deleted too,
    // after closing.
    if (!ecrit) jumelle->FFichier->Supprimer();
    // 7.
    const String cheminCopie = jumelle->FFichier->GetChemin();
    // The user files follow only a copy that was written, and just while the source's own file is
    // valid.
    if (ecrit && ACopierFichiersUtilisateurs && FFichier && FFichier->EstValide()) {
      const std::filesystem::path source = TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(FChemin);
      const std::filesystem::path cible =
          TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(cheminCopie);
      std::error_code ec;
      for (const auto& entree : std::filesystem::directory_iterator(source, ec)) {
        if (!entree.is_regular_file(ec)) continue;
        const std::filesystem::path destination = cible / entree.path().filename();
        // A separate error code for each file keeps the loop's own code untouched. A file that
        // cannot be copied is reported and the loop goes on with the next, so the base's copy
        // remains even if some user files failed.
        std::error_code copie;
        std::filesystem::create_directories(cible, copie);
        if (!copie)
          std::filesystem::copy_file(entree.path(), destination, std::filesystem::copy_options::overwrite_existing,
                                     copie);
        if (copie)
          ErreurCopieNetBase(ErreurTexteNetBase(Format(RS_ErreurCopieFichier_SS, {UTF8ToString(entree.path().string()),
                                                                                  UTF8ToString(destination.string())})),
                             AResultat);
      }
    }
  } catch (const EExceptionNet& e) {
    // The guard has already run here, so the tables are back with the source's units before the
    // error is recorded.
    ErreurCopieNetBase(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), AResultat);
  } catch (const std::exception& e) {
    ErreurCopieNetBase(ErreurTexteNetBase(MessageDe(e)), AResultat);
  }
}

void TNetBase::LireBaseDepuisFichiers(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes,
                                      IProgression* AProgression, bool AConversion,
                                      const Ref<IObservateurOuvertureNetBase>& AObservateur,
                                      const Ref<IGestionBackupNetBase>& ABackup) {
  // After a recovery the file is opened once more; a file the handler did not convert then ends the
  // opening instead of asking again for ever.
  bool recupere = false;
  // Runs at most twice: the second turn follows a successful recovery, and a repeat of the same
  // exception then ends in an abandon because recupere is set.
  for (;;) {
    Ref<IErreur> resultat;
    try {
      LireBaseDepuisFichiersUneFois(AChemin, AModes, AProgression, AConversion, AObservateur, ABackup, resultat);
      return;
    } catch (const EExceptionLectureCommandesSurConversion&) {
      FermerApresEchec();
      // Without a handler, or when the handler declines, reading is abandoned. FVersionFichier
      // still holds the version found in the file, since closing does not reset it.
      if (recupere || !FGestionRecuperation ||
          !FGestionRecuperation->Recuperer(AChemin, FInformation, FProduit, FVersionFichier, AProgression))
        AbandonnerLectureNetBase(resultat);
      recupere = true;
    } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
      FermerApresEchec();
      // A conflict met while repairing is not repaired again.
      if (EtatPositionne(cEtatReparation19)) throw;
      // Called from inside a handler, so an exception from the repair goes straight to the caller;
      // the neighbouring catch blocks do not see it.
      Reparer(AChemin, AModes, AProgression, AConversion, AObservateur, ABackup);
      return;
    } catch (...) {
      FermerApresEchec();
      throw;
    }
  }
}

void TNetBase::Reparer(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes,
                       IProgression* AProgression, bool AConversion,
                       const Ref<IObservateurOuvertureNetBase>& AObservateur,
                       const Ref<IGestionBackupNetBase>& ABackup) {
  auto texte = [&](StringView ATexte) {
    if (AProgression != nullptr) AProgression->SetTexte(String(ATexte));
  };
  // The repair has two passes: the file is read under states 17, 19 and 21, then the result is
  // written to memory and read again under 18, cEtatSansCrochets and 20. State 19 also stops a new
  // conflict in the nested read from starting another repair.
  for (int32_t bit : {cEtatReparation17, cEtatReparation19, cEtatReparation21}) PositionnerEtat(bit);
  texte(RS_ChargementBaseEnCours);
  texte(RS_DetectionProblemes);
  try {
    LireBaseDepuisFichiers(AChemin, AModes, AProgression, AConversion, AObservateur, ABackup);
  } catch (...) {
    for (int32_t bit : {cEtatReparation17, cEtatReparation19, cEtatReparation21}) RetirerEtat(bit);
    throw;
  }
  // Cleared before the write to memory, and state 17 must be gone for the second read: with it
  // EstChargementReel would answer true whatever state 18 says.
  for (int32_t bit : {cEtatReparation17, cEtatReparation19, cEtatReparation21}) RetirerEtat(bit);
  texte(RS_EcritureBaseEnCours);
  TBytesStream memoire;
  {
    // Writes through the file object directly and not through EcrireBase, so no write events are
    // sent and no write states are set. The base's own file is not rewritten.
    TBinaryFormatter cible(&TEncoding::UTF8(), &memoire, false);
    Ref<IResultat> ecriture =
        FFichier->Ecrire(&static_cast<IBinaryFormatter&>(cible), 2, 0, false, false, false, AProgression, false);
    if (ecriture && ecriture->EstErreur()) throw EExceptionNet(ecriture);
  }
  texte(RS_ChargementBaseEnCours);
  // The stream stands at its end after writing, so it is set back to the start for reading.
  memoire.SetPosition(0);
  for (int32_t bit : {cEtatReparation18, cEtatSansCrochets, cEtatReparation20}) PositionnerEtat(bit);
  try {
    TBinaryFormatter source(&TEncoding::UTF8(), &memoire, false);
    // Flags 0 select the raw memory stream and a load without notification, so LireBaseInterne
    // does not connect the base again.
    LireBaseDepuisStream(static_cast<IBinaryFormatter&>(source), nullptr, AProgression, 0, nullptr, nullptr);
  } catch (...) {
    for (int32_t bit : {cEtatReparation18, cEtatSansCrochets, cEtatReparation20}) RetirerEtat(bit);
    throw;
  }
  for (int32_t bit : {cEtatReparation18, cEtatSansCrochets, cEtatReparation20}) RetirerEtat(bit);
}

void TNetBase::LireBaseDepuisFichiersUneFois(StringView AChemin, const std::vector<TypeModeOuvertureFichier>& AModes,
                                             IProgression* AProgression, bool AConversion,
                                             const Ref<IObservateurOuvertureNetBase>& AObservateur,
                                             const Ref<IGestionBackupNetBase>& ABackup, Ref<IErreur>& AResultat) {
  // 1.
  FNom.clear();
  // The name and the header flags of a previous base must not survive into this one.
  FFlagsEntete = 0;
  FModeOuverture = GOF_Aucun;
  const uint8_t modeLecture = AConversion ? 2 : 1;
  if (!FFichier || !FListeNetFormatterClass) throw EExceptionNet(ErreurTexteNetBase(RS_FichierInvalide));
  // 2.
  TypeClasseNetFormatter classe = nullptr;
  TypeVersion version;
  TypeProduitKerbel produit = PKB_NONASSIGNE;
  Ref<IGestionSecretChiffrementSymetrique> gestion;
  int32_t sonde;
  try {
    // Probes the file before opening it and fills in class, version, product and secret, so a
    // refusal comes while the base has no file open.
    sonde = FListeNetFormatterClass->InfosFichier(modeLecture, AChemin, classe, version, produit, gestion);
  } catch (const EExceptionSecretParDefautNetBase& e) {
    // Refused before the file is opened: nothing of it is touched.
    throw EExceptionNet(ErreurTexteNetBase(e.Message()));
  }
  String erreur;
  const int32_t reponse = ControlerVersionFichier(*FListeNetFormatterClass, sonde, classe, version, produit, erreur);
  // Reading goes on for the answer 1 alone; 0 refuses as much as a negative value does.
  if (reponse != 1) {
    // A message from the version check has priority. Otherwise the probe code chooses the text,
    // for instance -3 for a file that does not exist, with the invalid-file text for codes not
    // listed.
    if (erreur.empty()) {
      switch (sonde) {
        case -2: erreur = String(RS_BaseEnCoursUtilisation); break;
        case -3: erreur = String(RS_FichierNExistePas); break;
        case -5: erreur = String(RS_DateLimiteSAVDepassee); break;
        default: erreur = String(RS_FichierInvalide); break;
      }
    }
    throw EExceptionNet(ErreurTexteNetBase(erreur));
  }
  // 3.
  SetGestionSecret(gestion);
  FProduit = produit;
  // Comes after the secret and before the opening: it creates the units for the file's version,
  // and the progress maximum below counts their tables.
  SetVersionFichier(version, true);
  // 4.
  FChemin = String(AChemin);
  FFichier->SetChemin(AChemin, false);
  std::vector<TypeModeOuvertureFichier> modes = AModes;
  if (modes.empty() && FInstanciateur) modes = FInstanciateur->GetModesOuvertureParDefaut();
  OuvrirFichier(modes, AObservateur.get(), ABackup.get());
  TypeVersion programme;
  GetVersionProgramme(programme);
  if (AProgression != nullptr) {
    // An earlier file version, or forced patches, announces a conversion with both version labels;
    // a file at the programme's version or above announces a plain read. Without FInformation the
    // labels are empty.
    if (ComparerDeuxNumerosNetBase(FVersionFichier, programme) < 0 || EtatPositionne(cEtatPatchsForces)) {
      String de, en;
      if (FInformation) {
        de = FInformation->LibelleVersionDe(FVersionFichier, 2, 0);
        en = FInformation->LibelleVersionDe(programme, 2, 0);
      }
      AProgression->SetTexte(Format(RS_ConversionBase_SS, {de, en}));
    } else {
      AProgression->SetTexte(Format(RS_LectureBase_S, {FChemin}));
    }
    AProgression->SetMax(static_cast<int32_t>(FNetTables.size()) + 1);
  }
  // 5.
  PreparerOuverture();
  // 6.
  if (FOptionMaintenance && ToucheModificatriceEnfoncee(tmMaj)) PositionnerEtat(cEtatPatchsForces);
  // 7.
  PositionnerEtat(cEtatChargementReel);
  PositionnerEtat(cEtatLectureCopieVerrouillee);
  // Clears the three states however the read ends. cEtatPatchsForces is among them, so forcing the
  // patches holds for one opening.
  struct TFinLectureFichierNetBase {
    TNetBase* Base;
    ~TFinLectureFichierNetBase() {
      Base->RetirerEtat(cEtatLectureCopieVerrouillee);
      Base->RetirerEtat(cEtatChargementReel);
      Base->RetirerEtat(cEtatPatchsForces);
    }
  } fin{this};
  AvantLectureFichier(0);
  {
    Ref<TFournisseurFluxLectureFichiersVerrouilles> fournisseur =
        Creer<TFournisseurFluxLectureFichiersVerrouilles>(true);
    CollecterNetBase(Ref<IResultat>(LireBase(modeLecture, *fournisseur, AProgression)), AResultat,
                     RS_ErreursLireBaseDepuisFichiers);
  }
  // Not earlier than this: during the read FVersionBase has to describe the file. FVersionFichier
  // keeps the old version for ApresLectureFichier.
  FVersionBase = programme;
  // 8.
  InitialiserInfosUtilisateur(AResultat);
  // 9.
  ApresLectureFichier(FVersionFichier);
  TerminerLecture(AResultat);
  // 10.
  if (FEcouteurResultat) FEcouteurResultat->SurResultat(*this, Ref<IResultat>(AResultat));
}

void TNetBase::InitialiserInfosUtilisateur(Ref<IErreur>& AResultat) {
  Declencher(evt_InitialisationParametresUtilisateurs);
  ParametresUtilisateursParDefaut(AResultat);
}

// Common end of the three ways of reading: controllers, table checks, ApresChargement, the end
// event, then the post-read processing. A controller can still abandon the load, whereas problems
// found by the later checks are collected.
void TNetBase::TerminerLecture(Ref<IErreur>& AResultat) {
  if (Ref<IFabriqueObjetsNetBase> fabrique = Interroger<IFabriqueObjetsNetBase>(FInstanciateur)) {
    for (const Ref<IControleurPostLecture>& controleur : fabrique->ControleursPostLecture()) {
      try {
        if (controleur) controleur->Controler(*this, AResultat);
      } catch (const EExceptionAbandonLecture& e) {
        // An abandon that already carries the collected result is not placed under itself. It is
        // then raised again with everything collected so far, its cause kept and its message
        // rebuilt.
        if (e.Resultat().get() != Ref<IResultat>(AResultat).get())
          CollecterNetBase(e.Resultat(), AResultat, RS_ErreurLectureBase);
        EExceptionAbandonLecture abandon(Ref<IResultat>(AResultat), e.Cause());
        abandon.DeterminerMessageEtTitreSelonCause();
        throw abandon;
      }
    }
  }
  {
    Ref<IErreur> verifications;
    ErreursVerificationsFinLecture(FBaseXi, verifications);
    CollecterNetBase(Ref<IResultat>(verifications), AResultat, RS_ErreurLectureBase);
  }
  ApresChargement();
  // The base of tables is loaded: a base with sessions lets them finish filling their rights.
  if (FBaseXi != nullptr) FBaseXi->SetChargee(1);
  Declencher(evt_FinLectureBase);
  if (FTraitementPostLecture) {
    // The base counts as loaded by now, so a failure of this processing is recorded as an error
    // and does not undo the load.
    try {
      CollecterNetBase(FTraitementPostLecture->Executer(*this), AResultat, RS_ErreurLectureBase);
    } catch (const std::exception& e) {
      CollecterNetBase(ErreurTexteNetBase(MessageDe(e)), AResultat, RS_ErreurLectureBase);
    }
  }
}

void TNetBase::AppliquerPatchs(Ref<IErreur>& AResultat) {
  if (!FInstanciateur) return;
  TypeVersion programme;
  GetVersionProgramme(programme);
  // Patches apply to a file older than the programme on the first two numbers: {5, 2} under a
  // programme {5, 3} is patched, {5, 3, 1} is not. cEtatPatchsForces skips the comparison.
  if (!EtatPositionne(cEtatPatchsForces) && ComparerDeuxNumerosNetBase(FVersionFichier, programme) >= 0) return;
  Ref<IPatchNetBase> patch = FInstanciateur->CreerGestionCorrectifs(*this);
  if (!patch) return;
  // A failing patch is collected and the read continues.
  try {
    CollecterNetBase(patch->Appliquer(*this), AResultat, RS_PatchsCorrectifs);
  } catch (const std::exception& e) {
    CollecterNetBase(ErreurTexteNetBase(MessageDe(e)), AResultat, RS_PatchsCorrectifs);
  }
}

// ---- Reading

Ref<IErreur> TNetBase::LireBase(uint8_t AModeLecture, IFournisseurFluxLecture& AFournisseur,
                                IProgression* AProgression) {
  // Runs the read and turns failures into an abandon that carries the collected result. Three
  // exceptions pass unchanged because callers act on their type: the conflict starts a repair, the
  // command conversion a recovery, and the user's abandon stays recognisable.
  Ref<IErreur> resultat;
  try {
    LireBaseInterne(AModeLecture, AFournisseur, AProgression, resultat);
  } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
    throw;
  } catch (const EExceptionAbandonUtilisateur&) {
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    throw;
  } catch (const EExceptionAbandonLecture& e) {
    // An abandon may already carry this very result: it is not added under itself.
    if (e.Resultat().get() != Ref<IResultat>(resultat).get())
      CollecterNetBase(e.Resultat(), resultat, RS_ErreurLectureBase);
    EExceptionAbandonLecture abandon(Ref<IResultat>(resultat), e.Cause());
    abandon.DeterminerMessageEtTitreSelonCause();
    throw abandon;
  } catch (const EExceptionNet& e) {
    CollecterNetBase(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), resultat, RS_ErreurLectureBase);
    AbandonnerLectureNetBase(resultat);
  } catch (const std::exception& e) {
    CollecterNetBase(ErreurTexteNetBase(MessageDe(e)), resultat, RS_ErreurLectureBase);
    AbandonnerLectureNetBase(resultat);
  }
  return resultat;
}

void TNetBase::LireBaseInterne(uint8_t AModeLecture, IFournisseurFluxLecture& AFournisseur, IProgression* AProgression,
                               Ref<IErreur>& AResultat) {
  // 1.
  if (FDetenteurSecret && FDetenteurSecret->DemandeControleBase()) FDetenteurSecret->SetControleBase(FControleBase);
  Declencher(evt_AvantLectureDonnees);
  AvantLectureDonnees(AResultat);
  // 2.
  std::unique_ptr<TGestionArticlesInitiauxEtCommandes> gestion;
  // The manager is registered without being owned. It is declared before the restoring guard, so
  // it is destroyed after that guard has removed it from the base of tables.
  if (FBaseXi != nullptr) {
    gestion = std::make_unique<TGestionArticlesInitiauxEtCommandes>(FBaseXi);
    FBaseXi->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClassType(), gestion.get(), false);
  }
  RetirerEtat(cEtatPrete);
  if (FBaseXi != nullptr) FBaseXi->Publisher().InhiberEvenementsBase();
  PositionnerEtat(cEtatLectureDonnees);
  // Commands stay locked while rows arrive; they are released after the data is complete and the
  // reading state is cleared.
  VerrouillerCommandesModifications();
  // Whatever happens, the base of tables gets its notifications back and forgets the manager.
  struct TRestaurationLectureNetBase {
    TNetBase* Base;
    bool Inhibee;
    ~TRestaurationLectureNetBase() {
      Base->RetirerEtat(cEtatLectureDonnees);
      if (Base->FBaseXi != nullptr) {
        Base->FBaseXi->DeEnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClassType(), false);
        if (Inhibee) Base->FBaseXi->Publisher().DesinhiberEvenementsBase();
      }
      // A failed load leaves no mark behind for the next one either.
      for (TCustomNetTable* table : Base->FNetTables) table->EffacerMarqueLecture();
      // The dictionary serves one load. The units hold plain pointers to it, so these are set to
      // null right after it is destroyed.
      Base->FConvertisseurs.reset();
      for (TCustomNetTable* table : Base->FNetTables) {
        if (auto* netXi = dynamic_cast<TNetXi*>(table)) netXi->SetDictionnaireConvertisseurs(nullptr);
      }
    }
  } restauration{this, true};
  // Some units may date from before the dictionary, so all tables that are TNetXi get the current
  // pointer, null when no conversion is needed.
  for (TCustomNetTable* table : FNetTables) {
    if (auto* netXi = dynamic_cast<TNetXi*>(table)) netXi->SetDictionnaireConvertisseurs(FConvertisseurs.get());
  }
  // 3.
  std::vector<String> classes;
  // The supplier changes where the file object reads from, so it is removed on each way out below;
  // otherwise the next read would still use it. Callers have checked that FFichier exists.
  AFournisseur.Installer(*FFichier);
  try {
    // classes receives the names of the classes found in the data, which step 4 needs.
    CollecterNetBase(FFichier->Lire(AModeLecture, &classes, AProgression), AResultat, RS_ErreurLectureBase);
  } catch (const EExceptionFormatFichierInconnu& e) {
    AFournisseur.Retirer(*FFichier);
    // LireBase collects the abandon's result with the others.
    throw EExceptionAbandonLecture(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), ErreurInconnue);
  } catch (const EExceptionLectureFichier& e) {
    AFournisseur.Retirer(*FFichier);
    // LireBase collects the abandon's result with the others.
    throw EExceptionAbandonLecture(e.Resultat() ? e.Resultat() : ErreurTexteNetBase(e.Message()), ErreurInconnue);
  } catch (...) {
    AFournisseur.Retirer(*FFichier);
    throw;
  }
  AFournisseur.Retirer(*FFichier);
  // 4.
  if (FBaseXi != nullptr) {
    for (int32_t i = 0; i < FBaseXi->NombreTables(); ++i) {
      TXiClientServeur_* table = FBaseXi->GetTableParIndice(i);
      const String nomClasse(table->ClassName());
      // A table whose class was not in the data gets its initial rows here, for example one added
      // after the file was saved.
      if (std::find(classes.begin(), classes.end(), nomClasse) == classes.end())
        FBaseXi->TraiterArticlesInitiaux(table->ClassType(), EstChargementReel());
    }
    // References are rebuilt once the initial rows are in, so that these are included.
    FBaseXi->ReinitialiserReferencements();
  }
  // 5.
  if (FConvertisseurs) {
    // Deferred conversion work runs here because it may need tables that were read after the one
    // concerned.
    CollecterNetBase(Ref<IResultat>(FConvertisseurs->TraiterPostLecture()), AResultat, RS_ErreurLectureBase);
  }
  // 6.
  RetirerEtat(cEtatLectureDonnees);
  if (FDetenteurSecret) FDetenteurSecret->FinChargement();
  // The base is connected for a real load alone, not for a silent stream or the second pass of a
  // repair. This happens before the commands are unlocked.
  if (EtatPositionne(cEtatChargementReel) && !EtatPositionne(cEtatChargementFluxSansNotification) &&
      !EtatPositionne(cEtatSansCrochets) && FInstanciateur)
    FInstanciateur->ConnecterBase(*this);
  DeverrouillerCommandesModifications();
  Declencher(evt_FinLectureDonnees);
  // The object is only made here; TerminerLecture runs it once the load is over.
  if (FInstanciateur) FTraitementPostLecture = FInstanciateur->CreerObjetComplementaire(*this);
  ControlerEtape(AResultat, 5);
  AppliquerPatchs(AResultat);
  TraiterFinLecture(AResultat, AProgression);
  // 7.
  restauration.Inhibee = false;
  if (FBaseXi != nullptr) FBaseXi->Publisher().DesinhiberEvenementsBase();
  PositionnerEtat(cEtatPrete);
  Declencher(evt_ChargementBaseChange);
}

void TNetBase::LireBaseDepuisStream(IFormatter& ASource, IFormatter* AParametres, IProgression* AProgression,
                                    uint32_t AFlags, ITraitementPostLectureFlux* APostLecture,
                                    const Ref<IInterface>& AContexteRequete) {
  // Declared before the guard, which refers to it and reports it to the listener when the method
  // ends, also after an exception.
  Ref<IErreur> resultat;
  // 6. whatever happened.
  struct TFinLectureFluxNetBase {
    TNetBase* Base;
    Ref<IErreur>* Resultat;
    ~TFinLectureFluxNetBase() {
      try {
        if (Base->FEcouteurResultat) Base->FEcouteurResultat->SurResultat(*Base, Ref<IResultat>(*Resultat));
      } catch (const std::exception&) {
      }
      Base->RetirerEtat(cEtatChargementFluxSansNotification);
      Base->RetirerEtat(cEtatChargementReel);
      Base->FContexteRequete = nullptr;
    }
  } fin{this, &resultat};
  // 1.
  PositionnerEtat(cEtatChargementReel);
  // Flag 1 keeps notifications. With flags 0 the silent state is set: SetVersionFichier then makes
  // no converters and LireBaseInterne does not connect the base.
  if ((AFlags & 1u) == 0) PositionnerEtat(cEtatChargementFluxSansNotification);
  FContexteRequete = AContexteRequete;
  if (!FFichier) throw EExceptionNet(ErreurTexteNetBase(RS_FichierInvalide));
  // 2.
  Ref<TFournisseurFluxLecture> fournisseur;
  // Flag 2 reads through the formatter itself, otherwise its underlying stream is read directly.
  // Flags 3, for example, mean the formatter with notifications kept.
  if ((AFlags & 2u) != 0)
    fournisseur = Creer<TFournisseurFluxLectureFluxAgglomere>(true, &ASource);
  else
    fournisseur = Creer<TFournisseurFluxLectureFluxMemoireBrut>(true, ASource.GetFlux());
  // 3.
  CollecterNetBase(Ref<IResultat>(LireBase(0, *fournisseur, AProgression)), resultat, RS_ErreursLireBaseDepuisStream);
  // As after a file read, the data now has the programme's form, while FVersionFichier is left
  // alone for the comparison of versions.
  GetVersionProgramme(FVersionBase);
  // 4.
  if (APostLecture != nullptr) CollecterNetBase(APostLecture->Executer(ASource), resultat, RS_ErreurLectureBase);
  if (AParametres != nullptr) {
    // Defaults go in before the settings are read, so values that AParametres does not supply have
    // a starting state. Their errors get a heading of their own.
    Ref<IErreur> initialisation;
    InitialiserInfosUtilisateur(initialisation);
    CollecterNetBase(Ref<IResultat>(initialisation), resultat, RS_ErreursInitialiserInfosUtilisateur);
    LireParametresUtilisateurs(*AParametres, AProgression);
  }
  // 5.
  TerminerLecture(resultat);
}

}  // namespace orv
