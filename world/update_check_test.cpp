// The version check and the update against a real content server on
// loopback: which version texts are offered, the download of the listed
// files, failures on the way, and the signature that decides whether the
// package is handed over to the updater.
#include "online/signature.h"
#include "world/online_fixture.h"

namespace kv {
namespace {

using Kind = testing::TestContentServer::Kind;
using testing::ReadAll;

// Each test gets a fresh key pair, and its public half becomes the update key in the settings, so
// that packages signed with key.secretKey pass the package check. Version and ServePackage put
// files under the kvr2023 folder that UpdatePrefix names, and Check and Download run the two click
// handlers through Act.
class UpdateTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    key = MakeKeyPair();
    g.shell.settings.updateKey = key.publicKey;
  }
  void Version(const std::string& text) { server.Put("kvr2023/vrskvr.txt", text); }
  void ServePackage(const std::string& bytes) {
    server.Put("kvr2023/kelvoria.zpp", bytes);
    // The signature is served with a trailing CRLF; the handover test that uses ServePackage shows
    // that a signature ending this way still verifies.
    server.Put("kvr2023/kelvoria.zpp.sig", *SignBytes(bytes, key.secretKey) + "\r\n");
  }
  // The expected trace line puts the updater's path straight before the UpdaterArguments text,
  // which is the settings' token, the program name "kelvoria" and the package name.
  std::string Handover() const {
    return "open " + g.s.ProgramPath("novaxe") + "kv7x2q9 kelvoria kelvoria.zpp";
  }
  void Check() {
    Act([&] { btAtualClick(g); });
  }
  void Download() {
    Act([&] { btDEGClick(g); });
  }

  KeyPair key;
};

TEST_F(UpdateTest, EveryOtherVersionTextIsOfferedAsNew) {
  struct Case {
    std::string line0;
    bool offered;
  } cases[] = {
      {"1.0h", true}, {"1.0f", true}, {"1.0G", true}, {"1.0g ", true}, {"1.0g", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.line0 + "'");
    // listaTemp must hold exactly two lines, so the CRLF endings are dropped, no empty last line
    // appears, and the trailing blank of "1.0g " is kept.
    Version(c.line0 + "\r\nkelvoria.zpp\r\n");
    Check();
    const Display& d = g.d;
    EXPECT_EQ(d.lbAviso.text, c.line0 + (c.offered ? " - tem novidades no jogo!!!"
                                                   : " n\xE3o precisa ser atualizado!"));
    EXPECT_EQ(d.btDEG.visible, c.offered);
    EXPECT_EQ(d.lbDEG.visible, c.offered);
    if (c.offered) {
      EXPECT_EQ(d.lbDEG.text, "Download vers\xE3o " + c.line0);
    }
    EXPECT_EQ(g.online.listaTemp, (Lines{c.line0, "kelvoria.zpp"}));
    EXPECT_FALSE(d.G1.visible);
    EXPECT_FALSE(d.Led.visible);
    // 0xFF800000 is kLedIdle: the check sets the LED idle after the version file arrives and then
    // hides it.
    EXPECT_EQ(d.Led.colour, 0xFF800000u);
    // A check fetches the version file and nothing else.
    EXPECT_EQ(Net(), Lines{"kvr2023/vrskvr.txt 200"});
  }
}

