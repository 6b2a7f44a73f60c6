// The editors' syntax definitions: the committed files are what the
// catalogue gives today (so no word is forgotten), each reads as its format,
// and its pattern of command words takes every word and no misspelling.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/linefile.h"
#include "engine/strings.h"
#include "tools/kvtool/grammar.h"
#include "world/game.h"

namespace kv {
namespace {

std::string Committed(const std::string& path) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  std::string bytes;
  EXPECT_TRUE(ReadBytes(std::string(root ? root : ".") + "/" + path, bytes)) << path;
  return bytes;
}

// Every command word at a statement's start, and misspellings, against a
// grammar's pattern of command words.
void ExpectCommandWords(const std::string& pattern, const char* grammar) {
  const QRegularExpression re(QString::fromStdString(pattern));
  ASSERT_TRUE(re.isValid()) << grammar << ": " << re.errorString().toStdString();
  for (const Command* row : GameCommands().Rows()) {
    const QString word = QString::fromStdString(Cp1252ToUtf8(row->word));
    for (const QString& line : {word + " 1,2", "  " + word, "| " + word + " x"}) {
      const QRegularExpressionMatch m = re.match(line);
      EXPECT_TRUE(m.hasMatch() && m.captured(1) == word)
          << grammar << ": " << line.toStdString() << " gives " << m.captured(1).toStdString();
    }
  }
  for (const char* wrong : {"dispaly= 1", "gotox fim", "'goto fim", "x goto fim"})
    EXPECT_FALSE(re.match(wrong).hasMatch()) << grammar << ": " << wrong;
}

TEST(EditorGrammars, CommittedFilesAreGeneratedFromTheCatalogue) {
  EXPECT_EQ(Committed("tools/editors/vscode/syntaxes/kelvoria.tmLanguage.json"),
            TextMateGrammar(GameCommands()))
      << "run tools/make-editor-grammars";
  EXPECT_EQ(Committed("tools/editors/kate/kelvoria.xml"), KSyntaxDefinition(GameCommands()))
      << "run tools/make-editor-grammars";
}

TEST(EditorGrammars, TextMateGrammarIsJsonThatMarksEveryWord) {
  const auto g = nlohmann::json::parse(TextMateGrammar(GameCommands()));
  EXPECT_EQ(g["scopeName"], "source.kelvoria");
  for (const char* part : {"comment", "label", "text", "command", "parameter", "number"})
    EXPECT_TRUE(g["repository"].contains(part)) << part;
  // TextMate's captures name groups by number; the word is group 2 there.
  std::string pattern = g["repository"]["command"]["match"];
  pattern.replace(pattern.find("^("), 2, "^(?:");
  ExpectCommandWords(pattern, "textmate");

  const QRegularExpression number(QString::fromStdString(g["repository"]["number"]["match"]));
  EXPECT_TRUE(number.match("reg= 12,-3").hasMatch());
  EXPECT_FALSE(number.match("#12 x9").hasMatch());  // a parameter, a word
}

TEST(EditorGrammars, KSyntaxDefinitionIsWellFormedXmlThatMarksEveryWord) {
  const std::string xml = KSyntaxDefinition(GameCommands());
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  std::string commandPattern;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == u"RegExpr" &&
        reader.attributes().value("attribute") == u"Command Word")
      commandPattern = reader.attributes().value("String").toString().toStdString();
  }
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  ExpectCommandWords(commandPattern, "ksyntax");

  // Debian's XML checker, where it is installed, reads the committed file.
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  const char* root = std::getenv("KV_SOURCE_DIR");
  QProcess p;
  p.start(xmllint, {"--noout", QString(root ? root : ".") + "/tools/editors/kate/kelvoria.xml"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace kv
