/*
 * Reads and writes the binary layout of a base file: a header with identity, secret block and
 * parameters, then one tagged section per table, then a commands section. Each section carries a
 * UInt32 size, patched in after writing and checked against the stream's position after reading.
 * LireEntete must come first, since it sets the version and table count that LireNetDonnee and
 * DonneeSuivante rely on. The reading methods feed either the base attached to the file or an
 * IConstructeurSquelette, which receives positions and sizes instead. Secret managers come from a
 * factory found on the formatter's source.
 */
#include "database/file/NetFormatter.h"

#include <exception>

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

Ref<IResultat> ErreurNetFormatter(StringView AMessage) {
  const Ref<IErreur> erreur = Creer<TErreur>(true, AMessage);
  return Ref<IResultat>(erreur);
}

[[noreturn]] void RefuserLectureNetFormatter(StringView AMessage) {
  throw EExceptionLectureStream(ErreurNetFormatter(AMessage));
}

// The system's secret managers, with the formatter's source as their asymmetric manager. The
// default secret of the headers without secret block comes from the machine's settings, whether
// or not there is an asymmetric manager: a base enciphered with it is never read without it.
class TFabriqueGestionSecretSystemeNetFormatter : public TObjetInterfacable, public IFabriqueGestionSecretNetBase {
  ORV_CLASSE(TFabriqueGestionSecretSystemeNetFormatter, TObjetInterfacable, IFabriqueGestionSecretNetBase)
public:
  using Asym = IGestionChiffrementAsymSecretChiffrementSymetrique;

  TFabriqueGestionSecretSystemeNetFormatter(bool AAutoLiberation, Ref<Asym> AGestionAsym)
      : TObjetInterfacable(AAutoLiberation), FGestionAsym(std::move(AGestionAsym)) {}

  Ref<IGestionSecretChiffrementSymetrique> GestionSecretParDefaut() override {
    return TGestionSecretChiffrementSymetrique::CreerGestionSecretParDefaut(FGestionAsym);
  }
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisCles(const TBytes& ACle, const TBytes& AIV) override {
    // Null without an asymmetric manager: the header can still be read, but it then yields no
    // secret manager.
    if (!FGestionAsym) return nullptr;
    return TGestionSecretChiffrementSymetrique::CreerGestionSecretDepuisCleAncienne(FGestionAsym, ACle, AIV, false);
  }
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisBloc(
      const TBytes& ABloc, uint8_t AModeLecture,
      const Ref<IGestionSecretChiffrementSymetrique>& AGestionActuelle) override {
    if (!FGestionAsym) return nullptr;
    return TGestionSecretChiffrementSymetrique::CreerGestionSecretDepuisBloc(FGestionAsym, ABloc, AModeLecture,
                                                                             AGestionActuelle);
  }
  Ref<IGestionSecretChiffrementSymetrique> GestionSecretNouveau() override {
    if (!FGestionAsym) return nullptr;
    return TGestionSecretChiffrementSymetrique::CreerGestionSecretNouveau(FGestionAsym, SCC_CertificatConfigure);
  }

private:
  Ref<Asym> FGestionAsym;
};

template <class E>
E LireEnumerationNetFormatter(IFormatter& AFormateur) {
  // The stored number is checked against the type's declared range before the cast, so a value
  // outside it raises ERangeError. A stored -1 reads as 4294967295 and is refused as above Max.
  const uint32_t valeur = AFormateur.ReadLongWord();
  const PTypeInfo info = InfoTypeDe(static_cast<E*>(nullptr));
  if (valeur < info->Min || valeur > info->Max) throw ERangeError(String(SRangeError));
  return static_cast<E>(valeur);
}

}  // namespace

// ---- TFSFichierCommandes

TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  // One shared constant object, so the returned pointer can be kept and compared.
  static const TFSFichierCommandes format;
  return &format;
}

void TFSFichierCommandes::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // TFSTout takes over when AppelerSelection returns false. Deserialiser makes the same choice in
  // the same way; the two must stay symmetrical, or what one writes the other cannot read back.
  if (!AppelerSelection(AInstance, &IFSFichierCommandes::SerialiserFichierCommandes, AFormateur, this))
    TFSTout::Serialiser(AInstance, AFormateur);
}

