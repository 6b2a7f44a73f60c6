#pragma once
// A game with the built-in definitions in a temporary folder, whose scripts
// the tests write and run as player actions. Shared by the model tests and
// the window tests.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <initializer_list>
#include <string>

#include "engine/defaults.h"
#include "engine/linefile.h"
#include "world/game.h"

namespace kv {

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const std::string folder = dir_.path().toStdString() + "/";
    g.s.programFolder = g.s.gameFolder = folder;
    g.s.gameName = "kelvoria";
    g.s.defs = BuiltinDefs();
    // What game load gives the picture screen and its buffer.
    g.d.Tela.pic.SetSize(670, 280);
    g.d.BufTela.SetSize(670, 280);
  }

  // Writes script `name` (lines given in UTF-8) into the game folder.
  void Write(const std::string& name, std::initializer_list<const char*> lines) {
    Lines out;
    for (const char* l : lines) out.push_back(Utf8ToCp1252(l));
    SaveLines(g.s.GamePath(name + ".scx"), out);
  }
  // Writes and runs a script as one player action.
  void Run(std::initializer_list<const char*> lines) {
    Write("t", lines);
    g.Act([this] { g.RunScript("t"); });
  }

  Game g;

 private:
  QTemporaryDir dir_;
};

}  // namespace kv
