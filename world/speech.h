#pragma once
// What the game says aloud. After every player action the new text the
// player would read, in reading order, is one utterance: the message box's
// and the full-text page's new text (the parser's answers too), the words
// of the text boxes drawn with their links' texts, the web page's plain
// text. Nothing else: no markup, no file names, not the page's title. The
// voice is Game::speech(); the player's switches are the settings `speech`,
// `speech_rate` and `speech_input`; F9, F10 and Escape are its keys.
#include <string>
#include <vector>

#include "engine/strings.h"
#include "screens/surfaces.h"

namespace kv {

class Game;
class ProgramKeys;

struct SpeechState {
  // The last utterance of new text, said again by F10.
  std::string last;
  // What the message box and the full-text page held at the end of the
  // last action, and whether a run or an answer of the parser has written
  // them afresh since (the same text written again is new text too).
  std::string heardMsg, heardPage;
  bool rewritten = false;
  // Texts of the action in progress that no control keeps: the text boxes
  // drawn, with where they were drawn, the web page shown and the command
  // the player typed.
  struct Box {
    Surface surface;
    int top, left;
    std::string text;
  };
  std::vector<Box> boxes;
  std::string page;
  std::string typed;
};

// The end of a player action: the new text becomes the last text and, when
// speech is on, is said after a stop of whatever is still being said.
void SayNewText(Game& g);
// A run, or the parser's answer, writes the message areas afresh.
void NoteAreasRewritten(Game& g);
// A text box drawn on a surface at x, y; its text as DrawTextBox cuts it
// into words ("§" a break, a link word as its label).
void NoteTextBox(Game& g, Surface surface, int x, int y, std::string text);
// The web page shown at the end of a run (WebTxt, finished).
void NotePageShown(Game& g);
// A command the player typed (said first, with `speech_input`).
void NoteTypedCommand(Game& g, const std::string& command);

// Says a text at once, after a stop, when speech is on (a focused hotspot's
// name). It does not become the last text.
void SayNow(Game& g, const std::string& text);

// A text as it is said: every line break ("§", CR LF, CR, LF) one "\n"
// between lines trimmed of blanks, empty lines left out; "~" a blank.
std::string SpokenForm(const std::string& text);
// The plain text of a web page: the words of its body without markup;
// breaks, paragraphs, headings and blocks as line breaks; entities as the
// characters they stand for (Windows-1252).
std::string PagePlainText(const Lines& html);

// F9 (speech on or off, kept as the player's choice), F10 (the last text
// again), Escape (stop speaking).
void RegisterSpeechKeys(ProgramKeys& keys);

}  // namespace kv