void TFSFichierCommandes::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (!AppelerSelection(AInstance, &IFSFichierCommandes::DeserialiserFichierCommandes, AFormateur, this))
    TFSTout::Deserialiser(AInstance, AFormateur);
}

void DeclarerMetaInfoFichierCommandes() {
  TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, u"IFSFichierCommandes");
}

// ---- TNetFormatter

TNetFormatter::TNetFormatter(TypeClasseNetFormatter AClasse, Ref<IVueFichierNetBase> AFichier, Ref<IInterface> ASource)
    : TBinaryFormatter(AClasse->GetEncodage(), AFichier->GetFluxOuvert(), false),
      FClasse(AClasse),
      FSource(std::move(ASource)),
      FFichier(std::move(AFichier)) {
  // Goes through FFichier because AFichier has already been moved from. The file is told the
  // encoding so that it agrees with the one this formatter was built with.
  FFichier->SetEncodageOuvert(AClasse->GetEncodage());
}

// Works on the other formatter's stream and encoding without setting a file. Methods used on such
// a formatter must therefore cope with Fichier() and Base() being null, as the header probe does.
TNetFormatter::TNetFormatter(TypeClasseNetFormatter AClasse, IFormatter& AAutre, Ref<IInterface> ASource)
    : TBinaryFormatter(AAutre.GetEncodage(), AAutre.GetFlux(), false), FClasse(AClasse), FSource(std::move(ASource)) {}

// The defaults from here to EcrireCommandes do nothing and return a null result, the same value
// the database formatter returns for success. A derived class overrides what its layout really
// contains.
Ref<IResultat> TNetFormatter::LireEntete(uint8_t) { return nullptr; }
Ref<IResultat> TNetFormatter::LireNetDonnee(TCustomNetDonnee*& ANetDonnee) {
  ANetDonnee = nullptr;
  return nullptr;
}
Ref<IResultat> TNetFormatter::LireCommandes(Ref<IInterface>& AListe) {
  AListe = nullptr;
  return nullptr;
}
Ref<IResultat> TNetFormatter::EcrireEntete(uint8_t, TDateTime) { return nullptr; }
Ref<IResultat> TNetFormatter::EcrireNetDonnee(TCustomNetDonnee&) { return nullptr; }
Ref<IResultat> TNetFormatter::EcrireCommandes(IInterface*) { return nullptr; }

// Hook for tables renamed between versions: LireNetDonnee looks the table up in the base under the
// name returned here, while its messages keep the name stored in the file.
String TNetFormatter::TraduireNomNetDonnee(StringView ANom, const TypeVersion&) { return String(ANom); }

// ---- Formatter classes

bool TClasseNetFormatter::AccepteSignature(uint16_t, StringView, TStream*) const { return false; }

bool TClasseNetDatabaseFormatter::AccepteSignature(uint16_t ASignature, StringView, TStream*) const {
  return ASignature == Signature();
}

// ---- TNetDatabaseFormatter: meta-information

void TNetDatabaseFormatter::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  if (AMetaInfo) {
    if (Ref<IAvecAliasCommande> avecAlias = Interroger<IAvecAliasCommande>(AMetaInfo)) {
      // A command with an alias is written under the alias's meta-information. LireMetaInfo makes
      // the opposite change, so the alias appears in the file and the command itself in memory.
      Ref<IMetaInfo> alias = avecAlias->GetMetaInfoAlias();
      if (alias) {
        TNetFormatter::EcrireMetaInfo(alias.get());
        return;
      }
    }
  }
  TNetFormatter::EcrireMetaInfo(AMetaInfo);
}

Ref<IMetaInfo> TNetDatabaseFormatter::LireMetaInfo() {
  Ref<IMetaInfo> info = TNetFormatter::LireMetaInfo();
  if (info) {
    if (Ref<IAliasCommande> alias = Interroger<IAliasCommande>(info)) {
      // An alias without a command falls through and is returned as it was read.
      if (Ref<IMetaInfo> commande = alias->GetMetaInfoCommande()) return commande;
    }
  }
  return info;
}

