#pragma once
// The web page of screen mode "2". Every line of it is written here: the
// head and the short empty page, and the lines that the text, picture, link
// and object commands add to WebTxt while a run builds the page; and how the
// finished page reaches the web view and its links reach the game.
#include <string>

#include "engine/strings.h"

namespace kv {

class Game;
struct GameSession;
struct TextState;

// The page a run builds: its lines (WebTxt), and the closing tags of the
// styles its head opened, written at its end.
struct WebPage {
  Lines lines;
  std::string closingTags;
};

// What a control code of script text becomes in a line of the page: "<br>"
// for the line break, "&nbsp;" for the hard blank; null for a code that the
// page writes as every screen does (the comma).
const char* PageControlCode(char code);

// Empties WebTxt and writes the page head in the colours and font of the
// current text settings; the closing tags of the styles are kept for the end.
void BeginPage(Game& g);
// The web view shows an empty page whose background is `colour`, a colour
// text written into the page as it is.
void ShowEmptyPage(Game& g, const std::string& colour);
std::string EmptyPageHtml(const GameSession& s, const std::string& colour);

// --- Showing the page (webpage_view.cpp) ---------------------------------
// The end of a run in mode "2": the page is closed, saved as "tmp.htm" in
// the program folder and shown. Nothing when WebTxt is empty.
void FinishPage(Game& g);
// The web view shows an HTML text without a file: a blank page first, then
// the text once the view is interactive.
void ShowHtml(Game& g, const std::string& html);
// The page takes the keyboard focus once it is complete.
void FocusPage(Game& g);
// A completed navigation of the web view: a script link ("Scp=NAME") runs
// its script; an outside address ("http://", "https://") opens in the
// desktop's browser; an address that only names one is refused
// (OpenWebAddress); anything else does nothing.
void WebBNavigateComplete2(Game& g, const std::string& address);
// Delivers pending events until the web view's ready state reaches `state`.
// A view that does not get there within `limitMs` is given up on: one line
// goes to the debug log and the answer is false.
inline constexpr int kPageWaitMs = 5000;
bool WaitForPage(Game& g, int state, int limitMs = kPageWaitMs);

// A text of the script as a line of its own (quoted text, "msg+", "msg=").
void AddPageLine(Game& g, const std::string& text);
// A line break of the page ("linefeed").
void AddPageBreak(Game& g);
// A text in a font, colour, size and style letters ("display=" with a text).
// `size` as written, or the font size when it is empty.
void AddPageText(Game& g, const std::string& text, const std::string& colour,
                 const std::string& size, const std::string& style);
// A picture of the game folder, `width` and `height` as written;
// `align` "left", "right" or "center" ("display=" with a picture).
void AddPagePicture(Game& g, const std::string& name, const std::string& width,
                    const std::string& height, const std::string& align);
// A picture for the whole screen, linked to `script` when it is not empty
// ("telpos=").
void AddPageScreenPicture(Game& g, const std::string& name, const std::string& script);
// A link to a script: a picture whose size parts are given whole
// (" width=N", " height=N" or empty), or a text in the current font
// ("linktel="). An empty target makes no link.
void AddPageLinkPicture(Game& g, const std::string& target, const std::string& name,
                        const std::string& widthPart, const std::string& heightPart,
                        const std::string& align);
void AddPageLinkText(Game& g, const std::string& target, const std::string& text);
// An object's title, description and picture ("showobj=").
void AddPageObjectTitle(Game& g, const std::string& colour, const std::string& name);
void AddPageObjectDescription(Game& g, const std::string& description);
void AddPageObjectPicture(Game& g, const std::string& picture, int width, int height,
                          const std::string& align);
// The clickable grid of "dispobj=": the block, one linked picture of
// size x size per object, a break after each full row, the block's end.
void AddPageObjectGridStart(Game& g, int width, int height, int top, int left);
void AddPageObjectGridPicture(Game& g, const std::string& key, const std::string& picture,
                              int size);
void AddPageObjectGridRowEnd(Game& g);
void AddPageObjectGridEnd(Game& g);
// An object's description as a link to the script of its key ("lstobjlnk=").
std::string ObjectLinkText(const std::string& key, const std::string& description);

}  // namespace kv
