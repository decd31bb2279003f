/*
 * Implements a base file held in memory, with units, formatter class and secret managers that keep
 * a trace of what was asked. Formateur passes the object itself as the formatter's view of the
 * file, and Octets and SetOctets take out or replace the content of the stream the view hands out.
 * Results stay in public fields, which later calls overwrite, except FAppels, which grows with
 * each request.
 */
#include "database/tests/essai/FichierNetBaseEssai.h"

#include <algorithm>

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"

namespace orv::test {

// One object lives until the program ends, so the pointers Recenser stores stay valid for the life
// of a list.
const TClasseNetFormatterEssai& TClasseNetFormatterEssai::Instance() {
  static const TClasseNetFormatterEssai classe;
  return classe;
}

void TListeNetFormatterClassEssai::Recenser() {
  FClasseEcriture = &TClasseNetFormatterEssai::Instance();
  FClassesLecture = {&TClasseNetFormatterEssai::Instance()};
}

Ref<IErreur> TNetDonneeTexteEssai::LireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  FLu = true;
  // With FOctetsLus at 3, three raw bytes are consumed and dropped and FTexte keeps its old value;
  // 0 consumes nothing, and a negative value reads the whole string.
  if (FOctetsLus >= 0) {
    TBytes octets(static_cast<size_t>(FOctetsLus));
    AFormateur.ReadBuffer(octets.data(), FOctetsLus);
    return nullptr;
  }
  FTexte = AFormateur.ReadString();
  return nullptr;
}

Ref<IErreur> TNetDonneeTexteEssai::EcrireDonnees(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.WriteString(FTexte);
  // The text is already in the stream when the error is returned, so a failed unit leaves its
  // bytes behind.
  if (FEchecEcriture) return Creer<TErreur>(true, u"Échec d'écriture");
  return nullptr;
}

TBytes TGestionSecretEssai::EcrireBloc(TDateTime ADateFinSupport, TypeStrategieCertificatChiffrement AStrategie,
                                       uint32_t AOptions) {
  FDate = ADateFinSupport;
  FStrategie = AStrategie;
  FOptions = AOptions;
  return FBloc;
}

Ref<IGestionSecretChiffrementSymetrique> TFabriqueSecretEssai::GestionSecretParDefaut() {
  // Noted before the expiry check, so FAppels shows the request even when the exception leaves no
  // manager.
  FAppels.emplace_back(u"defaut");
  if (FPerime) throw EExceptionBaseSAVPerimee(u"périmée");
  return Creer<TGestionSecretEssai>(true, TBytes{});
}

// Ignores FPerime, unlike the three other makers: a new manager can be had while the existing ones
// count as expired.
Ref<IGestionSecretChiffrementSymetrique> TFabriqueSecretEssai::GestionSecretNouveau() {
  FAppels.emplace_back(u"nouveau");
  return Creer<TGestionSecretEssai>(true, TBytes{});
}

Ref<IGestionSecretChiffrementSymetrique> TFabriqueSecretEssai::GestionSecretDepuisCles(const TBytes& ACle,
                                                                                       const TBytes& AIV) {
  FAppels.emplace_back(u"cles");
  FOctets = ACle;
  // The key comes first and the IV directly after, with no mark between them: 32 and 16 bytes give
  // 48, also used as the manager's block.
  FOctets.insert(FOctets.end(), AIV.begin(), AIV.end());
  if (FPerime) throw EExceptionBaseSAVPerimee(u"périmée");
  return Creer<TGestionSecretEssai>(true, FOctets);
}

Ref<IGestionSecretChiffrementSymetrique> TFabriqueSecretEssai::GestionSecretDepuisBloc(
    const TBytes& ABloc, uint8_t AModeLecture, const Ref<IGestionSecretChiffrementSymetrique>&) {
  FAppels.emplace_back(u"bloc");
  FOctets = ABloc;
  FModeLecture = AModeLecture;
  if (FPerime) throw EExceptionBaseSAVPerimee(u"périmée");
  return Creer<TGestionSecretEssai>(true, ABloc);
}

