// How the page of mode "2" reaches the web view, and how a followed link of
// the page comes back into the game.
#include <chrono>

#include "engine/linefile.h"
#include "world/game.h"
#include "world/session_record.h"
#include "world/undo.h"
#include "world/web_address.h"
#include "world/webpage.h"

namespace kv {

bool WaitForPage(Game& g, int state, int limitMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  View* v = g.view();
  while (v->PageReadyState() < state) {
    g.DeliverPendingEvents();
    if (v->PageReadyState() >= state) break;
    if (Clock::now() - start >= std::chrono::milliseconds(limitMs)) {
      // A view that never gets there must not hold the game forever.
      g.DebugLog("Visor web sem resposta em " + IntText(limitMs) + " ms: estado " +
                 IntText(v->PageReadyState()) + ", esperado " + IntText(state));
      return false;
    }
    // The view loads in processes of its own; a short sleep between rounds
    // leaves them the processor instead of spinning on an empty queue.
    v->Pause(1);
  }
  return true;
}

void ShowHtml(Game& g, const std::string& html) {
  g.d.webHtml = html;
  View* v = g.view();
  v->NavigatePage("about:blank");
  WaitForPage(g, 3);
  v->ShowHtml(html);
}

void FocusPage(Game& g) {
  WaitForPage(g, 4);
  g.d.focus = g.d.WebB.name;
  g.view()->FocusPage();
}

void FinishPage(Game& g) {
  Lines& page = g.web.lines;
  if (page.empty()) return;
  if (!g.web.closingTags.empty()) page.push_back(g.web.closingTags);
  page.insert(page.end(), {"</font></div>", "</body>", "</html>"});
  const std::string path = g.s.ProgramPath("tmp.htm");
  SaveLines(path, page);
  g.view()->NavigatePage(path);
  g.DeliverPendingEvents();
}

void WebBNavigateComplete2(Game& g, const std::string& address) {
  BeginPlayerAction(g);
  // Recorded as the headless player reads a link: the game folder's
  // address, which differs from one copy of a game to the next, as
  // file:///GAME/.
  const std::string& url = g.s.gameFolderUrl;
  RecordLine(g, "link " + (url.empty() ? address : ReplaceAll(address, url, "file:///GAME/")));
  // The view never shows an outside page: the game page stays, and the
  // address goes to the desktop's browser.
  if (IsWebAddress(address)) {
    OpenWebAddress(g, address);
    return;
  }
  const size_t at = address.find("Scp=");
  if (at == std::string::npos) {
    // A link that only names a web address opens nothing (and says so).
    if (NamesWebAddress(address)) OpenWebAddress(g, address);
    return;
  }
  const std::string name = address.substr(at + 4);
  g.DeliverPendingEvents();
  if (Contains(name, ".htm")) return;
  g.RunScript(name);
}

}  // namespace kv