// ---- TNetDatabaseFormatter: sections

Ref<IBaseFichier> TNetDatabaseFormatter::Base() { return Fichier() ? Fichier()->GetBaseFichier() : nullptr; }

// A source that is itself a factory takes precedence, which lets a caller supply its own secrets.
// Otherwise the system factory is built on the source's asymmetric manager, which may be null.
Ref<IFabriqueGestionSecretNetBase> FabriqueGestionSecretNetBase(IInterface* ASource) {
  if (Ref<IFabriqueGestionSecretNetBase> fabrique = Interroger<IFabriqueGestionSecretNetBase>(ASource)) return fabrique;
  return Creer<TFabriqueGestionSecretSystemeNetFormatter>(
      true, Interroger<IGestionChiffrementAsymSecretChiffrementSymetrique>(ASource));
}

Ref<IFabriqueGestionSecretNetBase> TNetDatabaseFormatter::FabriqueGestionSecret() {
  return FabriqueGestionSecretNetBase(Source().get());
}

void TNetDatabaseFormatter::FermerSectionTaillee(int64_t APositionTaille) {
  TStream* flux = GetFlux();
  const int64_t fin = flux->Position();
  if (flux->Seek(APositionTaille, soBeginning) != APositionTaille)
    throw EExceptionEcritureFichier(ErreurNetFormatter(RS_TailleEcriteNonValide));
  // The size excludes its own four bytes. With the size field at 100 and the content ending at
  // 130, it writes 130 - 100 - 4 = 26.
  WriteLongWord(static_cast<uint32_t>(fin - APositionTaille - 4));
  // Back to the end of the content, so that the next write does not overwrite the section.
  flux->Seek(fin, soBeginning);
}

template <class F>
void TNetDatabaseFormatter::EcrireSectionTaillee(F&& AContenu) {
  const int64_t positionTaille = GetFlux()->Position();
  // Placeholder for the size, unknown until the content is written.
  WriteLongWord(0);
  try {
    AContenu();
  } catch (...) {
    // The size is filled in even when the content raises, so a section cut short still states its
    // true length; the error then goes on to the caller.
    FermerSectionTaillee(positionTaille);
    throw;
  }
  FermerSectionTaillee(positionTaille);
}

// Reads a section's size and refuses one larger than the bytes left, so that callers can compute
// the section's end and seek to it without leaving the stream.
uint32_t TNetDatabaseFormatter::LireTailleSection(StringView AMessage) {
  const uint32_t taille = ReadLongWord();
  if (taille > Restant()) RefuserLectureNetFormatter(AMessage);
  return taille;
}