TFichierNetBaseEssai::TFichierNetBaseEssai() : TObjetInterfacable(false), FFlux(std::make_unique<TBytesStream>()) {}

// Units refer back to this object, so they are destroyed here, while its other members still
// exist.
TFichierNetBaseEssai::~TFichierNetBaseEssai() { FNetDonnees.clear(); }

// The returned reference survives later additions, because the vector moves the owning pointers
// and not the units. Names are not checked for duplicates; TrouverNetDonnee returns the first
// match.
TNetDonneeTexteEssai& TFichierNetBaseEssai::AjouterNetDonnee(StringView ANom, String ATexte) {
  FNetDonnees.push_back(CreerPossede<TNetDonneeTexteEssai>(this, ANom, std::move(ATexte)));
  return *FNetDonnees.back();
}

std::unique_ptr<TNetFormatter> TFichierNetBaseEssai::Formateur(Ref<IInterface> ASource) {
  return TClasseNetFormatterEssai::Instance().Creer(Ref<IVueFichierNetBase>(this), std::move(ASource));
}

// Puts the stream position back afterwards, so the content can be inspected in the middle of a
// read or write.
TBytes TFichierNetBaseEssai::Octets() {
  const int64_t position = FFlux->Position();
  TBytes octets(static_cast<size_t>(FFlux->Size()));
  FFlux->Seek(0, soBeginning);
  FFlux->Read(octets.data(), static_cast<int64_t>(octets.size()));
  FFlux->Seek(position, soBeginning);
  return octets;
}

void TFichierNetBaseEssai::SetOctets(const TBytes& AOctets) {
  // Emptying first leaves no tail of the old content: 10 bytes replaced by 4 give a size of 4.
  FFlux->SetSize(0);
  FFlux->Seek(0, soBeginning);
  FFlux->Write(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  FFlux->Seek(0, soBeginning);
}

void TFichierNetBaseEssai::ConfirmerRetrogradationBaseClient() {
  // Either of header bits 0 and 1 is enough: flags 2 pass, while 0 or 4 raise the exception.
  if ((FFlags & 3) == 0)
    LeverExceptionNet<EExceptionAbandonEcriture>(Creer<TErreur>(true, RS_RetrogradationBaseSAVImpossible));
}

// The pointers are borrowed from FNetDonnees. FNetDonneesIgnorees is not consulted, so a unit can
// be written and still not be found on reading.
std::vector<TCustomNetDonnee*> TFichierNetBaseEssai::NetDonneesEcriture() {
  std::vector<TCustomNetDonnee*> donnees;
  for (const auto& d : FNetDonnees) donnees.push_back(d.get());
  return donnees;
}

TCustomNetDonnee* TFichierNetBaseEssai::TrouverNetDonnee(StringView ANom) {
  if (std::find(FNetDonneesIgnorees.begin(), FNetDonneesIgnorees.end(), ANom) != FNetDonneesIgnorees.end())
    return nullptr;
  for (const auto& d : FNetDonnees)
    if (d->Nom() == ANom) return d.get();
  return nullptr;
}

void TFichierNetBaseEssai::EcrireParametres(IFormatter& AFormateur) {
  AFormateur.WriteBuffer(FParametres.data(), static_cast<int64_t>(FParametres.size()));
}

void TFichierNetBaseEssai::LireParametres(IFormatter& AFormateur, uint32_t ATaille) {
  // For a section of 10 bytes, a limit of 4 reads 4 and leaves 6 unread, a limit of 20 reads 10,
  // and -1 reads all 10.
  const uint32_t nombre = FParametresAConsommer >= 0 ? std::min<uint32_t>(ATaille, FParametresAConsommer) : ATaille;
  FParametresLus.assign(nombre, 0);
  AFormateur.ReadBuffer(FParametresLus.data(), nombre);
}

}  // namespace orv::test
