#pragma once
// "kvtool grammar textmate|ksyntax": the editors' syntax definitions of the
// script language, written from the catalogue of command words so that a
// new word needs no edit in them (tools/editors/, tools/make-editor-grammars).
#include <string>

#include "engine/dispatch.h"

namespace kv {

// The TextMate grammar (JSON) and the KSyntaxHighlighting definition (XML),
// in UTF-8, for the words of `words`.
std::string TextMateGrammar(const Dispatch& words);
std::string KSyntaxDefinition(const Dispatch& words);

int GrammarCommand(int argc, char** argv);

}  // namespace kv