// Writes the fields in the order LireEntete expects for sub-versions from 6 up; a field added or
// moved here needs the same change there and a new sub-version. Base() must not be null, as it is
// dereferenced at once.
Ref<IResultat> TNetDatabaseFormatter::EcrireEntete(uint8_t AModeSecret, TDateTime ADate) {
  Ref<IBaseFichier> base = Base();
  Ref<IInfosNetBase> infos = base->GetInfosNetBase();
  Ref<IInformationApplication> application = infos ? infos->GetInformationApplication() : nullptr;
  const bool copieClient = base->EstCopieClient();

  WriteWord(Classe()->Signature());
  WriteByte(kVersionFichierNetBase);
  WriteByte(kSousVersionFichierNetBase);
  WriteLongWord(application ? application->GetProduit() : PKB_NONASSIGNE);
  // Being a client copy outweighs the application's own kind. Without an application the base is
  // marked as single-user.
  WriteLongWord(copieClient ? GAI_Client : application ? application->GetGenre() : GAI_Monoposte);
  WriteLongWord(application ? application->GetPaysDistribution() : FRANCE);
  TypeVersion version;
  if (infos) infos->GetVersionProgramme(version);
  version.Serialiser(Formateur());

  TypeEnteteNetBase entete;
  entete.NombreNetDonnees = base->NombreNetDonnees();
  entete.Flags = base->GetFlagsEntete();
  // The identifier stays empty for a client copy; otherwise the base's name is cut to the maximum
  // length.
  if (!copieClient) entete.IdentifiantBase = base->GetNom().substr(0, kLongueurMaxIdentifiantBase);
  const auto octets = entete.EnOctets();
  WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  // Fixed marker just before the secret block, which the reader compares before trusting the
  // length that follows.
  WriteBuffer(kCanarySecret.data(), static_cast<int64_t>(kCanarySecret.size()));

  // Bit 0 marks a client copy and bit 1 the special date 1.0, so a client copy written with that
  // date gives 3.
  uint32_t options = copieClient ? 1 : 0;
  if (ADate == 1.0) {
    // Called before the secret block is made, so if it raises, no block is written.
    base->ConfirmerRetrogradationBaseClient();
    options |= 2;
  }
  TBytes bloc;
  if (Ref<IGestionSecretChiffrementSymetrique> gestion = base->GetGestionSecret())
    bloc = gestion->EcrireBloc(ADate, static_cast<TypeStrategieCertificatChiffrement>(AModeSecret), options);
  // Written even when empty, because the reader expects a byte field here whether or not there is
  // a secret manager.
  WriteBytes(bloc);

  WriteString(kEtiquetteParametres);
  EcrireSectionTaillee([&] {
    if (Fichier()) Fichier()->EcrireParametres(Formateur());
  });
  FVersion = version;
  FEnteteNetBase = entete;
  return nullptr;
}