// A good check comes first, so each failure can be seen to leave its results alone: btAtualClick
// returns before it sets listaTemp or the visibility of the button and its label.
TEST_F(UpdateTest, AVersionFileThatCannotBeReadShowsTheDownloadError) {
  Version("1.0h\r\nkelvoria.zpp\r\n");
  Check();
  ASSERT_TRUE(g.d.btDEG.visible);
  struct Case {
    const char* what;
    std::function<void()> serve;
  } cases[] = {
      {"missing", [&] { server.Remove("kvr2023/vrskvr.txt"); }},
      {"server error", [&] { server.Misbehave("kvr2023/vrskvr.txt", Kind::Status, 500); }},
      {"no lines", [&] { Version(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.serve();
    Check();
    EXPECT_EQ(g.d.lbAviso.text, "Erro ao baixar arquivo ou internet fora do ar!");
    EXPECT_FALSE(g.d.G1.visible);
    EXPECT_FALSE(g.d.Led.visible);
    // The last good check still stands.
    EXPECT_TRUE(g.d.btDEG.visible);
    EXPECT_EQ(g.online.listaTemp, (Lines{"1.0h", "kelvoria.zpp"}));
  }
}

// The server's version file changes after the check, but btDEGClick works from its copy of
// listaTemp. So only a.scx, kelvoria.ini and b.png are fetched, and the saved vrskvr.txt holds the
// checked text, not 1.0i.
TEST_F(UpdateTest, TheDownloadFetchesTheListAndKeepsTheVersionFileAsChecked) {
  Lines defs = g.s.defs;
  // The served kelvoria.ini differs in one definition. Its name is the program name plus ".ini",
  // so the download reloads g.s.defs from it.
  defs[72] = "Sair do jogo";
  server.Put("kvr2023/a.scx", "'a'\r\n");
  server.Put("kvr2023/kelvoria.ini", JoinCrLf(defs) + "\r\n");
  server.Put("kvr2023/b.png", "png");
  const std::string checked = "1.0h\r\na.scx\r\nkelvoria.ini\r\nb.png\r\n";
  Version(checked);
  Check();
  Net();
  // The server moves on after the check; the download keeps to what was read.
  Version("1.0i\r\nc.scx\r\n");

  Lines seen;
  std::function<void()> watch = [&] {
    const Display& d = g.d;
    seen.push_back(std::to_string(d.G1.progress) + "/" + std::to_string(d.G1.maximum) + " " +
                   HexColour(d.Led.colour) + " " + d.lbAviso.text);
    rec.onEvents = watch;
  };
  rec.onEvents = watch;
  Download();
  rec.onEvents = nullptr;

  EXPECT_EQ(Net(), (Lines{"kvr2023/a.scx 200", "kvr2023/kelvoria.ini 200", "kvr2023/b.png 200"}));
  // G1.maximum is 3, the list size less its version line. The first entry comes from the delivery
  // before the loop, while the LED is still red. Each file then shows twice: once from the loop's
  // own delivery and once from its download, since nothing else in the loop delivers events for
  // a.scx. The last entry comes after PutProgressAway, so the LED is back at 800000 while progress
  // stays 3/3. "Arquivos baixados!!!" is replaced before any delivery, so it never shows.
  EXPECT_EQ(seen,
            (Lines{"0/3 FF0000 Baixando pacote de novidades...", "1/3 00FF00 Downloading a.scx",
                   "1/3 00FF00 Downloading a.scx", "2/3 00FF00 Downloading kelvoria.ini",
                   "2/3 00FF00 Downloading kelvoria.ini", "3/3 00FF00 Downloading b.png",
                   "3/3 00FF00 Downloading b.png", "3/3 800000 Download completo!"}));
  EXPECT_EQ(ReadAll(Path("a.scx")), "'a'\r\n");
  EXPECT_EQ(ReadAll(Path("b.png")), "png");
  EXPECT_EQ(ReadAll(Path("vrskvr.txt")), checked);
  // The new definitions are the ones the exit save will write.
  EXPECT_EQ(g.s.Def(72), "Sair do jogo");
  EXPECT_FALSE(g.d.G1.visible);
  EXPECT_FALSE(g.d.Led.visible);
  // No package came: the program stays open.
  EXPECT_EQ(rec.trace, Lines{});
}

// For each bad name in the middle of the list, a.scx is saved, the second request fails, and the
// loop returns before c.scx is asked for or any package is checked.
TEST_F(UpdateTest, AFailureInTheMiddleKeepsTheFilesBeforeIt) {
  server.Put("kvr2023/a.scx", "a");
  server.Put("kvr2023/c.scx", "c");
  for (const char* bad : {"faltando.scx", "../fora.scx", "kelvoria.cfg"}) {
    SCOPED_TRACE(bad);
    // a.scx is removed before each case, so reading "a" back proves that this case downloaded it
    // again.
    RemoveFile(Path("a.scx"));
    Version(std::string("1.0h\r\na.scx\r\n") + bad + "\r\nc.scx\r\n");
    Check();
    Net();
    Download();
    EXPECT_EQ(g.d.lbAviso.text, "Erro ao baixar arquivos ou internet fora do ar!");
    EXPECT_EQ(ReadAll(Path("a.scx")), "a");
    EXPECT_FALSE(FileExists(Path("c.scx")));
    const Lines net = Net();
    // There are two requests, a.scx and then the bad name; the bad name's status is left unchecked
    // because it differs from case to case.
    ASSERT_EQ(net.size(), 2u);
    EXPECT_EQ(net[0], "kvr2023/a.scx 200");
    EXPECT_FALSE(g.d.G1.visible);
    EXPECT_FALSE(g.d.Led.visible);
    EXPECT_EQ(g.d.Led.colour, 0xFF800000u);
  }
  EXPECT_FALSE(FileExists(dir / "fora.scx"));
  EXPECT_TRUE(rec.trace.empty());
}

// With only a version line, the loop runs no times and G1.maximum is 0, yet the download still
// ends with "Download completo!" and looks for a package. The second download finds a signed
// package saved by hand and hands it over, so a package need not come from the same download.
TEST_F(UpdateTest, AVersionAloneDownloadsNothingButAPackageLeftBehindIsHandedOver) {
  Version("1.0h\r\n");
  Check();
  Net();
  Download();
  EXPECT_EQ(g.d.lbAviso.text, "Download completo!");
  EXPECT_TRUE(Net().empty());
  EXPECT_TRUE(rec.trace.empty());

  const std::string package = "#!/bin/sh\n";
  SaveBytes(Path("kelvoria.zpp"), package);
  SaveBytes(Path("kelvoria.zpp.sig"), *SignBytes(package, key.secretKey));
  Download();
  EXPECT_EQ(rec.trace, (Lines{Handover(), "quit"}));
}

TEST_F(UpdateTest, OnlyAPackageSignedByThePublisherIsHandedOver) {
  const std::string good = "#!/bin/sh\necho novo\n";
  const std::string signature = *SignBytes(good, key.secretKey);
  std::string flipped = good;
  // Byte 12 is the "h" of "echo"; flipping its low bit turns it into "i", which changes one bit
  // and keeps the length.
  flipped[12] ^= 0x01;
  // An empty update key gives NoKey even with a good signature, and a signature cut to its first
  // 50 characters counts as no signature, like an empty one.
  struct Case {
    const char* what;
    std::string package, signature;
    bool keySet;
    PackageCheck result;
  } cases[] = {
      {"signed", good, signature, true, PackageCheck::Valid},
      {"a flipped byte", flipped, signature, true, PackageCheck::BadSignature},
      {"another package's signature", good, *SignBytes("outro", key.secretKey), true,
       PackageCheck::BadSignature},
      {"another key's signature", good, *SignBytes(good, MakeKeyPair().secretKey), true,
       PackageCheck::BadSignature},
      {"an empty signature", good, "", true, PackageCheck::NoSignature},
      {"a truncated signature", good, signature.substr(0, 50), true, PackageCheck::NoSignature},
      {"no key in the settings", good, signature, false, PackageCheck::NoKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Put("kvr2023/kelvoria.zpp", c.package);
    server.Put("kvr2023/kelvoria.zpp.sig", c.signature);
    // The key is set in each case because the last case empties it; the tail of the test restores
    // it.
    g.shell.settings.updateKey = c.keySet ? key.publicKey : "";
    Version("1.0h\r\nkelvoria.zpp\r\nkelvoria.zpp.sig\r\n");
    // The trace is cleared in each case, since a Valid case leaves the handover and "quit" in it.
    rec.trace.clear();
    Check();
    Download();
    if (c.result == PackageCheck::Valid) {
      EXPECT_EQ(rec.trace, (Lines{Handover(), "quit"}));
      EXPECT_EQ(ReadAll(Path("kelvoria.zpp")), good);
    } else {
      EXPECT_TRUE(rec.trace.empty()) << rec.trace[0];
      EXPECT_EQ(g.d.lbAviso.text, PackageCheckText(c.result));
      // After a refusal both files are gone, so no later download can hand that package over.
      EXPECT_FALSE(FileExists(Path("kelvoria.zpp")));
      EXPECT_FALSE(FileExists(Path("kelvoria.zpp.sig")));
    }
  }
  // Without the signature file on the server the download stops at it.
  g.shell.settings.updateKey = key.publicKey;
  server.Put("kvr2023/kelvoria.zpp", good);
  server.Remove("kvr2023/kelvoria.zpp.sig");
  rec.trace.clear();
  Check();
  Download();
  // The signature file is one of the listed names, so when it is missing the loop stops with the
  // download error and no package check runs.
  EXPECT_EQ(g.d.lbAviso.text, "Erro ao baixar arquivos ou internet fora do ar!");
  EXPECT_TRUE(rec.trace.empty());
  // And the package that came without its signature file is refused.
  ASSERT_TRUE(FileExists(Path("kelvoria.zpp")));
  // With the package on disk and no signature file beside it, a download of a version that lists
  // no files still reaches the package check and is refused as NoSignature.
  RemoveFile(Path("kelvoria.zpp.sig"));
  Version("1.0h\r\n");
  Check();
  Download();
  EXPECT_EQ(g.d.lbAviso.text, PackageCheckText(PackageCheck::NoSignature));
  EXPECT_TRUE(rec.trace.empty());
}

// The new program path gives a program name with a blank; UpdaterArguments quotes it, so it
// arrives between the token and the package as one argument.
TEST_F(UpdateTest, AProgramNameWithABlankReachesTheUpdaterWhole) {
  g.SetProgramPath(Path("meu jogo"));
  ServePackage("#!/bin/sh\n");
  Version("1.0h\r\nkelvoria.zpp\r\nkelvoria.zpp.sig\r\n");
  Check();
  Download();
  EXPECT_EQ(rec.trace,
            (Lines{"open " + Path("novaxe") + "kv7x2q9 \"meu jogo\" kelvoria.zpp", "quit"}));
}

// A program the updater does not look after (an installed one, or one
// playing a game outside its folder) names a new version and where to get
// it, and never downloads or hands over a package.
TEST_F(UpdateTest, AProgramUpdatedElsewhereIsToldWhereAndInstallsNothing) {
  struct Case {
    ProgramUpdates updates;
    const char* way;
  } cases[] = {
      {ProgramUpdates::System, "pelo gerenciador de pacotes"},
      {ProgramUpdates::Elsewhere, "na pasta do programa"},
  };
  ServePackage("#!/bin/sh\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // Each place makes OtherWayToUpdate return its own text, which ShowProgramUpdates puts after
    // "Atualizado ".
    g.shell.place.updates = c.updates;
    ShowProgramUpdates(g);
    EXPECT_EQ(g.d.lbAviso.text, std::string("Atualizado ") + c.way);

    Version("1.0h\r\nkelvoria.zpp\r\nkelvoria.zpp.sig\r\n");
    Check();
    // A newer version is named together with where to update it, and the button and its label stay
    // hidden.
    EXPECT_EQ(g.d.lbAviso.text, std::string("1.0h - atualize ") + c.way);
    EXPECT_FALSE(g.d.btDEG.visible);
    EXPECT_FALSE(g.d.lbDEG.visible);
    Net();
    Download();  // as a click that reached the hidden button would
    // btDEGClick returns at once when OtherWayToUpdate gives a text: no request, no file and no
    // handover, even with a package listed.
    EXPECT_EQ(Net(), Lines{});
    EXPECT_FALSE(FileExists(Path("kelvoria.zpp")));
    EXPECT_TRUE(rec.trace.empty());

    // The version that is already shown gets the usual message, with no way text added.
    Version("1.0g\r\n");
    Check();
    EXPECT_EQ(g.d.lbAviso.text, "1.0g n\xE3o precisa ser atualizado!");
  }
}

}  // namespace
}  // namespace kv
