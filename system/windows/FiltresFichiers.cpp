/*
 * Turns a list of file types into the filter string of a file dialog. ConstruireChaineFiltre
 * writes the optional entry for all types first, then the definitions in their order, each group's
 * entry standing just before its first member. Since that order is the one shown,
 * MettreEnPremierLExtension must run before the string is built.
 */
#include "system/windows/FiltresFichiers.h"

#include <algorithm>

#include "platform/rtl/Casse.h"

namespace orv {

namespace {

String MotifFiltre(const TypeDefinitionFiltre& AD) { return u"*" + AD.Extension; }

template <typename Pred>
String Motifs(const std::vector<TypeDefinitionFiltre>& ADefs, size_t ADepuis, Pred AGarder) {
  String l;
  for (size_t i = ADepuis; i < ADefs.size(); ++i) {
    if (!AGarder(ADefs[i])) continue;
    if (!l.empty()) l += u';';
    l += MotifFiltre(ADefs[i]);
  }
  return l;
}

bool EgauxSansCasse(StringView AA, StringView AB) { return MinusculesInvariant(AA) == MinusculesInvariant(AB); }

}  // namespace

TypeDefinitionFiltre TypeDefinitionFiltre::Create(StringView ATitre, StringView AExtension,
                                                  StringView ATitreRegroupement) {
  TypeDefinitionFiltre d;
  d.Init(ATitre, AExtension, ATitreRegroupement);
  return d;
}

void TypeDefinitionFiltre::Init(StringView ATitre, StringView AExtension, StringView ATitreRegroupement) {
  Titre = ATitre;
  Extension = AExtension;
  TitreRegroupement = ATitreRegroupement;
}

TypeDefinitionsFiltre TypeDefinitionsFiltre::Create(std::vector<TypeDefinitionFiltre> ADefinitions,
                                                    bool AAvecFiltreTous) {
  return TypeDefinitionsFiltre{std::move(ADefinitions), AAvecFiltreTous};
}

bool TypeDefinitionsFiltre::TryContruireFiltreTous(TypeDefinitionFiltre& AFiltre) const {
  AFiltre = TypeDefinitionFiltre();
  // With a single definition this entry would only repeat it.
  if (!FAvecFiltreTous || FDefinitions.size() <= 1) return false;
  // The entry covers the listed extensions, not every name: "*.csv;*.txt", for example.
  String l = Motifs(FDefinitions, 0, [](const TypeDefinitionFiltre&) { return true; });
  AFiltre.Titre = String(RS_TousLesFichiers) + u" (" + l + u")";
  AFiltre.Extension = l;
  return true;
}

String TypeDefinitionsFiltre::ConstruireChaineFiltre() const {
  String s;
  TypeDefinitionFiltre tous;
  if (TryContruireFiltreTous(tous)) s += tous.Titre + u"|" + tous.Extension + u"|";
  std::vector<String> groupesVus;
  for (size_t i = 0; i < FDefinitions.size(); ++i) {
    const TypeDefinitionFiltre& d = FDefinitions[i];
    const String& groupe = d.TitreRegroupement;
    // A group is written once, at its first member; its patterns can therefore be collected from i
    // onwards. With "CSV" and "TXT" both in group "Texte", the result is "Texte
    // (*.csv;*.txt)|*.csv;*.txt|CSV (*.csv)|*.csv|TXT (*.txt)|*.txt".
    if (!groupe.empty() && std::find(groupesVus.begin(), groupesVus.end(), groupe) == groupesVus.end()) {
      groupesVus.push_back(groupe);
      String l =
          Motifs(FDefinitions, i, [&](const TypeDefinitionFiltre& AE) { return AE.TitreRegroupement == groupe; });
      s += groupe + u" (" + l + u")|" + l + u"|";
    }
    s += d.Titre + u" (" + MotifFiltre(d) + u")|" + MotifFiltre(d);
    if (i + 1 < FDefinitions.size()) s += u"|";
  }
  return s;
}

void TypeDefinitionsFiltre::MettreEnPremierLExtension(StringView AExtension) {
  auto it = std::find_if(FDefinitions.begin(), FDefinitions.end(),
                         [&](const TypeDefinitionFiltre& AD) { return EgauxSansCasse(AD.Extension, AExtension); });
  // The rotation keeps the others in order: moving C in A, B, C gives C, A, B. An unknown
  // extension changes nothing.
  if (it != FDefinitions.end() && it != FDefinitions.begin()) std::rotate(FDefinitions.begin(), it, it + 1);
}

}  // namespace orv