// Reads all the layouts from sub-version 0 to the current one into local variables. Nothing
// reaches the fields, the base or AConstructeur until the secret and the version have been
// accepted, so a refused header leaves them as they were, except for the table counter.
// AEnteteSeul stops before the parameters.
Ref<IResultat> TNetDatabaseFormatter::LireEntete(uint8_t AModeLecture, IConstructeurSquelette* AConstructeur,
                                                 bool AEnteteSeul) {
  // Restarts the count that DonneeSuivante compares with the header's number of tables.
  FNombreNetDonneesLues = 0;
  TypeEnteteNetFichier enteteFichier;
  enteteFichier.Signature = ReadWord();
  enteteFichier.VersionFichier = ReadByte();
  enteteFichier.SousVersionFichier = ReadByte();
  // Older sub-versions have known layouts below; a newer one cannot be interpreted and is refused.
  // The main version must match exactly.
  if (enteteFichier.VersionFichier != kVersionFichierNetBase ||
      enteteFichier.SousVersionFichier > kSousVersionFichierNetBase)
    RefuserLectureNetFormatter(RS_EnteteSignatureInconnue);

  TypeProduitKerbel produit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel genre = GAI_Indefini;
  TypePaysDistribution pays = FRANCE;
  TypeVersion version;
  TypeEnteteNetBase entete;
  Ref<IGestionSecretChiffrementSymetrique> gestion;
  const uint8_t sousVersion = enteteFichier.SousVersionFichier;
  if (sousVersion <= 2) {
    // The oldest identity: the product's name, then four Int32 numbers.
    uint8_t nom[kTailleNomProduitAncien];
    ReadBuffer(nom, sizeof nom);
    produit = ProduitDepuisNomAncien(LireTexteCourt(nom));
    std::vector<uint32_t> numeros(4);
    for (uint32_t& n : numeros) n = static_cast<uint32_t>(ReadLongInt());
    version = TypeVersion(std::move(numeros));
    // Sub-version 0 stores only the table count and 1 adds a fixed-size identifier. Sub-version 2
    // stores neither here: both come from the block read further down.
    if (sousVersion == 0) {
      entete.NombreNetDonnees = ReadLongWord();
    } else if (sousVersion == 1) {
      entete.NombreNetDonnees = ReadLongWord();
      uint8_t identifiant[kTailleIdentifiantEnteteNetBase];
      ReadBuffer(identifiant, sizeof identifiant);
      entete.IdentifiantBase = LireTexteCourt(identifiant).substr(0, kLongueurMaxIdentifiantBase);
    }
  } else {
    produit = LireEnumerationNetFormatter<TypeProduitKerbel>(Formateur());
    // Sub-version 3 has neither field, so the kind stays GAI_Indefini and the country FRANCE.
    if (sousVersion >= 4) {
      genre = LireEnumerationNetFormatter<TypeGenreApplicationKerbel>(Formateur());
      pays = LireEnumerationNetFormatter<TypePaysDistribution>(Formateur());
    }
    version.Deserialiser(Formateur());
  }
  if (sousVersion >= 2) {
    std::array<uint8_t, kTailleEnteteNetBase> octets;
    ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    entete = TypeEnteteNetBase::DepuisOctets(octets);
  }
  Ref<IFabriqueGestionSecretNetBase> fabrique = FabriqueGestionSecret();
  // Up to sub-version 4 the header holds no secret and the factory's default is used; 5 stores a
  // key and an IV; from 6 on there is a marker followed by a block.
  if (sousVersion <= 4) {
    gestion = fabrique->GestionSecretParDefaut();
  } else if (sousVersion == 5) {
    const TBytes cle = ReadBytes();
    const TBytes iv = ReadBytes();
    gestion = fabrique->GestionSecretDepuisCles(cle, iv);
  } else {
    std::array<uint8_t, 16> canary;
    ReadBuffer(canary.data(), static_cast<int64_t>(canary.size()));
    // Checked before ReadBytes, so that a shifted header is refused here and not read as a block
    // with a meaningless length.
    if (canary != kCanarySecret) RefuserLectureNetFormatter(RS_CanaryBlocChiffrementNonVerifie);
    const TBytes bloc = ReadBytes();
    Ref<IBaseFichier> base = Base();
    // The base's present manager is handed to the factory along with the block; it is null when
    // the formatter has no base.
    gestion = fabrique->GestionSecretDepuisBloc(bloc, AModeLecture, base ? base->GetGestionSecret() : nullptr);
  }
  if (!VersionEnteteRaisonnable(version)) RefuserLectureNetFormatter(RS_EnteteVersionNonRaisonnable);

  // Set before the header-only return because LireInfosEntete picks up the version and the secret
  // manager from these fields.
  FVersion = version;
  FProduitEcrivain = produit;
  FGestionSecret = gestion;
  FEnteteNetBase = entete;
  if (AEnteteSeul) return nullptr;

  // With a constructor the base is left untouched, even when there is one; only the branch below
  // copies the header into it.
  if (AConstructeur) {
    AConstructeur->GererEnteteFichier(enteteFichier, Classe()->GestionEnteteNetBase(), entete, gestion, produit, genre,
                                      pays, version);
  } else if (Ref<IBaseFichier> base = Base()) {
    base->SetNom(entete.IdentifiantBase);
    base->SetFlagsEntete(entete.Flags);
    base->SetProduitEcrivain(produit);
    base->SetPaysEcrivain(pays);
    base->SetGestionSecret(gestion);
    base->SetVersionFichier(version);
    Ref<IInfosNetBase> infos = base->GetInfosNetBase();
    // Bit 7 of the state asks for this preparation. It runs once the base has its header values
    // and before its parameters are read.
    if (infos && (infos->GetEtat() & (1u << 7))) base->PreparerOuverture();
  }

  const int64_t debutParametres = GetFlux()->Position();
  if (ReadString() != kEtiquetteParametres) RefuserLectureNetFormatter(RS_SignatureParametresIncorrecte);
  const uint32_t taille = LireTailleSection(RS_ProblemeTailleLueEcrite);
  // End of the section, from which the header length is also derived. With the tag at 200, the
  // content at 212 and a size of 50, the end is 262 and the length passed below is 262 - 50 - 200
  // = 12.
  const int64_t fin = GetFlux()->Position() + taille;
  if (AConstructeur)
    AConstructeur->GererParametresBase(Formateur(), debutParametres, fin - taille - debutParametres, taille);
  else if (Fichier())
    Fichier()->LireParametres(Formateur(), taille);
  else
    GetFlux()->Seek(fin, soBeginning);
  // Whoever handled the section must have consumed it exactly, the constructor included; stopping
  // short or running over would misplace the tables that follow.
  if (GetFlux()->Position() != fin) RefuserLectureNetFormatter(RS_ProblemeTailleLueEcrite);
  return nullptr;
}

