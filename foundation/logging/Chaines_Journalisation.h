// Interface texts of the logging units: control lines of the traces and
// journals, priority texts of the system journal, error-report texts.
#pragma once

namespace orv {

inline constexpr char16_t RS_TraceActivee[] = u"Trace activée (%d).";
inline constexpr char16_t RS_TraceDesactivee[] = u"Trace désactivée.";

inline constexpr char16_t RS_PrioriteInfo[] = u"Informations";
inline constexpr char16_t RS_PrioriteWarning[] = u"Avertissement";
inline constexpr char16_t RS_PrioriteErreur[] = u"Anomalie";
inline constexpr char16_t RS_PrioriteSuccesSecurite[] = u"SuccesSecurite";
inline constexpr char16_t RS_PrioriteEchecSecurite[] = u"EchecSecurite";

}  // namespace orv
