// Evaluation of automatic proxy configuration scripts and what the WPAD discovery needs from the
// system. A script is code from the network: it never runs in the console's process. A small
// helper program of ours, linked with the script engine, evaluates it under CPU and memory limits
// and is killed when it runs past its delay; the engine, which is not thread-safe, thus never
// runs in our threads either.
#pragma once

#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ScriptProxyDelaiDepasse =
    u"L'évaluation du script de configuration automatique du proxy a dépassé son délai.";
inline constexpr StringView RS_ScriptProxyEchec = u"Le script de configuration automatique du proxy a échoué : %s";
inline constexpr StringView RS_ScriptProxyTropGrand =
    u"Le script de configuration automatique du proxy est trop grand.";
inline constexpr StringView RS_ScriptProxyEvaluateurAbsent =
    u"Le programme d'évaluation des scripts de configuration automatique du proxy est introuvable.";

// The failure of an evaluation: the script is refused by the engine, or the helper failed, or it
// ran past its delay (ADelaiDepasse).
class EScriptProxy : public Exception {
public:
  EScriptProxy(String AMessage, bool ADelaiDepasse) : Exception(std::move(AMessage)), FDelaiDepasse(ADelaiDepasse) {}
  bool FDelaiDepasse;
};

// The largest script evaluated (and fetched).
inline constexpr size_t kTailleMaxScriptProxy = 1024 * 1024;
// The default delay of one evaluation.
inline constexpr int64_t kDelaiEvaluationScriptProxyMs = 10000;

// The script's answer for the address (FindProxyForURL(AUrl, ANomServeur)), as the script gives it
// ("PROXY a:1; DIRECT"). Raises EScriptProxy.
String EvaluerScriptProxy(const TBytes& AScript, StringView AUrl, StringView ANomServeur,
                          int64_t ADelaiMs = kDelaiEvaluationScriptProxyMs);

// The first search domain of the resolver's configuration; empty when there is none.
String DomaineRechercheResolveur();

}  // namespace orv