bool TNetDatabaseFormatter::DonneeSuivante() {
  if (TesterChaine(kEtiquetteNetDonnee)) return true;
  // With no further table tag, the number read must equal the header's count; a difference in
  // either direction is refused.
  if (static_cast<uint32_t>(FNombreNetDonneesLues) != FEnteteNetBase.NombreNetDonnees)
    RefuserLectureNetFormatter(RS_NombreTablesLuesInferieur);
  return false;
}

// Reads one table section, after DonneeSuivante has consumed its tag. A table the base does not
// know, or one that raises EExceptionDeserializationNetDonnee, gives a result to report and
// reading can go on; a size that does not match stops it.
Ref<IResultat> TNetDatabaseFormatter::LireNetDonnee(TCustomNetDonnee*& ANetDonnee,
                                                    IConstructeurSquelette* AConstructeur) {
  ANetDonnee = nullptr;
  // The tag already read: an Int32 length and its four bytes.
  const int64_t positionEntete = GetFlux()->Position() - 4 - static_cast<int64_t>(kEtiquetteNetDonnee.size());
  TypeEnteteNetDonnee entete;
  entete.NomDonnee = ReadString();
  entete.NomDeLaClasse = ReadString();
  const String erreurTaille = Format(RS_DifferenceTailleNetDonnee_S, {entete.NomDonnee});
  const uint32_t taille = LireTailleSection(erreurTaille);
  const int64_t debut = GetFlux()->Position();
  const int64_t fin = debut + taille;
  Ref<IResultat> resultat;
  if (AConstructeur) {
    AConstructeur->GererNetDonnee(Formateur(), entete.NomDonnee, positionEntete, debut - positionEntete, taille);
  } else {
    Ref<IBaseFichier> base = Base();
    TCustomNetDonnee* donnee =
        base ? base->TrouverNetDonnee(TraduireNomNetDonnee(entete.NomDonnee, FVersion)) : nullptr;
    if (!donnee) {
      // The size lets an unknown table be skipped whole, without understanding its content.
      GetFlux()->Seek(fin, soBeginning);
      resultat = ErreurNetFormatter(Format(RS_NetDonneePlusConnue_S, {entete.NomDonnee}));
    } else {
      // Set before reading, so the caller has the table even when the result reports an error.
      ANetDonnee = donnee;
      try {
        donnee->Deserialiser(Formateur(), TFSTout::Classe());
      } catch (const EExceptionDeserializationNetDonnee& e) {
        // The error becomes the result, but the position check below still applies: if the failed
        // read stopped before the section's end, the refusal raised there replaces this result.
        resultat = e.Resultat();
      }
    }
  }
  // Skipped and failed tables count too, since the header's number covers every table written.
  ++FNombreNetDonneesLues;
  if (GetFlux()->Position() != fin) RefuserLectureNetFormatter(erreurTaille);
  return resultat;
}

bool TNetDatabaseFormatter::CommandesSuivantes() { return TesterChaine(kEtiquetteCommandes); }

Ref<IResultat> TNetDatabaseFormatter::LireCommandes(Ref<IInterface>& AListe, IConstructeurSquelette* AConstructeur) {
  AListe = nullptr;
  const int64_t positionEntete = GetFlux()->Position() - 4 - static_cast<int64_t>(kEtiquetteCommandes.size());
  // Prepared in advance because it serves both an excessive size and a wrong end position; the
  // path is empty when there is no file.
  const String erreur =
      Format(RS_LireCommandeErreurChargement_S, {Fichier() ? Fichier()->GetCheminComplet() : String()});
  const uint32_t taille = LireTailleSection(erreur);
  const int64_t debut = GetFlux()->Position();
  if (AConstructeur)
    AConstructeur->GererCommande(Formateur(), positionEntete, debut - positionEntete, taille);
  else
    AListe = LireInterface(Classe()->ClasseFormatCommandes());
  if (GetFlux()->Position() != debut + taille) {
    // The list was built from a section that does not add up, so it is released before the
    // exception leaves.
    AListe = nullptr;
    RefuserLectureNetFormatter(erreur);
  }
  return nullptr;
}

