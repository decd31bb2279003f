/*
 * Holds what is needed to install a service and detects whether the program was started as one.
 * TParametresServiceNT keeps the common values, and its two descendants differ in where the title
 * and identifier come from: given outright, or worked out from a version and a server name. In the
 * second case the identifier and parameters are fixed at construction, while the title is
 * formatted at each request.
 */
#include "system/windows/ParametresServicesNT.h"

#include "foundation/text/LigneDeCommande.h"
#include "foundation/text/MethodesMathematique.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The patterns' "%x" gives the CRC in lower case, as the service names always had it.
String ParametresServicesNTAvecCrc(StringView AMotif) {
  String motif(AMotif);
  // Replaces the first "%x" only: "%s%d%dService%x" becomes "%s%d%dService%s", and the caller then
  // passes the CRC as text already in hexadecimal.
  const size_t position = motif.find(u"%x");
  if (position != String::npos) motif.replace(position, 2, u"%s");
  return motif;
}

String ParametresServicesNTCrcHexa(uint32_t ACrc) {
  String hexa = Format(u"%x", {ACrc});
  // Only the letters A to F need changing; 0x1A2B ends as "1a2b" whatever case Format gave.
  for (char16_t& c : hexa)
    if (c >= u'A' && c <= u'F') c = c + (u'a' - u'A');
  return hexa;
}

}  // namespace

// The account and password are duplicated rather than shared, and the getters hand out duplicates
// in turn, so the caller keeps its own objects and this one keeps its own.
TParametresServiceNT::TParametresServiceNT(Ref<IDelegueParametresServicesNT> ADelegue, String AIdentifiant,
                                           String ADescription, String AExecutable, String AParametresLigneDeCommande,
                                           std::vector<String> ADependances, const TypeLoginOffusque& ACompte,
                                           const TypeMotDePasseOffusque& AMotDePasse)
    : TObjetInterfacable(true),
      FDelegue(std::move(ADelegue)),
      FIdentifiant(std::move(AIdentifiant)),
      FDescription(std::move(ADescription)),
      FExecutable(std::move(AExecutable)),
      FParametresLigneDeCommande(std::move(AParametresLigneDeCommande)),
      FDependances(std::move(ADependances)),
      FCompte(ACompte.Dupliquer()),
      FMotDePasse(AMotDePasse.Dupliquer()) {}

void TParametresServiceNT::TransmettreAuDelegue(const Ref<IInterface>& A1, const Ref<IInterface>& A2,
                                                const Ref<IInterface>& A3) {
  // The delegate is optional, so a null one makes the call do nothing.
  if (FDelegue) FDelegue->Transmettre(A1, A2, A3);
}

TParametresServiceNTStd::TParametresServiceNTStd(Ref<IDelegueParametresServicesNT> ADelegue, String AIdentifiant,
                                                 String ATitre, String ADescription, String AExecutable,
                                                 String AParametresLigneDeCommande, std::vector<String> ADependances,
                                                 const TypeLoginOffusque& ACompte,
                                                 const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(std::move(ADelegue), std::move(AIdentifiant), std::move(ADescription),
                           std::move(AExecutable), std::move(AParametresLigneDeCommande), std::move(ADependances),
                           ACompte, AMotDePasse),
      FTitre(std::move(ATitre)) {}

// The base receives an empty identifier and empty parameters because both depend on members
// initialised after it; the body fills them in. The CRC is taken from FNomServeur, not from
// ANomServeur, whose content has been moved away by then, so FNomServeur must stay declared before
// FCrc. A null ASourceVersion gives a default version.
TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    const Ref<IInformationApplication>& ASourceVersion, Ref<IDelegueParametresServicesNT> ADelegue, String ANomServeur,
    StringView APrefixeIdentifiant, String APrefixeTitre, String ADescription, String AExecutable,
    std::vector<String> ADependances, const TypeLoginOffusque& ACompte, const TypeMotDePasseOffusque& AMotDePasse)
    : TParametresServiceNT(std::move(ADelegue), {}, std::move(ADescription), std::move(AExecutable), {},
                           std::move(ADependances), ACompte, AMotDePasse),
      FVersionCourte(ASourceVersion ? ASourceVersion->GetVersion().VersionCourte() : TypeVersion()),
      FNomServeur(std::move(ANomServeur)),
      FPrefixeTitre(std::move(APrefixeTitre)),
      FCrc(TMethodesMathematique::Crc32_Old(FNomServeur)) {
  // With the prefix "SERVEUROV", version numbers 12 and 3 and a CRC of 0x1A2B3C4D, the identifier
  // is "SERVEUROV123Service1a2b3c4d". Changing the pattern, the case or the CRC would give another
  // name than that of a service installed earlier.
  FIdentifiant = Format(ParametresServicesNTAvecCrc(RS_FormatIdentifiantServiceMultiServeur),
                        {APrefixeIdentifiant, FVersionCourte.GetNumeroOuZero(0), FVersionCourte.GetNumeroOuZero(1),
                         ParametresServicesNTCrcHexa(FCrc)});
  // The quotes of the pattern keep a server name with blanks in one argument, and its leading
  // blank lets the text follow an executable directly.
  FParametresLigneDeCommande = Format(RS_FormatParametresServiceMultiServeur, {FNomServeur});
}

// Formatted on demand because NomServeurAffiche is pure virtual: the descendant that supplies it
// does not exist yet while this class's constructor runs.
String TParametresServicesNTMultiServeur::Titre() {
  return Format(ParametresServicesNTAvecCrc(RS_FormatTitreServiceMultiServeur),
                {FPrefixeTitre, FVersionCourte.GetNumeroOuZero(0), FVersionCourte.GetNumeroOuZero(1),
                 NomServeurAffiche(), ParametresServicesNTCrcHexa(FCrc)});
}

bool TSingletonServiceNTKerbel::EstLance() {
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i) {
    const String parametre = TLigneDeCommande::ParamStr(i);
    // Exactly four characters means one sign and three letters, so "--svc" and "-svc1" do not
    // count.
    if (parametre.size() == 4 && (parametre[0] == u'-' || parametre[0] == u'/')) {
      String nom = parametre.substr(1);
      // Lowering ASCII letters is enough for comparing with "svc", and does not depend on the
      // locale.
      for (char16_t& c : nom)
        if (c >= u'A' && c <= u'Z') c = c + (u'a' - u'A');
      if (nom == u"svc") return true;
    }
  }
  return false;
}

}  // namespace orv
