// The player's voice and the keyboard's focus over the hotspots.
#include "tools/kvtool/player.h"
#include "world/hotspot_focus.h"

namespace kv {

// The second argument is ignored; the text is only logged, prefixed "say ", until the speech step
// takes it.
void PlayerSpeech::Say(const std::string& text, int) { log_.push_back("say " + text); }

// The swap hands back every logged request and leaves the log empty, so each request is printed
// once.
std::vector<std::string> PlayerSpeech::Take() {
  std::vector<std::string> taken;
  taken.swap(log_);
  return taken;
}

namespace {

void StepSpeech(Player& p, const std::string&, const std::string&) {
  const std::vector<std::string> requests = p.speech.Take();
  if (requests.empty()) p.Print("speech: none");
  for (const std::string& r : requests) p.Print("speech: " + Escaped(r));
}

void StepFocus(Player& p, const std::string&, const std::string&) {
  const int slot = p.game.keyFocus.slot;
  // A negative slot means the focus is on the input, not on a hotspot.
  if (slot < 0) {
    p.Print("focus: input");
    return;
  }
  p.Print("focus: " + std::string(EntryOf(SurfaceOfSlot(slot)).keyword) + " " + IntText(slot) +
          " " + HotspotName(p.game, slot));
}

const StepEntry kSpeechSteps[] = {
    {"speech", StepSpeech},
    {"focus", StepFocus},
};

}  // namespace

StepTable SpeechSteps() { return kSpeechSteps; }

}  // namespace kv
