#pragma once
// A small game on disk played as the program plays it: start-up, the start
// of play, typed commands, the program's keys, the exit save and the next
// start. Each of its commands changes one kind of the game's state:
// registers ("reg"), objects ("pegar", "nome"), definitions ("def"), the
// engine variables ("ir"), the saved map made, changed and removed ("mapa",
// "mais", "apagar"), a new game ("novo").
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "engine/player_files.h"
#include "engine/test_engine.h"
#include "world/game.h"
#include "world/game_fixture.h"
#include "world/gamesession.h"
#include "world/parser.h"
#include "world/program_keys.h"

namespace kv {

using Files = std::map<std::string, std::string>;

// A small game whose commands each change one kind of the game's state.
class PlayedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    Lines defs = BuiltinDefs();
    defs.resize(107);
    SaveLines(Path("kelvoria.ini"), defs);
    Lines regs = BuiltinRegs();
    regs[150] = "0";  // the commands' counter
    SaveLines(Path("kelvoria.rgs"), regs);
    SaveLines(Path("kelvoria.obz"), {"chave", "lanterna"});
    const Lines chave = {"chave", "Chave", "uma chave", "sala", "chave.png", "", "", ""};
    const Lines lanterna = {"lanterna", "Lanterna", "uma lanterna", "sala", "l.png", "", "", ""};
    SaveLines(Path("chave.obj"), chave);
    SaveLines(Path("lanterna.obj"), lanterna);
    Lines objx = chave;
    objx.insert(objx.end(), lanterna.begin(), lanterna.end());
    SaveLines(Path("kelvoria.obx"), objx);
    QImage base(60, 20, QImage::Format_RGB32);
    base.fill(Qt::white);
    base.save(QString::fromStdString(Path("base.bmp")), "BMP");
    QImage piece(4, 4, QImage::Format_RGB32);
    piece.fill(Qt::red);
    piece.setPixel(0, 3, qRgb(0, 0, 255));  // its corner colour is left out
    piece.save(QString::fromStdString(Path("peca.bmp")), "BMP");
    Script("abertura", {"loadmap= base.bmp,mapa.bmp", "'Bem-vindo.'"});
    Script("comandos", {"REG|reg", "PEGAR|pegar", "NOME|nome", "DEF|def", "IR|ir", "MAPA|mapa",
                        "MAIS|mais", "APAGAR|apagar", "NOVO|novo"});
    Script("reg", {"reg+ 150,1", "reg= 151,texto"});
    Script("pegar", {"pegaobj= chave"});
    Script("nome", {"setobj= lanterna,nom,Lanterna velha"});
    Script("def", {"defini= 73,Como?"});
    Script("ir", {"setpos= cozinha", "retscp= ir"});
    Script("mapa", {"addmap= 10,10,peca.bmp,mapa.bmp"});
    Script("mais", {"addmap= 30,10,peca.bmp,mapa.bmp"});
    Script("apagar", {"reset mapa,mapa.bmp"});
    Script("novo", {"reset regs", "reset objs,todos", "reg= 150,0"});
  }
  void TearDown() override { g.reset(); }

  std::string Path(const std::string& name) const { return dir / name; }
  void Script(const std::string& name, const std::vector<std::string>& lines) {
    testing::WriteScript(Path(name + ".scx"), lines);
  }

  // The program started on the folder and play started.
  void Start() {
    g = std::make_unique<Game>();
    Services sv;
    sv.view = &rec;
    sv.desktop = &rec;
    sv.audio = &rec;
    g->Use(sv);
    g->typingPauses = false;
    g->Act([this] { FormCreate(*g, Path("kelvoria")); });
    g->Act([this] { TelAberDblClick(*g); });
    rec.trace.clear();
  }
  // The program ends with its exit save.
  void Quit() {
    FormDestroy(*g);
    g.reset();
  }
  void Restart() {
    Quit();
    Start();
  }
  void Type(const std::string& command) {
    g->Act([this, command] {
      g->d.Input.text = command;
      InputKeyUp(*g, Key::Enter);
    });
  }
  void Press(const std::string& key) { ASSERT_TRUE(PressProgramKey(*g, key)) << key; }

  // The game's files as they lie: every file of the folder but the
  // program's log and the player's own.
  Files GameFiles() const {
    Files out;
    for (const std::string& name : dir.Files())
      if (name[0] != '.' && name != "debug.txt" && name != kRecordFile)
        out[name] = testing::ReadAll(Path(name));
    return out;
  }
  // The files as the exit save of a program started anew leaves them: the
  // state a player's next action starts from.
  Files StateNow() {
    Restart();
    Quit();
    Files files = GameFiles();
    Start();
    return files;
  }
  std::string Reg(int n) const { return g->s.regs.at(n); }

  testing::ScratchFolder dir;
  RecordingServices rec;
  std::unique_ptr<Game> g;
};

}  // namespace kv