// Tag, name, class name and sized content, in the order LireNetDonnee reads them.
Ref<IResultat> TNetDatabaseFormatter::EcrireNetDonnee(TCustomNetDonnee& ANetDonnee) {
  WriteString(kEtiquetteNetDonnee);
  WriteString(ANetDonnee.Nom());
  WriteString(ANetDonnee.ClassName());
  Ref<IResultat> resultat;
  EcrireSectionTaillee([&] {
    // Caught inside the section, so its size is closed normally and later tables can still be
    // written. Other exceptions pass through EcrireSectionTaillee, which closes the size and lets
    // them go on.
    try {
      ANetDonnee.Serialiser(Formateur(), TFSTout::Classe());
    } catch (const EExceptionSerializationNetDonnee& e) {
      resultat = e.Resultat();
    }
  });
  return resultat;
}

Ref<IResultat> TNetDatabaseFormatter::EcrireCommandes(IInterface* AListe) {
  try {
    // Commands are appended after whatever the stream already holds, wherever it stood.
    GetFlux()->Seek(0, soEnd);
    WriteString(kEtiquetteCommandes);
    EcrireSectionTaillee([&] { EcrireInterface(AListe, Classe()->ClasseFormatCommandes()); });
  } catch (const EExceptionEcritureCommande&) {
    // Already the type callers expect; passing it on unchanged avoids wrapping it a second time.
    throw;
  } catch (const EResultat& e) {
    // Keeps the original result when there is one, and otherwise builds one from the message. The
    // handlers below do the same for exceptions that carry only text.
    throw EExceptionEcritureCommande(e.Resultat() ? e.Resultat() : ErreurNetFormatter(e.Message()));
  } catch (const Exception& e) {
    throw EExceptionEcritureCommande(ErreurNetFormatter(e.Message()));
  } catch (const std::exception& e) {
    throw EExceptionEcritureCommande(ErreurNetFormatter(UTF8ToString(e.what())));
  }
  return nullptr;
}

// Turns the outcome of a header-only read into a code and puts the stream back where it was. The
// missing default secret is the one failure from that read that leaves as an exception.
int32_t TNetDatabaseFormatter::LireInfosEntete(uint8_t AModeLecture, TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                                               Ref<IGestionSecretChiffrementSymetrique>& AGestion) {
  // The product is the one tied to the formatter class, not the one stored in the header.
  AProduit = Classe()->Produit();
  AVersion = {};
  AGestion = nullptr;
  int32_t code = -1;
  // Stays -1 if the position could not even be obtained, in which case there is nothing to
  // restore.
  int64_t position = -1;
  std::exception_ptr secretParDefaut;
  try {
    position = GetFlux()->Position();
    GetFlux()->Seek(0, soBeginning);
    // No constructor and header only: the attached base is not modified and the parameters are not
    // read.
    LireEntete(AModeLecture, nullptr, true);
    AVersion = FVersion;
    AGestion = FGestionSecret;
    code = 1;
  } catch (const EExceptionBaseSAVPerimee&) {
    code = -5;
  } catch (const EExceptionSecretParDefautNetBase&) {
    // Not a bad file: the machine lacks the default secret, which the opener tells the user.
    secretParDefaut = std::current_exception();
  } catch (...) {
    code = -1;
  }
  if (position >= 0) {
    try {
      GetFlux()->Seek(position, soBeginning);
    } catch (...) {
      // A stream that cannot be put back overrides the code found, even 1 or -5.
      code = -1;
    }
  }
  // Raised again only now, so that the stream is back in place before the caller sees the
  // exception.
  if (secretParDefaut) std::rethrow_exception(secretParDefaut);
  return code;
}

}  // namespace orv
