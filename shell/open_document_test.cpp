// Programs given to the system start directly with their arguments; of the
// addresses, only web pages go to the desktop's handlers.
#include "shell/open_document.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include "engine/linefile.h"
#include "engine/scratch_folder.h"

namespace kv {
namespace {

// Polls the file until the script's closing "end" line appears or five seconds pass, running the
// event loop in 20 ms slices meanwhile. On timeout it returns whatever it read, so the comparison
// shows the partial output.
std::string WaitForFile(const std::string& path) {
  QElapsedTimer t;
  t.start();
  std::string content;
  while (t.elapsed() < 5000) {
    if (ReadBytes(path, content) && content.find("end") != std::string::npos) break;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return content;
}

TEST(OpenWithSystem, StartsAProgramWithItsArgumentsAndNoShell) {
  testing::ScratchFolder dir;
  const std::string& folder = dir.path();
  // The program writes each argument on a line of its own.
  SaveBytes(folder + "novaxe",
            "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n"
            "echo end >> \"$(dirname \"$0\")/args.txt\"\n");
  // Made executable so that OpenWithSystem takes the direct-start path instead of handing the file
  // to the desktop.
  QFile::setPermissions(QString::fromStdString(folder + "novaxe"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  struct Case {
    const char* what;
    std::string target;
    std::string params;
    std::string args;
  };
  // In the second case the semicolon stays inside the argument "a;touch", and the check after the
  // loop shows no shell ran touch. The third case names "novaxe.exe", which does not exist, so the
  // ".exe" is dropped.
  const Case cases[] = {
      {"arguments split like a command line", folder + "novaxe",
       "kv7x2q9 kelvoria \"meu jogo.zpp\"", "kv7x2q9\nkelvoria\nmeu jogo.zpp\nend\n"},
      {"shell text is an argument, not a command", folder + "novaxe", "a;touch " + folder + "x",
       "a;touch\n" + folder + "x\nend\n"},
      {"the Windows name stands for the Linux program", folder + "novaxe.exe", "t", "t\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each run so that a case reads only its own output.
    RemoveFile(folder + "args.txt");
    OpenWithSystem(c.target, c.params);
    EXPECT_EQ(WaitForFile(folder + "args.txt"), c.args);
  }
  EXPECT_FALSE(FileExists(folder + "x"));
}

// Stands in for the desktop's handlers of every scheme the test gives.
class Handlers : public QObject {
  Q_OBJECT
 public:
  // Desktop services then pass every URL of these schemes to Open, which is called by its name and
  // so must be Q_INVOKABLE.
  explicit Handlers(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "Open");
  }
  // Unregistered so that no URL reaches this object once it is gone.
  ~Handlers() override {
    for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
  }
  Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
  std::vector<std::string> opened;

 private:
  QStringList schemes_;
};

TEST(OpenWithSystem, OnlyWebAddressesReachTheDesktop) {
  Handlers desktop({"http", "https", "file", "ssh", "mailto"});
  for (const char* target :
       {"https://exemplo.test/farol", "HTTP://exemplo.test/", "file:///etc/passwd?http://x",
        "ssh://host/http://x", "mailto:autor@exemplo.test?http://x"})
    OpenWithSystem(target, "");
  EXPECT_EQ(desktop.opened,
            (std::vector<std::string>{"https://exemplo.test/farol", "http://exemplo.test/"}));
}

}  // namespace
}  // namespace kv

#include "open_document_test.moc"
