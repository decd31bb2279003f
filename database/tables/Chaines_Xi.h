// The texts of the in-memory tables.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ArticleInexistant = u"Article inexistant";
inline constexpr StringView RS_TransactionsTablesIndisponibles =
    u"Erreur interne : les niveaux de transaction des tables ne sont pas disponibles.";
inline constexpr StringView RS_ChampsTriIndisponibles =
    u"Erreur interne : les champs de tri des tables ne sont pas disponibles.";

}  // namespace orv
