/*
 * Reads the arguments after the program's name in one pass into a CommandLine, and stops at the
 * first help, version or unknown-option request. It also builds the help and version texts that
 * main prints before any window exists. Options are read until "--"; after it, every argument
 * counts as a game folder, even one that starts with a dash.
 */
#include "shell/command_line.h"

namespace kv {

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnd = false;
  for (const std::string& a : args) {
    // Only the first "--" is taken up here; a later one is read as a folder name.
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && (a == "--help" || a == "-h")) {
      // The first request is answered; the rest of the line is not read.
      line.action = CommandLine::Action::Help;
      return line;
    } else if (!optionsEnd && a == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (!optionsEnd && a == "--watch") {
      line.watch = true;
    } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
      line.action = CommandLine::Action::Wrong;
      line.wrong = "op\xC3\xA7\xC3\xA3o desconhecida: " + a;
      return line;
    } else if (a.empty() || !line.gameFolder.empty()) {
      line.action = CommandLine::Action::Wrong;
      line.wrong = a.empty() ? "pasta de jogo vazia" : "uma pasta de jogo s\xC3\xB3, por favor";
      return line;
    } else {
      line.gameFolder = a;
    }
  }
  return line;
}

// The program's name appears in the usage line and in both data-folder paths under ~/.local/share.
std::string HelpText(const std::string& p) {
  return "Uso: " + p + " [--watch] [PASTA_DO_JOGO]\n" +
         "Joga uma aventura gr\xC3\xA1"
         "fica em texto.\n"
         "\n"
         "Sem PASTA_DO_JOGO joga o jogo do programa: o que est\xC3\xA1 na pasta dele ou,\n"
         "quando instalado, uma c\xC3\xB3pia do jogo instalado em ~/.local/share/" +
         p +
         "/,\n"
         "onde ficam os jogos salvos.\n"
         "Com PASTA_DO_JOGO joga o jogo dessa pasta: nela mesma quando pode ser\n"
         "gravada, sen\xC3\xA3o numa c\xC3\xB3pia em ~/.local/share/" +
         p +
         "/.\n"
         "\n"
         "  --watch    avisa em debug.txt quando um script muda no disco e mostra\n"
         "             os erros de um script alterado (para quem escreve o jogo)\n"
         "  --help     mostra esta ajuda e termina\n"
         "  --version  mostra a vers\xC3\xA3o do programa e termina\n";
}

std::string VersionText(const std::string& programName, const std::string& version) {
  return programName + " " + version + "\n";
}

}  // namespace kv
